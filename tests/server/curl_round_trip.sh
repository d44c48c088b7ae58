#!/usr/bin/env bash
# A hand-built envelope sent with curl, its values enciphered and deciphered with the openssl
# command line: the service speaks the wire format, not just our own library's idea of it.
# Usage: curl_round_trip.sh SERVICE_BINARY   (BRISA_TEST_KEY and BRISA_TEST_IV in the environment)
set -euo pipefail
service=$1
scratch=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill -TERM "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

key=$(printf '%s' "$BRISA_TEST_KEY" | od -An -tx1 | tr -d ' \n')
iv=$(printf '%s' "$BRISA_TEST_IV" | od -An -tx1 | tr -d ' \n')
encipher() { printf '%s' "$1" | openssl enc -des-ede3-cbc -K "$key" -iv "$iv" -base64 -A; }
decipher() { printf '%s\n' "$1" | openssl enc -d -des-ede3-cbc -K "$key" -iv "$iv" -base64 -A; }

"$service" --listen 127.0.0.1:0 --data "$scratch/data" --demo --pbkdf2-iterations 1000 \
  >"$scratch/out" 2>"$scratch/log" &
pid=$!
url=
for _ in $(seq 100); do
  url=$(sed -n 's/^.* brisa-service listening on //p' "$scratch/out")
  [ -n "$url" ] && break
  sleep 0.1
done
[ -n "$url" ] || { echo "service did not start"; cat "$scratch/log"; exit 1; }

# call OPERATION NAME VALUE [NAME VALUE ...]: prints the deciphered return text.
call() {
  local operation=$1 params= answer
  shift
  while [ $# -gt 0 ]; do
    params+="<$1>$(encipher "$2")</$1>"
    shift 2
  done
  answer=$(curl --silent --show-error --max-time 10 -H 'Content-Type: text/xml; charset=utf-8' \
    -H 'SOAPAction: SOAPAction' --data-binary \
    "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:ws=\"$url\"><soapenv:Header/><soapenv:Body><ws:$operation>$params</ws:$operation></soapenv:Body></soapenv:Envelope>" \
    "$url")
  case "$answer" in
    *"<return>"*"</return>"*) ;;
    *) echo "no return element in: $answer" >&2; return 1 ;;
  esac
  answer=${answer#*<return>}
  decipher "${answer%%</return>*}"
}

login=$(call login opPhone 13800138000 loginPwd brisa2026)
token=$(printf '%s' "$login" | sed -n 's/^{"status":0,"token":"\([A-Za-z0-9_-]*\)"}$/\1/p')
[ -n "$token" ] || { echo "login answer: $login"; exit 1; }

info=$(call queryUserInfo opPhone 13800138000 token "$token")
case "$info" in
  *'"opName":"'*) ;;
  *) echo "queryUserInfo answer: $info"; exit 1 ;;
esac

rejected=$(call login opPhone 13800138000 loginPwd wrong)
[ "$rejected" = '{"status":1}' ] || { echo "wrong password answer: $rejected"; exit 1; }
echo "curl round trip passed"

#!/usr/bin/env bash
# Installs the packages make_packages.sh made on this machine, upgrades them to the same tree
# packaged again as VERSION+test1 (only the packaging step runs again), removes and purges them,
# and checks after each step what the maintainer scripts did: the unit enabled (and running where
# systemd is PID 1; elsewhere deb-systemd-helper's record and the multi-user.target.wants link),
# the conffile with the documented defaults and an administrator's change kept across the
# upgrade, the data and the enable record kept on removal, and after purge nothing left of the
# packages, their records or the service's state, and nothing else removed.
# It needs root and a machine without these packages or their state, else it is skipped (77).
# One round runs at a time (a lock), and whatever happens it leaves the machine as it found it;
# a round killed before it could clean up is cleaned up after by the next one.
# Usage: dpkg_round.sh BUILD_DIR SCRATCH_DIR
set -euo pipefail
build=$1 scratch=$2
skip() {
  echo "SKIP: $*"
  exit 77
}
[ "$(id -u)" = 0 ] || skip "installing packages needs root"
lock_dir=/run/lock
[ -d "$lock_dir" ] || lock_dir=/tmp
exec 9>"$lock_dir/brisa-dpkg-round.lock"
flock --timeout 900 9 || { echo "another install round held the lock for 15 minutes"; exit 1; }

unit=brisa-service.service
wants=/etc/systemd/system/multi-user.target.wants/$unit
dsh=/var/lib/systemd/deb-systemd-helper-enabled
state=(/var/lib/private/brisa-service /var/lib/brisa-service)
records=("$wants" "$dsh/$unit.dsh-also" "$dsh/multi-user.target.wants/$unit" /etc/default/brisa-service)
# Neighbours that purge must leave alone (a sloppy glob would take them).
neighbours=(/var/lib/private/brisa-service.keep /var/lib/brisa-service.keep)
systemd_runs=no
[ -d /run/systemd/system ] && systemd_runs=yes
unfinished=/var/lib/brisa-dpkg-round.unfinished

log=$scratch/dpkg-round.log
: >"$log"
# dpkg, waiting a bounded time while another dpkg or apt holds its lock.
run_dpkg() {
  local try output
  for try in $(seq 60); do
    if output=$(dpkg "$@" </dev/null 2>&1); then
      printf '%s\n' "$output" >>"$log"
      return 0
    fi
    printf '%s\n' "$output" >>"$log"
    grep -q 'lock' <<<"$output" || { printf '%s\n' "$output"; return 1; }
    sleep 5
  done
  return 1
}
cleanup() {
  run_dpkg --purge brisa brisa-service >/dev/null 2>&1 || true
  rm -rf "${state[@]}" "${neighbours[@]}"
  [ "$private_existed" = yes ] || rmdir /var/lib/private 2>/dev/null || true
  rm -f "$unfinished"
}
# A round killed before its clean-up (a timeout) left this behind: clean up after it first.
if [ -f "$unfinished" ]; then
  private_existed=$(cat "$unfinished")
  echo "cleaning up after an unfinished round"
  cleanup
fi
for package in brisa brisa-service; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [ -z "$status" ] || [ "$status" = not-installed ] || skip "$package is $status here"
done
for path in "${state[@]}" "${records[@]}" "${neighbours[@]}"; do
  [ ! -e "$path" ] && [ ! -L "$path" ] || skip "$path exists here"
done
private_existed=no
[ -d /var/lib/private ] && private_existed=yes
echo "$private_existed" >"$unfinished"
trap cleanup EXIT

failures=0
check() {
  local what=$1
  shift
  if "$@"; then
    echo "ok   $what"
  else
    echo "FAIL $what"
    failures=$((failures + 1))
  fi
}
absent() { [ ! -e "$1" ] && [ ! -L "$1" ]; }
links_to() { [ "$(readlink "$1")" = "$2" ]; }
status_is() { [ "$(dpkg-query -W -f='${db:Status-Abbrev}' "$1" 2>/dev/null || true)" = "$2" ]; }
not_known() { [[ "$(dpkg-query -W -f='${db:Status-Abbrev}' "$1" 2>/dev/null || true)" =~ ^(un )?$ ]]; }
version_is() { [ "$(dpkg-query -W -f='${Version}' "$1")" = "$2" ]; }
# deb-systemd-helper's record of the enabled unit and the link it made.
recorded() {
  DPKG_MAINTSCRIPT_PACKAGE=brisa-service deb-systemd-helper --quiet was-enabled "$unit" && links_to "$wants" "/lib/systemd/system/$unit"
}
enabled() {
  if [ "$systemd_runs" = yes ]; then
    systemctl --quiet is-enabled "$unit" && recorded
  else
    recorded
  fi
}
active_since() { systemctl show --property=ExecMainStartTimestampMonotonic --value "$unit"; }
has_data() { [ -f /var/lib/private/brisa-service/brisa-service.sqlite3 ] && links_to /var/lib/brisa-service private/brisa-service; }
step() { printf '== %s (%s s)\n' "$1" "$SECONDS"; }

version=$(dpkg-parsechangelog -l "$scratch"/brisa-*/debian/changelog -SVersion)
step "install $version"
run_dpkg --install "$scratch"/brisa_"$version"_*.deb "$scratch"/brisa-service_"$version"_*.deb
for package in brisa brisa-service; do
  check "$package is installed" status_is "$package" "ii "
done
check "/etc/default/brisa-service is a conffile" \
  grep -q '^ /etc/default/brisa-service ' <(dpkg-query -W -f='${Conffiles}\n' brisa-service)
check "it holds the documented listen address" grep -qx 'BRISA_SERVICE_LISTEN=127.0.0.1:8080' /etc/default/brisa-service
check "the unit is enabled" enabled
if [ "$systemd_runs" = yes ]; then
  check "the service runs" systemctl --quiet is-active "$unit"
  for _ in $(seq 50); do has_data && break; sleep 0.2; done
  started=$(active_since)
else
  # What systemd makes at the first start for a DynamicUser with StateDirectory=.
  install -d -m 0700 /var/lib/private
  /usr/bin/brisa-service catalogue-import --data /var/lib/private/brisa-service >>"$log" 2>&1
  ln -s private/brisa-service /var/lib/brisa-service
fi
check "the service's data folder is there" has_data
check "it is the owner's alone" [ "$(stat -c %a /var/lib/private/brisa-service)" = 700 ]
mkdir "${neighbours[@]}"

step "upgrade to $version+test1"
upgrade=$scratch/upgrade
rm -rf "$upgrade"
mkdir -p "$upgrade/brisa"
cp -r "$scratch/brisa-$version/debian" "$upgrade/brisa/"
maintainer=$(dpkg-parsechangelog -l "$upgrade/brisa/debian/changelog" -SMaintainer)
{
  printf 'brisa (%s+test1) unstable; urgency=medium\n\n  * The same tree, packaged again.\n\n' "$version"
  printf ' -- %s  %s\n\n' "$maintainer" "$(date -R)"
  cat "$scratch/brisa-$version/debian/changelog"
} >"$upgrade/brisa/debian/changelog"
if ! (cd "$upgrade/brisa" && BRISA_BUILD_DIR=$build DEB_BUILD_OPTIONS="nocheck noautodbgsym parallel=2" \
  dpkg-buildpackage -b -us -uc -nc) >"$upgrade/build.log" 2>&1; then
  cat "$upgrade/build.log"
  exit 1
fi
step "packaged again"
echo 'BRISA_SERVICE_OPTIONS=--token-days 7' >>/etc/default/brisa-service
run_dpkg --install "$upgrade"/brisa_"$version"+test1_*.deb "$upgrade"/brisa-service_"$version"+test1_*.deb
for package in brisa brisa-service; do
  check "$package is upgraded" version_is "$package" "$version+test1"
done
check "the administrator's setting is kept" grep -qx 'BRISA_SERVICE_OPTIONS=--token-days 7' /etc/default/brisa-service
check "the unit is still enabled" enabled
check "the data is kept" has_data
if [ "$systemd_runs" = yes ]; then
  check "the service was restarted" [ "$(active_since)" != "$started" ]
fi

step "remove"
run_dpkg --remove brisa brisa-service
check "only the configuration is left" status_is brisa-service "rc "
for path in /usr/bin/brisa /usr/bin/brisa-service; do
  check "$path is gone" absent "$path"
done
check "the unit stays enabled until purge" recorded
check "the data is kept" has_data
if [ "$systemd_runs" = yes ]; then
  check "the service is stopped" bash -c "! systemctl --quiet is-active $unit"
fi

step "purge"
run_dpkg --purge brisa brisa-service
for package in brisa brisa-service; do
  check "$package is gone" not_known "$package"
done
for path in "${state[@]}" "${records[@]}"; do
  check "$path is gone" absent "$path"
done
packaged=$(for deb in "$scratch"/*.deb "$upgrade"/*.deb; do dpkg-deb --contents "$deb"; done |
  awk '$6 !~ /\/$/ { print substr($6, 2) }' | sort -u)
leftover=$(while read -r path; do absent "$path" || echo "$path"; done <<<"$packaged")
check "no packaged file is left" [ -z "$leftover" ]
[ -z "$leftover" ] || echo "$leftover"
for path in "${neighbours[@]}" /var/lib/private; do
  check "$path is still there" [ -d "$path" ]
done
step "done"
[ "$failures" = 0 ]

#!/usr/bin/env python3
"""Writes the seed corpora under fuzz/corpus/ from the same cases the tests use.

The cipher is the development key and IV; openssl does the encryption. Run from anywhere.
"""
import base64
import hashlib
import pathlib
import subprocess

HERE = pathlib.Path(__file__).resolve().parent
KEY = b"brisa-dev-payload-key-24"
IV = b"devIV-08"
ENVELOPE_NS = "http://schemas.xmlsoap.org/soap/envelope/"
SERVICE_NS = "urn:brisa:phoneintf"


def encrypt(plain: str) -> str:
    out = subprocess.run(["openssl", "enc", "-des-ede3-cbc", "-K", KEY.hex(), "-iv", IV.hex()],
                         input=plain.encode(), capture_output=True, check=True).stdout
    return base64.b64encode(out).decode()


def answer(operation: str, text: str) -> bytes:
    return (f'<soap:Envelope xmlns:soap="{ENVELOPE_NS}"><soap:Body><ns:{operation}Response '
            f'xmlns:ns="{SERVICE_NS}"><return>{text}</return></ns:{operation}Response>'
            f'</soap:Body></soap:Envelope>').encode()


def fault(message: str) -> bytes:
    return (f'<soap:Envelope xmlns:soap="{ENVELOPE_NS}"><soap:Body><soap:Fault><faultcode>soap:Client'
            f'</faultcode><faultstring>{message}</faultstring></soap:Fault></soap:Body>'
            f'</soap:Envelope>').encode()


def request(operation: str, params: dict) -> bytes:
    body = "".join(f"<{k}>{encrypt(v)}</{k}>" for k, v in params.items())
    return (f'<soapenv:Envelope xmlns:soapenv="{ENVELOPE_NS}" xmlns:ws="{SERVICE_NS}">'
            f'<soapenv:Header/><soapenv:Body><ws:{operation}>{body}</ws:{operation}>'
            f'</soapenv:Body></soapenv:Envelope>').encode()


ANSWERS = [
    '{"status":"0","token":"t0k3n"}', '{"status":1}', '{"status":"-3x"}', "0", "1", "[]", "[ ]",
    '[{"month":"202612","busiName":"10元流量包","count":3,"money":null}]',
    '{"userName":"张三","bankName":"工商银行","cardNo":6227001234567890123}',
    '{"status":0,"url":"http://127.0.0.1/","versionInfo":"1.0.1"}', "{}", '"text"', "",
]
JSON = [
    b'{"status":"0","token":"t"}', b" [ 1 , {} ] \n", b"{}", b"[]", b"0", b'"text"', b"null", b"[1] x",
    b'{"a":', b"[1,\xff]", b"[\\ud800]", b"[1]\0", '["荐宝通😀"]'.encode(), b'["a\xff"]',
    b'["\\ud83d\\ud83d\\ude00"]', b'["\xf0\x9f\x98', b'["\xc0\xaf"]', b'{"k\xfe":1}', b'["\\\\ud800"]',
    b'[1.5e300,-0,12345678901234567890,true,false,null,{"a":[{"b":{}}]}]',
]
CATALOGUE = [
    b'[{"id":12,"busiName":"10\xe5\x85\x83","busiCode":"LLB10","busiIcon":"i","busiAlias":"10YLLB",'
    b'"busiDesc":"d","busiMoney":"10","isLeaf":1,"parentId":3}]',
    b'[{"id":"12abc","isLeaf":" 1","parentId":"-3","busiName":"a"}]',
    b'[{"id":"abc","isLeaf":"","parentId":"+7x"}]',
    b'[{"id":7.9,"isLeaf":1.0,"parentId":-2.5}]',
    b'[{"id":1e12,"isLeaf":"99999999999","parentId":-3000000000}]',
    b'[{"id":1,"busiName":5,"busiCode":12345,"busiAlias":2.5,"busiMoney":10.0,"busiDesc":-1}]',
    b'[{"id":1,"busiName":null,"busiCode":null,"busiIcon":null}]',
    b'[{"id":1,"busiCode":"OK"},"entry"]', b'[{"id":1,"busiCode":"OK"},{"id":null,"busiCode":"X"}]',
    b'[{"id":1,"busiCode":"OK"},{"id":2,"isLeaf":{"v":1}}]', b'[{"id":2,"busiName":["a"]}]',
    b'[{"id":1,"busiName":" x","busiCode":"x\'); drop table busi_info; --"}]', b"[]",
    b'[{"busiCode":"LLB10"},{"busiCode":"FL3"}]',
]


def numbered(unit: str, count: int) -> str:
    return "".join(unit.replace("%1", str(i)) for i in range(count))


def growth(reader: int, prefix: str, unit: str, suffix: str) -> bytes:
    """A pattern for fuzz_reader_growth, which repeats the unit itself."""
    return bytes([reader]) + "\0".join([prefix, unit, suffix]).encode("latin-1")


# Hostile markup of modest size: more attributes or namespace declarations than the readers
# take, a document type with attribute lists, markup beyond the answer reader's share.
ANSWER_HEAD, ANSWER_TAIL = answer("login", "\x00").decode().split("\x00")
HOSTILE_ANSWERS = [
    answer("login", "QUJD").replace(b"<return>", ("<return" + numbered(' a%1=""', 65) + ">").encode()),
    answer("login", "QUJD").replace(b"<return>", ("<return" + numbered(' xmlns:p%1="u"', 63) + ">").encode()),
    ("<!DOCTYPE r [<!ATTLIST return" + numbered(' a%1 CDATA "x"', 100) + ">]>").encode() + answer("login", "QUJD"),
    answer("login", "A" * 5000).replace(b"<soap:Body>", b"<soap:Body>" + b"<a/>" * 2100),
    answer("login", "&amp;" * 2000),
]
REQUEST = request("login", {"opPhone": "13800000000", "loginPwd": "secret"}).decode()
HOSTILE_REQUESTS = [
    REQUEST.replace("<ws:login>", "<ws:login" + numbered(' attr%1=""', 100) + ">"),
    REQUEST.replace("<soapenv:Header/>", "<soapenv:Header>" + numbered('<e xmlns:q%1="u">', 70)
                    + "</e>" * 70 + "</soapenv:Header>"),
    '<?xml version="1.0" encoding="UTF-7"?>' + REQUEST.replace("<", "+ADw-").replace(">", "+AD4-"),
]
HOSTILE_JSON = [b"[" * 2000 + b"]" * 2000, b"{" + b",".join(b'"k%d":1' % i for i in range(1000)) + b"}",
                b'["' + b"x" * 8000 + b'"]', b'["' + b"\\ud800" * 500 + b'"]']
GROWTH = [
    # The client's answer reader: attributes on return, dense markup, nested declarations,
    # attribute lists, references, a plain answer in lines to compare with, and the forms
    # writers break one with (references for line ends, CDATA sections, non-ASCII text).
    growth(0, ANSWER_HEAD.replace("<return>", "<return"), ' a%1=""', ">QUJD" + ANSWER_TAIL),
    growth(0, ANSWER_HEAD, "<a>x</a>", ANSWER_TAIL),
    growth(0, ANSWER_HEAD, '<e xmlns:q%1="u"><p:x/>', ANSWER_TAIL),
    growth(0, "<!DOCTYPE r [<!ATTLIST return", ' a%1 CDATA "x"', ">]>" + ANSWER_HEAD + ANSWER_TAIL),
    growth(0, ANSWER_HEAD, "&#65;", ANSWER_TAIL),
    growth(0, ANSWER_HEAD, "QUJDREVG&#13;\n", ANSWER_TAIL),
    growth(0, ANSWER_HEAD, "<![CDATA[QUJD\r\n]]>", ANSWER_TAIL),
    growth(0, ANSWER_HEAD, "荐宝通&amp;".encode().decode("latin-1"), ANSWER_TAIL),
    growth(0, ANSWER_HEAD, "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWZnaGlqa2xtbm9wcXJzdHV2d3h5ejAxMjM0\r\n",
           ANSWER_TAIL),
    # The service's request reader: attributes on the operation, nested declarations with
    # prefixed lookups, attribute lists, deep nesting in the Header.
    growth(1, REQUEST.split("<ws:login>")[0] + "<ws:login", ' attr%1=""', ">" + REQUEST.split("<ws:login>")[1]),
    growth(1, REQUEST.split("<soapenv:Header/>")[0] + '<soapenv:Header><d xmlns:p="v">',
           '<e xmlns:q%1="u"><p:x/>', "</d></soapenv:Header>" + REQUEST.split("<soapenv:Header/>")[1]),
    growth(1, "<!DOCTYPE e [<!ATTLIST e", ' a%1 CDATA "x"', ">]>" + REQUEST),
    growth(1, REQUEST.split("<soapenv:Header/>")[0] + "<soapenv:Header>", "<a>",
           "</soapenv:Header>" + REQUEST.split("<soapenv:Header/>")[1]),
    # The JSON reader: deep nesting, many keys, long strings, repairs.
    growth(2, "", "[", ""), growth(2, "{", '"k%1":1,', '"z":0}'), growth(2, '["', "x", '"]'),
    growth(2, '["', "a\xff", '"]'), growth(2, '["', "\\ud800", '"]'), growth(2, "[", '{"a":[1]},', "1]"),
]


def in_lines(text: str, line_end: str) -> str:
    return "".join(text[at:at + 76] + line_end for at in range(0, len(text), 76))


# The ways SOAP stacks write one long Base64 answer: line ends raw and as references, CDATA
# sections, characters as references, non-ASCII text.
_LONG = encrypt('[{"busiName":"荐宝通 & <套餐>"}' + ',{"id":1}' * 700 + "]")
WRITERS_FORMS = [
    answer("queryBusiInfo", in_lines(_LONG, "&#13;\n")),
    answer("queryBusiInfo", in_lines(_LONG, "&#xD;&#xA;")),
    answer("queryBusiInfo", "<![CDATA[" + in_lines(_LONG, "\r\n]]><![CDATA[") + "]]>"),
    answer("queryBusiInfo", _LONG.replace("+", "&#43;").replace("/", "&#x2F;").replace("=", "&#61;")),
    answer("queryBusiInfo", "荐宝通&amp;&lt;😀\r\n" * 600),
]


def write(target: str, seeds):
    folder = HERE / "corpus" / target
    folder.mkdir(parents=True, exist_ok=True)
    for seed in seeds:
        (folder / hashlib.sha1(seed).hexdigest()).write_bytes(seed)


write("des3_decrypt", [encrypt(a).encode() for a in ANSWERS]
      + [b"", b"not base64!", b"AAAA", b"QUJDREVGR0g=", b" " + encrypt("x").encode() + b"\n"])
write("xml_reader", [answer("login", encrypt(a)) for a in ANSWERS[:4]]
      + [fault("the Body holds no operation"), answer("login", "a&amp;b<![CDATA[c]]>d"),
         b'<?xml version="1.0"?><a><b>1</b><c>2<d>3</d>4</c></a>', b"<a>", b"plain text", b"",
         answer("queryBusiInfo", "A" * 5000)] + HOSTILE_ANSWERS + WRITERS_FORMS)
write("lenient_json", JSON + HOSTILE_JSON)
write("answer_decoding", [b"\x01" + a.encode() for a in ANSWERS]
      + [b"\x00" + answer("login", encrypt(a)) for a in ANSWERS[:3]]
      + [b"\x00" + fault("x"), b"\x00<return>not base64</return>", b"\x00"]
      + [b"\x00" + a for a in HOSTILE_ANSWERS[:2]] + [b"\x00" + a for a in WRITERS_FORMS])
write("catalogue_update", [b"\x00" + c for c in CATALOGUE] + [b"\x01" + c for c in CATALOGUE[-2:]]
      + [b"\x01" + CATALOGUE[0]])
write("service_request", [
    b"\x00" + request("login", {"opPhone": "13800000000", "loginPwd": "secret"}),
    b"\x00" + request("mockUpSMS", {"opPhone": "13800000000", "smsContent": "OPIOS_13900000000#LLB10"}),
    b"\x00" + request("mockUpSMS", {"opPhone": "1", "smsContent": "OPIOS_13900000000#13700000000#2"}),
    b"\x00" + request("queryRecommendRecords", {"opPhone": "1", "startMonth": "202601", "endMonth": "202612",
                                               "token": "t"}),
    b"\x00" + request("login", {"opPhone": "1", "opPhone2": ""}).replace(b"opPhone2", b"opPhone"),
    b'\x00<!DOCTYPE x><soapenv:Envelope xmlns:soapenv="' + ENVELOPE_NS.encode() + b'"/>',
    b"\x00<a/>", b"\x00",
    b"\x0113800000000\0secret\0OPIOS_13900000000#LLB10\0t0k3n",
    b"\x01\0\0OPIOS_13900000000#13700000000#1",
] + [b"\x00" + r.encode() for r in HOSTILE_REQUESTS])
write("reader_growth", GROWTH)
# Two bytes choose how the connection's bytes are split; then come the bytes.
POST = b"POST /intfbrisa/ws/phoneintf HTTP/1.1\r\nHost: h\r\n"
write("request_framing", [b"\x05\x02" + r for r in [
    POST + b"Content-Length: 5\r\n\r\nhello",
    POST + b"Transfer-Encoding: chunked\r\n\r\n3\r\nhel\r\n2\r\nlo\r\n0\r\n\r\n",
    POST + b"Content-Length: 2\r\n\r\nhi" + b"GET /intfbrisa/ws/phoneintf?wsdl HTTP/1.1\r\n\r\n",
    POST + b"Expect: 100-continue\r\nX-Forwarded-For: 192.0.2.1\r\nContent-Length: 1\r\n\r\nx",
    b"GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\nGET / HTTP/1.0\r\n\r\n",
    POST + b"Content-Length : 51\r\n\r\n" + b"x" * 51,
    POST + b"Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
    POST + b"Transfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n",
    POST + b"Content-Encoding: gzip\r\nContent-Length: 1\r\n\r\nx",
    POST + b"Content-Length:\r\n 5\r\n\r\nhello",
    b"POST /p HTTP/1.1\nContent-Length: 1\n\nx",
    POST + b"X-A: 1\rContent-Length: 1\r\n\r\nx",
    POST + b"Transfer-Encoding: chunked\r\n\r\n1;ext=1\r\nx\r\n0\r\nTrailer: t\r\n\r\n",
    POST + b"X-Pad: " + b"p" * 600 + b"\r\n\r\n",
    b"\r\nGET / HTTP/1.1\r\n\r\n",
]])

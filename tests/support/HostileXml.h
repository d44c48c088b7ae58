#pragma once

#include <QString>
#include <QStringView>

// Pieces of the documents an attacker sends to either end of the wire, built by count so the
// tests can grow them, and the two envelopes they go into.
namespace HostileXml {

// `unit` `count` times; "%1" in it becomes the repetition's number, so names differ.
inline QString repeated(QStringView unit, qsizetype count)
{
    const bool numbered = unit.contains(u"%1");
    QString out;
    out.reserve(unit.size() * count + (numbered ? 7 * count : 0));
    for (qsizetype i = 0; i < count; ++i)
        out += numbered ? unit.toString().arg(i) : unit;
    return out;
}

inline QString attributes(qsizetype count)
{
    return repeated(u" a%1=\"\"", count);
}

inline QString namespaceDeclarations(qsizetype count)
{
    return repeated(u" xmlns:p%1=\"urn:p\"", count);
}

// `count` elements, each inside the one before, each declaring one namespace and holding an
// element whose prefix is declared at the top: every lookup walks all declarations in scope.
inline QString nestedDeclarations(qsizetype count)
{
    return repeated(u"<e xmlns:q%1=\"urn:q\"><p:x/>", count) + repeated(u"</e>", count);
}

// The service's answer, `head` inside its Body before the response element.
inline QString answer(const QString &returnAttributes, const QString &returnText, const QString &head = {})
{
    return QStringLiteral(
               "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>")
        + head + QStringLiteral("<ns:loginResponse xmlns:ns=\"urn:brisa:phoneintf\"><return")
        + returnAttributes + u'>' + returnText
        + QStringLiteral("</return></ns:loginResponse></soap:Body></soap:Envelope>");
}

// A login request around its parameter elements, `inside` at the top of the operation element.
inline QString request(
    const QString &operationAttributes, const QString &parameters, const QString &inside = {})
{
    return QStringLiteral("<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                          "xmlns:ws=\"urn:brisa:phoneintf\" xmlns:p=\"urn:p\"><soapenv:Header/><soapenv:Body>"
                          "<ws:login")
        + operationAttributes + u'>' + inside + parameters
        + QStringLiteral("</ws:login></soapenv:Body></soapenv:Envelope>");
}

// Base64-like text of `length` characters in lines of 76, the way long answers arrive.
inline QString base64Lines(qsizetype length)
{
    QString out;
    out.reserve(length + length / 38 + 2);
    while (out.size() < length)
        out += QLatin1StringView(
            "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWZnaGlqa2xtbm9wcXJzdHV2d3h5ejAxMjM0\r\n");
    return out;
}

} // namespace HostileXml

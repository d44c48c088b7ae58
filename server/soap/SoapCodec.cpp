#include "SoapCodec.h"

#include "ServiceLimits.h"
#include "Utf8Text.h"
#include "XmlPreScan.h"

#include <QXmlStreamReader>

namespace {

// Why the start-tag limits refuse a request, or nothing when they do not.
QString refusal(XmlPreScan::Verdict verdict)
{
    switch (verdict) {
    case XmlPreScan::Verdict::Readable:
        break;
    case XmlPreScan::Verdict::TooManyAttributes:
        return QStringLiteral("an element carries more than %1 attributes").arg(XmlPreScan::maxAttributes);
    case XmlPreScan::Verdict::TooManyNamespaceDeclarations:
        return QStringLiteral("more than %1 namespace declarations in scope")
            .arg(XmlPreScan::maxNamespaceDeclarations);
    case XmlPreScan::Verdict::DocumentType:
        return QStringLiteral("a document type declaration is not allowed");
    }
    return {};
}

// Whether elements nest deeper than `limit` anywhere in `text`. The XML reader keeps a record
// per open element, so a body of nothing but start tags would cost far more than its size.
// Comments, CDATA sections, processing instructions and quoted attribute values are passed over.
bool nestsDeeperThan(QStringView text, int limit)
{
    const auto skipTo = [&text](qsizetype from, QStringView end) {
        const qsizetype at = text.indexOf(end, from);
        return at < 0 ? text.size() : at + end.size();
    };
    int depth = 0;
    for (qsizetype i = text.indexOf(u'<'); i >= 0 && i + 1 < text.size(); i = text.indexOf(u'<', i)) {
        const QStringView rest = text.mid(i);
        if (rest.startsWith(u"</")) {
            --depth;
            i = skipTo(i, u">");
        } else if (rest.startsWith(u"<!--")) {
            i = skipTo(i + 4, u"-->");
        } else if (rest.startsWith(u"<![CDATA[")) {
            i = skipTo(i + 9, u"]]>");
        } else if (rest.startsWith(u"<?")) {
            i = skipTo(i + 2, u"?>");
        } else if (rest.startsWith(u"<!")) {
            i = skipTo(i + 2, u">");
        } else {
            QChar quote;
            qsizetype end = i + 1;
            for (; end < text.size(); ++end) {
                const QChar c = text[end];
                if (!quote.isNull())
                    quote = c == quote ? QChar() : quote;
                else if (c == u'"' || c == u'\'')
                    quote = c;
                else if (c == u'>')
                    break;
            }
            if (end >= text.size())
                return false; // cut off: the XML reader says so
            if (text[end - 1] != u'/' && ++depth > limit)
                return true;
            i = end + 1;
        }
    }
    return false;
}

bool isSoapElement(const QXmlStreamReader &xml, QLatin1StringView localName)
{
    return xml.isStartElement() && xml.name() == localName
        && xml.namespaceUri() == QLatin1StringView(SoapCodec::envelopeNamespace);
}

// Moves to the next start element inside the current one; false at its end, on an error or
// on a document type declaration (SOAP messages must not carry one).
bool nextChild(QXmlStreamReader &xml)
{
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            return true;
        case QXmlStreamReader::EndElement:
            return false;
        case QXmlStreamReader::DTD:
            xml.raiseError(QStringLiteral("a document type declaration is not allowed"));
            return false;
        default:
            break;
        }
    }
    return false;
}

std::optional<SoapCall> readOperation(QXmlStreamReader &xml, QString *problem)
{
    SoapCall call;
    call.operation = xml.name().toString();
    while (nextChild(xml)) {
        const QString name = xml.name().toString();
        const QString value = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (xml.hasError())
            return std::nullopt;
        if (call.parameters.contains(name)) {
            *problem = QStringLiteral("parameter %1 given twice").arg(name);
            return std::nullopt;
        }
        call.parameters.insert(name, value);
    }
    return call;
}

std::optional<SoapCall> readEnvelope(QXmlStreamReader &xml, QString *problem)
{
    if (!nextChild(xml) || !isSoapElement(xml, QLatin1StringView("Envelope"))) {
        *problem = QStringLiteral("no SOAP 1.1 Envelope");
        return std::nullopt;
    }
    while (nextChild(xml)) {
        if (!isSoapElement(xml, QLatin1StringView("Body"))) {
            xml.skipCurrentElement(); // the Header, or anything this service does not use
            continue;
        }
        if (!nextChild(xml)) {
            *problem = QStringLiteral("the Body holds no operation");
            return std::nullopt;
        }
        return readOperation(xml, problem);
    }
    *problem = QStringLiteral("no SOAP Body");
    return std::nullopt;
}

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

std::optional<SoapCall> SoapCodec::read(const QByteArray &body, QString *problem)
{
    // The request is read as the UTF-8 it is sent in. Left to the XML reader, a declared
    // encoding could make it decode markup the limits never saw (in UTF-7 "+ADw-" is '<').
    const std::optional<QString> text = Utf8Text::decode(body);
    if (!text) {
        *problem = QStringLiteral("the request is not UTF-8 text");
        return std::nullopt;
    }
    // First, since the start-tag scan keeps a record per open element too.
    if (nestsDeeperThan(*text, ServiceLimits::elementDepth)) {
        *problem = QStringLiteral("elements nest deeper than %1").arg(ServiceLimits::elementDepth);
        return std::nullopt;
    }
    if (const QString refused = refusal(XmlPreScan::check(*text)); !refused.isEmpty()) {
        *problem = refused;
        return std::nullopt;
    }
    QXmlStreamReader xml(*text);
    QString structural;
    std::optional<SoapCall> call = readEnvelope(xml, &structural);
    // The rest of the document must be well-formed too: a cut-off request is not a request.
    while (!xml.atEnd() && !xml.hasError()) {
        if (xml.readNext() == QXmlStreamReader::DTD)
            xml.raiseError(QStringLiteral("a document type declaration is not allowed"));
    }
    if (xml.hasError()) {
        *problem = QStringLiteral("not well-formed XML: %1").arg(xml.errorString());
        return std::nullopt;
    }
    if (!call)
        *problem = structural;
    return call;
}

QByteArray SoapCodec::answer(const QString &operation, const QString &returnText)
{
    return QStringLiteral(
        "<soap:Envelope xmlns:soap=\"%1\"><soap:Body><ns:%3Response xmlns:ns=\"%2\"><return>%4"
        "</return></ns:%3Response></soap:Body></soap:Envelope>")
        .arg(QLatin1StringView(envelopeNamespace), QLatin1StringView(serviceNamespace), operation,
            escaped(returnText))
        .toUtf8();
}

QByteArray SoapCodec::fault(const QString &faultCode, const QString &message)
{
    return QStringLiteral(
        "<soap:Envelope xmlns:soap=\"%1\"><soap:Body><soap:Fault><faultcode>soap:%2</faultcode>"
        "<faultstring>%3</faultstring></soap:Fault></soap:Body></soap:Envelope>")
        .arg(QLatin1StringView(envelopeNamespace), escaped(faultCode), escaped(message))
        .toUtf8();
}

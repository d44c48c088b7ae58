#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// One operation call as read from a SOAP 1.1 request; parameter values still encrypted.
struct SoapCall
{
    QString operation;
    QHash<QString, QString> parameters; // by local name
};

// Reads requests whatever prefixes and white space the sender uses, and writes answers whose
// only character data is the content of an unprefixed <return> element (the client's reader
// collects all character data of the document as that value).
class SoapCodec
{
public:
    static constexpr const char *envelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";
    static constexpr const char *serviceNamespace = "urn:brisa:phoneintf";

    // Absent, with the reason in `problem`, for anything but a well-formed envelope whose Body
    // holds an operation element with text-only parameter elements.
    static std::optional<SoapCall> read(const QByteArray &body, QString *problem);

    static QByteArray answer(const QString &operation, const QString &returnText);
    // faultCode is "Client" (the request is at fault) or "Server".
    static QByteArray fault(const QString &faultCode, const QString &message);
};

// The lenient reader takes any decrypted text; where Qt's strict reader accepts a document,
// the lenient one reads the same value.
#include "FuzzCheck.h"
#include "LenientJson.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

std::optional<QJsonValue> strictValue(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    if (document.isArray())
        return QJsonValue(document.array());
    if (document.isObject())
        return QJsonValue(document.object());
    return std::nullopt;
}

// Surrogate escapes are where the two readers differ on purpose (unpaired ones become U+FFFD).
bool hasSurrogateEscape(const QByteArray &bytes)
{
    static const QRegularExpression escape(QStringLiteral("\\\\u[dD][89a-fA-F]"));
    return escape.match(QString::fromLatin1(bytes)).hasMatch();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QJsonValue> fromBytes = LenientJson::parse(bytes);
    const std::optional<QJsonValue> fromText = LenientJson::parse(QString::fromUtf8(bytes));

    const bool validUtf8 = QString::fromUtf8(bytes).toUtf8() == bytes;
    if (validUtf8) {
        BRISA_FUZZ_CHECK(fromBytes == fromText);
        if (hasSurrogateEscape(bytes))
            return 0;
        if (const std::optional<QJsonValue> strict = strictValue(bytes))
            BRISA_FUZZ_CHECK(fromBytes == strict);
    }
    return 0;
}

#include "Base64Codec.h"

#include <utility>

namespace {

bool isWhiteSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

} // namespace

namespace Base64Codec {

QString encode(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64Encoding));
}

std::optional<QByteArray> decode(QStringView text)
{
    // The answers break their Base64 into lines; Qt's strict decoder takes none of that.
    QByteArray digits(text.size(), Qt::Uninitialized);
    char *write = digits.data();
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c >= 128)
            return std::nullopt;
        if (!isWhiteSpace(c))
            *write++ = static_cast<char>(c);
    }
    digits.truncate(write - digits.constData());
    // Without this Qt would also take a last quantum that lacks its "=".
    if (digits.size() % 4 != 0)
        return std::nullopt;
    QByteArray::FromBase64Result decoded
        = QByteArray::fromBase64Encoding(std::move(digits), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(decoded.decoded);
}

} // namespace Base64Codec

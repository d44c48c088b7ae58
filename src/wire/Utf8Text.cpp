/*
 * Decodes all bytes in one go and gives up the whole text on any error.
 */
#include "Utf8Text.h"

#include <QStringDecoder>

namespace Utf8Text {

std::optional<QString> decode(const QByteArray &bytes)
{
    QStringDecoder decoder(
        QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // decode() does its work only on conversion to QString, so hasError() must be asked after this
    // line.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace Utf8Text

/*
 * Takes the encrypted text out of a response body and decrypts it, with reading it as JSON as a
 * separate second step.
 */
#include "AnswerDecoder.h"

#include "DES3Util.h"
#include "ServiceAnswers.h"
#include "Utf8Text.h"
#include "XMLAnalyticUtil.h"

namespace AnswerDecoder {

std::optional<QString> decryptedReturn(const QByteArray &responseSOAPData)
{
    XMLAnalyticUtil reader;
    const QHash<QString, QString> entries = reader.parserXML(Utf8Text::decode(responseSOAPData));
    const auto returnEntry = entries.constFind(QStringLiteral("return"));
    // Without the element, decrypt() gets an absent input and yields empty text, not an absent
    // result.
    if (returnEntry == entries.constEnd())
        return DES3Util::decrypt(std::nullopt);
    return DES3Util::decrypt(*returnEntry);
}

std::optional<QJsonValue> decodedJson(const QByteArray &responseSOAPData)
{
    return ServiceOperations::jsonOf(decryptedReturn(responseSOAPData));
}

} // namespace AnswerDecoder

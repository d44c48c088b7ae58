#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <optional>

// Decoding of a response body, the same for every operation: the body read as UTF-8, its
// "return" element's text, decrypted.
namespace AnswerDecoder {

// The decrypted text: empty when the body is not UTF-8, has no "return" text or does not
// decrypt; absent when the decrypted bytes are not UTF-8.
std::optional<QString> decryptedReturn(const QByteArray &responseSOAPData);

// The decrypted text read as JSON; nothing when it is not a JSON object or array.
std::optional<QJsonValue> decodedJson(const QByteArray &responseSOAPData);

} // namespace AnswerDecoder

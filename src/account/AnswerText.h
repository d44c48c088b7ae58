#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// How the account screens show the values of the service's answers.
namespace AnswerText {

// A text unchanged, a number as its shortest decimal text (5, 2.5, 6227001234567890123);
// anything else, a missing member and null included, as the empty text.
QString displayText(const QJsonValue &value);

// Every null member or element, at any depth, replaced by the empty text; other values,
// texts that merely contain the letters "null" included, unchanged.
QJsonValue withNullsAsEmptyTexts(const QJsonValue &value);

// The parameters as one line of JSON, for the debug log.
QString logText(const QJsonObject &object);

} // namespace AnswerText

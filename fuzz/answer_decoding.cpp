// Every answer the client reads goes through the same decoding and then one operation's
// success test. An even first byte fuzzes the raw body; an odd one takes the rest as the
// decrypted answer and wraps it as the service would, so the readers see real JSON.
#include "AnswerDecoder.h"
#include "AnswerText.h"
#include "DES3Util.h"
#include "FuzzCheck.h"
#include "ServiceAnswers.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

QByteArray wrappedAnswer(const QString &plain)
{
    return QStringLiteral("<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                          "<soap:Body><ns:loginResponse xmlns:ns=\"urn:brisa:phoneintf\"><return>%1"
                          "</return></ns:loginResponse></soap:Body></soap:Envelope>")
        .arg(DES3Util::encrypt(plain))
        .toUtf8();
}

void readAsEveryOperation(const QByteArray &body)
{
    const std::optional<QString> decrypted = AnswerDecoder::decryptedReturn(body);
    const std::optional<QJsonValue> answer = AnswerDecoder::decodedJson(body);
    BRISA_FUZZ_CHECK(answer == ServiceOperations::jsonOf(decrypted));

    const ServiceOperations::LoginResult login = ServiceOperations::loginResult(decrypted);
    BRISA_FUZZ_CHECK(!login.accepted || ServiceOperations::objectOf(decrypted).has_value());
    ServiceOperations::isPlainSuccess(decrypted);
    ServiceOperations::recordsAreEmpty(decrypted);
    ServiceOperations::hasMembers(answer);
    ServiceOperations::versionStatus(decrypted);

    if (const std::optional<QJsonObject> object = ServiceOperations::objectOf(decrypted)) {
        ServiceOperations::statusOf(object->value(QLatin1StringView("status")));
        for (auto member = object->begin(); member != object->end(); ++member)
            AnswerText::displayText(member.value());
        AnswerText::logText(*object);
    }
    if (const std::optional<QJsonArray> records = ServiceOperations::arrayOf(decrypted)) {
        for (const QJsonValue &record : *records)
            AnswerText::displayText(record);
    }
    if (answer)
        AnswerText::withNullsAsEmptyTexts(*answer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    if (data[0] % 2 == 0) {
        readAsEveryOperation(rest);
        return 0;
    }
    const QString plain = QString::fromUtf8(rest);
    const QByteArray body = wrappedAnswer(plain);
    BRISA_FUZZ_CHECK(AnswerDecoder::decryptedReturn(body) == plain);
    readAsEveryOperation(body);
    return 0;
}

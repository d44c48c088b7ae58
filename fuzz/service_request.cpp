// The development service reads any request body. An even first byte fuzzes the raw body;
// an odd one builds a real client envelope from the rest, which the service must read back
// as the same operation and values.
#include "ClientSettings.h"
#include "FuzzCheck.h"
#include "PayloadCodec.h"
#include "RecommendationParser.h"
#include "SoapCodec.h"
#include "WebServiceUtil.h"

#include <QByteArray>
#include <QList>
#include <QLoggingCategory>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

// Built on the first call and reused for every input. It takes key and IV from the client's
// settings, so it can open what getSoapMessage encrypted.
const PayloadCodec &codec()
{
    static const PayloadCodec payload(ClientSettings::payloadKey(), ClientSettings::payloadIV());
    return payload;
}

// Serves raw and built bodies alike, so a refused body is a normal outcome as long as the reader
// names a problem.
void readRequest(const QByteArray &body)
{
    QString problem;
    const std::optional<SoapCall> call = SoapCodec::read(body, &problem);
    BRISA_FUZZ_CHECK(call.has_value() || !problem.isEmpty());
    if (!call)
        return;
    for (auto parameter = call->parameters.cbegin(); parameter != call->parameters.cend(); ++parameter) {
        // A raw body may carry values that do not decrypt; they are passed over, not reported.
        const std::optional<QString> value = codec().decryptParameter(parameter.value());
        if (value && parameter.key() == QLatin1StringView("smsContent")) {
            if (const std::optional<Recommendation> parsed = RecommendationParser::parse(*value)) {
                // Compares the parsed fields instead of the texts: the composed text need not
                // match the incoming spelling, but it must parse to the same recommendation.
                const std::optional<Recommendation> again
                    = RecommendationParser::parse(RecommendationParser::compose(*parsed));
                BRISA_FUZZ_CHECK(again && again->customerNumber == parsed->customerNumber
                    && again->subNumber == parsed->subNumber && again->busiCode == parsed->busiCode
                    && again->familyKind == parsed->familyKind);
            }
        }
    }
}

// NUL-separated values for a few parameter names of the real operations.
SoapParams parametersFrom(const QByteArray &bytes)
{
    // Names go to values by position: "a", NUL, "b", NUL, "c" gives opPhone a, loginPwd b and
    // smsContent c, so two NULs are needed to reach the recommendation check. Values after the
    // fifth are dropped. The names must stay distinct, or the parameter count compared by the
    // caller would no longer match.
    static const QList<QString> names = { QStringLiteral("opPhone"), QStringLiteral("loginPwd"),
        QStringLiteral("smsContent"), QStringLiteral("token"), QStringLiteral("suggestInfo") };
    SoapParams params;
    // Splitting empty input still yields one empty piece, so there is at least an opPhone
    // parameter.
    const QList<QByteArray> values = bytes.split('\0');
    for (qsizetype i = 0; i < values.size() && i < names.size(); ++i)
        params.append({ names[i], QString::fromUtf8(values[i]) });
    return params;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    if (data[0] % 2 == 0) {
        readRequest(rest);
        return 0;
    }
    const SoapParams params = parametersFrom(rest);
    const QString method = QStringLiteral("mockUpSMS");
    const QByteArray body
        = WebServiceUtil::getSoapMessage(QLatin1StringView(SoapCodec::serviceNamespace), method, params)
              .toUtf8();
    QString problem;
    const std::optional<SoapCall> call = SoapCodec::read(body, &problem);
    BRISA_FUZZ_CHECK(call && call->operation == method && call->parameters.size() == params.size());
    // The comparison also fails when decryption returns nothing, so a value lost on the way counts
    // as a finding just like a changed one.
    for (const auto &[name, value] : params)
        BRISA_FUZZ_CHECK(codec().decryptParameter(call->parameters.value(name)) == value);
    // A raw body seldom holds valid ciphertext, so this second pass is what brings fuzzed
    // smsContent texts to the recommendation parser.
    readRequest(body);
    return 0;
}

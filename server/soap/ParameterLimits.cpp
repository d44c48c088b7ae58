#include "ParameterLimits.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr int mobileNumber = 11;
// A free-text value whose parameter the table does not name.
constexpr int otherValue = 64;

const QHash<QString, int> &limits()
{
    static const QHash<QString, int> table {
        { QStringLiteral("opPhone"), mobileNumber },
        { QStringLiteral("loginPwd"), 64 },
        { QStringLiteral("token"), 64 }, // the service's tokens have 43
        { QStringLiteral("startMonth"), 6 }, // yyyyMM
        { QStringLiteral("endMonth"), 6 },
        { QStringLiteral("smsPort"), 8 }, // the SMS service number
        // "OPIOS_" + number + "#" + a business code of up to 46 characters, or the family form
        { QStringLiteral("smsContent"), 64 },
        // the JSON of the three members below, each character escaped at worst as \uXXXX
        { QStringLiteral("suggestInfo"),
            6 * (mobileNumber + ParameterLimits::feedbackType + ParameterLimits::feedbackText) + 64 },
        { QStringLiteral("clientVersion"), 32 }, // dotted numbers
        { QStringLiteral("dataVersion"), 12 }, // yyyyMMddHHmm
        { QStringLiteral("appName"), 32 },
        { QStringLiteral("versionTag"), 16 },
    };
    return table;
}

QString feedbackMemberTooLong(const QString &suggestInfo)
{
    // Text that is not a JSON object is the operation's to refuse.
    const QJsonObject object = QJsonDocument::fromJson(suggestInfo.toUtf8()).object();
    const std::pair<const char *, int> members[]
        = { { "opPhone", mobileNumber }, { "suggestType", ParameterLimits::feedbackType },
              { "suggestContent", ParameterLimits::feedbackText } };
    for (const auto &[name, longest] : members) {
        if (object.value(QLatin1String(name)).toString().size() > longest)
            return QString::fromLatin1(name);
    }
    return {};
}

} // namespace

int ParameterLimits::longest(const QString &parameter)
{
    return limits().value(parameter, otherValue);
}

int ParameterLimits::longestEncrypted(const QString &parameter)
{
    // Up to 3 UTF-8 bytes per code unit, one cipher block of padding, 4 Base64 characters per 3
    // bytes; twice that leaves room for any line breaking.
    const int cipherBytes = 3 * longest(parameter) + 8;
    return 2 * (4 * ((cipherBytes + 2) / 3)) + 64;
}

QString ParameterLimits::firstTooLong(const QHash<QString, QString> &plainValues)
{
    for (auto it = plainValues.cbegin(); it != plainValues.cend(); ++it) {
        if (it.value().size() > longest(it.key()))
            return it.key();
    }
    const auto feedback = plainValues.constFind(QStringLiteral("suggestInfo"));
    return feedback == plainValues.cend() ? QString() : feedbackMemberTooLong(*feedback);
}

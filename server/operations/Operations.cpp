#include "Operations.h"

#include "AgentRepository.h"
#include "CatalogueRepository.h"
#include "PublicationRepository.h"
#include "RecommendationRepository.h"
#include "SuggestionRepository.h"
#include "TokenRepository.h"
#include "VersionCheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString compact(const QJsonArray &array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// A value never set goes out as JSON null.
QJsonValue textOrNull(const QString &text)
{
    return text.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

const QString emptyObject = QStringLiteral("{}");
const QString emptyArray = QStringLiteral("[]");

// Result codes of mockUpSMS and saveSuggestInfo.
const QString accepted = QStringLiteral("0");
const QString unknownAgent = QStringLiteral("1");
const QString malformedText = QStringLiteral("2");
const QString wrongPort = QStringLiteral("3");
const QString rejectedSuggestion = QStringLiteral("1");
const QString tooManyRecommendations = QStringLiteral("4");

} // namespace

const QList<Operations::Definition> &Operations::definitions()
{
    using S = QStringList;
    static const QList<Definition> all {
        { QStringLiteral("login"), S { "opPhone", "loginPwd" }, &Operations::login },
        { QStringLiteral("queryUserInfo"), S { "opPhone", "token" }, &Operations::queryUserInfo },
        { QStringLiteral("queryBankInfo"), S { "opPhone", "token" }, &Operations::queryBankInfo },
        { QStringLiteral("queryRecommendRecords"), S { "opPhone", "startMonth", "endMonth", "token" },
            &Operations::queryRecommendRecords },
        { QStringLiteral("mockUpSMS"), S { "opPhone", "smsPort", "smsContent" }, &Operations::mockUpSMS },
        { QStringLiteral("saveSuggestInfo"), S { "suggestInfo" }, &Operations::saveSuggestInfo },
        { QStringLiteral("queryVersionInfo"), S { "clientVersion", "dataVersion", "appName" },
            &Operations::queryVersionInfo },
        { QStringLiteral("queryBusiInfo"), S { "versionTag" }, &Operations::queryBusiInfo },
        { QStringLiteral("queryBusiHotInfo"), S { "versionTag" }, &Operations::queryBusiHotInfo },
    };
    return all;
}

const Operations::Definition *Operations::find(const QString &operation)
{
    for (const Definition &definition : definitions()) {
        if (definition.name == operation)
            return &definition;
    }
    return nullptr;
}

bool Operations::tokenIsValid(StoreSession &db, const Parameters &p) const
{
    return TokenRepository(db, m_settings.tokenDays).isValid(p.value("opPhone"), p.value("token"));
}

Operations::Result Operations::overWriteLimit(const QString &operation)
{
    const QString outcome = QStringLiteral("refused (write limit)");
    return { operation == u"mockUpSMS" ? tooManyRecommendations : rejectedSuggestion, outcome };
}

Operations::Result Operations::refusedLogin(const QString &outcome)
{
    return { compact(QJsonObject { { "status", 1 } }), outcome, true };
}

Operations::Result Operations::login(StoreSession &db, const Parameters &p) const
{
    const QString phone = p.value("opPhone");
    const QString password = p.value("loginPwd");
    AgentRepository agents(db);
    // Every answer costs the largest work factor in use, so that neither an unknown number nor
    // an agent hashed with a lighter factor shows by its answer time.
    const int work = std::max(m_settings.pbkdf2Iterations, agents.largestWorkFactor());
    const auto digest = agents.passwordDigest(phone);
    if (!digest) {
        PasswordHasher::spendVerificationWork(password, work);
        return refusedLogin(QStringLiteral("rejected"));
    }
    if (!PasswordHasher::verify(password, *digest, work))
        return refusedLogin(QStringLiteral("rejected"));
    const QString token = TokenRepository(db, m_settings.tokenDays).issue(phone);
    return { compact(QJsonObject { { "status", 0 }, { "token", token } }), QStringLiteral("accepted") };
}

Operations::Result Operations::queryUserInfo(StoreSession &db, const Parameters &p) const
{
    if (!tokenIsValid(db, p))
        return { emptyObject, QStringLiteral("refused (token)") };
    const auto details = AgentRepository(db).details(p.value("opPhone"));
    if (!details)
        return { emptyObject, QStringLiteral("no agent") };
    const QJsonObject answer { { "opName", textOrNull(details->opName) },
        { "opStatus", textOrNull(details->opStatus) }, { "opType", textOrNull(details->opType) },
        { "cityName", textOrNull(details->cityName) }, { "countyName", textOrNull(details->countyName) },
        { "channelName", textOrNull(details->channelName) }, { "regTime", textOrNull(details->regTime) } };
    return { compact(answer), QStringLiteral("answered") };
}

Operations::Result Operations::queryBankInfo(StoreSession &db, const Parameters &p) const
{
    if (!tokenIsValid(db, p))
        return { emptyObject, QStringLiteral("refused (token)") };
    const auto account = AgentRepository(db).bankAccount(p.value("opPhone"));
    if (!account)
        return { emptyObject, QStringLiteral("no bank account") };
    const QJsonObject answer { { "userName", account->userName }, { "bankName", account->bankName },
        { "bankAccount", account->bankAccount }, { "regTime", account->regTime } };
    return { compact(answer), QStringLiteral("answered") };
}

Operations::Result Operations::queryRecommendRecords(StoreSession &db, const Parameters &p) const
{
    if (!tokenIsValid(db, p))
        return { emptyArray, QStringLiteral("refused (token)") };
    const QString start = p.value("startMonth");
    const QString end = p.value("endMonth");
    if (!RecommendationRepository::isMonth(start) || !RecommendationRepository::isMonth(end) || start > end)
        return { emptyArray, QStringLiteral("no such range") };
    QJsonArray months;
    for (const MonthlyRecommendations &month :
        RecommendationRepository(db).monthly(p.value("opPhone"), start, end)) {
        months.append(QJsonObject { { "months", month.month }, { "totalRecommend", qint64(month.total) },
            { "succRecommend", qint64(month.succeeded) },
            { "failRecommend", qint64(month.total - month.succeeded) } });
    }
    return { compact(months), QStringLiteral("%1 months").arg(months.size()) };
}

Operations::Result Operations::mockUpSMS(StoreSession &db, const Parameters &p) const
{
    const QString phone = p.value("opPhone");
    if (!AgentRepository(db).exists(phone))
        return { unknownAgent, QStringLiteral("unknown agent") };
    if (p.value("smsPort") != m_settings.smsServiceNumber)
        return { wrongPort, QStringLiteral("wrong port") };
    const auto recommendation = RecommendationParser::parse(p.value("smsContent"));
    if (!recommendation)
        return { malformedText, QStringLiteral("malformed text") };
    const bool succeeded = RecommendationRepository(db).record(
        phone, RecommendationRepository::currentMonth(), *recommendation);
    return { accepted,
        succeeded ? QStringLiteral("recorded, succeeded") : QStringLiteral("recorded, failed") };
}

Operations::Result Operations::saveSuggestInfo(StoreSession &db, const Parameters &p) const
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(p.value("suggestInfo").toUtf8(), &error);
    const QJsonObject object = document.object();
    const QJsonValue phone = object.value("opPhone");
    const QJsonValue type = object.value("suggestType");
    const QJsonValue content = object.value("suggestContent");
    if (error.error != QJsonParseError::NoError || !document.isObject() || !phone.isString()
        || !type.isString() || !content.isString() || content.toString().isEmpty())
        return { rejectedSuggestion, QStringLiteral("rejected") };
    SuggestionRepository(db).add({ phone.toString(), type.toString(), content.toString() });
    return { accepted, QStringLiteral("saved") };
}

Operations::Result Operations::queryVersionInfo(StoreSession &db, const Parameters &p) const
{
    PublicationRepository publications(db);
    const VersionCheck::Outcome outcome = VersionCheck::decide(p.value("clientVersion"),
        p.value("dataVersion"), publications.latest(Publication::Kind::Client),
        publications.latest(Publication::Kind::Catalogue), publications.latest(Publication::Kind::HotList));
    QJsonObject answer { { "status", int(outcome.status) } };
    if (outcome.update) {
        answer.insert("phoneUpdateCfg",
            QJsonObject { { "updateContent", outcome.update->updateContent },
                { "versionCode", outcome.update->version }, { "releaseDate", outcome.update->releaseDate } });
    }
    return { compact(answer), QStringLiteral("status %1").arg(int(outcome.status)) };
}

Operations::Result Operations::queryBusiInfo(StoreSession &db, const Parameters &) const
{
    return { CatalogueRepository(db).catalogueJson(), QStringLiteral("answered") };
}

Operations::Result Operations::queryBusiHotInfo(StoreSession &db, const Parameters &) const
{
    return { CatalogueRepository(db).hotListJson(), QStringLiteral("answered") };
}

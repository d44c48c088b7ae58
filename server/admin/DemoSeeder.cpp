#include "DemoSeeder.h"

#include "AgentRepository.h"
#include "CatalogueRepository.h"
#include "ClientSettings.h"
#include "PublicationRepository.h"
#include "RecommendationRepository.h"

#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace {

QString requiredText(const QJsonObject &object, const char *member)
{
    const QJsonValue value = object.value(QLatin1String(member));
    if (!value.isString())
        throw std::invalid_argument(std::string("demo data: member ") + member + " must be a text");
    return value.toString();
}

// Absent members stay unset (null), as an agent registered without them would be.
QString optionalText(const QJsonObject &object, const char *member)
{
    const QJsonValue value = object.value(QLatin1String(member));
    return value.isString() ? value.toString() : QString();
}

void seedAgent(StoreSession &db, const QJsonObject &agent, const QJsonObject &bank, int iterations)
{
    const QString phone = requiredText(agent, "phone");
    if (!AgentRepository::isAgentPhone(phone))
        throw std::invalid_argument("demo data: the agent's phone is not 11 digits starting with 1");
    const AgentDetails details { optionalText(agent, "opName"), optionalText(agent, "opStatus"),
        optionalText(agent, "opType"), optionalText(agent, "cityName"), optionalText(agent, "countyName"),
        optionalText(agent, "channelName"), optionalText(agent, "regTime") };
    AgentRepository agents(db);
    agents.save(phone, details, PasswordHasher::hash(requiredText(agent, "password"), iterations));
    agents.saveBankAccount(phone,
        { requiredText(bank, "userName"), requiredText(bank, "bankName"), requiredText(bank, "bankAccount"),
            optionalText(bank, "regTime") });
}

// Each entry names a month by its distance from this month and lists the SMS texts sent then.
void seedRecommendations(StoreSession &db, const QString &phone, const QJsonArray &months)
{
    RecommendationRepository records(db);
    const QDate today = QDate::currentDate();
    for (const QJsonValue entry : months) {
        const QJsonObject month = entry.toObject();
        const QString name
            = today.addMonths(-month.value(QLatin1String("monthsAgo")).toInt()).toString(u"yyyyMM");
        for (const QJsonValue sms : month.value(QLatin1String("smsContents")).toArray()) {
            const auto recommendation = RecommendationParser::parse(sms.toString());
            if (!recommendation)
                throw std::invalid_argument("demo data: a recommendation text is not well-formed");
            records.record(phone, name, *recommendation);
        }
    }
}

void seedPublications(StoreSession &db, const QJsonObject &versions)
{
    PublicationRepository publications(db);
    const QString catalogueStamp = requiredText(versions, "catalogueStamp");
    const QString hotListStamp = requiredText(versions, "hotListStamp");
    publications.publish(Publication::Kind::Client,
        { ClientSettings::appVersion(), requiredText(versions, "clientContent"),
            PublicationRepository::releaseDateNow() });
    publications.publish(Publication::Kind::Catalogue,
        { catalogueStamp, requiredText(versions, "catalogueContent"),
            PublicationRepository::releaseDateOfStamp(catalogueStamp) });
    publications.publish(Publication::Kind::HotList,
        { hotListStamp, requiredText(versions, "hotListContent"),
            PublicationRepository::releaseDateOfStamp(hotListStamp) });
}

} // namespace

QByteArray DemoSeeder::readResource(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

DemoSeeder::DemoLogin DemoSeeder::demoLogin()
{
    const QJsonObject agent = QJsonDocument::fromJson(readResource(demoDataResource()))
                                  .object()
                                  .value(QLatin1String("agent"))
                                  .toObject();
    return { optionalText(agent, "phone"), optionalText(agent, "password") };
}

void DemoSeeder::seed(StoreSession &db, const ServiceSettings &settings)
{
    QJsonParseError error {};
    const QJsonObject demo = QJsonDocument::fromJson(readResource(demoDataResource()), &error).object();
    if (error.error != QJsonParseError::NoError)
        throw std::invalid_argument("demo data: " + error.errorString().toStdString());
    const QJsonObject agent = demo.value(QLatin1String("agent")).toObject();

    CatalogueRepository(db).import(readResource(catalogueResource()));
    seedPublications(db, demo.value(QLatin1String("versions")).toObject());
    seedAgent(db, agent, demo.value(QLatin1String("bankAccount")).toObject(), settings.pbkdf2Iterations);
    seedRecommendations(
        db, requiredText(agent, "phone"), demo.value(QLatin1String("recommendations")).toArray());
}

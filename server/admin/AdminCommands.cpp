#include "AdminCommands.h"

#include "AgentRepository.h"
#include "CatalogueRepository.h"
#include "DemoSeeder.h"
#include "ParameterLimits.h"
#include "PasswordLine.h"
#include "PublicationRepository.h"
#include "RecommendationRepository.h"
#include "Utf8Text.h"
#include "VersionCheck.h"

#include <QFile>

#include <cstdio>
#include <stdexcept>

namespace {

constexpr int usageError = 2;
// Hundreds of times the shipped catalogue; every client downloads it whole.
constexpr qint64 largestCatalogueFile = qint64(16) * 1024 * 1024;

int fail(const QString &message, int code = 1)
{
    std::fprintf(stderr, "brisa-service: %s\n", qUtf8Printable(message));
    return code;
}

void say(const QString &message)
{
    std::fprintf(stdout, "%s\n", qUtf8Printable(message));
}

// The agent the command names must be a valid phone number; returns it or a null text.
QString agentPhone(const CommandLine &line)
{
    const QString phone = line.value("phone");
    return AgentRepository::isAgentPhone(phone) ? phone : QString();
}

} // namespace

int AdminCommands::run(const CommandLine &line, StoreBackend &store, const ServiceSettings &settings)
{
    const SessionPool::Lease db = store.borrow();
    const QString &command = line.command;
    if (command == u"agent-set")
        return agentSet(line, *db, settings);
    if (command == u"bank-set")
        return bankSet(line, *db);
    if (command == u"catalogue-import")
        return catalogueImport(line, *db);
    if (command == u"publish-client")
        return publishClient(line, *db);
    if (command == u"publish-catalogue" || command == u"publish-hotlist")
        return publishData(line, *db);
    if (command == u"recommendations")
        return listRecommendations(line, *db);
    return fail(QStringLiteral("unknown command %1").arg(command), usageError);
}

int AdminCommands::agentSet(const CommandLine &line, StoreSession &db, const ServiceSettings &settings)
{
    const QString phone = agentPhone(line);
    if (phone.isNull())
        return fail(QStringLiteral("--phone must be 11 digits starting with 1"), usageError);
    AgentRepository agents(db);
    const bool isNew = !agents.exists(phone);
    const std::optional<QByteArray> typed
        = PasswordLine::read(QStringLiteral("Password for %1: ").arg(phone));
    if (!typed)
        return fail(QStringLiteral("no password line on standard input"));
    // Logins arrive as strict UTF-8; a password read any other way could never be typed.
    const std::optional<QString> password = Utf8Text::decode(*typed);
    if (!password)
        return fail(QStringLiteral("the password is not valid UTF-8; nothing changed"));
    if (!PasswordHasher::isAcceptable(*password))
        return fail(QStringLiteral("the password may not contain a NUL character; nothing changed"));
    if (password->isEmpty() && isNew)
        return fail(QStringLiteral("a new agent needs a password"));
    // Logins refuse longer passwords, so such an agent could never log in.
    const int longest = ParameterLimits::longest(QStringLiteral("loginPwd"));
    if (password->size() > longest)
        return fail(QStringLiteral("the password may have at most %1 characters").arg(longest));
    std::optional<PasswordHasher::Digest> digest;
    if (!password->isEmpty())
        digest = PasswordHasher::hash(*password, settings.pbkdf2Iterations);
    const AgentDetails changes { line.value("name"), line.value("status"), line.value("type"),
        line.value("city"), line.value("county"), line.value("channel"), QString() };
    agents.save(phone, changes, digest);
    say(QStringLiteral("%1 agent %2").arg(isNew ? "registered" : "updated", phone));
    return 0;
}

int AdminCommands::bankSet(const CommandLine &line, StoreSession &db)
{
    const QString phone = agentPhone(line);
    if (phone.isNull())
        return fail(QStringLiteral("--phone must be 11 digits starting with 1"), usageError);
    for (const char *required : { "holder", "bank", "account" }) {
        if (line.value(required).isEmpty())
            return fail(QStringLiteral("--%1 is required").arg(required), usageError);
    }
    AgentRepository agents(db);
    if (!agents.exists(phone))
        return fail(QStringLiteral("no agent %1; register it with agent-set first").arg(phone));
    agents.saveBankAccount(
        phone, { line.value("holder"), line.value("bank"), line.value("account"), QString() });
    say(QStringLiteral("bank account of %1 saved").arg(phone));
    return 0;
}

int AdminCommands::catalogueImport(const CommandLine &line, StoreSession &db)
{
    QByteArray json;
    if (line.has("file")) {
        QFile file(line.value("file"));
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
        // Read no further than the limit, whatever the file is (/dev/zero has no end).
        json = file.read(largestCatalogueFile + 1);
        if (json.size() > largestCatalogueFile)
            return fail(QStringLiteral("%1 is larger than %2 MiB; catalogue not imported")
                            .arg(file.fileName())
                            .arg(largestCatalogueFile / (qint64(1024) * 1024)));
        if (file.error() != QFileDevice::NoError)
            return fail(QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
    } else {
        json = DemoSeeder::readResource(DemoSeeder::catalogueResource());
    }
    try {
        const auto counts = CatalogueRepository(db).import(json);
        say(QStringLiteral("imported %1 catalogue entries and %2 hot-list entries")
                .arg(counts.entries)
                .arg(counts.hotEntries));
    } catch (const std::invalid_argument &error) {
        return fail(QStringLiteral("catalogue not imported: %1").arg(QString::fromUtf8(error.what())));
    }
    return 0;
}

int AdminCommands::publishClient(const CommandLine &line, StoreSession &db)
{
    const QString version = line.positional.value(0);
    if (!VersionCheck::isVersion(version))
        return fail(QStringLiteral("the client version must be dotted numbers, like 1.2.0"), usageError);
    const QString content = line.has("content") ? line.value("content") : QStringLiteral("新版本发布");
    PublicationRepository(db).publish(
        Publication::Kind::Client, { version, content, PublicationRepository::releaseDateNow() });
    say(QStringLiteral("published client version %1").arg(version));
    return 0;
}

int AdminCommands::publishData(const CommandLine &line, StoreSession &db)
{
    const bool catalogue = line.command == u"publish-catalogue";
    const QString stamp = line.has("stamp") ? line.value("stamp") : PublicationRepository::currentStamp();
    if (!VersionCheck::isStamp(stamp))
        return fail(QStringLiteral("--stamp must be a time yyyyMMddHHmm"), usageError);
    const QString fallbackContent
        = catalogue ? QStringLiteral("业务数据更新") : QStringLiteral("热门业务更新");
    const QString content = line.has("content") ? line.value("content") : fallbackContent;
    PublicationRepository(db).publish(catalogue ? Publication::Kind::Catalogue : Publication::Kind::HotList,
        { stamp, content, PublicationRepository::releaseDateOfStamp(stamp) });
    say(QStringLiteral("published %1 %2").arg(catalogue ? "catalogue" : "hot list", stamp));
    return 0;
}

int AdminCommands::listRecommendations(const CommandLine &line, StoreSession &db)
{
    const QString phone = agentPhone(line);
    if (phone.isNull())
        return fail(QStringLiteral("--phone must be 11 digits starting with 1"), usageError);
    // month, outcome, SMS text, time received; tab-separated
    for (const StoredRecommendation &stored : RecommendationRepository(db).all(phone)) {
        say(QStringLiteral("%1\t%2\t%3\t%4")
                .arg(stored.month, stored.succeeded ? "succeeded" : "failed",
                    RecommendationParser::compose(stored.recommendation), stored.receivedAt));
    }
    return 0;
}

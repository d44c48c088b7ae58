#include "CommandLine.h"

bool CommandLine::isKnownCommand(const QString &command)
{
    static const QSet<QString> known { "", "agent-set", "bank-set", "catalogue-import", "publish-client",
        "publish-catalogue", "publish-hotlist", "recommendations" };
    return known.contains(command);
}

QSet<QString> CommandLine::allowedOptions(const QString &command)
{
    QSet<QString> allowed { "data", "database" };
    if (command.isEmpty())
        allowed.unite(QSet<QString> { "listen", "pbkdf2-iterations", "token-days", "database-connections",
            "tls-cert", "tls-key", "trusted-proxy", "feedback-per-minute", "recommendations-per-minute" });
    else if (command == u"agent-set")
        allowed.unite(QSet<QString> {
            "phone", "name", "status", "type", "city", "county", "channel", "pbkdf2-iterations" });
    else if (command == u"bank-set")
        allowed.unite(QSet<QString> { "phone", "holder", "bank", "account" });
    else if (command == u"catalogue-import")
        allowed.unite(QSet<QString> { "file" });
    else if (command == u"publish-client")
        allowed.unite(QSet<QString> { "content" });
    else if (command == u"publish-catalogue" || command == u"publish-hotlist")
        allowed.unite(QSet<QString> { "stamp", "content" });
    else if (command == u"recommendations")
        allowed.unite(QSet<QString> { "phone" });
    return allowed;
}

int CommandLine::positionalCount(const QString &command)
{
    return command == u"publish-client" ? 1 : 0;
}

std::optional<CommandLine> CommandLine::parse(const QStringList &arguments, QString *error)
{
    CommandLine line;
    QHash<QString, QString> options;
    QStringList words;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (!argument.startsWith(u"--") || argument == u"--") {
            words.append(argument);
            continue;
        }
        QString name = argument.mid(2);
        if (name == u"help") {
            line.help = true;
            continue;
        }
        if (name == u"version") {
            line.version = true;
            continue;
        }
        if (name == u"demo") {
            line.demo = true;
            continue;
        }
        QString value;
        if (const qsizetype equals = name.indexOf(u'='); equals >= 0) {
            value = name.mid(equals + 1);
            name.truncate(equals);
        } else if (i + 1 < arguments.size()) {
            value = arguments.at(++i);
        } else {
            *error = QStringLiteral("--%1 needs a value").arg(name);
            return std::nullopt;
        }
        if (options.contains(name)) {
            *error = QStringLiteral("--%1 given twice").arg(name);
            return std::nullopt;
        }
        options.insert(name, value);
    }
    if (!words.isEmpty())
        line.command = words.takeFirst();
    line.positional = words;
    line.options = options;
    if (line.help || line.version)
        return line;
    if (!isKnownCommand(line.command)) {
        *error = QStringLiteral("unknown command %1").arg(line.command);
        return std::nullopt;
    }
    const QSet<QString> allowed = allowedOptions(line.command);
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        if (!allowed.contains(it.key())) {
            *error = QStringLiteral("--%1 does not apply here").arg(it.key());
            return std::nullopt;
        }
    }
    if (line.demo && !line.command.isEmpty()) {
        *error = QStringLiteral("--demo applies only when running the service");
        return std::nullopt;
    }
    if (line.positional.size() != positionalCount(line.command)) {
        *error = QStringLiteral("unexpected arguments: %1").arg(line.positional.join(u' '));
        if (line.positional.size() < positionalCount(line.command))
            *error = QStringLiteral("%1 needs a version").arg(line.command);
        return std::nullopt;
    }
    if (line.has("data") && line.has("database")) {
        *error = QStringLiteral("--data and --database exclude each other");
        return std::nullopt;
    }
    if (line.value("data").isEmpty() && line.value("database").isEmpty()) {
        *error = QStringLiteral("--data DIR or --database CONNECTION is required");
        return std::nullopt;
    }
    if (line.has("database-connections") && !line.has("database")) {
        *error = QStringLiteral("--database-connections applies only with --database");
        return std::nullopt;
    }
    if (line.has("tls-cert") != line.has("tls-key")) {
        *error = QStringLiteral("--tls-cert and --tls-key go together");
        return std::nullopt;
    }
    return line;
}

std::optional<int> CommandLine::number(const QString &option, int fallback, int minimum, int maximum) const
{
    if (!has(option))
        return fallback;
    bool ok = false;
    const int n = value(option).toInt(&ok);
    if (!ok || n < minimum || n > maximum)
        return std::nullopt;
    return n;
}

QString CommandLine::helpText(const QString &demoPhone, const QString &demoPassword)
{
    QString text = QStringLiteral(R"(Usage:
  brisa-service (--data DIR | --database CONNECTION) [--listen HOST:PORT] [--demo]
                [--pbkdf2-iterations N] [--token-days N] [--database-connections N]
                [--tls-cert FILE --tls-key FILE] [--trusted-proxy ADDRESS]
                [--feedback-per-minute N] [--recommendations-per-minute N]
  brisa-service SUBCOMMAND (--data DIR | --database CONNECTION) [options]

The development instance of the platform's phone interface: SOAP 1.1 over HTTP at
/intfbrisa/ws/phoneintf (its WSDL at ?wsdl), parameters and answers 3DES-encrypted with the
client's build settings. All state lives in DIR/brisa-service.sqlite3, created on first use, or
in a PostgreSQL database, whose tables the service creates; several instances may share one.

Every command takes one of:
  --data DIR               data folder of an SQLite database
  --database CONNECTION    a PostgreSQL database: a libpq connection string
                           ("host=/run/postgresql dbname=brisa") or URI (postgresql://...)

Running the service:
  --listen HOST:PORT       address to serve on; default 127.0.0.1:8080; port 0 picks a free port.
                           Prints "brisa-service listening on URL" once ready; stops on SIGTERM/SIGINT
                           with "brisa-service stopped". Every line it writes starts with its UTC time.
  --tls-cert FILE          serve HTTPS (TLS 1.2 or later) with this certificate chain (PEM, the
                           server's certificate first) and --tls-key FILE, its private key (PEM);
                           without them, plain HTTP
  --demo                   when there is no service database yet: seed the shipped catalogue, its
                           versions and the demo agent @PHONE@ (password @PASSWORD@) with bank
                           details and recommendations in the thirteen previous months. A database
                           already there is used as it is. Says at start which it was.
  --pbkdf2-iterations N    PBKDF2-HMAC-SHA256 work factor for passwords hashed from now on
                           (default 200000; each stored hash keeps its own)
  --token-days N           days a login token stays valid (default 30; 0: tokens expire at once)
  --database-connections N connections to the PostgreSQL database at most (default 10); requests
                           beyond them wait for one
  --trusted-proxy ADDRESS  the reverse proxy in front: requests from ADDRESS are taken to come from
                           the last address in their X-Forwarded-For header (logins are throttled
                           by it); from any other peer that header is ignored
  --feedback-per-minute N  feedback stored from one client address (IPv6: its /64) per minute
                           (default 10; from all addresses together 20 times as many); more is
                           answered as failed and not stored
  --recommendations-per-minute N
                           the same for recommendations (default 120)

Subcommands (they may run while the service runs):
  agent-set --phone P [--name T] [--status T] [--type T] [--city T] [--county T] [--channel T]
            [--pbkdf2-iterations N]
      Registers agent P (11 digits starting with 1) or updates the given fields. The password is
      read as one line of UTF-8 without NUL characters from standard input, never from the command
      line; for an existing agent an empty line keeps the password. A new password ends the agent's login sessions.
  bank-set --phone P --holder NAME --bank BANK --account NUMBER
      Registers or replaces the bank account of agent P.
  catalogue-import [--file F]
      Replaces the catalogue and the hot list with F, a JSON document
      {"busiInfo":[...],"busiHotInfo":[...]} of at most 16 MiB; default: the catalogue built into
      this program.
      Clients hear about it only after publish-catalogue / publish-hotlist.
  publish-client VERSION [--content T]
      Announces client VERSION (dotted numbers) with the update text T.
  publish-catalogue [--stamp yyyyMMddHHmm] [--content T]
  publish-hotlist [--stamp yyyyMMddHHmm] [--content T]
      Announces a catalogue or hot list newer than any client data older than the stamp
      (default: the current minute).
  recommendations --phone P
      Lists the recommendations stored for agent P, one per line.

  --help                   this text
  --version                the version of this program
)");
    return text.replace(QLatin1String("@PHONE@"), demoPhone)
        .replace(QLatin1String("@PASSWORD@"), demoPassword);
}

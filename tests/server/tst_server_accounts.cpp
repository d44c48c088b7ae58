// Login, the token rules that guard personal data, and how agents are registered.
#include "ServiceUnderTest.h"

#include "ServiceAnswers.h"
#include "ServiceOperations.h"

#include "TokenRepository.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <sys/stat.h>

using namespace ServiceOperations;

namespace {

// A second agent beside the demo one, registered in initTestCase with no details at all. The
// password mixes Cyrillic, Chinese, spaces and '#', so it matches at login only if every step
// handles its text encoding alike.
const QString otherPhone = QStringLiteral("13900000001");
const QString otherPassword = QStringLiteral("другой 密码 #1");
// The widest span the record queries ask for, so an empty list in these tests comes from a refusal
// and not from a narrow range of months.
const QString monthsFrom = QStringLiteral("200001");
const QString monthsTo = QStringLiteral("209912");

// Reads the expected details from the file named by the BRISA_DEMO_DATA macro, which must be a
// string literal. A file that cannot be opened or parsed gives an empty object, whose values are
// all undefined.
QJsonObject demoAgent()
{
    QFile file(QStringLiteral(BRISA_DEMO_DATA));
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).object().value("agent").toObject();
}

} // namespace

// Most tests share one running service, and Qt Test runs the slots in the order they are declared
// here, so agents, bank accounts and sessions made by one test are still there for the next. Tests
// that need other options, a restart or an untouched token table start a service of their own. A
// new test on the shared service should take a phone number of its own.
class ServerAccountsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loginAnswers_data();
    void loginAnswers();
    void everyLoginGivesAFreshToken();
    void tokenGuardsPersonalData_data();
    void tokenGuardsPersonalData();
    void userInfoShowsStoredDetailsAndNulls();
    void bankInfoIsEmptyWithoutAccount();
    void expiredTokenIsRefused();
    void agentSetTakesPasswordFromStandardInput();
    void newPasswordEndsOldSessions();
    void agentSetRejectsBadInput_data();
    void agentSetRejectsBadInput();
    void noClearSecretsInDatabaseOrLog();
    void sessionsPerAgentAreCapped();
    void expiredTokensArePurged();
    void filesArePrivateWhateverTheUmask_data();
    void filesArePrivateWhateverTheUmask();

private:
    // Built together with the test object, before any slot runs, so initTestCase is the first
    // place where a failed start can be reported.
    ServiceUnderTest m_service;
};

// When a check fails here, Qt Test skips the other tests, which would otherwise fail one by one
// for lack of a service or of the second agent.
void ServerAccountsTest::initTestCase()
{
    QVERIFY2(m_service.isReady(), m_service.log().constData());
    const AdminResult added
        = m_service.admin({ "agent-set", "--phone", otherPhone }, otherPassword.toUtf8() + '\n');
    QCOMPARE(added.exitCode, 0);
}

void ServerAccountsTest::loginAnswers_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("demo agent") << ServiceUnderTest::demoPhone() << ServiceUnderTest::demoPassword() << true;
    QTest::newRow("non-ASCII password") << otherPhone << otherPassword << true;
    QTest::newRow("wrong password") << ServiceUnderTest::demoPhone() << "brisa2027" << false;
    QTest::newRow("password of another agent") << ServiceUnderTest::demoPhone() << otherPassword << false;
    QTest::newRow("password with extra space") << ServiceUnderTest::demoPhone() << "brisa2026 " << false;
    // HMAC pads its key with zero bytes: without a check these would hash as the password itself.
    QTest::newRow("password with a trailing NUL")
        << ServiceUnderTest::demoPhone() << ServiceUnderTest::demoPassword() + QChar(u'\0') << false;
    QTest::newRow("password with trailing NULs")
        << ServiceUnderTest::demoPhone() << ServiceUnderTest::demoPassword() + QString(3, QChar(u'\0'))
        << false;
    QTest::newRow("empty password") << ServiceUnderTest::demoPhone() << "" << false;
    QTest::newRow("unknown agent") << "13700000000" << ServiceUnderTest::demoPassword() << false;
    QTest::newRow("empty phone") << ""
                                 << "" << false;
}

// Looks at the answer twice: decoded, for the outcome and the token, and as raw text on refusal,
// where a single expected string for all refused rows proves that they cannot be distinguished.
void ServerAccountsTest::loginAnswers()
{
    QFETCH(QString, phone);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    const std::optional<QString> answer = m_service.call(login(phone, password));
    // An absent answer means that the call itself failed, which is not the same as a refused
    // login. It has to be ruled out before the answer is dereferenced below.
    QVERIFY(answer);
    const LoginResult result = loginResult(answer);
    QCOMPARE(result.accepted, accepted);
    if (accepted) {
        // At least 128 random bits in URL-safe text.
        QVERIFY2(result.token.size() >= 22, qPrintable(result.token));
        // A character of this alphabet carries six bits, so 21 characters hold 126 bits and 22
        // hold 132: 22 is the shortest text with room for 128. The pattern also excludes '='
        // padding.
        QVERIFY(QRegularExpression("^[A-Za-z0-9_-]+$").match(result.token).hasMatch());
    } else {
        // Unknown agent and wrong password must not be told apart.
        QCOMPARE(*answer, QStringLiteral("{\"status\":1}"));
    }
}

void ServerAccountsTest::everyLoginGivesAFreshToken()
{
    const QString first = m_service.login(ServiceUnderTest::demoPhone(), ServiceUnderTest::demoPassword());
    const QString second = m_service.login(ServiceUnderTest::demoPhone(), ServiceUnderTest::demoPassword());
    QVERIFY(!first.isEmpty());
    // An empty second token would pass this check as well, being different from the first; the
    // query made with it below is what catches that.
    QVERIFY(first != second);
    // Both sessions stay usable.
    QVERIFY(hasMembers(jsonOf(m_service.call(queryUserInfo(ServiceUnderTest::demoPhone(), first)))));
    QVERIFY(hasMembers(jsonOf(m_service.call(queryUserInfo(ServiceUnderTest::demoPhone(), second)))));
}

// The rows hold keywords rather than tokens, because a token exists only after a login made while
// the test runs.
void ServerAccountsTest::tokenGuardsPersonalData_data()
{
    QTest::addColumn<QString>("tokenOf"); // whose token is sent for the demo agent's phone
    QTest::addColumn<bool>("granted");
    QTest::newRow("own token") << "demo" << true;
    QTest::newRow("another agent's token") << "other" << false;
    QTest::newRow("garbage token") << "garbage" << false;
    QTest::newRow("empty token") << "empty" << false;
    QTest::newRow("own token with a changed letter") << "altered" << false;
}

// Sends one token to the three operations that return personal data, always with the demo agent's
// phone, so a token is tested against the agent it is used for and not just for being known.
void ServerAccountsTest::tokenGuardsPersonalData()
{
    QFETCH(QString, tokenOf);
    QFETCH(bool, granted);
    const QString demoToken
        = m_service.login(ServiceUnderTest::demoPhone(), ServiceUnderTest::demoPassword());
    QVERIFY(!demoToken.isEmpty());
    QString token;
    // The altered token swaps the last letter for 'A', or for 'B' when it already is 'A': "xyz"
    // becomes "xyA" and "xyA" becomes "xyB", so the text always differs from the issued one. The
    // "empty" keyword has no branch, which leaves the token as the empty string it started as.
    if (tokenOf == u"demo")
        token = demoToken;
    else if (tokenOf == u"other")
        token = m_service.login(otherPhone, otherPassword);
    else if (tokenOf == u"garbage")
        token = QStringLiteral("' OR 1=1 --");
    else if (tokenOf == u"altered")
        token = demoToken.left(demoToken.size() - 1) + (demoToken.endsWith(u'A') ? u'B' : u'A');
    const QString phone = ServiceUnderTest::demoPhone();

    const auto userInfo = m_service.call(queryUserInfo(phone, token));
    const auto bankInfo = m_service.call(queryBankInfo(phone, token));
    const auto records = m_service.call(queryRecommendRecords(phone, monthsFrom, monthsTo, token));
    QVERIFY(userInfo && bankInfo && records);
    if (granted) {
        QVERIFY(hasMembers(jsonOf(userInfo)));
        QVERIFY(hasMembers(jsonOf(bankInfo)));
        // The demo agent must have records in the range. Without them a granted query would look
        // like a refused one, and the refused rows would prove nothing.
        QVERIFY(!recordsAreEmpty(records));
    } else {
        // A refusal carries no error: it has the form of an answer without data. An agent with a
        // valid token but no bank account gets the same "{}".
        QCOMPARE(*userInfo, QStringLiteral("{}"));
        QCOMPARE(*bankInfo, QStringLiteral("{}"));
        QCOMPARE(*records, QStringLiteral("[]"));
    }
}

void ServerAccountsTest::userInfoShowsStoredDetailsAndNulls()
{
    const QJsonObject agent = demoAgent();
    const QString token = m_service.login(ServiceUnderTest::demoPhone(), ServiceUnderTest::demoPassword());
    const auto demoInfo = objectOf(m_service.call(queryUserInfo(ServiceUnderTest::demoPhone(), token)));
    QVERIFY(demoInfo);
    // Both sides are compared as JSON values, so a null in the demo data has to arrive as null and
    // not as an empty string.
    for (const char *key :
        { "opName", "opStatus", "opType", "cityName", "countyName", "channelName", "regTime" })
        QCOMPARE(demoInfo->value(key), agent.value(key));
    const auto bank = objectOf(m_service.call(queryBankInfo(ServiceUnderTest::demoPhone(), token)));
    QVERIFY(bank);
    // QJsonObject returns its keys sorted, so the expected names must stand in alphabetical order.
    // Comparing the whole list also fails on an additional member.
    QCOMPARE(bank->keys(), QStringList({ "bankAccount", "bankName", "regTime", "userName" }));

    // Registered with no details: every unset value is JSON null; regTime is set at registration.
    const QString otherToken = m_service.login(otherPhone, otherPassword);
    const auto otherInfo = objectOf(m_service.call(queryUserInfo(otherPhone, otherToken)));
    QVERIFY(otherInfo);
    // The six unset details and regTime make seven. A missing member reads as undefined, for which
    // isNull() is false, so the loop below proves that each member is present as well as null.
    QCOMPARE(otherInfo->size(), 7);
    for (const char *key : { "opName", "opStatus", "opType", "cityName", "countyName", "channelName" })
        QVERIFY2(otherInfo->value(key).isNull(), key);
    QVERIFY(otherInfo->value("regTime").isString());
}

// Relies on the second agent having no bank account up to this point. The account added here stays
// for the rest of the run.
void ServerAccountsTest::bankInfoIsEmptyWithoutAccount()
{
    const QString token = m_service.login(otherPhone, otherPassword);
    // An empty token is answered with "{}" too, so without this check the next comparison could
    // pass for the wrong reason.
    QVERIFY(!token.isEmpty());
    QCOMPARE(m_service.call(queryBankInfo(otherPhone, token)), QStringLiteral("{}"));
    // Registering one makes it visible with the same token.
    QCOMPARE(m_service
                 .admin({ "bank-set", "--phone", otherPhone, "--holder", "李四", "--bank", "中国银行",
                     "--account", "6216600000000000001" })
                 .exitCode,
        0);
    // The token was issued before the account existed, so the details must be looked up at the
    // time of the query and not be fixed at login.
    const auto bank = objectOf(m_service.call(queryBankInfo(otherPhone, token)));
    QVERIFY(bank);
    QCOMPARE(bank->value("userName").toString(), QStringLiteral("李四"));
    // The number has to travel as a JSON string. Its 19 digits are beyond the 2^53 up to which a
    // double holds every integer exactly, and toString() on a JSON number gives an empty string.
    QCOMPARE(bank->value("bankAccount").toString(), QStringLiteral("6216600000000000001"));
}

// The lifetime is an option given at start, hence a separate service. With zero days the login
// still succeeds and hands out a token; it is the later queries that refuse it.
void ServerAccountsTest::expiredTokenIsRefused()
{
    ServiceProcess::Options options = ServiceUnderTest::defaultOptions();
    options.tokenDays = 0;
    const ServiceUnderTest shortLived(options);
    QVERIFY2(shortLived.isReady(), shortLived.log().constData());
    const QString phone = ServiceUnderTest::demoPhone();
    const QString token = shortLived.login(phone, ServiceUnderTest::demoPassword());
    QVERIFY(!token.isEmpty());
    QCOMPARE(shortLived.call(queryUserInfo(phone, token)), QStringLiteral("{}"));
    QCOMPARE(shortLived.call(queryBankInfo(phone, token)), QStringLiteral("{}"));
    QCOMPARE(
        shortLived.call(queryRecommendRecords(phone, monthsFrom, monthsTo, token)), QStringLiteral("[]"));
}

// Only the first line of the input is the password, and its ending may be "\r\n": the login with
// the bare text fails if the '\r' is kept. The low iteration count makes hashing this password
// cheap.
void ServerAccountsTest::agentSetTakesPasswordFromStandardInput()
{
    const QString phone = QStringLiteral("15000000002");
    const AdminResult added = m_service.admin(
        { "agent-set", "--phone", phone, "--name", "赵六", "--city", "宁波", "--pbkdf2-iterations", "1000" },
        "from stdin 1\r\nignored second line\n");
    QCOMPARE(added.exitCode, 0);
    QVERIFY(!m_service.login(phone, QStringLiteral("from stdin 1")).isEmpty());
    QVERIFY(m_service.login(phone, QStringLiteral("ignored second line")).isEmpty());

    // An empty line keeps the password of an existing agent and changes only the given fields.
    QCOMPARE(m_service.admin({ "agent-set", "--phone", phone, "--status", "冻结" }, "\n").exitCode, 0);
    const QString token = m_service.login(phone, QStringLiteral("from stdin 1"));
    QVERIFY(!token.isEmpty());
    const auto info = objectOf(m_service.call(queryUserInfo(phone, token)));
    QVERIFY(info);
    // Name and city come from the first command and the status from the second, which shows that
    // options left out are not reset to null.
    QCOMPARE(info->value("opName").toString(), QStringLiteral("赵六"));
    QCOMPARE(info->value("cityName").toString(), QStringLiteral("宁波"));
    QCOMPARE(info->value("opStatus").toString(), QStringLiteral("冻结"));
}

// The second agent-set names an existing phone, so it changes that agent. The old token is well
// within its lifetime and is refused only because of the new password.
void ServerAccountsTest::newPasswordEndsOldSessions()
{
    const QString phone = QStringLiteral("15000000003");
    QCOMPARE(m_service.admin({ "agent-set", "--phone", phone }, "old password\n").exitCode, 0);
    const QString oldToken = m_service.login(phone, QStringLiteral("old password"));
    QVERIFY(!oldToken.isEmpty());
    QCOMPARE(m_service.admin({ "agent-set", "--phone", phone }, "new password\n").exitCode, 0);
    QCOMPARE(m_service.call(queryUserInfo(phone, oldToken)), QStringLiteral("{}"));
    QVERIFY(m_service.login(phone, QStringLiteral("old password")).isEmpty());
    QVERIFY(!m_service.login(phone, QStringLiteral("new password")).isEmpty());
}

void ServerAccountsTest::agentSetRejectsBadInput_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("standardInput");
    QTest::newRow("password as an option")
        << QStringList { "agent-set", "--phone", "15000000004", "--password", "x" } << QByteArray("x\n");
    QTest::newRow("phone too short") << QStringList { "agent-set", "--phone", "1500000000" }
                                     << QByteArray("x\n");
    QTest::newRow("phone not starting with 1")
        << QStringList { "agent-set", "--phone", "25000000004" } << QByteArray("x\n");
    QTest::newRow("new agent, empty password")
        << QStringList { "agent-set", "--phone", "15000000004" } << QByteArray("\n");
    QTest::newRow("new agent, no input")
        << QStringList { "agent-set", "--phone", "15000000004" } << QByteArray();
    QTest::newRow("password longer than a login takes")
        << QStringList { "agent-set", "--phone", "15000000004" } << QByteArray(65, 'p') + '\n';
    QTest::newRow("password with a NUL")
        << QStringList { "agent-set", "--phone", "15000000004" } << QByteArray("x\0y\n", 4);
    QTest::newRow("password not UTF-8")
        << QStringList { "agent-set", "--phone", "15000000004" } << QByteArray("x\xff\xfe\n");
    QTest::newRow("password of a UTF-8 surrogate")
        << QStringList { "agent-set", "--phone", "15000000004" } << QByteArray("x\xed\xa0\x80\n");
    QTest::newRow("bank account of unknown agent") << QStringList { "bank-set", "--phone", "15000000004",
        "--holder", "a", "--bank", "b", "--account", "c" }
                                                   << QByteArray();
}

void ServerAccountsTest::agentSetRejectsBadInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, standardInput);
    const AdminResult result = m_service.admin(arguments, standardInput);
    // Asks for a positive code, so a negative one does not pass for a refusal by the command.
    QVERIFY2(result.exitCode > 0, result.standardError.constData());
    // A command could fail and still have stored the agent. In the row with --password that agent
    // would have the password "x", and this login would succeed.
    QVERIFY(m_service.login(QStringLiteral("15000000004"), QStringLiteral("x")).isEmpty());
}

// Searches everything stored and logged so far, so it has to come after the tests whose secrets it
// looks for: "from stdin 1" was set in agentSetTakesPasswordFromStandardInput.
void ServerAccountsTest::noClearSecretsInDatabaseOrLog()
{
    const QString token = m_service.login(otherPhone, otherPassword);
    QVERIFY(!token.isEmpty());
    QVERIFY(hasMembers(jsonOf(m_service.call(queryUserInfo(otherPhone, token)))));
    const QByteArray files = m_service.storedBytes();
    const QByteArray log = m_service.log();
    // Empty files or an empty log would contain no secret either. These two checks make sure that
    // there is something to search.
    QVERIFY(files.size() > 0);
    QVERIFY(log.contains("login accepted"));
    // A token could be stored as the bytes it encodes rather than as text, so both forms are
    // searched for.
    const QByteArray rawToken = QByteArray::fromBase64(token.toLatin1(), QByteArray::Base64UrlEncoding);
    for (const QByteArray &secret : { otherPassword.toUtf8(), ServiceUnderTest::demoPassword().toUtf8(),
             QByteArray("from stdin 1"), token.toLatin1(), rawToken }) {
        QVERIFY2(!files.contains(secret), secret.constData());
        QVERIFY2(!log.contains(secret), secret.constData());
    }
    // The log names operations and outcomes, not the agents' numbers.
    QVERIFY(!log.contains(otherPhone.toLatin1()));
}

void ServerAccountsTest::sessionsPerAgentAreCapped()
{
    const QString phone = QStringLiteral("15000000009");
    QCOMPARE(
        m_service.admin({ "agent-set", "--phone", phone, "--pbkdf2-iterations", "1000" }, "many\n").exitCode,
        0);
    QStringList tokens;
    for (int i = 0; i < TokenRepository::livePerAgent + 2; ++i)
        tokens.append(m_service.login(phone, QStringLiteral("many")));
    // The newest sessions stay usable; logging in again ends the oldest beyond them.
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const bool live = i >= tokens.size() - TokenRepository::livePerAgent;
        QCOMPARE(hasMembers(jsonOf(m_service.call(queryUserInfo(phone, tokens.at(i))))), live);
    }
}

void ServerAccountsTest::expiredTokensArePurged()
{
    ServiceUnderTest shortLived(ServiceUnderTest::defaultOptions());
    QVERIFY(shortLived.isReady());
    QVERIFY(!shortLived.login(ServiceUnderTest::demoPhone(), ServiceUnderTest::demoPassword()).isEmpty());
    // Counts the whole table, which is why this test has a service of its own: one login must
    // leave exactly one row.
    QCOMPARE(shortLived.queryNumber("SELECT count(*) FROM login_tokens"), 1);
    // The token expires while the service is down (a token that is born expired could be purged
    // by the start-up run before it is counted). It is purged on the schedule that starts with
    // the service, not only at the agent's next login.
    shortLived.stop();
    QVERIFY(shortLived.execute("UPDATE login_tokens SET expires_at = 0"));
    QVERIFY(shortLived.start());
    // The purge runs in another process at a moment the test cannot know, so the count is polled
    // until it matches or times out. No login is made after the restart, so none can have caused
    // the purge.
    QTRY_COMPARE(shortLived.queryNumber("SELECT count(*) FROM login_tokens"), 0);
}

// The masks are octal. A file created with mode 0666 ends up as 0644 under mask 022 and stays 0666
// under mask 0, so 0600 is reached only if the service sees to it.
void ServerAccountsTest::filesArePrivateWhateverTheUmask_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<bool>("looseBefore"); // files of an earlier run readable by all
    QTest::newRow("umask 022") << 022 << false;
    QTest::newRow("umask 000") << 0 << false;
    QTest::newRow("umask 022, files of an earlier run readable by all") << 022 << true;
}

void ServerAccountsTest::filesArePrivateWhateverTheUmask()
{
    if (ServiceUnderTest::isPostgres())
        QSKIP("the database server keeps its own files");
    QFETCH(int, mask);
    QFETCH(bool, looseBefore);
    // A child process inherits the umask, so it is changed just for the start of the service. It
    // is restored before the first check, since a failing check returns from the function at once.
    const mode_t saved = ::umask(mode_t(mask));
    ServiceUnderTest service; // started with that umask
    ::umask(saved);
    QVERIFY(service.isReady());
    const QString database = service.dataDir() + QStringLiteral("/brisa-service.sqlite3");
    // SQLite keeps its write-ahead log and shared-memory index in these side files. The log holds
    // recent changes, so it needs the same protection as the database.
    const QStringList files { database, database + "-wal", database + "-shm" };
    const auto mode = [](const QString &path) {
        // The struct keyword is required because a function named stat exists as well.
        struct stat info
        {
        };
        // Keeps just the permission bits. A file that is missing gives -1, which equals no mode,
        // so it fails the checks instead of being passed over.
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
    };
    if (looseBefore) {
        service.stop();
        ::chmod(QFile::encodeName(service.dataDir()).constData(), 0755);
        // SQLite normally removes the side files when the last connection closes, so some of these
        // may be gone after the stop; chmod then fails without harm to the test.
        for (const QString &file : files)
            ::chmod(QFile::encodeName(file).constData(), 0644);
        // An existing file keeps its mode when it is opened again, so this start has to tighten
        // the modes itself.
        QVERIFY(service.start());
    }
    // A login stores a token, so the database has been written to before the modes are read.
    QVERIFY(!service.login(ServiceUnderTest::demoPhone(), ServiceUnderTest::demoPassword()).isEmpty());
    QCOMPARE(mode(service.dataDir()), 0700);
    for (const QString &file : files)
        QVERIFY2(mode(file) == 0600, qPrintable(QStringLiteral("%1: %2").arg(file).arg(mode(file), 0, 8)));
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(ServerAccountsTest)
#include "tst_server_accounts.moc"

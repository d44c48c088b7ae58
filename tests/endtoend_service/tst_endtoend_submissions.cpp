// Recommendations and feedback sent by the client, and what the real service made of them.
#include "endtoend_service/ServiceRoundTrip.h"
#include "support/ServiceProcess.h"

#include "ServiceAnswers.h"
#include "ServiceOperations.h"

#include <QDate>
#include <QDir>
#include <QTest>

#include <sqlite3.h>

#include <algorithm>

using namespace ServiceOperations;

namespace {

// The recommendation row with this number expects both a refusal and no stored line under it.
const QString unregisteredPhone = QStringLiteral("13700000000");

// The fields stand in the order of the SELECT columns in storedSuggestions, which fills them by
// position; change both together.
struct StoredSuggestion
{
    QString opPhone;
    QString suggestType;
    QString suggestContent;
};

// The text is fetched before its size, so that the byte count belongs to the UTF-8 form. Passing
// the length keeps characters after an embedded zero byte, and a NULL column becomes a null
// string.
QString columnText(sqlite3_stmt *statement, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(statement, column));
}

// The feedback in the service's own database file, oldest first, read beside the running service.
QList<StoredSuggestion> storedSuggestions()
{
    const QString path = QDir(ServiceProcess::running()->dataDir()).filePath("brisa-service.sqlite3");
    sqlite3 *db = nullptr;
    QList<StoredSuggestion> stored;
    // Read-only access cannot create the file or change what the service stored. If opening or
    // preparing fails, the list stays empty, and for an accepted submission the count comparison
    // in feedback() then fails.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *query = nullptr;
        const char *sql = "SELECT op_phone, suggest_type, suggest_content FROM suggestions ORDER BY id";
        if (sqlite3_prepare_v2(db, sql, -1, &query, nullptr) == SQLITE_OK) {
            while (sqlite3_step(query) == SQLITE_ROW)
                stored.append({ columnText(query, 0), columnText(query, 1), columnText(query, 2) });
        }
        // The statement must be finalised before the connection is closed, since sqlite3_close
        // refuses while one is open. A null statement, left by a failed prepare, is harmless.
        sqlite3_finalize(query);
    }
    // Closing is needed after a failed open too, because SQLite normally hands out a handle even
    // then.
    sqlite3_close(db);
    return stored;
}

} // namespace

class EndToEndSubmissionsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void recommendation_data();
    void recommendation();
    void feedback_data();
    void feedback();
};

void EndToEndSubmissionsTest::initTestCase()
{
    QVERIFY(ServiceProcess::running());
}

void EndToEndSubmissionsTest::recommendation_data()
{
    QTest::addColumn<QString>("opPhone");
    QTest::addColumn<QString>("smsContent");
    QTest::addColumn<bool>("accepted");

    const QString demo = ServiceProcess::demoPhone();
    // Each row uses customer numbers of its own. The service keeps running between rows, so a
    // repeated text could be found in the store although the current call had saved nothing.
    QTest::newRow("business") << demo << businessSmsContent("13912340001", "TC58") << true;
    QTest::newRow("family network, QNQYW code")
        << demo << familySmsContent("13912340002", "13912340003", "QNQYW") << true;
    QTest::newRow("family network, other code")
        << demo << familySmsContent("13912340004", "13912340005", "JTW58") << true;
    QTest::newRow("unknown agent") << unregisteredPhone << businessSmsContent("13912340006", "TC58") << false;
}

void EndToEndSubmissionsTest::recommendation()
{
    QFETCH(QString, opPhone);
    QFETCH(QString, smsContent);
    QFETCH(bool, accepted);

    const RoundTripOutcome outcome = ServiceRoundTrip::run(mockUpSMS(opPhone, smsContent));
    QVERIFY2(outcome.finished(), qPrintable(outcome.errorDescription));
    const std::optional<QString> decrypted = outcome.decrypted();
    // The same flag drives both outcomes: a refusal must not read as success, and an accepted call
    // must not read as failure.
    QCOMPARE(isPlainSuccess(decrypted), accepted);
    if (accepted)
        QCOMPARE(decrypted, QStringLiteral("0"));

    // The SMS text reached the service intact, under this month, for this agent only.
    const QStringList stored = ServiceProcess::running()->recommendations(opPhone);
    const QString thisMonth = QDate::currentDate().toString(QStringLiteral("yyyyMM"));
    const bool found = std::any_of(stored.cbegin(), stored.cend(), [&](const QString &line) {
        // The listing is split at tabs, with the month in field 0 and the SMS text in field 2. The
        // size test comes first so that a shorter line is passed over rather than read out of
        // range.
        const QStringList fields = line.split(u'\t');
        return fields.size() >= 3 && fields.at(0) == thisMonth && fields.at(2) == smsContent;
    });
    // For a refused agent this demands that no matching line exists, so a service that answers
    // with a refusal but stores the text anyway fails here.
    QCOMPARE(found, accepted);
}

void EndToEndSubmissionsTest::feedback_data()
{
    QTest::addColumn<QString>("opPhone");
    QTest::addColumn<QString>("suggestType");
    QTest::addColumn<QString>("suggestContent");
    QTest::addColumn<bool>("accepted");

    const QString demo = ServiceProcess::demoPhone();
    QTest::newRow("Chinese text") << demo << "功能建议"
                                  << "希望增加业务搜索的历史记录。" << true;
    // After the C++ escapes are resolved, the text holds a backslash directly before a quote and
    // ends in a single backslash. Unescaped, that last one would swallow the closing quote of a
    // JSON string.
    QTest::newRow("quotes and backslashes") << demo << "BUG报错"
                                            << "路径 C:\\brisa\\\"新\" 打不开 \\\" 结尾\\" << true;
    // JSON allows these control characters inside strings only in escaped form, and XML 1.0 has no
    // way to write U+0001 at all.
    QTest::newRow("line breaks, tabs and control characters")
        << demo << "其他" << QStringLiteral("第一行\n第二行\r\n\t缩进\x01\x1f") << true;
    // The text looks like the answer's own return element and a closing tag, so pasting it
    // unescaped into XML would change the structure of the message.
    QTest::newRow("markup") << demo << "其他"
                            << "<return>0</return> & </ws:login>" << true;
    // The emoji and the last ideograph each take two UTF-16 units in a QString and four bytes in
    // UTF-8, so code that handles single units would break them.
    QTest::newRow("characters beyond the basic plane") << demo << "其他"
                                                       << "好评 😀 𠀋" << true;
    // A null phone is accepted and is expected in the database as empty text, which the comparison
    // in feedback() allows for.
    QTest::newRow("no stored phone") << QString() << "其他"
                                     << "匿名建议" << true;
    QTest::newRow("empty text is refused") << demo << "其他" << QString() << false;
    // The client sets no length; the service takes this much and answers a longer text with a
    // fault, which the screen shows as its failure message.
    QTest::newRow("text at the service's limit") << demo << "其他" << QString(2000, u'长') << true;
    // One character more than the row before. Each takes three bytes in UTF-8, so the accepted
    // text has 6000 bytes and this one 6003; a limit of 2000 bytes would have refused both.
    QTest::newRow("text past the service's limit") << demo << "其他" << QString(2001, u'长') << false;
}

void EndToEndSubmissionsTest::feedback()
{
    QFETCH(QString, opPhone);
    QFETCH(QString, suggestType);
    QFETCH(QString, suggestContent);
    QFETCH(bool, accepted);

    // Earlier rows leave their feedback in the same database, so the test compares the count
    // before and after the call and not a fixed number.
    const qsizetype before = storedSuggestions().size();
    const RoundTripOutcome outcome
        = ServiceRoundTrip::run(saveSuggestInfo(opPhone, suggestType, suggestContent));
    QVERIFY2(outcome.finished(), qPrintable(outcome.errorDescription));
    // A refusal still has to arrive as a finished answer; the line above separates it from a call
    // that never got through.
    QCOMPARE(isPlainSuccess(outcome.decrypted()), accepted);

    const QList<StoredSuggestion> after = storedSuggestions();
    // An accepted call adds exactly one row and a refused one none, which also catches a
    // submission stored twice.
    QCOMPARE(after.size(), before + (accepted ? 1 : 0));
    if (!accepted)
        return;
    // Every character arrived as typed: escaping lost or doubled nothing.
    QCOMPARE(after.last().opPhone, opPhone.isNull() ? QString("") : opPhone);
    // The query sorts by id, so last() is the row this call has just added.
    QCOMPARE(after.last().suggestType, suggestType);
    QCOMPARE(after.last().suggestContent, suggestContent);
}

BRISA_SERVICE_TEST_MAIN(EndToEndSubmissionsTest)

#include "tst_endtoend_submissions.moc"

// The stores' write path on each kind of store, driven directly: many threads writing at once
// keep every write that succeeded and nothing of one that failed, whichever writes it was
// committed with, and a nested transaction that fails takes only its own part with it.
#include "ScratchStore.h"

#include <QTest>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

void addSuggestion(StoreSession &db, const QString &content)
{
    db.prepare("INSERT INTO suggestions (op_phone, suggest_type, suggest_content, received_at)"
               " VALUES ('13800138000', 'test', ?1, 'now')")
        ->bind(1, content)
        .run();
}

QStringList suggestions(StoreBackend &store)
{
    const SessionPool::Lease db = store.borrow();
    auto query = (*db).prepare("SELECT suggest_content FROM suggestions ORDER BY suggest_content");
    QStringList contents;
    while (query->step())
        contents.append(query->text(0));
    return contents;
}

} // namespace

class ServerStoreWritesTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each data row, so a row starts with a fresh store and
    // sees nothing from the row before.
    void init();
    void cleanup();
    void concurrentWritesKeepExactlyTheSucceeded_data();
    void concurrentWritesKeepExactlyTheSucceeded();
    void nestedFailureUndoesOnlyItsPart_data();
    void nestedFailureUndoesOnlyItsPart();

private:
    std::unique_ptr<ScratchStore> m_scratch;
    std::unique_ptr<StoreBackend> m_store;
};

void ServerStoreWritesTest::init()
{
    QFETCH(QString, store);
    m_scratch = std::make_unique<ScratchStore>(store);
    QVERIFY2(m_scratch->isReady(), qPrintable(m_scratch->errorText()));
    m_store = m_scratch->open();
}

void ServerStoreWritesTest::cleanup()
{
    m_store.reset();
    m_scratch.reset();
}

void ServerStoreWritesTest::concurrentWritesKeepExactlyTheSucceeded_data()
{
    ScratchStore::addKinds();
}

// Every fifth write fails after its insert, while the others around it are committed.
void ServerStoreWritesTest::concurrentWritesKeepExactlyTheSucceeded()
{
    constexpr int threads = 8;
    constexpr int writesEach = 25;
    std::atomic<int> failures = 0;
    std::atomic<int> unexpected = 0;
    std::vector<std::thread> writers;
    writers.reserve(threads);
    for (int t = 0; t < threads; ++t) {
        writers.emplace_back([&, t] {
            for (int w = 0; w < writesEach; ++w) {
                const QString content = QStringLiteral("%1-%2").arg(t).arg(w, 2, 10, QLatin1Char('0'));
                try {
                    const SessionPool::Lease db = m_store->borrow();
                    (*db).write([&](StoreSession &writer) {
                        addSuggestion(writer, content);
                        if (w % 5 == 4)
                            throw std::invalid_argument("refused after its insert");
                    });
                } catch (const std::invalid_argument &) {
                    ++failures;
                } catch (...) {
                    ++unexpected;
                }
            }
        });
    }
    for (std::thread &writer : writers)
        writer.join();

    QCOMPARE(unexpected.load(), 0);
    QCOMPARE(failures.load(), threads * writesEach / 5);
    QStringList expected;
    for (int t = 0; t < threads; ++t) {
        for (int w = 0; w < writesEach; ++w) {
            if (w % 5 != 4)
                expected.append(QStringLiteral("%1-%2").arg(t).arg(w, 2, 10, QLatin1Char('0')));
        }
    }
    expected.sort();
    QCOMPARE(suggestions(*m_store), expected);
}

void ServerStoreWritesTest::nestedFailureUndoesOnlyItsPart_data()
{
    ScratchStore::addKinds();
}

void ServerStoreWritesTest::nestedFailureUndoesOnlyItsPart()
{
    {
        const SessionPool::Lease db = m_store->borrow();
        (*db).write([](StoreSession &writer) {
            addSuggestion(writer, QStringLiteral("outer before"));
            try {
                writer.write([](StoreSession &inner) {
                    addSuggestion(inner, QStringLiteral("inner"));
                    throw std::invalid_argument("inner refused");
                });
            } catch (const std::invalid_argument &) { }
            addSuggestion(writer, QStringLiteral("outer after"));
        });
        // A failing write leaves nothing, nested parts included.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, (*db).write([](StoreSession &writer) {
            writer.write([](StoreSession &inner) { addSuggestion(inner, QStringLiteral("lost inner")); });
            addSuggestion(writer, QStringLiteral("lost outer"));
            throw std::invalid_argument("outer refused");
        }));
    }
    QCOMPARE(suggestions(*m_store), QStringList({ "outer after", "outer before" }));
}

QTEST_GUILESS_MAIN(ServerStoreWritesTest)
#include "tst_server_store_writes.moc"

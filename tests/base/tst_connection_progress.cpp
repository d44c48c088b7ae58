// The progress alert of a request, for each order of alert and start: when it is on screen,
// that it is gone before the request's answer or failure is told, that a refused start
// leaves the alert of the call in flight alone, and that it goes with the request's owner.
#include "ProgressRequest.h"
#include "ServiceOperations.h"
#include "SoapConnection.h"
#include "support/CannedService.h"
#include "support/ScreenHarness.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QSignalSpy>

#include <memory>

namespace {

constexpr int answerTimeoutMs = 8000;
const QString progressText = QStringLiteral("请求处理中，请稍候...");

using Order = ProgressRequest::AlertOrder;
enum class Ending { Refused, Finished, Failed, OwnerDestroyed };

// How many alerts were on screen when the envelope was built, i.e. as the call started.
struct EnvelopeWatch
{
    explicit EnvelopeWatch(ScreenHarness &harness)
    {
        s_harness = &harness;
        s_previous = qInstallMessageHandler(&EnvelopeWatch::handle);
    }
    ~EnvelopeWatch()
    {
        qInstallMessageHandler(s_previous);
        s_harness = nullptr;
    }
    static QList<qsizetype> &alertsAtEnvelope()
    {
        static QList<qsizetype> counts;
        return counts;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (s_harness && text.startsWith(u"soapMessage--->"))
            alertsAtEnvelope().append(s_harness->alerts().size());
        if (s_previous)
            s_previous(type, context, text);
    }
    static inline ScreenHarness *s_harness = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
};

ServiceCall someCall()
{
    return ServiceOperations::saveSuggestInfo(
        QStringLiteral("13800138000"), QStringLiteral("功能建议"), QStringLiteral("字太小"));
}

} // namespace

Q_DECLARE_METATYPE(Order)
Q_DECLARE_METATYPE(Ending)

class TestProgressRequest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void alertFollowsTheRequest_data();
    void alertFollowsTheRequest();
};

void TestProgressRequest::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("brisa.service.debug=true"));
}

void TestProgressRequest::alertFollowsTheRequest_data()
{
    QTest::addColumn<Order>("order");
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<int>("finishedCount");
    QTest::addColumn<int>("failedCount");

    const std::pair<const char *, Order> orders[]
        = { { "alert before start", Order::BeforeStart }, { "alert after start", Order::AfterStart } };
    for (const auto &[name, order] : orders) {
        QTest::addRow("%s, second start refused", name) << order << Ending::Refused << 0 << 0;
        QTest::addRow("%s, finished", name) << order << Ending::Finished << 1 << 0;
        QTest::addRow("%s, failed", name) << order << Ending::Failed << 0 << 1;
        QTest::addRow("%s, owner destroyed", name) << order << Ending::OwnerDestroyed << 0 << 0;
    }
}

void TestProgressRequest::alertFollowsTheRequest()
{
    QFETCH(Order, order);
    QFETCH(Ending, ending);
    QFETCH(int, finishedCount);
    QFETCH(int, failedCount);

    CannedService &service = *CannedService::running();
    service.server().forget();
    if (ending == Ending::Finished)
        service.answer(QStringLiteral("0"));
    else if (ending == Ending::Failed)
        service.resetConnections();
    else
        service.stall();

    ScreenHarness harness;
    auto owner = std::make_unique<QObject>();
    QPointer<ProgressRequest> request = new ProgressRequest(order, owner.get());
    QSignalSpy finished(request.data(), &ProgressRequest::finished);
    QSignalSpy failed(request.data(), &ProgressRequest::failed);
    // What was on screen each time the request told its end.
    QList<qsizetype> alertsAtEnd;
    QList<bool> heldAlertAtEnd;
    const auto atEnd = [&] {
        alertsAtEnd << harness.alerts().size();
        heldAlertAtEnd << (request->progressAlert() != nullptr);
    };
    connect(request.data(), &ProgressRequest::finished, this, atEnd);
    connect(request.data(), &ProgressRequest::failed, this, atEnd);

    EnvelopeWatch::alertsAtEnvelope().clear();
    {
        EnvelopeWatch watch(harness);
        QVERIFY(request->start(someCall(), progressText));
    }
    // The order: the alert is up as the envelope is built only when it comes first.
    QCOMPARE(EnvelopeWatch::alertsAtEnvelope(), QList<qsizetype> { order == Order::BeforeStart ? 1 : 0 });
    QPointer<AlertView> alert = request->progressAlert();
    QVERIFY(alert);
    QCOMPARE(harness.alerts(), QList<AlertView *> { alert.data() });
    QCOMPARE(alert->title(), progressText);
    QVERIFY(alert->showsActivityIndicator());

    switch (ending) {
    case Ending::Refused:
        QVERIFY(!request->start(someCall(), QStringLiteral("另一个请求")));
        // The call in flight keeps its own alert, and the refused one shows none.
        QCOMPARE(request->progressAlert(), alert.data());
        QCOMPARE(harness.alerts(), QList<AlertView *> { alert.data() });
        QVERIFY(request->busy());
        break;
    case Ending::Finished:
    case Ending::Failed:
        QTRY_COMPARE_WITH_TIMEOUT(finished.size() + failed.size(), 1, answerTimeoutMs);
        // Gone before the end was told, so a handler's own alert is the only one.
        QCOMPARE(alertsAtEnd, QList<qsizetype> { 0 });
        QCOMPARE(heldAlertAtEnd, QList<bool> { false });
        QVERIFY(!request->busy());
        break;
    case Ending::OwnerDestroyed: {
        QTRY_COMPARE_WITH_TIMEOUT(service.requestCount(), 1, answerTimeoutMs);
        const int closedBefore = service.server().connectionsClosedByClient();
        owner.reset();
        QVERIFY(request.isNull());
        // Closed just after the owner is gone, not while it is half destroyed.
        QTRY_VERIFY2(harness.alerts().isEmpty(), "no alert without buttons is left on screen");
        QVERIFY(!harness.overlays().isModal());
        // The call went with it.
        QTRY_VERIFY_WITH_TIMEOUT(
            service.server().connectionsClosedByClient() > closedBefore, answerTimeoutMs);
        break;
    }
    }
    QCOMPARE(finished.size(), finishedCount);
    QCOMPARE(failed.size(), failedCount);
    if (ending == Ending::Finished)
        QVERIFY(!finished.first().first().toByteArray().isEmpty());
}

ACCOUNT_CANNED_TEST_MAIN(TestProgressRequest)
#include "tst_connection_progress.moc"

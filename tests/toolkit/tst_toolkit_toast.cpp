// Toast timing on a clock the test moves: fade in 0.2 s, stay 2 s, fade out 0.8 s, gone.
#include "ScreenOverlays.h"
#include "Toast.h"
#include "support/ManualClock.h"

#include <QPointer>
#include <QTest>

class TestToolkitToast : public QObject
{
    Q_OBJECT

private slots:
    void fadesByTheClock_data();
    void fadesByTheClock();
    void goneAfterThreeSeconds();
    void eachToastKeepsItsOwnTime();
};

void TestToolkitToast::fadesByTheClock_data()
{
    QTest::addColumn<int>("atMs");
    QTest::addColumn<Toast::Phase>("phase");
    QTest::addColumn<double>("opacity");

    QTest::newRow("shown") << 0 << Toast::Phase::FadingIn << 0.0;
    QTest::newRow("half faded in") << 100 << Toast::Phase::FadingIn << 0.5;
    QTest::newRow("fully in") << 200 << Toast::Phase::Showing << 1.0;
    QTest::newRow("end of the stay") << 2199 << Toast::Phase::Showing << 1.0;
    QTest::newRow("fade out starts") << 2200 << Toast::Phase::FadingOut << 1.0;
    QTest::newRow("half faded out") << 2600 << Toast::Phase::FadingOut << 0.5;
    QTest::newRow("last moment") << 2999 << Toast::Phase::FadingOut << 0.00125;
}

void TestToolkitToast::fadesByTheClock()
{
    QFETCH(int, atMs);
    QFETCH(Toast::Phase, phase);
    QFETCH(double, opacity);

    ManualClock clock;
    clock.advance(12345); // the toast's time starts when it is shown, not at zero
    ScreenOverlays overlays(&clock);
    Toast *toast = Toast::showText("网络链接失败，请确认您的网络已打开");
    QCOMPARE(overlays.shownToasts(), QList<Toast *> { toast });
    QVERIFY(clock.isRunning());

    clock.advance(atMs);
    QCOMPARE(toast->phase(), phase);
    QVERIFY2(qAbs(toast->opacity() - opacity) < 1e-9, qPrintable(QString::number(toast->opacity())));
    QCOMPARE(overlays.shownToasts(), QList<Toast *> { toast });
}

void TestToolkitToast::goneAfterThreeSeconds()
{
    ManualClock clock;
    ScreenOverlays overlays(&clock);
    QPointer<Toast> toast = Toast::showText("操作失败！");

    // Big steps must not skip the ending.
    clock.advance(1500);
    clock.advance(1500);
    QVERIFY(overlays.shownToasts().isEmpty());
    QCOMPARE(overlays.toasts()->count(), 0);
    QVERIFY2(!clock.isRunning(), "no ticks are wanted once no toast is shown");
    QVERIFY(!overlays.isModal());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(toast.isNull());
}

void TestToolkitToast::eachToastKeepsItsOwnTime()
{
    ManualClock clock;
    ScreenOverlays overlays(&clock);
    Toast *first = Toast::showText("一");
    clock.advance(1000);
    Toast *second = Toast::showText("二");
    QCOMPARE(overlays.shownToasts(), (QList<Toast *> { first, second }));
    QCOMPARE(second->opacity(), 0.0);

    clock.advance(2000); // first at 3.0 s, second at 2.0 s
    QCOMPARE(overlays.shownToasts(), QList<Toast *> { second });
    QCOMPARE(second->phase(), Toast::Phase::Showing);
    QVERIFY(clock.isRunning());

    clock.advance(1000);
    QVERIFY(overlays.shownToasts().isEmpty());
    QVERIFY(!clock.isRunning());
}

QTEST_GUILESS_MAIN(TestToolkitToast)
#include "tst_toolkit_toast.moc"

// Renders the client's main screens offscreen to PNG files, driving the real window the way an
// agent would: the home grid, a search with results, a business list, both recommendation
// screens, the login screen, and the demo agent's records of a year as a chart in the 320 x 480
// window, then the home grid, a business list and the recommendation screen on a 360 x 720 phone
// and on one turned to 740 x 360 (NAME-WxH.png). The catalogue lives in a temporary data folder;
// the records come from a development service with the demo data of its own, on loopback. No
// recommendation is sent.
// Usage: brisa-screenshots OUTPUT-DIR
#include "support/ServiceProcess.h"
#include "support/ShellDriver.h"

#include "BrisaViews.h"
#include "ClientSettings.h"
#include "KeyChainUtil.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cstdio>

namespace {

class ScreenshotTour
{
public:
    ScreenshotTour(ShellDriver &app, const QString &outputDir)
        : m_app(app)
        , m_out(outputDir)
    { }

    bool run() { return home() && search() && businessList() && familyNetwork() && recordsChart(); }

    // The home grid, a business list and the recommendation screen in a window of that size.
    bool runAt(const QSize &size)
    {
        QQuickWindow *window = m_app.ui().window();
        window->resize(size);
        if (!QTest::qWaitFor([&] { return window->contentItem()->size() == QSizeF(size); }))
            return false;
        m_suffix = QStringLiteral("-%1x%2").arg(size.width()).arg(size.height());
        const bool done = m_app.tap("tabButton0") && home() && businessList(false);
        m_suffix.clear();
        return done;
    }

    QString error() const { return m_app.lastError(); }

private:
    bool shot(QString fileName)
    {
        fileName.insert(fileName.lastIndexOf(u'.'), m_suffix);
        if (!m_app.grab(m_out, fileName))
            return false;
        std::printf("  %s\n", qPrintable(QDir(m_out).filePath(fileName)));
        return true;
    }

    bool back(int depth, const QString &title)
    {
        return m_app.tap("backButton") && m_app.waitForScreen(depth, title);
    }

    bool home() { return m_app.waitForScreen(1, "荐宝通") && shot("home.png"); }

    bool search()
    {
        if (!(m_app.tap("rightBarButton") && m_app.waitForScreen(2, "业务搜索")
                && m_app.type("searchField", "套餐")))
            return false;
        QTest::keyClick(m_app.ui().window(), Qt::Key_Return);
        return m_app.waitForItem("searchRow0") && shot("search.png") && back(1, "荐宝通");
    }

    bool businessList(bool withLogin = true)
    {
        if (!(m_app.tap("mosaicButton2") && m_app.waitForScreen(2, "套餐资费") && m_app.tap("busiRow0")
                && m_app.waitForScreen(3, "基础套餐") && shot("busi-list.png")))
            return false;
        if (!(m_app.tap("busiRow1") && m_app.waitForScreen(4, "业务推荐")
                && m_app.type("phoneTextField", "13912345678") && m_app.tap("backgroundButton")
                && shot("busi-recommend.png")))
            return false;
        // The login sheet only shows to an agent who is not logged in; a logged-in one would send.
        if (withLogin && !KeyChainUtil::load(KeyChainUtil::KEY_USER_PWD)) {
            if (!(m_app.tap("rightBarButton") && m_app.tap("sheetButton0")
                    && m_app.waitForScreen(5, "用户登录") && shot("login.png") && back(4, "业务推荐")))
                return false;
        } else if (withLogin) {
            std::printf("  (an agent is logged in here: no login screen)\n");
        }
        return back(3, "基础套餐") && back(2, "套餐资费") && back(1, "荐宝通");
    }

    bool familyNetwork()
    {
        return m_app.tap("mosaicButton7") && m_app.waitForScreen(2, "家庭业务") && m_app.tap("busiRow0")
            && m_app.waitForScreen(3, "亲友网") && m_app.tap("busiRow0") && m_app.waitForScreen(4, "业务推荐")
            && m_app.type("mainPhoneTextField", "13912345601")
            && m_app.type("subPhoneTextField", "13912345602") && m_app.tap("backgroundButton")
            && shot("qinyou-recommend.png") && back(3, "亲友网") && back(2, "家庭业务") && back(1, "荐宝通");
    }

    // The demo agent logs in from the account tab, widens the records to the year before last
    // month through the chooser and looks at them as a chart.
    bool recordsChart()
    {
        if (!(m_app.tap("tabButton1") && m_app.waitForScreen(1, "我的荐宝通")))
            return false;
        if (!KeyChainUtil::load(KeyChainUtil::KEY_USER_PWD)
            && !(m_app.tap("userRow2") && m_app.tap("sheetButton0") && m_app.waitForScreen(2, "用户登录")
                && m_app.type("userPhoneText", ServiceProcess::demoPhone())
                && m_app.type("userPwdText", ServiceProcess::demoPassword()) && m_app.tap("rightBarButton")
                && m_app.waitForScreen(1, "我的荐宝通", answerTimeoutMs)))
            return false;
        if (!(m_app.tap("userRow2") && m_app.waitForScreen(2, "推荐记录") && m_app.tap("startDateText")
                && m_app.waitForItem("yearWheel")))
            return false;
        const QString lastMonth = m_app.ui().textOf("startDateText");
        QQuickItem *years = m_app.ui().findItem("yearWheel");
        years->setProperty("currentIndex", years->property("currentIndex").toInt() - 1);
        const QString yearBefore = QString::number(lastMonth.left(4).toInt() - 1) + lastMonth.mid(4);
        return m_app.tap("sheetButton0") && m_app.waitForText("startDateText", yearBefore)
            && m_app.tap("rightBarButton") && m_app.waitForItem("resultMonths0", answerTimeoutMs)
            && m_app.tap("resultsChartButton") && m_app.waitForItem("resultsChart")
            && shot("records-chart.png");
    }

    static constexpr int answerTimeoutMs = 15000;
    ShellDriver &m_app;
    QString m_out;
    QString m_suffix;
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: brisa-screenshots OUTPUT-DIR\n");
        return 2;
    }
    QuickTestWindow::useSoftwareRendering();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir data;
    if (!data.isValid())
        return 1;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("brisa"));
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    BrisaViews::initialize();
    ServiceProcess service;
    if (!service.start()) {
        std::fprintf(stderr, "brisa-screenshots: %s\n", qPrintable(service.errorText()));
        return 1;
    }
    // Before anything reads the client settings.
    qputenv(ClientSettings::endpointOverrideVariable, service.endpoint().toUtf8());

    brisa_nordoAppDelegate delegate;
    if (!delegate.application(&application, {})) {
        std::fprintf(stderr, "brisa-screenshots: the window could not be built\n");
        return 1;
    }
    ShellDriver app(delegate);
    if (!app.waitUntilShown()) {
        std::fprintf(stderr, "brisa-screenshots: %s\n", qPrintable(app.lastError()));
        return 1;
    }
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    std::printf("brisa-screenshots: rendering into %s\n", qPrintable(out));
    ScreenshotTour tour(app, out);
    if (!(tour.run() && tour.runAt(QSize(360, 720)) && tour.runAt(QSize(740, 360)))) {
        std::fprintf(stderr, "brisa-screenshots: %s\n", qPrintable(tour.error()));
        return 1;
    }
    return 0;
}

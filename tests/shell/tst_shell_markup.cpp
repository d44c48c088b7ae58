// Texts from outside that look like markup are shown as their characters. The catalogue and
// the update details carry tags, entities, a lone "<", a line break and addresses of a
// loopback server that records every request: each screen that shows them shows exactly the
// characters, keeps the line break, and nothing is requested from that server. Through the
// real window, offscreen, on a canned service; each screen is grabbed to a PNG.
#include "CannedShell.h"
#include "support/StoredCredentials.h"

#include "ActionSheet.h"
#include "AlertView.h"
#include "BrisaViews.h"
#include "NavigationController.h"
#include "SqliteUtil.h"
#include "support/RawHttpServer.h"
#include "support/TextFormatAudit.h"

#include <QFileInfo>
#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>

#include <functional>

namespace {

RawHttpServer *&recorder()
{
    static RawHttpServer *server = nullptr;
    return server;
}

// Every kind of markup a rewritten answer could carry, around a word of its own.
QString markup(const QString &word)
{
    const QString picture = recorder()->url("/" + word.toUtf8().toPercentEncoding() + ".png").toString();
    const QString page = recorder()->url("/page").toString();
    return QStringLiteral("<b>%1</b> &amp; <a href=\"%2\">链接</a><img src=\"%3\"> 1 < 2\n第二行")
        .arg(word, page, picture);
}

} // namespace

class TestMarkupShownAsText : public QObject
{
    Q_OBJECT

    // First of all members: the screens' credentials are kept in this process's memory.
    MemoryCredentialStore m_credentials;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void screensShowTheCharacters_data();
    void screensShowTheCharacters();
    void remoteAddressesAreNotLoaded();

private:
    bool goTo(const QString &screen);
    // The items showing exactly `text`, one of them visible; each plain text with its lines.
    void checkShown(const QString &text);

    CannedShell m_shell;
    std::unique_ptr<RawHttpServer> m_recorder;
};

void TestMarkupShownAsText::initTestCase()
{
    QGuiApplication::setApplicationName(QStringLiteral("brisa"));
    BrisaViews::initialize();
    m_recorder = std::make_unique<RawHttpServer>(600000);
    recorder() = m_recorder.get();
    const QJsonArray catalogue {
        CannedShell::entry(1, 0, markup("收藏")),
        CannedShell::entry(2, 0, markup("热点")),
        CannedShell::entry(3, 0, markup("套餐")),
        CannedShell::entry(31, 3, markup("畅聊"), "CL58", "CL", markup("58元"), markup("简介")),
        CannedShell::entry(32, 3, markup("亲友"), "SNQYW", "QY", markup("5元"), markup("亲友简介")),
    };
    QVERIFY(m_shell.start([&] {
        SqliteUtil store;
        store.createDatabase();
        QVERIFY(store.updateBusiInfos(catalogue));
        QVERIFY(store.updateHotBusiInfos(QJsonArray { QJsonObject { { "busiCode", "CL58" } } }));
        QCOMPARE(store.addToFavorite(store.findBusiInfoByParentId(3).value(0)), 1);
    }));
}

void TestMarkupShownAsText::cleanupTestCase()
{
    m_shell.stop();
    recorder() = nullptr;
    m_recorder.reset();
}

bool TestMarkupShownAsText::goTo(const QString &screen)
{
    ShellDriver &app = m_shell.app();
    const auto home = [&] {
        NavigationController *catalogue = m_shell.delegate().busiNaviController();
        while (catalogue->depth() > 1)
            catalogue->popViewControllerAnimated(false);
        return m_shell.openTab(0, "荐宝通");
    };
    const auto list
        = [&] { return home() && app.tap("mosaicButton2") && app.waitForScreen(2, markup("套餐")); };
    const auto search = [&](const char *keyWord) {
        if (!(home() && app.tap("rightBarButton") && app.waitForScreen(2, "业务搜索")
                && app.type("searchField", keyWord)))
            return false;
        QTest::keyClick(app.ui().window(), Qt::Key_Return);
        return app.waitForItem("searchRow0");
    };
    if (screen == u"home grid")
        return home();
    if (screen == u"business list")
        return list();
    if (screen == u"hot list")
        return home() && app.tap("mosaicButton1") && app.waitForScreen(2, markup("热点"));
    if (screen == u"favourites")
        return home() && app.tap("mosaicButton0") && app.waitForScreen(2, markup("收藏"));
    if (screen == u"search results")
        return search("CL");
    if (screen == u"detail action sheet")
        return list() && app.tap("busiRow0Accessory") && app.waitForItem("sheetButton1");
    if (screen == u"business description")
        return goTo("detail action sheet") && app.tap("sheetButton1") && app.waitForItem("alertButton0");
    if (screen == u"favourites toast")
        return goTo("detail action sheet") && app.tap("sheetButton0") && app.waitForItem("toastText");
    if (screen == u"business recommendation")
        return list() && app.tap("busiRow0") && app.waitForScreen(3, "业务推荐");
    if (screen == u"family-network recommendation")
        return search("QY") && app.tap("searchRow0") && app.waitForScreen(3, "业务推荐");
    if (screen == u"update alert")
        return m_shell.checkForUpdates(
            CannedShell::newCatalogueOffer(markup("内容"), markup("版本"), markup("时间")));
    return false;
}

void TestMarkupShownAsText::checkShown(const QString &text)
{
    QList<QQuickItem *> showing;
    std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
        if (item->property("text").toString() == text && item->property("textFormat").isValid())
            showing << item;
        for (QQuickItem *child : item->childItems())
            collect(child);
    };
    collect(m_shell.app().ui().window()->contentItem());
    QVERIFY2(std::any_of(showing.begin(), showing.end(), [](QQuickItem *item) { return item->isVisible(); }),
        qPrintable("nothing shows " + text));
    const int lines = int(text.count(u'\n')) + 1;
    for (QQuickItem *item : showing) {
        QCOMPARE(item->property("textFormat").toInt(), int(Qt::PlainText));
        // A one-line place (a title, a row, a caption) ends at the break, elided; a wrapping one
        // may need more lines than the text has, never fewer.
        const int lineCount = item->property("lineCount").toInt();
        if (item->property("maximumLineCount").toInt() == 1) {
            QCOMPARE(lineCount, 1);
            QCOMPARE(item->property("truncated").toBool(), lines > 1);
        } else if (item->property("wrapMode").toInt() == 0) {
            QCOMPARE(lineCount, lines);
        } else {
            QVERIFY(lineCount >= lines);
        }
    }
}

void TestMarkupShownAsText::screensShowTheCharacters_data()
{
    QTest::addColumn<QStringList>("shown");
    const QString offer = QStringLiteral("更新内容:%1\n新版本号:%2\n更新时间:%3")
                              .arg(markup("内容"), markup("版本"), markup("时间"));
    const QString business = markup("畅聊");

    QTest::newRow("home grid") << QStringList { markup("收藏"), markup("热点"), markup("套餐") };
    QTest::newRow("business list") << QStringList { markup("套餐"), business, markup("58元"),
        markup("亲友") };
    QTest::newRow("hot list") << QStringList { markup("热点"), business, markup("58元") };
    QTest::newRow("favourites") << QStringList { markup("收藏"), business, markup("58元") };
    QTest::newRow("search results") << QStringList { business };
    QTest::newRow("detail action sheet") << QStringList { "[" + business + "] 请选择要执行的操作" };
    QTest::newRow("business description") << QStringList { business, markup("简介") };
    QTest::newRow("favourites toast") << QStringList { business + "\n已在收藏夹中！" };
    QTest::newRow("business recommendation") << QStringList { business, markup("简介") };
    QTest::newRow("family-network recommendation") << QStringList { markup("亲友"), markup("亲友简介") };
    QTest::newRow("update alert") << QStringList { "提示", offer };
}

void TestMarkupShownAsText::screensShowTheCharacters()
{
    QFETCH(QStringList, shown);
    ShellDriver &app = m_shell.app();
    // Whatever the row before left open goes first.
    for (AlertView *alert : m_shell.delegate().overlays()->shownAlerts())
        alert->dismissWithClickedButtonIndex(0, false);
    for (ActionSheet *sheet : m_shell.delegate().overlays()->shownSheets())
        sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
    QVERIFY2(goTo(QString::fromUtf8(QTest::currentDataTag())), qPrintable(app.lastError()));

    for (const QString &text : shown)
        checkShown(text);
    const QStringList readers = TextFormatAudit::markupReaders(app.ui().window()->contentItem());
    QVERIFY2(readers.isEmpty(), qPrintable(readers.join(u'\n')));

    const QString name
        = QStringLiteral("markup-%1.png").arg(QString::fromUtf8(QTest::currentDataTag()).replace(' ', '-'));
    const QString path = QuickTestWindow::snapshotPath(name);
    if (app.grab(QFileInfo(path).path(), name))
        qInfo("%s", qPrintable(path));
    QVERIFY2(m_recorder->requests().isEmpty(), "the markup made the client ask for a picture or page");
}

// Past the text format, the views' engine refuses any address but the client's own: a picture
// and a request from QML in the client's window come to nothing, on loopback too. The same in
// an engine of Qt's own reaches the server, so the probe would see a request.
void TestMarkupShownAsText::remoteAddressesAreNotLoaded()
{
    const QString picture = m_recorder->url("/probe.png").toString();
    const QByteArray probe = QStringLiteral(
        "import QtQuick\n"
        "Item {\n"
        "  property int replyStatus: -1\n"
        "  Text { textFormat: Text.RichText; text: '<img src=\"%1\">' }\n"
        "  Image { objectName: 'probe'; source: '%1' }\n"
        "  Component.onCompleted: {\n"
        "    const request = new XMLHttpRequest()\n"
        "    request.onreadystatechange = function() {\n"
        "      if (request.readyState === XMLHttpRequest.DONE) replyStatus = request.status }\n"
        "    request.open('GET', '%1'); request.send() }\n"
        "}\n")
                                 .arg(picture)
                                 .toUtf8();
    const auto load = [&](QQmlEngine &engine, QQuickItem *parent) {
        QQmlComponent component(&engine);
        component.setData(probe, QUrl("qrc:/probe.qml"));
        auto *item = qobject_cast<QQuickItem *>(component.create());
        if (item)
            item->setParentItem(parent);
        return item;
    };
    QQuickWindow *window = m_shell.app().ui().window();

    std::unique_ptr<QQuickItem> refused(load(*m_shell.delegate().engine(), window->contentItem()));
    QVERIFY(refused);
    auto *image = refused->findChild<QQuickItem *>("probe");
    QTRY_COMPARE(image->property("status").toInt(), 3); // Image.Error
    QTRY_COMPARE(refused->property("replyStatus").toInt(), 0);
    QVERIFY(m_recorder->requests().isEmpty());

    QQmlEngine plainEngine;
    std::unique_ptr<QQuickItem> fetched(load(plainEngine, window->contentItem()));
    QVERIFY(fetched);
    QTRY_VERIFY(!m_recorder->requests().isEmpty());
    fetched.reset();
    m_recorder->forget();
}

CANNED_SHELL_TEST_MAIN(TestMarkupShownAsText)
#include "tst_shell_markup.moc"

// The feedback screen with its type box and placeholder text view: the placeholder rule, the
// Return key, choosing a type, and sending against a loopback service that answers as told.
#include "support/ScreenFixtures.h"

#include "NavigationController.h"
#include "PlaceHoldetForTextView.h"
#include "PopupViewController.h"
#include "SoapConnection.h"
#include "SuggestViewController.h"
#include "support/CannedService.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Exercises the feedback screen from its layout to the answer of the service. init pushes a
// SuggestViewController above a plain root screen, so depth 2 means it is still open and depth 1
// that it has closed. Tests fill in the type box and text view, call sendSuggest, and then let the
// event loop run until the connection is idle or gone. The screen can be destroyed by an accepted
// answer, so what must be read afterwards comes from the overlays, the stack or the service.
class TestSuggest : public QObject
{
    Q_OBJECT

    // First of all members: the screens' credentials are kept in this process's memory.
    MemoryCredentialStore m_credentials;

private slots:
    void init();
    void cleanup();
    void screenStartsWithTheFirstTypeAndAnEmptyText();
    void boxAndTextFollowTheTableWidth();
    void placeholderRule_data();
    void placeholderRule();
    void placeholderRedrawsOnlyWhenItComesOrGoes();
    void returnClosesTheKeyboardWithoutALineBreak();
    void typeBoxOpensTheListAndTakesAChoice();
    void emptyTextIsNotSent();
    void suggestInfoIsCompactEscapedJson_data();
    void suggestInfoIsCompactEscapedJson();
    void answerDecidesWhetherTheScreenCloses_data();
    void answerDecidesWhetherTheScreenCloses();
    void networkFailureKeepsTheScreen();

private:
    // Dereferences the pointer that main publishes, so it is valid only while main is running the
    // tests.
    CannedService &service() { return *CannedService::running(); }
    PlaceHoldetForTextView *textView() const { return m_suggest->placeHoldetForTextView(); }
    PopupViewController *typeBox() const { return m_suggest->popupView(); }
    // Inserts at the end of the text and replaces nothing, as a key press would. A QVERIFY that
    // fails in here returns from this helper only: the test is marked as failed, but the calling
    // function carries on.
    void type(const QString &text)
    {
        QVERIFY(textView()->replaceCharacters(int(textView()->text().size()), 0, text));
    }
    void sendAndWait();

    std::unique_ptr<ScreenOverlays> m_overlays;
    std::unique_ptr<NavigationController> m_stack;
    // Becomes null when the screen is destroyed. textView() and typeBox() go through it without a
    // check, so they must not be called once an accepted answer has closed the screen.
    QPointer<SuggestViewController> m_suggest;
};

// The plain root screen gives the feedback screen something to close back to. A failed check in
// init makes Qt Test skip the test function, so no test runs against a screen without its view.
void TestSuggest::init()
{
    StoredCredentials::clearAll();
    m_overlays = std::make_unique<ScreenOverlays>();
    m_stack = std::make_unique<NavigationController>(new ViewController);
    m_stack->setOnScreen(true);
    m_suggest = new SuggestViewController;
    m_suggest->setTitle(QStringLiteral("用户建议"));
    m_stack->pushViewController(m_suggest, false);
    QVERIFY(m_suggest->isViewLoaded());
}

void TestSuggest::cleanup()
{
    m_stack.reset();
    m_overlays.reset();
    StoredCredentials::clearAll();
}

// Sends and waits for the end of the request. The connection is fetched before sending, because
// afterwards the screen that provides it may be gone. The wait accepts either a null pointer or an
// idle connection; a raw pointer would dangle in the first case.
void TestSuggest::sendAndWait()
{
    // A screen that the answer closes goes away with its connection.
    QPointer<SoapConnection> connection = m_suggest->connection();
    m_suggest->sendSuggest();
    QTRY_VERIFY_WITH_TIMEOUT(!connection || !connection->busy(), serviceWaitMs);
}

void TestSuggest::screenStartsWithTheFirstTypeAndAnEmptyText()
{
    QCOMPARE(m_suggest->groupTitleArr(), (QStringList { "建议类型", "建议内容" }));
    QCOMPARE(m_suggest->tableViewHeightForHeaderInSection(), 35.0);
    QCOMPARE(m_suggest->tableViewHeightForRowAtIndexPath(0, 0), 44.0);
    QCOMPARE(m_suggest->tableViewHeightForRowAtIndexPath(1, 0), 180.0);
    QCOMPARE(typeBox()->popUpBoxDatasource(),
        (QStringList { "功能建议", "界面建议", "新的需求", "流量问题", "BUG报错", "其他" }));
    QCOMPARE(typeBox()->selectContentLabel(), "功能建议");
    // These frames belong to a table 320 wide. The box takes 320 - 20 = 300, its label 300 - 40 =
    // 260, and the text view 320 - 18 = 302. The placeholder rectangle has the text view's size
    // but starts at 8, 8.
    QCOMPARE(typeBox()->frame(), QRectF(0, 0, 300, 44));
    QCOMPARE(typeBox()->labelFrame(), QRectF(10, 0, 260, 44));
    QCOMPARE(textView()->frame(), QRectF(4, 4, 302, 178));
    QCOMPARE(textView()->placeholderRect(), QRectF(8, 8, 302, 178));
    QCOMPARE(textView()->text(), QString());
    QCOMPARE(textView()->placeholder(),
        "您的建议是我们不断改进的动力，请留下您在使用软件的过程中遇到的问题或提出宝贵意见。");
    QVERIFY(textView()->shouldDrawPlaceholder());
    QCOMPARE(textView()->returnKeyType(), PlaceHoldetForTextView::ReturnKeyType::Done);
    QCOMPARE(textView()->font().pixelSize(), 15);
    BarButtonItem *send = m_suggest->navigationItem()->rightBarButtonItem();
    QVERIFY(send);
    QCOMPARE(send->title(), "发送");
    QCOMPARE(send->style(), BarButtonItem::Style::Bordered);
}

void TestSuggest::boxAndTextFollowTheTableWidth()
{
    // With 360 the same margins give a box of 340, a label of 300 and a text view of 342. The
    // arrow starts where the label's width ends, at 340 - 40 = 300.
    m_suggest->setTableWidth(360);

    QCOMPARE(typeBox()->frame(), QRectF(0, 0, 340, 44));
    QCOMPARE(typeBox()->labelFrame(), QRectF(10, 0, 300, 44));
    QCOMPARE(typeBox()->arrowFrame().topLeft(), QPointF(300, 10));
    QCOMPARE(textView()->frame(), QRectF(4, 4, 342, 178));
    QCOMPARE(textView()->placeholderRect(), QRectF(8, 8, 342, 178));

    // Going back to 320 must restore the first frames exactly, which shows that they are worked
    // out from the width and not adjusted step by step from the previous frame.
    m_suggest->setTableWidth(320);
    QCOMPARE(typeBox()->frame(), QRectF(0, 0, 300, 44));
    QCOMPARE(textView()->frame(), QRectF(4, 4, 302, 178));
}

void TestSuggest::placeholderRule_data()
{
    QTest::addColumn<QString>("placeholder");
    QTest::addColumn<bool>("colour");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("drawn");

    QTest::newRow("placeholder, colour, empty") << "请输入" << true << "" << true;
    // A null placeholder and an empty one are different: "" counts as set and is drawn, while
    // QString() in the next row counts as none. A check with isEmpty() would treat both alike.
    QTest::newRow("empty placeholder text still set") << "" << true << "" << true;
    QTest::newRow("no placeholder") << QString() << true << "" << false;
    QTest::newRow("no colour") << "请输入" << false << "" << false;
    QTest::newRow("text") << "请输入" << true << "建议" << false;
    // Spaces are text to this rule. Nothing is trimmed, just as a text of spaces counts as content
    // when it is sent.
    QTest::newRow("only spaces") << "请输入" << true << "  " << false;
}

void TestSuggest::placeholderRule()
{
    QFETCH(QString, placeholder);
    QFETCH(bool, colour);
    QFETCH(QString, text);
    QFETCH(bool, drawn);

    PlaceHoldetForTextView view(QRectF(0, 0, 100, 50));
    QVERIFY2(!view.shouldDrawPlaceholder(), "nothing is drawn before a placeholder is set");
    // An invalid QColor stands for no colour. The other rows leave the colour alone, and they can
    // expect a drawn placeholder because the view starts with a valid one.
    if (!colour)
        view.setPlaceholderColor(QColor());
    view.setText(text);
    view.setPlaceholder(placeholder);
    QCOMPARE(view.shouldDrawPlaceholder(), drawn);
}

void TestSuggest::placeholderRedrawsOnlyWhenItComesOrGoes()
{
    // Counts redraws and change notifications apart. Typing 界 hides the placeholder (redraw 1), 面
    // changes nothing about it, and deleting both characters brings it back (redraw 2), while the
    // four edits give four notifications. The two setText calls then hide and show it again, which
    // makes four redraws.
    QSignalSpy redraws(textView(), &PlaceHoldetForTextView::needsDisplay);
    QSignalSpy notifications(textView(), &PlaceHoldetForTextView::textDidChange);

    type(QStringLiteral("界"));
    QVERIFY(!textView()->shouldDrawPlaceholder());
    QCOMPARE(redraws.size(), 1);
    type(QStringLiteral("面"));
    QCOMPARE(redraws.size(), 1);
    QVERIFY(textView()->replaceCharacters(1, 1, QString()));
    QVERIFY(textView()->replaceCharacters(0, 1, QString()));
    QVERIFY2(textView()->shouldDrawPlaceholder(), "back when typed down to empty");
    QCOMPARE(redraws.size(), 2);
    QCOMPARE(notifications.size(), 4);

    // Text set in code sends no notification; the placeholder follows all the same.
    textView()->setText(QStringLiteral("代码"));
    QVERIFY(!textView()->shouldDrawPlaceholder());
    textView()->setText(QString());
    QVERIFY(textView()->shouldDrawPlaceholder());
    QCOMPARE(redraws.size(), 4);
    QCOMPARE(notifications.size(), 4);

    // Neither call changes whether the placeholder is drawn, so the redraw count stays at 4.
    textView()->setPlaceholder(textView()->placeholder());
    textView()->setPlaceholderColor(Qt::red);
    QCOMPARE(redraws.size(), 4);
}

void TestSuggest::returnClosesTheKeyboardWithoutALineBreak()
{
    textView()->becomeFirstResponder();
    type(QStringLiteral("流量不够用"));

    // A lone line break put at the end of the five characters is taken as the Return key. The edit
    // is refused, so the text stays as it was, and the view gives up the keyboard.
    QVERIFY(!textView()->replaceCharacters(5, 0, QStringLiteral("\n")));
    QCOMPARE(textView()->text(), "流量不够用");
    QVERIFY(!textView()->isFirstResponder());

    // A view that already shows the typed break is told to show the kept text again.
    textView()->becomeFirstResponder();
    QSignalSpy shown(textView(), &PlaceHoldetForTextView::textChanged);
    // The break sits at index 2 of the new text, and 3 is the position just after it. The refusal
    // has to emit textChanged although the text is the same, or a view already showing the break
    // would keep it.
    QVERIFY(!textView()->edit(QStringLiteral("流量\n不够用"), 3));
    QCOMPARE(textView()->text(), "流量不够用");
    QCOMPARE(shown.size(), 1);
    QVERIFY(!textView()->isFirstResponder());

    // Pasted text may hold line breaks.
    QVERIFY(textView()->edit(QStringLiteral("流量不够用\n第二行"), -1));
    QCOMPARE(textView()->text(), "流量不够用\n第二行");
}

void TestSuggest::typeBoxOpensTheListAndTakesAChoice()
{
    typeBox()->hiddenButtonClicked();
    AlertView *list = topAlert(*m_overlays);
    QVERIFY(list);
    QCOMPARE(list, typeBox()->myAlertView());
    QCOMPARE(list->title(), "请选择建议类型");
    QCOMPARE(list->message(), QString(11, u'\n'));
    QCOMPARE(list->buttonTitles(), QStringList { "取消" });
    QCOMPARE(list->contentController(), typeBox());
    QCOMPARE(typeBox()->tableViewNumberOfRowsInSection(0), 6);
    QCOMPARE(typeBox()->tableViewHeightForRowAtIndexPath(), 35.0);

    // Choosing a row both sets the label and closes the list. Rows count from 0, so 3 is the
    // fourth type, 流量问题.
    typeBox()->tableViewDidSelectRowAtIndexPath(3);
    QVERIFY(m_overlays->shownAlerts().isEmpty());
    QCOMPARE(typeBox()->selectContentLabel(), "流量问题");

    // Open again, and cancel: the choice stays.
    typeBox()->hiddenButtonClicked();
    // The box reuses one alert for each opening, so the pointer kept from the first time is
    // compared with the one now on top.
    QCOMPARE(topAlert(*m_overlays), list);
    list->tapButton(0);
    QVERIFY(m_overlays->shownAlerts().isEmpty());
    QCOMPARE(typeBox()->selectContentLabel(), "流量问题");
}

void TestSuggest::emptyTextIsNotSent()
{
    // Taken before sending, since the service is shared by all the tests in this process and its
    // count does not start at zero for each one.
    const int requests = service().requestCount();
    textView()->becomeFirstResponder();
    m_suggest->sendSuggest();

    QVERIFY(!textView()->isFirstResponder());
    QCOMPARE(m_overlays->shownAlerts().size(), 1);
    QCOMPARE(ShownAlert::of(topAlert(*m_overlays)),
        (ShownAlert { "提示", "请填写建议内容，以便我们更好地为你服务！", { "确定" }, 0 }));
    // Runs the event loop briefly, so that a request sent by mistake would reach the service and
    // be counted.
    QTest::qWait(50);
    QCOMPARE(service().requestCount(), requests);
}

// The expected text is compared character by character, so key order and spacing matter.
// QJsonObject sorts its keys and would put suggestContent before suggestType, so writing the text
// through it would break these rows. A typeRow of -1 leaves the list unopened and the first type
// in place.
void TestSuggest::suggestInfoIsCompactEscapedJson_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<int>("typeRow");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no stored phone, first type")
        << QString() << -1 << "界面很好"
        << R"({"opPhone":"","suggestType":"功能建议","suggestContent":"界面很好"})";
    QTest::newRow("stored phone, chosen type")
        << "13800138000" << 4 << "闪退"
        << R"({"opPhone":"13800138000","suggestType":"BUG报错","suggestContent":"闪退"})";
    // The content holds a quote, then a backslash followed by the letter n, then a real line
    // break. Escaped, these become \", \\n and \n, which keeps the typed backslash and the pasted
    // break apart.
    QTest::newRow("quote, backslash, pasted line break")
        << "13800138000" << 5 << "他说\"好\"\\n\n第二行"
        << R"({"opPhone":"13800138000","suggestType":"其他","suggestContent":"他说\"好\"\\n\n第二行"})";
    QTest::newRow("only spaces count as content")
        << QString() << -1 << "   "
        << R"({"opPhone":"","suggestType":"功能建议","suggestContent":"   "})";
}

void TestSuggest::suggestInfoIsCompactEscapedJson()
{
    QFETCH(QString, phone);
    QFETCH(int, typeRow);
    QFETCH(QString, content);
    QFETCH(QString, expected);
    if (!phone.isEmpty())
        StoredCredentials::set(KeyChainUtil::KEY_USER_PHONE, phone);
    if (typeRow >= 0) {
        typeBox()->hiddenButtonClicked();
        typeBox()->tableViewDidSelectRowAtIndexPath(typeRow);
    }
    QVERIFY(textView()->edit(content));
    // An answer other than 0 leaves the screen open, so this test depends only on what was sent.
    service().answer(QStringLiteral("1"));

    sendAndWait();

    QCOMPARE(service().lastOperation(), "saveSuggestInfo");
    const QMap<QString, QString> sent = service().lastParameters();
    QCOMPARE(sent.keys(), QStringList { "suggestInfo" });
    QCOMPARE(sent.value("suggestInfo"), expected);
    QJsonParseError error;
    // Parsing the text back proves that it is valid JSON and that the escaping loses nothing of
    // what was typed.
    const QJsonObject object = QJsonDocument::fromJson(sent.value("suggestInfo").toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(object.value("suggestContent").toString(), content);
}

// Acceptance depends on the exact text "0". An answer read as a number, or trimmed first, would
// wrongly accept "00" or "0 " and close the screen over a suggestion that the service did not
// confirm.
void TestSuggest::answerDecidesWhetherTheScreenCloses_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("0") << "0" << true;
    QTest::newRow("1") << "1" << false;
    QTest::newRow("0 and a space") << "0 " << false;
    QTest::newRow("00") << "00" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("JSON zero") << R"({"status":0})" << false;
}

void TestSuggest::answerDecidesWhetherTheScreenCloses()
{
    QFETCH(QString, answer);
    QFETCH(bool, accepted);
    typeBox()->hiddenButtonClicked();
    typeBox()->tableViewDidSelectRowAtIndexPath(1);
    type(QStringLiteral("字太小"));
    service().answer(answer);

    QPointer<SoapConnection> connection = m_suggest->connection();
    m_suggest->sendSuggest();
    // The progress alert is up as soon as sendSuggest returns. A QPointer holds it because it may
    // be deleted when the answer arrives, and the check below then compares with null instead of a
    // dangling address.
    QPointer<AlertView> progress = m_suggest->suggestInfoAlert();
    QVERIFY(progress);
    QCOMPARE(progress->title(), "请求处理中，请稍候...");
    QVERIFY(progress->showsActivityIndicator());
    QTRY_VERIFY_WITH_TIMEOUT(!connection || !connection->busy(), serviceWaitMs);

    QVERIFY(!m_overlays->shownAlerts().contains(progress.data()));
    QCOMPARE(m_overlays->shownAlerts().size(), 1);
    if (accepted) {
        QCOMPARE(ShownAlert::of(topAlert(*m_overlays)),
            (ShownAlert { "提示", "提交成功，感谢您的宝贵建议！", { "确定" }, 0 }));
        QCOMPARE(m_stack->depth(), 1);
        // Stops here because the checks below use the type box and the text view, which are gone
        // with the closed screen.
        return;
    }
    QCOMPARE(ShownAlert::of(topAlert(*m_overlays)),
        (ShownAlert { "提示", "建议提交失败，请稍候尝试！", { "确定" }, 0 }));
    QCOMPARE(m_stack->depth(), 2);
    // After a refusal the chosen type and the text must still be there, so the user can send again
    // without retyping.
    QCOMPARE(typeBox()->selectContentLabel(), "界面建议");
    QCOMPARE(textView()->text(), "字太小");
}

// A dropped connection has its own message, which asks the user to check the network, unlike the
// one for a refused suggestion. Here too the screen, text and type are kept.
void TestSuggest::networkFailureKeepsTheScreen()
{
    type(QStringLiteral("离线"));
    service().resetConnections();

    sendAndWait();

    QCOMPARE(m_overlays->shownAlerts().size(), 1);
    QCOMPARE(ShownAlert::of(topAlert(*m_overlays)),
        (ShownAlert { "提示", "建议提交失败，\n请检查您的手机网络！", { "确定" }, 0 }));
    QCOMPARE(m_stack->depth(), 2);
    QCOMPARE(textView()->text(), "离线");
    QCOMPARE(typeBox()->selectContentLabel(), "功能建议");
}

// The service is created after the application, which its sockets need for their events, and the
// endpoint is set before the first screen is built. Locals are destroyed in reverse order, so the
// test object and its screens go before the service.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    CannedService service;
    qputenv(ClientSettings::endpointOverrideVariable, service.endpoint().toUtf8());
    CannedService::running() = &service;
    TestSuggest test;
    const int result = QTest::qExec(&test, argc, argv);
    CannedService::running() = nullptr;
    return result;
}

#include "tst_more_suggest.moc"

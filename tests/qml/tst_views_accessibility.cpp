// What the views tell a screen reader beyond Qt Quick's own nodes, in the real phone window
// offscreen: a caption's label-for relation to its field, a password field that names itself
// and shows only dots, the page tabs pressed through their node, a toast and the progress
// alert announced (the progress alert busy), a wheel of the month chooser reporting its new
// value, and the focus going into an alert and back to the field it came from.
#include "AlertView.h"
#include "BRISAUtil.h"
#include "LoginController.h"
#include "Toast.h"
#include "UserQueryController.h"
#include "support/AccessibilityTree.h"
#include "support/PhoneWindowHarness.h"
#include "support/StoredCredentials.h"

#include <QPointer>
#include <QTest>

#include <algorithm>
#include <memory>

using AccessibilityTree::nodeOf;

namespace {

bool happened(QAccessible::Event type, const QObject *object)
{
    const QList<AccessibilityTree::Event> &events = AccessibilityTree::events();
    return std::any_of(events.cbegin(), events.cend(),
        [&](const AccessibilityTree::Event &event) { return event.type == type && event.object == object; });
}

} // namespace

class TestToolkitAccessibility : public QObject
{
    Q_OBJECT

    // First of all members: the screens' credentials are kept in this process's memory.
    MemoryCredentialStore m_credentials;

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void captionsLabelTheirFields();
    void passwordFieldShowsOnlyDots();
    void pageTabsArePressedThroughTheirNodes();
    void toastAndProgressAlertAreAnnounced();
    void wheelReportsItsNewValue();
    void focusGoesIntoTheAlertAndBack();

private:
    QQuickItem *item(const char *objectName) { return m_app->ui().findItem(QString::fromLatin1(objectName)); }
    void pushLogin();

    std::unique_ptr<PhoneWindowHarness> m_app;
};

void TestToolkitAccessibility::initTestCase()
{
    AccessibilityTree::activate();
    BrisaViews::initialize();
}

void TestToolkitAccessibility::init()
{
    StoredCredentials::clear();
    m_app = std::make_unique<PhoneWindowHarness>();
    QVERIFY(m_app->isShown());
    AccessibilityTree::events().clear();
}

void TestToolkitAccessibility::cleanup()
{
    m_app.reset();
}

void TestToolkitAccessibility::pushLogin()
{
    auto *screen = new LoginController;
    screen->setTitle(QStringLiteral("用户登录"));
    m_app->push(screen);
    QTRY_VERIFY(m_app->ui().canTap("userPwdText"));
    QTRY_VERIFY(m_app->stacksAtRest());
}

void TestToolkitAccessibility::captionsLabelTheirFields()
{
    pushLogin();
    QAccessibleInterface *field = nodeOf(item("userPhoneText"));
    QVERIFY(field);
    QCOMPARE(field->role(), QAccessible::EditableText);
    QCOMPARE(field->text(QAccessible::Name), "手机号码");
    QCOMPARE(field->text(QAccessible::Description), "荐宝通注册的手机号码");
    QVERIFY(m_app->ui().typeInto("userPhoneText", "13800138000"));
    QCOMPARE(field->text(QAccessible::Value), "13800138000");

    // The caption's node: static text whose label-for relation leads to the field.
    QAccessibleInterface *parent = field->parent();
    QVERIFY(parent);
    const int at = parent->indexOfChild(field);
    QVERIFY(at > 0);
    QAccessibleInterface *caption = parent->child(at - 1);
    QCOMPARE(caption->role(), QAccessible::StaticText);
    QCOMPARE(caption->text(QAccessible::Name), "手机号码");
    const auto labelled = caption->relations(QAccessible::Label);
    QCOMPARE(labelled.size(), 1);
    QCOMPARE(labelled.constFirst().first->object(), item("userPhoneText"));
    QVERIFY2(caption->relations(QAccessible::Controller).isEmpty(), "only the label relation is asked for");
}

void TestToolkitAccessibility::passwordFieldShowsOnlyDots()
{
    pushLogin();
    QVERIFY(m_app->ui().typeInto("userPwdText", "secret88"));
    QAccessibleInterface *field = nodeOf(item("userPwdText"));
    QVERIFY(field);
    QCOMPARE(field->role(), QAccessible::EditableText);
    QCOMPARE(field->text(QAccessible::Name), "登录密码");
    QCOMPARE(field->text(QAccessible::Description), "荐宝通网站的登录密码");
    QVERIFY(field->state().passwordEdit);
    QVERIFY(field->state().focused);
    QCOMPARE(field->text(QAccessible::Value).size(), 8);
    QVERIFY(!field->text(QAccessible::Value).contains("secret"));
    // Its text interface (which Qt's bridge needs for the caret's moves) gives the dots only.
    QVERIFY(field->textInterface());
    QCOMPARE(field->textInterface()->text(0, field->textInterface()->characterCount()),
        field->text(QAccessible::Value));
    // The clear button inside it is still reached.
    QCOMPARE(field->childCount(), 1);
    QCOMPARE(field->child(0)->text(QAccessible::Name), "清除");
}

void TestToolkitAccessibility::pageTabsArePressedThroughTheirNodes()
{
    PhoneWindowHarness::Tab second;
    second.title = QStringLiteral("我的荐宝通");
    second.image = QStringLiteral("tabbar_user.png");
    second.tag = 2;
    m_app = std::make_unique<PhoneWindowHarness>(QList { PhoneWindowHarness::Tab {}, second });
    QVERIFY(m_app->isShown());
    QAccessibleInterface *first = nodeOf(item("tabButton0"));
    QAccessibleInterface *other = nodeOf(item("tabButton1"));
    QVERIFY(first && other);
    QCOMPARE(first->parent()->role(), QAccessible::PageTabList);
    QCOMPARE(other->role(), QAccessible::PageTab);
    QCOMPARE(other->text(QAccessible::Name), "我的荐宝通");
    QVERIFY(first->state().selected);
    QVERIFY(!other->state().selected);
    QVERIFY(other->actionInterface());
    QCOMPARE(
        other->actionInterface()->actionNames(), QStringList { QAccessibleActionInterface::pressAction() });

    other->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(m_app->tabs().selectedIndex(), 1);
    QTRY_VERIFY(other->state().selected);
    QVERIFY(!first->state().selected);
}

void TestToolkitAccessibility::toastAndProgressAlertAreAnnounced()
{
    Toast::showText(QStringLiteral("已添加到收藏夹"));
    QTRY_VERIFY(item("toast"));
    QVERIFY2(
        !happened(QAccessible::Alert, item("toast")), "a toast that has not started to show says nothing");
    m_app->clock().advance(100);
    QTRY_VERIFY(happened(QAccessible::Alert, item("toast")));
    // Readers over AT-SPI present a notification node when it turns to showing.
    QVERIFY2(happened(QAccessible::ObjectShow, item("toast")), "the toast does not say that it shows");
    QCOMPARE(nodeOf(item("toast"))->role(), QAccessible::Notification);
    QCOMPARE(nodeOf(item("toast"))->text(QAccessible::Name), "已添加到收藏夹");

    QObject owner;
    QPointer<AlertView> progress = BRISAUtil::showHUD(QStringLiteral("请求处理中，请稍候..."), &owner);
    QTRY_VERIFY(item("alertSpinner"));
    QQuickItem *box = item("topAlert");
    QVERIFY(happened(QAccessible::Alert, box));
    QAccessibleInterface *node = nodeOf(box);
    QCOMPARE(node->role(), QAccessible::AlertMessage);
    QCOMPARE(node->text(QAccessible::Name), "请求处理中，请稍候...");
    QVERIFY(node->state().busy);
    QVERIFY(node->state().modal);
    // The spinner says nothing beyond the busy state (the box's scroll indicator says nothing).
    for (QAccessibleInterface *child : AccessibilityTree::children(node))
        QVERIFY2(child->role() == QAccessible::Indicator && child->text(QAccessible::Name).isEmpty(),
            qPrintable(AccessibilityTree::roleName(child->role()) + " " + child->text(QAccessible::Name)));
    progress->dismissWithClickedButtonIndex(0, false);
    QTRY_VERIFY(!item("topAlert"));
}

void TestToolkitAccessibility::wheelReportsItsNewValue()
{
    auto *records = new UserQueryController;
    records->setTitle(QStringLiteral("推荐记录"));
    m_app->push(records);
    QTRY_VERIFY(m_app->ui().canTap("startDateText"));
    QTRY_VERIFY(m_app->stacksAtRest());
    QAccessibleInterface *field = nodeOf(item("startDateText"));
    QCOMPARE(field->role(), QAccessible::Button);
    QCOMPARE(field->text(QAccessible::Name), "起始月份 " + BRISAUtil::lastMonth());

    QVERIFY(m_app->ui().tapItem("startDateText"));
    QTRY_VERIFY(item("yearWheel"));
    QQuickItem *wheel = item("monthWheel");
    QAccessibleInterface *node = nodeOf(wheel);
    QCOMPARE(node->role(), QAccessible::SpinBox);
    QCOMPARE(node->text(QAccessible::Name), "月份");
    QVERIFY(node->valueInterface());
    const QString before = node->valueInterface()->currentValue().toString();
    QVERIFY(before.endsWith(u'月'));

    AccessibilityTree::events().clear();
    wheel->setProperty("currentIndex", wheel->property("currentIndex").toInt() + 1);
    const QString after = node->valueInterface()->currentValue().toString();
    QVERIFY(after != before && after.endsWith(u'月'));
    const QList<AccessibilityTree::Event> &events = AccessibilityTree::events();
    const bool reported
        = std::any_of(events.cbegin(), events.cend(), [&](const AccessibilityTree::Event &event) {
              return event.type == QAccessible::ValueChanged && event.object == wheel
                  && event.value.toString() == after;
          });
    QVERIFY2(reported, "the wheel's new value is not reported");
    // Over AT-SPI a value is a number ("0.0" for 十二月): a reader speaks the wheel's text.
    QVERIFY(node->textInterface());
    QCOMPARE(node->textInterface()->text(0, node->textInterface()->characterCount()), after);
    QCOMPARE(nodeOf(item("topSheet"))->text(QAccessible::Name), "选择月份");
}

void TestToolkitAccessibility::focusGoesIntoTheAlertAndBack()
{
    pushLogin();
    QQuickItem *field = item("userPhoneText");
    field->forceActiveFocus();
    QTRY_VERIFY(field->hasActiveFocus());
    AccessibilityTree::events().clear();

    QPointer<AlertView> alert
        = BRISAUtil::showAlertDialog(QStringLiteral("提示"), QStringLiteral("短信成功发送，谢谢您的支持！"));
    QTRY_VERIFY(item("alertButton0"));
    QQuickItem *button = item("alertButton0");
    QTRY_VERIFY(button->hasActiveFocus());
    QVERIFY(happened(QAccessible::Focus, button));
    QAccessibleInterface *box = nodeOf(item("topAlert"));
    QCOMPARE(box->text(QAccessible::Name), "提示");
    QCOMPARE(box->text(QAccessible::Description), "短信成功发送，谢谢您的支持！");
    QVERIFY(AccessibilityTree::isWithin(nodeOf(button), box));

    AccessibilityTree::events().clear();
    QVERIFY(m_app->ui().tapItem("alertButton0"));
    QTRY_VERIFY(field->hasActiveFocus());
    QVERIFY(happened(QAccessible::Focus, field));
    QVERIFY(nodeOf(field)->state().focused);
}

QTEST_MAIN(TestToolkitAccessibility)
#include "tst_views_accessibility.moc"

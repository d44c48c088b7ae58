#include "MoreController.h"

#include "AboutBrisaController.h"
#include "BRISAUtil.h"
#include "BrisaHelpController.h"
#include "ClientSettings.h"
#include "KeyChainUtil.h"
#include "LoginController.h"
#include "LoginGate.h"
#include "MyAccountController.h"
#include "NavigationController.h"
#include "SuggestViewController.h"
#include "UpdateVersionUtil.h"

#include <QColor>

MoreController::MoreController(QObject *parent)
    : TableScreen(parent)
{
    attachTable(m_rows);
}

QString MoreController::shareMessage()
{
    return QStringLiteral(
               "你知道吗？荐宝通推出了iPhone版的手机客户端软件，从此再也不用记忆那繁锁的业务代码了，"
               "推荐业务快捷又方便！下载地址：")
        + ClientSettings::websiteURL();
}

void MoreController::viewDidLoad()
{
    ViewController::viewDidLoad();
    initData();
    m_updateVersionUtil = new UpdateVersionUtil(this);
    m_rows.reloadData();
}

void MoreController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    MessageComposer::refreshCanSendText();
    m_helpDictionary.clear();
    m_iconDictionary.clear();
    initData();
    // Must come after initData(): the model gets its counts and cells from the dictionaries, which
    // were empty a moment ago.
    m_rows.reloadData();
}

void MoreController::initData()
{
    // Both keys for the title; selecting the row asks for either (openAccount).
    const bool loggedIn = LoginGate::storedLogin().has_value();
    m_helpDictionary = {
        { QStringLiteral("0"), { loggedIn ? QStringLiteral("我的账号") : QStringLiteral("用户登录") } },
        { QStringLiteral("1"), { QStringLiteral("关于荐宝通"), QStringLiteral("使用帮助") } },
        { QStringLiteral("2"),
            { QStringLiteral("当前版本"), QStringLiteral("检查更新"), QStringLiteral("用户建议"),
                QStringLiteral("分享给好友") } },
    };
    // Icons are matched to titles by position, and the positions are the row enums: entry 2 of
    // section "2" is FeedbackRow in both maps. A new row needs a title, an icon and an enum value
    // at the same index.
    m_iconDictionary = {
        { QStringLiteral("0"), { QStringLiteral("my_account.png") } },
        { QStringLiteral("1"), { QStringLiteral("about_brisa.png"), QStringLiteral("use_help.png") } },
        { QStringLiteral("2"),
            { QStringLiteral("version.png"), QStringLiteral("update.png"),
                QStringLiteral("user_feedback.png"), QStringLiteral("recommend_friend.png") } },
    };
}

int MoreController::tableViewNumberOfRowsInSection(int section) const
{
    // Section 1 becomes key "1" and yields 2 rows; an unknown section yields an empty list and so
    // 0.
    return int(m_helpDictionary.value(QString::number(section)).size());
}

TableRow MoreController::tableViewCellForRowAtIndexPath(int section, int row) const
{
    const QString key = QString::number(section);
    TableRow cell;
    cell.section = section;
    cell.row = row;
    cell.text = m_helpDictionary.value(key).value(row);
    cell.imageName = m_iconDictionary.value(key).value(row);
    cell.accessory = TableRow::Accessory::DisclosureIndicator;
    if (section == ApplicationSection) {
        switch (row) {
        // No highlight and no arrow, as tableViewDidSelectRowAtIndexPath() has no branch for this
        // row.
        case VersionRow:
            cell.style = TableRow::Style::Value1;
            cell.detailText = BRISAUtil::getAppVersion();
            cell.highlightsWhenTouched = false;
            cell.accessory = TableRow::Accessory::None;
            break;
        // These two act in place rather than push a screen, so they lose the indicator that
        // FeedbackRow keeps.
        case CheckUpdateRow:
        case ShareRow:
            cell.accessory = TableRow::Accessory::None;
            break;
        default:
            break;
        }
    }
    return cell;
}

void MoreController::tableViewDidSelectRowAtIndexPath(int section, int row)
{
    if (section == AccountSection && row == 0) {
        openAccount();
    } else if (section == InformationSection && row == AboutRow) {
        pushScreen(new AboutBrisaController, QStringLiteral("关于荐宝通"));
    } else if (section == InformationSection && row == HelpRow) {
        pushScreen(new BrisaHelpController, QStringLiteral("使用帮助"));
    } else if (section == ApplicationSection && row == CheckUpdateRow) {
        checkVersion();
    } else if (section == ApplicationSection && row == FeedbackRow) {
        pushScreen(new SuggestViewController, QStringLiteral("用户建议"));
    } else if (section == ApplicationSection && row == ShareRow) {
        shareBySms();
    }
}

void MoreController::openAccount()
{
    if (KeyChainUtil::load(KeyChainUtil::KEY_USER_PHONE) || KeyChainUtil::load(KeyChainUtil::KEY_USER_PWD))
        pushScreen(new MyAccountController, QStringLiteral("我的账号"));
    else
        pushScreen(new LoginController, QStringLiteral("用户登录"));
}

void MoreController::checkVersion()
{
    m_updateVersionUtil->checkVersionInfo(BRISAUtil::getAppVersion(), BRISAUtil::getDataVersion(), true);
}

void MoreController::shareBySms()
{
    if (!MessageComposer::canSendText()) {
        BRISAUtil::showAlertDialog(QString(), QStringLiteral("该设备不支持短信功能"));
        return;
    }
    auto *composer = new MessageComposer;
    // Connected before present() so that no result can be missed. The signal carries only the
    // result, hence the captured composer; with this as context the lambda is no longer called
    // once the controller is gone.
    connect(composer, &MessageComposer::didFinishWithResult, this,
        [this, composer](MessageComposer::MessageComposeResult result) {
            messageComposeViewController(composer, result);
        });
    composer->setNavigationBarTintColor(Qt::black);
    composer->setBody(shareMessage());
    // Held in a QPointer, so messageComposer() turns null by itself once the composer is deleted.
    m_messageComposer = composer;
    composer->present();
}

void MoreController::messageComposeViewController(
    MessageComposer *controller, MessageComposer::MessageComposeResult result)
{
    Q_UNUSED(result)
    controller->dismissWithClickedButtonIndex(controller->cancelButtonIndex(), true);
}

void MoreController::pushScreen(ViewController *screen, const QString &title)
{
    screen->setTitle(title);
    // The callers create the screen without a parent, so with nowhere to push it, it has to be
    // deleted here or it would leak. A caller must not use its pointer after this call.
    if (!navigationController()) {
        delete screen;
        return;
    }
    navigationController()->pushViewController(screen, true);
}

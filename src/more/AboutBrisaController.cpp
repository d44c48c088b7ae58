#include "AboutBrisaController.h"

#include "BRISAUtil.h"
#include "ClientSettings.h"
#include "MessageComposer.h"
#include "UrlOpener.h"

namespace {

// Must match the heading inside introductionText() character for character, since
// measuredIntroductionText() finds the paragraph break by searching for it.
const QString secondParagraph = QStringLiteral("2.荐宝通的特点");

} // namespace

AboutBrisaController::AboutBrisaController(QObject *parent)
    : TextTableController(parent)
{ }

QString AboutBrisaController::introductionText()
{
    return QStringLiteral("1."
                          "荐宝通简介\n通过荐宝通平台，营销人员能够向澜讯用户推荐办理业务，荐宝通能够对营销人"
                          "员的业务推荐办理结果进行"
                          "记录、考核，定期给营销人员结算相应的酬金；从而提升营销人员推荐办理业务的积极性、进"
                          "一步提高电子渠道的业务办理量"
                          "和使用普及率，能够有效缓解实体渠道的压力，增强电子渠道的分流能力。\n2."
                          "荐宝通的特点\n使用荐宝通推荐办理业务快捷"
                          "又方便，业务办理不再受时间、地点的限制。");
}

QString AboutBrisaController::measuredIntroductionText()
{
    QString text = introductionText();
    // Turns the single break before the second heading into two, so the measured text is one line
    // longer than the drawn one. Were the heading not found, replace() would change nothing and
    // the extra line would be lost.
    return text.replace(u'\n' + secondParagraph, QStringLiteral("\n\n") + secondParagraph);
}

void AboutBrisaController::viewDidLoad()
{
    TextTableController::viewDidLoad();
    // The order has to follow the Section enum, so that title 0 belongs to IntroductionSection and
    // title 3 to WebsiteSection.
    setSectionTitles({ QStringLiteral("平台介绍"), QStringLiteral("短信端口"), QStringLiteral("客服电话"),
        QStringLiteral("官方网站") });
}

void AboutBrisaController::viewWillAppear(bool animated)
{
    TextTableController::viewWillAppear(animated);
    MessageComposer::refreshCanSendText();
}

qreal AboutBrisaController::tableViewHeightForRowAtIndexPath(int section) const
{
    if (section != IntroductionSection)
        return TableRow::defaultHeight;
    return longTextRowHeight(measuredIntroductionText(), introductionThreshold, introductionMinimum);
}

TableRow AboutBrisaController::tableViewCellForRowAtIndexPath(int section, int) const
{
    TableRow cell;
    cell.section = section;
    cell.sectionTitle = tableViewTitleForHeaderInSection(section);
    cell.height = tableViewHeightForRowAtIndexPath(section);
    switch (section) {
    case IntroductionSection:
        cell.text = introductionText();
        cell.multiline = true;
        cell.userInteractionEnabled = false;
        break;
    case SmsSection:
        cell.text = ClientSettings::smsServiceNumber();
        break;
    case HotlineSection:
        cell.text = ClientSettings::hotlineNumber();
        break;
    case WebsiteSection:
        cell.text = ClientSettings::websiteURL();
        break;
    default:
        break;
    }
    return cell;
}

void AboutBrisaController::tableViewDidSelectRowAtIndexPath(int section, int row)
{
    Q_UNUSED(row)
    switch (section) {
    case SmsSection:
        if (!MessageComposer::canSendText()) {
            BRISAUtil::showAlertDialog(QString(), QStringLiteral("该设备不支持短信功能"));
            return;
        }
        // The number goes in the path: after "sms://" it would be a host name, and an
        // eight-digit host is read as an IPv4 address (10658888 -> 0.162.164.72).
        UrlOpener::openURL(QUrl(QStringLiteral("sms:") + ClientSettings::smsServiceNumber()));
        break;
    case HotlineSection:
        if (!MessageComposer::canSendText()) {
            BRISAUtil::showAlertDialog(QString(), QStringLiteral("该设备不支持拨电话功能"));
            return;
        }
        UrlOpener::openURL(QUrl(QStringLiteral("tel://") + ClientSettings::hotlineNumber()));
        break;
    case WebsiteSection:
        UrlOpener::openURL(QUrl(ClientSettings::websiteURL()));
        break;
    default:
        break;
    }
}

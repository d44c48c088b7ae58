#include "BrisaHelpController.h"

BrisaHelpController::BrisaHelpController(QObject *parent)
    : TextTableController(parent)
{ }

void BrisaHelpController::viewDidLoad()
{
    TextTableController::viewDidLoad();
    const QStringList titles {
        QStringLiteral("适用对象"),
        QStringLiteral("如何快速找到要推荐的业务"),
        QStringLiteral("收藏夹的作用"),
        QStringLiteral("如何把业务添加到收藏夹"),
        QStringLiteral("什么是热点业务"),
        QStringLiteral("如何更新软件"),
        QStringLiteral("把您的想法告诉我们"),
    };
    // Answer i belongs to title i, so an entry added, removed or moved in one list needs the same
    // change in the other.
    m_brisaHelpArr = {
        QStringLiteral(
            "澜川所有在荐宝通注册的直销员。\n这是一款免费软件，但软件的使用过程中会产生一定的流量费用，"
            "由运营商收取。"),
        QStringLiteral(
            "在【业务推荐】界面右上角有一个搜索按钮，点击进入【业务搜索】界面，支持按业务中文名称或业务名称的"
            "拼音首字母进行业务搜索。"),
        QStringLiteral("将经常推荐的业务添加到收藏夹，便于以后能够快速找到它们。"),
        QStringLiteral(
            "在【业务推荐】界面，依次点击业务一级分类、二级分类，进入到业务列表界面，点击业务所在行右侧的蓝色"
            "圆形箭头图标，将会弹出操作菜单，选择【添加到收藏夹】即可收藏该业务。"),
        QStringLiteral("热点业务是指直销员推荐的最多的业务及澜讯公司重点推广的业务。"),
        QStringLiteral(
            "根据平台业务发展的需要，本软件会经常更新。在软件的主界面，依次点击【更多】-【检查更新】项即开始"
            "检查是否有新的版本，如果有新的版本会提示您是否需要下载更新。"),
        QStringLiteral("如果您发现本软件存在问题或有好的改进建议，请告诉给我们，我们将在软件的后续版本中考虑"
                       "采纳您的建议，"
                       "谢谢！\n在主界面，依次点击【更多】-【用户建议】项，填写好您的建议点击【提交】即可。"),
    };
    // Set after the answers, so that whatever reacts to the new titles finds them in place.
    setSectionTitles(titles);
}

qreal BrisaHelpController::tableViewHeightForRowAtIndexPath(int section) const
{
    // value() gives an empty string for a section outside the list instead of reading past its
    // end.
    return longTextRowHeight(m_brisaHelpArr.value(section), answerThreshold, answerMinimum);
}

TableRow BrisaHelpController::tableViewCellForRowAtIndexPath(int section, int) const
{
    TableRow cell;
    cell.section = section;
    cell.sectionTitle = tableViewTitleForHeaderInSection(section);
    cell.text = m_brisaHelpArr.value(section);
    cell.height = tableViewHeightForRowAtIndexPath(section);
    cell.multiline = true;
    cell.userInteractionEnabled = false;
    return cell;
}

#include "BusiListController.h"

#include "ActionSheet.h"
#include "AlertView.h"
#include "BRISAUtil.h"
#include "BarButtonItem.h"
#include "BusiListRecommendation.h"
#include "NavigationController.h"
#include "SqliteUtil.h"
#include "Toast.h"

namespace {

// Words the store's result code: 0 is a failure, 1 a new favourite, 2 one already present. Any
// other code gives an empty string, for which addToFavorite() shows no toast.
QString favoriteToast(int result, const QString &busiName)
{
    switch (result) {
    case 0:
        return QStringLiteral("操作失败！");
    case 1:
        return QStringLiteral("%1\n被成功添加到收藏夹中！").arg(busiName);
    case 2:
        return QStringLiteral("%1\n已在收藏夹中！").arg(busiName);
    default:
        return {};
    }
}

// The match is on the exact name, so an entry renamed in the catalogue would go to the ordinary
// business screen in gotoRecommend().
bool isFamilyNetworkName(const QString &busiName)
{
    return busiName == QStringLiteral("省内亲友网") || busiName == QStringLiteral("市内亲友网");
}

} // namespace

BusiListController::Mode BusiListController::modeForBusiId(int busiId)
{
    // Two ids are reserved for lists that are not branches of the catalogue; any other id counts
    // as a category whose children are listed.
    switch (busiId) {
    case favoritesBusiId:
        return Mode::Favorites;
    case hotListBusiId:
        return Mode::HotList;
    default:
        return Mode::Category;
    }
}

BusiListController::BusiListController(QObject *parent)
    : TableScreen(parent)
{
    attachTable(m_rows);
}

void BusiListController::viewDidLoad()
{
    ViewController::viewDidLoad();
    setTitle(m_busiInfo.busiName);
    navigationItem()->setBackBarButtonItem(
        new BarButtonItem(QStringLiteral("返回"), BarButtonItem::Style::Bordered));
    loadRows();
    // Has to follow loadRows(): before it the array is still empty and the hint would appear for
    // every list.
    showHintWhenEmpty();
}

void BusiListController::loadRows()
{
    SqliteUtil store;
    switch (mode()) {
    case Mode::Favorites:
        m_busiArray = store.queryFavoriteBusiInfo();
        // The trash button appears only when there is something to clear; deleteFromFavorite() and
        // alertView() take it away again once the list is empty.
        if (!m_busiArray.isEmpty()) {
            m_clearButtonItem = new BarButtonItem(BarButtonItem::SystemItem::Trash, this);
            connect(m_clearButtonItem, &BarButtonItem::triggered, this, &BusiListController::clearFavorite);
            navigationItem()->setRightBarButtonItem(m_clearButtonItem);
        }
        break;
    case Mode::HotList:
        m_busiArray = store.queryTopBusiInfo();
        break;
    case Mode::Category:
        m_busiArray = store.findBusiInfoByParentId(m_busiInfo.busiId);
        break;
    }
    m_rows.reloadData();
}

int BusiListController::tableViewNumberOfRowsInSection(int section) const
{
    Q_UNUSED(section)
    return int(m_busiArray.size());
}

qreal BusiListController::tableViewHeightForRowAtIndexPath(int row) const
{
    // value() yields a default entry for a row outside the array, so a request for a row that has
    // just gone still gets a height.
    return isBusiness(m_busiArray.value(row)) ? businessRowHeight : categoryRowHeight;
}

TableRow BusiListController::tableViewCellForRowAtIndexPath(int, int row) const
{
    const BusiInfo entry = m_busiArray.value(row);
    TableRow cell;
    cell.text = entry.busiName;
    cell.height = tableViewHeightForRowAtIndexPath(row);
    if (isBusiness(entry)) {
        cell.detailText = entry.busiMoney;
        cell.imageName = QStringLiteral("file_document.png");
        cell.accessory = TableRow::Accessory::DetailDisclosureButton;
    } else {
        cell.imageName = QStringLiteral("file_folder.png");
        cell.accessory = TableRow::Accessory::DisclosureIndicator;
    }
    return cell;
}

void BusiListController::tableViewDidSelectRowAtIndexPath(int row)
{
    // at() demands a valid index, unlike the value() used for drawing, so a row outside the list
    // is dropped first.
    if (row < 0 || row >= m_busiArray.size())
        return;
    const BusiInfo entry = m_busiArray.at(row);
    if (isBusiness(entry)) {
        gotoRecommend(entry);
        return;
    }
    if (!navigationController())
        return;
    auto *subList = new BusiListController;
    // Set before the push, because the new list reads its title and rows from this entry when it
    // loads.
    subList->setBusiInfo(entry);
    navigationController()->pushViewController(subList, true);
}

void BusiListController::tableViewAccessoryButtonTappedForRowWithIndexPath(int row)
{
    // Only business rows carry the button.
    if (row < 0 || row >= m_busiArray.size() || !isBusiness(m_busiArray.at(row)))
        return;
    // Kept as a copy because the sheet answers later, and the handlers then need the entry itself,
    // not a row number that may have shifted.
    m_selectBusiInfo = m_busiArray.at(row);
    const QString favoriteAction
        = mode() == Mode::Favorites ? QStringLiteral("从收藏夹中移除") : QStringLiteral("添加到收藏夹");
    // The order of these titles has to match the button constants in actionSheet(); a title
    // inserted here would shift the actions after it.
    auto *sheet = new ActionSheet(QStringLiteral("[%1] 请选择要执行的操作").arg(m_selectBusiInfo.busiName),
        QStringLiteral("取消"), QString(),
        { favoriteAction, QStringLiteral("查看业务介绍"), QStringLiteral("推荐办理业务") });
    connect(sheet, &ModalPanel::clickedButtonAtIndex, this,
        [this, sheet](int buttonIndex) { actionSheet(sheet, buttonIndex); });
    sheet->showInView();
}

void BusiListController::actionSheet(ActionSheet *sheet, int buttonIndex)
{
    // Cancel is recognised by the index the sheet reports for it, before the action indices are
    // compared.
    if (sheet && buttonIndex == sheet->cancelButtonIndex())
        return;
    switch (buttonIndex) {
    case FavoriteButton:
        if (mode() == Mode::Favorites) {
            deleteFromFavorite();
            // Of the sheet's actions only a removal can empty the list, so the hint is checked
            // here alone.
            showHintWhenEmpty();
        } else {
            addToFavorite();
        }
        break;
    case DescriptionButton:
        BRISAUtil::showAlertDialog(m_selectBusiInfo.busiName, m_selectBusiInfo.busiDesc);
        break;
    case RecommendButton:
        gotoRecommend(m_selectBusiInfo);
        break;
    default:
        break;
    }
}

void BusiListController::gotoRecommend(const BusiInfo &busiInfo)
{
    BusiListRecommendation::push(navigationController(), busiInfo,
        isFamilyNetworkName(busiInfo.busiName) ? BusiListRecommendation::Screen::FamilyNetwork
                                               : BusiListRecommendation::Screen::Business);
}

void BusiListController::addToFavorite()
{
    const int result = SqliteUtil().addToFavorite(m_selectBusiInfo);
    const QString text = favoriteToast(result, m_selectBusiInfo.busiName);
    if (!text.isEmpty())
        Toast::showText(text);
}

void BusiListController::deleteFromFavorite()
{
    SqliteUtil store;
    // When the store reports that nothing was deleted, the rows and the trash button stay as they
    // are.
    if (!store.deleteFavoriteBusiInfo(m_selectBusiInfo))
        return;
    Toast::showText(QStringLiteral("%1\n已从收藏夹中移除！").arg(m_selectBusiInfo.busiName));
    // Read again from the store instead of dropping one row, so the list shows what is stored and
    // needs no row index.
    m_busiArray = store.queryFavoriteBusiInfo();
    m_rows.reloadData();
    if (m_busiArray.isEmpty())
        navigationItem()->setRightBarButtonItem(nullptr);
}

void BusiListController::clearFavorite()
{
    auto *alert = new AlertView(QStringLiteral("提示"), QStringLiteral("确定要清空收藏夹吗？"), QString(),
        { QStringLiteral("确定"), QStringLiteral("取消") });
    // No cancel button, but a stray Return or Escape must not empty the favourites: "取消" has
    // the keyboard first and Escape presses it.
    alert->setKeyboardCancelButtonIndex(1);
    connect(alert, &ModalPanel::clickedButtonAtIndex, this,
        [this, alert](int buttonIndex) { alertView(alert, buttonIndex); });
    alert->show();
}

void BusiListController::alertView(AlertView *alert, int buttonIndex)
{
    Q_UNUSED(alert)
    if (buttonIndex != 0)
        return;
    // A clear that did not run leaves the favourites stored: keep showing them.
    if (!SqliteUtil().clearFavorite()) {
        Toast::showText(QStringLiteral("操作失败！"));
        return;
    }
    // The array is emptied before the reload and the hint, since both read it.
    m_busiArray.clear();
    m_rows.reloadData();
    navigationItem()->setRightBarButtonItem(nullptr);
    showHintWhenEmpty();
}

void BusiListController::showHintWhenEmpty()
{
    if (!m_busiArray.isEmpty())
        return;
    // The favourites have their own wording; an empty hot list shares the text used for
    // categories.
    m_hintText = m_busiInfo.busiId == favoritesBusiId ? QStringLiteral("收藏夹是空的！")
                                                      : QStringLiteral("该分类下没有业务！");
    // The text and the flag are both set before the signal, so a listener that reads them sees the
    // new hint.
    m_hintShown = true;
    emit hintChanged();
}

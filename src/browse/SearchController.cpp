#include "SearchController.h"

#include "BusiListRecommendation.h"
#include "NavigationController.h"
#include "SearchBar.h"
#include "SearchDimmingView.h"
#include "SqliteUtil.h"
#include "Theme.h"

#include <QLoggingCategory>
#include <QPropertyAnimation>

namespace {

Q_LOGGING_CATEGORY(lcSearch, "brisa.browse")

} // namespace

SearchController::SearchController(QObject *parent)
    : TableScreen(parent)
{
    attachTable(m_rows);
}

void SearchController::viewDidLoad()
{
    ViewController::viewDidLoad();

    m_uiSearchBar = new SearchBar(this);
    m_uiSearchBar->setPlaceholder(QStringLiteral("业务搜索(中文或拼音首字母)"));
    // The bar's signals do not name their sender, so the lambdas capture the pointer and pass it
    // on to the handlers.
    SearchBar *bar = m_uiSearchBar;
    connect(bar, &SearchBar::textDidBeginEditing, this, [this, bar] { searchBarTextDidBeginEditing(bar); });
    connect(bar, &SearchBar::searchButtonClicked, this, [this, bar] { searchBarSearchButtonClicked(bar); });
    connect(bar, &SearchBar::cancelButtonClicked, this, [this, bar] { searchBarCancelButtonClicked(bar); });
    connect(bar, &SearchBar::textDidChange, this,
        [this, bar](const QString &text) { searchBarTextDidChange(bar, text); });
    connect(bar, &SearchBar::textDidEndEditing, this, [this, bar] { searchBarTextDidEndEditing(bar); });

    // m_viewSize may still be unset at this point; setViewSize() corrects the frame when a size
    // arrives.
    m_disableViewOverlay = new SearchDimmingView(overlayFrame(m_viewSize), Qt::black, this);
    m_disableViewOverlay->setAlpha(0);

    m_busiInfoArr.clear();
}

QRectF SearchController::overlayFrame(const QSizeF &size)
{
    // Starts at y = 40, below the bar, so the field stays uncovered. The height is not reduced by
    // those 40, so the overlay reaches past the view's lower edge by 40 plus the tab bar's height.
    return QRectF(0, SearchBar::barHeight, size.width(), size.height() + Theme::tabBarHeight());
}

void SearchController::setViewSize(const QSizeF &size)
{
    // An empty size is dropped, so the last usable one stays in force.
    if (size == m_viewSize || size.isEmpty())
        return;
    m_viewSize = size;
    if (m_disableViewOverlay)
        m_disableViewOverlay->setFrame(overlayFrame(size));
    emit viewSizeChanged();
}

void SearchController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // As a table screen does: coming back from a result leaves no row selected.
    deselectRow();
}

int SearchController::tableViewNumberOfRowsInSection(int section) const
{
    Q_UNUSED(section)
    return int(m_busiInfoArr.size());
}

TableRow SearchController::tableViewCellForRowAtIndexPath(int, int row) const
{
    TableRow cell;
    cell.text = m_busiInfoArr.value(row).busiName;
    cell.imageName = QStringLiteral("file_document.png");
    cell.accessory = TableRow::Accessory::DisclosureIndicator;
    return cell;
}

bool SearchController::isFamilyNetworkCode(const QString &busiCode)
{
    // Case-sensitive and tested at the end alone: "ABQYW" matches, "abqyw" and "QYWAB" do not.
    return busiCode.endsWith(QStringLiteral("QYW"));
}

void SearchController::tableViewDidSelectRowAtIndexPath(int row)
{
    if (row < 0 || row >= m_busiInfoArr.size())
        return;
    // A reference into m_busiInfoArr, so the list must not be replaced before push() returns.
    const BusiInfo &result = m_busiInfoArr.at(row);
    BusiListRecommendation::push(navigationController(), result,
        isFamilyNetworkCode(result.busiCode) ? BusiListRecommendation::Screen::FamilyNetwork
                                             : BusiListRecommendation::Screen::Business);
}

void SearchController::tapRow(int row)
{
    // While the bar is being edited the table is locked, and taps on rows are dropped here.
    if (!m_allowsSelection || row < 0 || row >= m_busiInfoArr.size())
        return;
    // The selection is published before the next screen is pushed and lasts until viewWillAppear()
    // or a new edit clears it.
    m_selectedRow = row;
    emit tableStateChanged();
    tableViewDidSelectRowAtIndexPath(row);
}

void SearchController::searchBarTextDidBeginEditing(SearchBar *searchBar)
{
    searchBarActivate(searchBar, true);
    searchBar->setCancelButtonTitle(QStringLiteral("取消"));
}

void SearchController::searchBarSearchButtonClicked(SearchBar *searchBar)
{
    m_busiInfoArr.clear();
    // From here until reloadData() the array already holds the new results while the model has not
    // been told, so nothing in between may rely on the rows shown.
    m_busiInfoArr = SqliteUtil().findByKeyWord(searchBar->text());
    qCDebug(lcSearch, "%d", int(m_busiInfoArr.size()));
    searchBarActivate(searchBar, false);
    m_rows.reloadData();
}

void SearchController::searchBarCancelButtonClicked(SearchBar *searchBar)
{
    // Clears the text alone: the results of the last search stay listed. setText() does not emit
    // textDidChange.
    searchBar->setText(QString());
    searchBarActivate(searchBar, false);
}

void SearchController::searchBarTextDidChange(SearchBar *searchBar, const QString &searchText)
{
    // Typing never searches: only the search key does.
    Q_UNUSED(searchBar)
    Q_UNUSED(searchText)
}

void SearchController::searchBarTextDidEndEditing(SearchBar *searchBar)
{
    Q_UNUSED(searchBar)
}

void SearchController::searchBarActivate(SearchBar *searchBar, bool active)
{
    // Both are created in viewDidLoad(); without them there is nothing to switch.
    if (!searchBar || !m_disableViewOverlay)
        return;
    setTableLocked(active);
    if (active) {
        // Made transparent before it is added, so it does not flash up at the alpha left by an
        // earlier fade.
        m_disableViewOverlay->setAlpha(0);
        m_disableViewOverlay->addToView();
        // One animation is created on first use and reused for later fades.
        if (!m_fadeIn) {
            m_fadeIn = new QPropertyAnimation(m_disableViewOverlay, "alpha", this);
            m_fadeIn->setObjectName(QStringLiteral("FadeIn"));
        }
        // start() does nothing on a running animation, so it is stopped first to make the fade
        // begin at 0 again.
        m_fadeIn->stop();
        m_fadeIn->setDuration(fadeInMs);
        m_fadeIn->setStartValue(0.0);
        m_fadeIn->setEndValue(dimmedAlpha);
        m_fadeIn->start();
        deselectRow();
    } else {
        m_disableViewOverlay->removeFromSuperview();
        // Emits textDidEndEditing before it returns; that handler does nothing, so there is no way
        // back into this method.
        searchBar->resignFirstResponder();
    }
    searchBar->setShowsCancelButton(active, true);
}

void SearchController::setTableLocked(bool locked)
{
    // Both flags must already match for the early return; otherwise they are set together and
    // announced by a single signal.
    if (m_allowsSelection == !locked && m_scrollEnabled == !locked)
        return;
    m_allowsSelection = !locked;
    m_scrollEnabled = !locked;
    emit tableStateChanged();
}

void SearchController::deselectRow()
{
    // -1 stands for no selection, so clearing twice emits no second signal.
    if (m_selectedRow < 0)
        return;
    m_selectedRow = -1;
    emit tableStateChanged();
}

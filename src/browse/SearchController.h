#pragma once

#include "BusiInfo.h"
#include "SearchBar.h"
#include "SearchDimmingView.h"
#include "TableRowModel.h"
#include "TableScreen.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QSizeF>

class QPropertyAnimation;

// The search screen of the catalogue tab: the agent types a Chinese name, part of one, or the
// pinyin initials of a business, and the search key lists the matching businesses. While the
// field is being edited the results are dimmed and locked; a result opens its recommendation.
class SearchController : public TableScreen
{
    Q_OBJECT
    Q_CLASSINFO("view", "browse/SearchView.qml")
    Q_PROPERTY(TableRowModel *rows READ rows CONSTANT)
    Q_PROPERTY(SearchBar *uiSearchBar READ uiSearchBar NOTIFY viewLoadedChanged)
    Q_PROPERTY(SearchDimmingView *disableViewOverlay READ disableViewOverlay NOTIFY viewLoadedChanged)
    Q_PROPERTY(bool allowsSelection READ allowsSelection NOTIFY tableStateChanged)
    Q_PROPERTY(bool scrollEnabled READ isScrollEnabled NOTIFY tableStateChanged)
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY tableStateChanged)
    Q_PROPERTY(QSizeF viewSize READ viewSize WRITE setViewSize NOTIFY viewSizeChanged)

public:
    explicit SearchController(QObject *parent = nullptr);

    const QList<BusiInfo> &busiInfoArr() const { return m_busiInfoArr; }
    // Both exist once the view has loaded.
    SearchBar *uiSearchBar() const { return m_uiSearchBar; }
    SearchDimmingView *disableViewOverlay() const { return m_disableViewOverlay; }

    // The table's data source and delegate; the table has one section.
    int tableViewNumberOfRowsInSection(int section) const override;
    TableRow tableViewCellForRowAtIndexPath(int section, int row) const override;
    void tableViewDidSelectRowAtIndexPath(int row);
    // A touch on a result goes through tapRow, which lets it through only while selection is allowed.
    void tableViewDidSelectRowAtIndexPath(int, int row) override { tapRow(row); }

    // The search bar's delegate.
    void searchBarTextDidBeginEditing(SearchBar *searchBar);
    void searchBarSearchButtonClicked(SearchBar *searchBar);
    void searchBarCancelButtonClicked(SearchBar *searchBar);
    void searchBarTextDidChange(SearchBar *searchBar, const QString &searchText);
    void searchBarTextDidEndEditing(SearchBar *searchBar);

    // Switches between editing (results dimmed and locked) and browsing.
    void searchBarActivate(SearchBar *searchBar, bool active);

    // The results table's state: a tap selects a row only while selection is allowed.
    bool allowsSelection() const { return m_allowsSelection; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    int selectedRow() const { return m_selectedRow; }
    // The user tapped a result row.
    void tapRow(int row);

    TableRowModel *rows() { return &m_rows; }

    // The size of the screen's view, which the overlay follows (see overlayFrame).
    QSizeF viewSize() const { return m_viewSize; }
    void setViewSize(const QSizeF &size);
    // Where the overlay lies for a view of `size`: below the search bar, as wide as the view
    // and as tall as the view with the tab bar beneath it, the area a phone's screen view ran
    // under (0, 40, 320, 416 in a 320 x 480 window). It dims every result in sight whatever
    // the window's size.
    static QRectF overlayFrame(const QSizeF &size);

    // Whether a business opens the family-network recommendation screen.
    static bool isFamilyNetworkCode(const QString &busiCode);

    static constexpr int fadeInMs = 500;
    static constexpr qreal dimmedAlpha = 0.6;

signals:
    void tableStateChanged();
    void viewSizeChanged();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void setTableLocked(bool locked);
    void deselectRow();

    QList<BusiInfo> m_busiInfoArr;
    QPointer<SearchBar> m_uiSearchBar;
    QPointer<SearchDimmingView> m_disableViewOverlay;
    QPointer<QPropertyAnimation> m_fadeIn;
    TableRowModel m_rows;
    bool m_allowsSelection = true;
    bool m_scrollEnabled = true;
    int m_selectedRow = -1;
    QSizeF m_viewSize { 320, 367 };
};

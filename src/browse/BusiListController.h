#pragma once

#include "BusiInfo.h"
#include "TableRowModel.h"
#include "TableScreen.h"

#include <QList>
#include <QPointer>

class ActionSheet;
class AlertView;
class BarButtonItem;

// The list screen of the catalogue tab, opened for one catalogue entry: the agent's
// favourites, the hot list, or the entries under a category. Rows lead down into
// sub-categories or on to the recommendation of a business; a business row's detail button
// offers the favourites actions, its description and its recommendation.
class BusiListController : public TableScreen
{
    Q_OBJECT
    Q_CLASSINFO("view", "browse/BusiListView.qml")
    Q_PROPERTY(TableRowModel *rows READ rows CONSTANT)
    Q_PROPERTY(bool hintShown READ isHintShown NOTIFY hintChanged)
    Q_PROPERTY(QString hintText READ hintText NOTIFY hintChanged)

public:
    // Chosen by the entry's busiId alone, wherever the entry stands in the catalogue tree.
    enum class Mode { Favorites, HotList, Category };
    static constexpr int favoritesBusiId = 1;
    static constexpr int hotListBusiId = 2;
    static Mode modeForBusiId(int busiId);

    // Row actions of a business row's sheet, by button index.
    enum SheetButton { FavoriteButton = 0, DescriptionButton = 1, RecommendButton = 2, CancelButton = 3 };

    explicit BusiListController(QObject *parent = nullptr);

    // Before the view loads: the rows and the mode follow from this entry then.
    void setBusiInfo(const BusiInfo &busiInfo) { m_busiInfo = busiInfo; }
    const BusiInfo &busiInfo() const { return m_busiInfo; }
    Mode mode() const { return modeForBusiId(m_busiInfo.busiId); }

    const QList<BusiInfo> &busiArray() const { return m_busiArray; }
    // The row whose detail button was tapped last.
    const BusiInfo &selectBusiInfo() const { return m_selectBusiInfo; }
    // Favourites mode only, and only when the list was not empty on loading.
    BarButtonItem *clearButtonItem() const { return m_clearButtonItem; }

    // The table's data source and delegate; the table has one section.
    int tableViewNumberOfRowsInSection(int section) const override;
    qreal tableViewHeightForRowAtIndexPath(int row) const;
    TableRow tableViewCellForRowAtIndexPath(int section, int row) const override;
    void tableViewDidSelectRowAtIndexPath(int row);
    void tableViewDidSelectRowAtIndexPath(int, int row) override { tableViewDidSelectRowAtIndexPath(row); }
    void tableViewAccessoryButtonTappedForRowWithIndexPath(int row);
    void tableViewAccessoryButtonTappedForRowWithIndexPath(int, int row) override
    {
        tableViewAccessoryButtonTappedForRowWithIndexPath(row);
    }

    void actionSheet(ActionSheet *sheet, int buttonIndex);
    void gotoRecommend(const BusiInfo &busiInfo);
    void addToFavorite();
    void deleteFromFavorite();
    // The trash button: asks whether to clear the favourites.
    Q_INVOKABLE void clearFavorite();
    void alertView(AlertView *alert, int buttonIndex);
    void showHintWhenEmpty();

    TableRowModel *rows() { return &m_rows; }
    bool isHintShown() const { return m_hintShown; }
    QString hintText() const { return m_hintText; }

    static constexpr int businessRowHeight = 55;
    static constexpr int categoryRowHeight = 44;

signals:
    void hintChanged();

protected:
    void viewDidLoad() override;

private:
    void loadRows();
    static bool isBusiness(const BusiInfo &busiInfo) { return busiInfo.isLeaf == 1; }

    BusiInfo m_busiInfo;
    QList<BusiInfo> m_busiArray;
    BusiInfo m_selectBusiInfo;
    QPointer<BarButtonItem> m_clearButtonItem;
    TableRowModel m_rows;
    bool m_hintShown = false;
    QString m_hintText;
};

#pragma once

#include "ObjectListModel.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QSizeF>

#include <cstdint>

class MosaicItemView;
class MosaicViewDelegate;

// The grid menu: a vertically scrolling view of equal tiles, one per item of its delegate.
// browse/MosaicView.qml reports the view's size (boundsSize), which lays the tiles out, and
// draws the tiles at their frames inside a content area of contentSize.
class MosaicView : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ObjectListModel *itemViewModel READ itemViewModel CONSTANT)
    Q_PROPERTY(QSizeF boundsSize READ boundsSize WRITE setBoundsSize NOTIFY boundsSizeChanged)
    Q_PROPERTY(QSizeF contentSize READ contentSize NOTIFY contentSizeChanged)
    Q_PROPERTY(QSizeF itemSize READ itemSize NOTIFY itemSizeChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY backgroundColorChanged)

public:
    explicit MosaicView(QObject *parent = nullptr);
    ~MosaicView() override;

    // Not owned; the owner outlives the view or sets it back to nullptr.
    MosaicViewDelegate *menuDelegate() const { return m_menuDelegate; }
    void setMenuDelegate(MosaicViewDelegate *menuDelegate) { m_menuDelegate = menuDelegate; }

    // The tiles in index order; owned.
    QList<MosaicItemView *> itemViews() const { return m_itemViews; }
    ObjectListModel *itemViewModel() { return &m_itemViewModel; }

    std::uint32_t columnCountPortrait() const { return m_columnCountPortrait; }
    void setColumnCountPortrait(std::uint32_t count) { m_columnCountPortrait = count; }
    std::uint32_t columnCountLandscape() const { return m_columnCountLandscape; }
    void setColumnCountLandscape(std::uint32_t count) { m_columnCountLandscape = count; }
    QSizeF itemSize() const { return m_itemSize; }
    void setItemSize(const QSizeF &size);

    // The size of the view on screen; a change lays the tiles out again.
    QSizeF boundsSize() const { return m_boundsSize; }
    void setBoundsSize(const QSizeF &size);
    QSizeF contentSize() const { return m_contentSize; }

    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);

    // Drops every tile and builds one per item of the delegate.
    void setupItemViews();
    // The delegate's items changed: builds the tiles anew and places them.
    void reloadData();
    // Places the tiles for the current size, rebuilding them first only when the number of
    // items differs from the number of tiles.
    void layoutSubviews();
    // A tile's button was tapped: tells the delegate that tile's index.
    void itemPressed(MosaicItemView *sender);

    // Wider views take more columns than the orientation's count while every tile keeps this
    // gap on either side: 320 and 480 points keep 3 and 4, a 740-point landscape phone takes 6.
    static constexpr float widthColumnGap = 20;

signals:
    void boundsSizeChanged();
    void contentSizeChanged();
    void itemSizeChanged();
    void backgroundColorChanged();

private:
    void removeItemViews();

    MosaicViewDelegate *m_menuDelegate = nullptr;
    QList<MosaicItemView *> m_itemViews;
    ObjectListModel m_itemViewModel;
    std::uint32_t m_columnCountPortrait = 3;
    std::uint32_t m_columnCountLandscape = 4;
    QSizeF m_itemSize { 100, 100 };
    QSizeF m_boundsSize;
    QSizeF m_contentSize;
    QColor m_backgroundColor { Qt::white };
};

/*
 * Keeps one tile object per delegate item and moves the tiles to the origins that layOutMosaic()
 * computes. A size change runs layoutSubviews(), which asks the delegate for its count, while
 * reloadData() rebuilds in any case. The tiles stand both in m_itemViews and in the model QML
 * draws from, so the two must change together. A tap returns through itemPressed() and reaches the
 * delegate as an index.
 */
#include "MosaicView.h"

#include "MosaicItemView.h"
#include "MosaicLayout.h"
#include "MosaicViewDelegate.h"

MosaicView::MosaicView(QObject *parent)
    : QObject(parent)
{ }

MosaicView::~MosaicView()
{
    // Members are destroyed before the QObject base deletes its child tiles, so the tiles leave
    // the list and the model here, while both still exist.
    m_menuDelegate = nullptr;
    removeItemViews();
}

void MosaicView::setItemSize(const QSizeF &size)
{
    if (size == m_itemSize)
        return;
    // Existing tiles keep their old frames until the next layoutSubviews().
    m_itemSize = size;
    emit itemSizeChanged();
}

void MosaicView::setBoundsSize(const QSizeF &size)
{
    if (size == m_boundsSize)
        return;
    m_boundsSize = size;
    emit boundsSizeChanged();
    layoutSubviews();
}

void MosaicView::setBackgroundColor(const QColor &color)
{
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    emit backgroundColorChanged();
}

void MosaicView::removeItemViews()
{
    for (MosaicItemView *tile : std::as_const(m_itemViews)) {
        m_itemViewModel.remove(tile);
        // Later, so that a QML delegate still bound to it can go first.
        tile->deleteLater();
    }
    m_itemViews.clear();
}

void MosaicView::setupItemViews()
{
    removeItemViews();
    if (!m_menuDelegate)
        return;
    const std::uint32_t count = m_menuDelegate->menuViewNumberOfItems(this);
    for (std::uint32_t i = 0; i < count; ++i) {
        auto *tile = new MosaicItemView(this);
        const MosaicItem item = m_menuDelegate->menuViewItemForIndex(this, i);
        // A provisional frame at the origin; layoutSubviews() gives the tile its real place.
        tile->setFrame(QRectF(QPointF(0, 0), m_itemSize));
        tile->setTitle(item.title());
        tile->setIcon(item.icon());
        tile->setTag(int(i));
        connect(tile, &MosaicItemView::touchUpInside, this, &MosaicView::itemPressed);
        m_itemViews.append(tile);
        m_itemViewModel.append(tile);
    }
}

void MosaicView::reloadData()
{
    setupItemViews();
    layoutSubviews();
}

void MosaicView::layoutSubviews()
{
    // Without a delegate the count is 0, so leftover tiles are removed.
    const std::uint32_t count = m_menuDelegate ? m_menuDelegate->menuViewNumberOfItems(this) : 0;
    if (count != std::uint32_t(m_itemViews.size()))
        setupItemViews();

    // The count comes from m_itemViews after a possible rebuild, so origins has exactly one entry
    // per tile for the loop below.
    const MosaicLayoutResult grid = layOutMosaic({ m_boundsSize, m_itemSize, m_columnCountPortrait,
        m_columnCountLandscape, std::uint32_t(m_itemViews.size()), widthColumnGap });
    for (qsizetype i = 0; i < m_itemViews.size(); ++i)
        m_itemViews[i]->setFrame(QRectF(grid.origins[i], m_itemSize));
    if (grid.contentSize != m_contentSize) {
        m_contentSize = grid.contentSize;
        emit contentSizeChanged();
    }
}

void MosaicView::itemPressed(MosaicItemView *sender)
{
    if (m_menuDelegate && sender)
        m_menuDelegate->menuViewDidSelectItemAtIndex(this, std::uint32_t(sender->tag()));
}

/*
 * Holds one tile's state for QML, where a setter given an equal value returns early and stays
 * silent. A tap sends the tile itself along, so one slot can serve many tiles and read the tag.
 */
#include "MosaicItemView.h"

MosaicItemView::MosaicItemView(QObject *parent)
    : QObject(parent)
{ }

void MosaicItemView::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged();
}

void MosaicItemView::setIcon(const QUrl &icon)
{
    if (icon == m_icon)
        return;
    m_icon = icon;
    emit iconChanged();
}

void MosaicItemView::setTag(int tag)
{
    if (tag == m_tag)
        return;
    m_tag = tag;
    emit tagChanged();
}

void MosaicItemView::setFrame(const QRectF &frame)
{
    if (frame == m_frame)
        return;
    m_frame = frame;
    emit frameChanged();
}

void MosaicItemView::sendTouchUpInside()
{
    emit touchUpInside(this);
}

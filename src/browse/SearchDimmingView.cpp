/*
 * Keeps the overlay's frame, opacity and presence as state for the screen to show; a change is
 * stored before its signal goes out, and an unchanged value emits nothing.
 */
#include "SearchDimmingView.h"

SearchDimmingView::SearchDimmingView(const QRectF &frame, const QColor &backgroundColor, QObject *parent)
    : QObject(parent)
    , m_frame(frame)
    , m_backgroundColor(backgroundColor)
{ }

void SearchDimmingView::setFrame(const QRectF &frame)
{
    if (frame == m_frame)
        return;
    m_frame = frame;
    emit frameChanged();
}

void SearchDimmingView::setAlpha(qreal alpha)
{
    // Clamped before comparing, so 1.5 on an overlay already at 1.0 emits nothing.
    alpha = qBound(0.0, alpha, 1.0);
    if (alpha == m_alpha)
        return;
    m_alpha = alpha;
    emit alphaChanged();
}

void SearchDimmingView::addToView()
{
    if (m_inView)
        return;
    m_inView = true;
    emit inViewChanged();
}

void SearchDimmingView::removeFromSuperview()
{
    if (!m_inView)
        return;
    m_inView = false;
    emit inViewChanged();
}

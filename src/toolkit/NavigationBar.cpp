/*
 * Holds the bar's tint colour and signals only when a different colour is set.
 */
#include "NavigationBar.h"

NavigationBar::NavigationBar(QObject *parent)
    : QObject(parent)
{ }

void NavigationBar::setTintColor(const QColor &color)
{
    if (color == m_tintColor)
        return;
    m_tintColor = color;
    emit tintColorChanged();
}

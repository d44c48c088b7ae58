#pragma once

#include "app/toolkit/AlertView.h"

#include <QObject>
#include <QString>

// An alert with one "确定" button and a tag, already shown; its answer goes to the screen's
// alertView(alert, buttonIndex). The screen overlays own it.
template<typename Screen>
AlertView *showTaggedAlert(Screen *screen, const QString &title, const QString &message, int tag)
{
    auto *alert = new AlertView(title, message, QStringLiteral("确定"), {});
    alert->setTag(tag);
    QObject::connect(alert, &AlertView::clickedButtonAtIndex, screen,
        [screen, alert](int buttonIndex) { screen->alertView(alert, buttonIndex); });
    alert->show();
    return alert;
}

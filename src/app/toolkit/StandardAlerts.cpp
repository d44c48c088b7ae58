// The two alerts every screen shares; declared with the other shared helpers.
#include "app/BRISAUtil.h"

#include "app/toolkit/AlertView.h"

AlertView *BRISAUtil::showAlertDialog(const QString &title, const QString &message)
{
    auto *alert
        = new AlertView(title.isNull() ? QStringLiteral("提示") : title, message, QStringLiteral("确定"), {});
    alert->show();
    return alert;
}

AlertView *BRISAUtil::showHUD(const QString &message, QObject *requestOwner)
{
    auto *alert = new AlertView(message, {}, {}, {});
    alert->setShowsActivityIndicator(true);
    alert->dismissWhenDestroyed(requestOwner);
    alert->show();
    return alert;
}

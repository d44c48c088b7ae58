/*
 * Finds the QML file that draws a screen by looking up the screen's meta-object in one table and,
 * on a miss, climbing through its base classes. The table is built on first use and lasts until
 * the program ends. add() writes to the same table, so later lookups see its entries.
 */
#include "ScreenViews.h"

#include "AboutBrisaController.h"
#include "BrisaHelpController.h"
#include "BusiController.h"
#include "BusiListController.h"
#include "BusiRecommendViewController.h"
#include "LoginController.h"
#include "MoreController.h"
#include "MosaicViewController.h"
#include "MyAccountController.h"
#include "QinyouNetViewController.h"
#include "SearchController.h"
#include "SuggestViewController.h"
#include "UserBankController.h"
#include "UserController.h"
#include "UserInfoController.h"
#include "UserQueryController.h"

#include <QHash>

namespace {

using ViewTable = QHash<const QMetaObject *, QUrl>;

// Keys are the addresses of static meta-objects, one per class, so a lookup compares pointers and
// not class names. Nothing here locks the table: lookups and additions have to stay on one thread.
ViewTable &table()
{
    static ViewTable views {
        { &MosaicViewController::staticMetaObject, QUrl(QStringLiteral("browse/MosaicView.qml")) },
        { &BusiController::staticMetaObject, QUrl(QStringLiteral("browse/BusiView.qml")) },
        { &BusiListController::staticMetaObject, QUrl(QStringLiteral("browse/BusiListView.qml")) },
        { &SearchController::staticMetaObject, QUrl(QStringLiteral("browse/SearchView.qml")) },
        { &BusiRecommendViewController::staticMetaObject,
            QUrl(QStringLiteral("recommend/BusiRecommendView.qml")) },
        { &QinyouNetViewController::staticMetaObject, QUrl(QStringLiteral("recommend/QinyouNetView.qml")) },
        { &LoginController::staticMetaObject, QUrl(QStringLiteral("account/LoginView.qml")) },
        { &UserController::staticMetaObject, QUrl(QStringLiteral("account/UserView.qml")) },
        { &UserInfoController::staticMetaObject, QUrl(QStringLiteral("account/UserInfoView.qml")) },
        { &UserBankController::staticMetaObject, QUrl(QStringLiteral("account/UserBankView.qml")) },
        { &MyAccountController::staticMetaObject, QUrl(QStringLiteral("account/MyAccountView.qml")) },
        { &UserQueryController::staticMetaObject, QUrl(QStringLiteral("account/UserQueryView.qml")) },
        { &MoreController::staticMetaObject, QUrl(QStringLiteral("more/MoreView.qml")) },
        { &AboutBrisaController::staticMetaObject, QUrl(QStringLiteral("more/AboutBrisaView.qml")) },
        { &BrisaHelpController::staticMetaObject, QUrl(QStringLiteral("more/BrisaHelpView.qml")) },
        { &SuggestViewController::staticMetaObject, QUrl(QStringLiteral("more/SuggestView.qml")) },
    };
    return views;
}

} // namespace

QUrl ScreenViews::viewFor(const ViewController *screen)
{
    if (!screen)
        return {};
    const ViewTable &views = table();
    // metaObject() is virtual and starts the walk at the object's most derived class, so the
    // nearest entry wins. For a direct subclass of BusiController without an entry, the first
    // lookup misses and the second gives browse/BusiView.qml.
    for (const QMetaObject *type = screen->metaObject(); type; type = type->superClass()) {
        const auto found = views.constFind(type);
        if (found != views.cend())
            return *found;
    }
    // The walk has passed QObject, which has no superclass.
    return {};
}

void ScreenViews::add(const QMetaObject &screenClass, const QUrl &view)
{
    // Replaces the entry of a class already listed. Only the address is kept, so the meta-object
    // must outlive the table.
    table().insert(&screenClass, view);
}

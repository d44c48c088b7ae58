#pragma once

// The toolkit's and the screens' classes as QML types of the Brisa module, so the views can
// declare what they bind to and qmllint can check it. The lower layers know nothing of QML;
// these stand-ins name their classes here. Every one is made in C++ and handed to the views,
// so none can be created from QML. A class is listed with its base classes, once: the build
// writes the include of each one listed here (ForeignTypeHeaders.h, from a header of its name).

#include "AccessibilityEvents.h"
#include "ForeignTypeHeaders.h"
#include "Theme.h"

#include <QtQml/qqml.h>

// A C++-made class of a lower layer, named for QML as `Name`.
#define BRISA_QML_FOREIGN_AS(Type, Name)                                                                     \
    struct Type##QmlType                                                                                     \
    {                                                                                                        \
        Q_GADGET                                                                                             \
        QML_FOREIGN(Type)                                                                                    \
        QML_NAMED_ELEMENT(Name)                                                                              \
        QML_UNCREATABLE("made in C++")                                                                       \
    };
// ... by its own class name.
#define BRISA_QML_FOREIGN(Type) BRISA_QML_FOREIGN_AS(Type, Type)

// The look (Theme.h), as the singleton Theme.
struct ThemeQmlType
{
    Q_GADGET
    QML_FOREIGN(Theme)
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON

public:
    static Theme *create(QQmlEngine *, QJSEngine *) { return new Theme; }
};

// What the views tell a screen reader, as the singleton AccessibilityEvents.
struct AccessibilityEventsQmlType
{
    Q_GADGET
    QML_FOREIGN(AccessibilityEvents)
    QML_NAMED_ELEMENT(AccessibilityEvents)
    QML_SINGLETON

public:
    static AccessibilityEvents *create(QQmlEngine *, QJSEngine *) { return new AccessibilityEvents; }
};

// toolkit
BRISA_QML_FOREIGN(ViewController)
BRISA_QML_FOREIGN(NavigationController)
BRISA_QML_FOREIGN(NavigationItem)
// The module has views of these names; the state behind them is named apart.
BRISA_QML_FOREIGN_AS(NavigationBar, NavigationBarState)
BRISA_QML_FOREIGN(BarButtonItem)
BRISA_QML_FOREIGN(TabBarController)
BRISA_QML_FOREIGN(TabBarItem)
BRISA_QML_FOREIGN(ModalPanel)
BRISA_QML_FOREIGN(AlertView)
BRISA_QML_FOREIGN(ActionSheet)
BRISA_QML_FOREIGN(MessageComposer)
BRISA_QML_FOREIGN(Toast)
BRISA_QML_FOREIGN(ScreenOverlays)
BRISA_QML_FOREIGN(ObjectListModel)
BRISA_QML_FOREIGN(TableRowModel)
BRISA_QML_FOREIGN(TableScreen)
BRISA_QML_FOREIGN(TextFieldState)

// browse
BRISA_QML_FOREIGN(MosaicViewController)
BRISA_QML_FOREIGN(BusiController)
BRISA_QML_FOREIGN_AS(MosaicView, MosaicViewState)
BRISA_QML_FOREIGN_AS(MosaicItemView, MosaicItemViewState)
BRISA_QML_FOREIGN(BusiListController)
BRISA_QML_FOREIGN(SearchController)
BRISA_QML_FOREIGN(SearchBar)
BRISA_QML_FOREIGN(SearchDimmingView)

// recommend
BRISA_QML_FOREIGN(RecommendViewController)
BRISA_QML_FOREIGN(BusiRecommendViewController)
BRISA_QML_FOREIGN(QinyouNetViewController)

// account
BRISA_QML_FOREIGN(LoginController)
BRISA_QML_FOREIGN(UserController)
BRISA_QML_FOREIGN(AccountDetailsController)
BRISA_QML_FOREIGN(UserInfoController)
BRISA_QML_FOREIGN(UserBankController)
BRISA_QML_FOREIGN(MyAccountController)
BRISA_QML_FOREIGN(UserQueryController)
BRISA_QML_FOREIGN(PickerController)
BRISA_QML_FOREIGN(RecordsChartModel)

// more
BRISA_QML_FOREIGN(MoreController)
BRISA_QML_FOREIGN(TextTableController)
BRISA_QML_FOREIGN(AboutBrisaController)
BRISA_QML_FOREIGN(BrisaHelpController)
BRISA_QML_FOREIGN(SuggestViewController)
BRISA_QML_FOREIGN(PopupViewController)
BRISA_QML_FOREIGN(PlaceHoldetForTextView)

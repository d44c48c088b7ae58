#pragma once

#include "BusiListController.h"
#include "NavigationController.h"
#include "ScreenOverlays.h"
#include "support/ManualClock.h"

#include <QStringList>

#include <memory>

class ActionSheet;
class AlertView;

// A stack to open business lists on, over screen overlays of their own, with the sample
// catalogue freshly installed.
class BrowseListFixture
{
public:
    // False when the catalogue could not be installed.
    bool setUp();
    void tearDown();

    NavigationController *stack() const { return m_stack.get(); }
    // Puts a list for `entry` on the stack and loads it, as the opener does.
    BusiListController *openList(const BusiInfo &entry);

    static BusiInfo category(int busiId, const QString &name, int parentId = 0);
    static QStringList namesOf(const QList<BusiInfo> &entries);
    // Adds sample businesses through the store, in this order.
    static bool addFavorites(const QStringList &codes);
    // Taps the detail button of the named row; false when there is no such row or no sheet.
    static bool tapDetailButtonOf(BusiListController *list, const QString &name);

    static QStringList toastTexts();
    static ActionSheet *topSheet();
    static AlertView *topAlert();

private:
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<ScreenOverlays> m_overlays;
    std::unique_ptr<NavigationController> m_stack;
};

/*
 * Creates a recommendation screen, fills it and pushes it onto the given stack. push() picks the
 * screen class, and one template runs the same steps for either.
 */
#include "BusiListRecommendation.h"

#include "AlertView.h"
#include "BusiRecommendViewController.h"
#include "NavigationController.h"
#include "QinyouNetViewController.h"

namespace BusiListRecommendation {

namespace {

template<typename RecommendScreen>
void pushNew(NavigationController *navigationController, const BusiInfo &busiInfo)
{
    // A new screen for each call, so no typed number carries over; business and title are set
    // before the stack receives it.
    auto *screen = new RecommendScreen;
    screen->setBusiInfo(busiInfo);
    screen->setTitle(QStringLiteral("业务推荐"));
    navigationController->pushViewController(screen, true);
}

} // namespace

void push(NavigationController *navigationController, const BusiInfo &busiInfo, Screen screen)
{
    if (!navigationController)
        return;
    if (screen == Screen::FamilyNetwork)
        pushNew<QinyouNetViewController>(navigationController, busiInfo);
    else
        pushNew<BusiRecommendViewController>(navigationController, busiInfo);
}

} // namespace BusiListRecommendation

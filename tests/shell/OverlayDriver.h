#pragma once

#include "support/ScreenFixtures.h"

#include "BusiInfo.h"
#include "support/CannedService.h"
#include "support/ClientShell.h"

#include <QPointer>
#include <QQuickItem>
#include <QString>

#include <memory>

class BusiRecommendViewController;

enum class Overlay { Validation, Progress, Success, LoginSheet, RowSheet, ClearFavourites, Update, Composer };

// What the agent could see or change beneath the overlays.
struct Beneath
{
    int tab = 0;
    int depth = 0;
    QString phoneText;
    int requests = 0;
    int overlays = 0;
    int favourites = 0;
    int urlsOpened = 0;

    QString describe() const;
};

// The client as start-up builds it, its window offscreen, on a canned service: raises each
// kind of overlay the way the agent does (with the mouse), sends keys to the window and tells
// where the keyboard is.
class OverlayDriver
{
public:
    explicit OverlayDriver(CannedService &service);
    ~OverlayDriver();

    // False when the window does not come up.
    bool start();
    // Every overlay closed and every tab back at its root, its screens gone with their requests.
    bool reset();

    QuickTestWindow &ui() { return *m_ui; }
    CannedService &service() { return m_service; }
    ScreenOverlays &overlays() { return *m_delegate->overlays(); }
    NavigationController *stack() const;
    Beneath beneath();
    OpenedUrls &openedUrls() { return *m_opened; }

    // Brings the overlay up; false when it does not come.
    bool raise(Overlay overlay);
    // What had the keyboard just before the click that raised the overlay.
    QQuickItem *focusBeforeRaise() const { return m_focusBefore; }
    BusiRecommendViewController *openRecommendation();
    void logIn();

    bool tap(const QString &objectName);
    // Keys by name ("Tab", "Space", …) or characters, separated by spaces.
    void press(const QString &keys);

    QQuickItem *focusItem() const { return m_ui->window()->activeFocusItem(); }
    // The item beneath the overlays that has the keyboard; null for none.
    QQuickItem *focusBeneath() const;
    QQuickItem *topOverlayItem() const;
    bool focusIsInTopOverlay() const;
    // The keyboard is on the screen on top of the selected tab (it moves there once the screen
    // comes on top).
    bool focusIsOnShownScreen() const;

private:
    bool settled() const;
    // Waits until the keyboard has followed the agent to a control of the shown screen.
    bool focusSettled() const;
    bool openList(const BusiInfo &entry);
    bool raiseOnRecommendation(Overlay overlay);

    CannedService &m_service;
    std::unique_ptr<OpenedUrls> m_opened;
    ClientShell m_client;
    // The running client and its window, once started.
    brisa_nordoAppDelegate *m_delegate = nullptr;
    QuickTestWindow *m_ui = nullptr;
    QPointer<QQuickItem> m_focusBefore;
};

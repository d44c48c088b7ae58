/*
 * Builds a navigation stack and marks it as on screen before a test pushes anything, so a pushed
 * screen joins a stack already showing. The query methods ask m_overlays anew at each call and
 * keep nothing, so their answers follow what the screen does between two checks.
 */
#pragma once

#include "ActionSheet.h"
#include "AlertView.h"
#include "NavigationController.h"
#include "ScreenOverlays.h"
#include "Toast.h"
#include "support/ManualClock.h"
#include "support/StoredCredentials.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// A screen pushed onto an on-screen navigation stack over a blank root, with the overlays
// (alerts, sheets, toasts) it shows going to a ScreenOverlays of the harness's own.
class ScreenHarness
{
public:
    ScreenHarness()
        : m_overlays(&m_clock)
        , m_root(new ViewController)
        , m_stack(std::make_unique<NavigationController>(m_root))
    {
        m_root->setTitle(QStringLiteral("荐宝通"));
        m_stack->setOnScreen(true);
    }

    template<typename Screen> Screen *push(Screen *screen)
    {
        m_stack->pushViewController(screen, false);
        return screen;
    }

    NavigationController *stack() const { return m_stack.get(); }
    ViewController *root() const { return m_root; }
    ScreenOverlays &overlays() { return m_overlays; }

    QList<AlertView *> alerts() const { return m_overlays.shownAlerts(); }
    AlertView *topAlert() const { return alerts().isEmpty() ? nullptr : alerts().last(); }
    // Empty both without an alert and for an alert without a title; topAlert() tells the two
    // apart.
    QString topAlertTitle() const { return topAlert() ? topAlert()->title() : QString(); }
    QString topAlertMessage() const { return topAlert() ? topAlert()->message() : QString(); }
    ActionSheet *topSheet() const
    {
        const QList<ActionSheet *> sheets = m_overlays.shownSheets();
        return sheets.isEmpty() ? nullptr : sheets.last();
    }
    QStringList toastTexts() const
    {
        QStringList texts;
        for (const Toast *toast : m_overlays.shownToasts())
            texts << toast->text();
        return texts;
    }
    bool nothingShown() const { return alerts().isEmpty() && !topSheet() && toastTexts().isEmpty(); }

    // Closes every alert and sheet from code, without answering them.
    void dismissAll()
    {
        // alerts() returns a list of its own, so dismissing does not disturb the loop.
        for (AlertView *alert : alerts())
            alert->dismissWithClickedButtonIndex(0, false);
        // Asked anew each round until no sheet is listed. Toasts stay, so nothingShown() can still
        // be false afterwards.
        while (ActionSheet *sheet = topSheet())
            sheet->dismissWithClickedButtonIndex(0, false);
    }

private:
    // Declared before m_overlays, which takes its address, so the clock outlives it; m_root
    // likewise precedes the m_stack built from it.
    ManualClock m_clock;
    ScreenOverlays m_overlays;
    ViewController *m_root;
    std::unique_ptr<NavigationController> m_stack;
};

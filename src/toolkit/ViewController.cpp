/*
 * Keeps a screen's title, back button and load state, and signals only real changes.
 * NavigationController, as a friend, drives the private setters and appear(). Each setter stores
 * its values before it emits, so handlers read the new state.
 */
#include "ViewController.h"

#include "NavigationController.h"

ViewController::ViewController(QObject *parent)
    : QObject(parent)
    , m_navigationItem(this)
{ }

void ViewController::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    m_navigationItem.setTitle(title);
    emit titleChanged();
}

// Defined here because reading the QPointer needs the complete NavigationController type.
NavigationController *ViewController::navigationController() const
{
    return m_navigationController;
}

void ViewController::loadViewIfNeeded()
{
    if (m_viewLoaded)
        return;
    // Set first, so a screen that shows itself from viewDidLoad cannot load twice.
    m_viewLoaded = true;
    viewDidLoad();
    emit viewLoadedChanged();
}

void ViewController::setNavigationController(NavigationController *controller)
{
    if (controller == m_navigationController)
        return;
    m_navigationController = controller;
    emit navigationControllerChanged();
}

void ViewController::setBackButton(bool shown, const QString &title)
{
    if (shown == m_hasBackButton && title == m_backButtonTitle)
        return;
    // Both values change before the one signal they share.
    m_hasBackButton = shown;
    m_backButtonTitle = title;
    emit backButtonChanged();
}

void ViewController::appear(bool animated)
{
    // Loading comes first, so viewWillAppear() can rely on what viewDidLoad() set up.
    loadViewIfNeeded();
    viewWillAppear(animated);
}

#pragma once

#include "NavigationItem.h"

#include <QObject>
#include <QPointer>
#include <QString>

class NavigationController;

// Base of every screen. The screen keeps its state here; a QML view renders it and receives the
// screen as its `controller` property. A screen class names its view where it is declared, by
// moc alone: Q_CLASSINFO("view", "browse/BusiListView.qml"), a file of the QML module; a class
// naming none is drawn by its base class's view.
//
// Life cycle: viewDidLoad() runs once, right before the screen is first shown (or on
// loadViewIfNeeded()); viewWillAppear() runs each time it comes on screen: pushed, uncovered
// by a pop, or its tab selected.
class ViewController : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE("NavigationController.h")
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(NavigationItem *navigationItem READ navigationItem CONSTANT)
    Q_PROPERTY(NavigationController *navigationController READ navigationController NOTIFY
            navigationControllerChanged)
    Q_PROPERTY(bool viewLoaded READ isViewLoaded NOTIFY viewLoadedChanged)
    Q_PROPERTY(bool hasBackButton READ hasBackButton NOTIFY backButtonChanged)
    Q_PROPERTY(QString backButtonTitle READ backButtonTitle NOTIFY backButtonChanged)

public:
    explicit ViewController(QObject *parent = nullptr);

    QString title() const { return m_title; }
    // Also the navigation bar's title, as long as the navigation item's title is not set apart.
    void setTitle(const QString &title);

    NavigationItem *navigationItem() { return &m_navigationItem; }
    NavigationController *navigationController() const;

    bool isViewLoaded() const { return m_viewLoaded; }
    void loadViewIfNeeded();

    // The back button of this screen's bar: shown when a screen lies below it on the stack,
    // titled by that screen's back item (or its title).
    bool hasBackButton() const { return m_hasBackButton; }
    QString backButtonTitle() const { return m_backButtonTitle; }

signals:
    void titleChanged();
    void navigationControllerChanged();
    void viewLoadedChanged();
    void backButtonChanged();

protected:
    virtual void viewDidLoad() { }
    virtual void viewWillAppear(bool animated) { Q_UNUSED(animated) }

private:
    friend class NavigationController;
    void setNavigationController(NavigationController *controller);
    void setBackButton(bool shown, const QString &title);
    void appear(bool animated);

    QString m_title;
    NavigationItem m_navigationItem;
    QPointer<NavigationController> m_navigationController;
    bool m_viewLoaded = false;
    bool m_hasBackButton = false;
    QString m_backButtonTitle;
};

#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

class ScreenOverlays;

// What alerts and action sheets share: a title, buttons by index, a tag, and the way they
// close. A tap emits clickedButtonAtIndex() and then closes the panel; closing from code
// (dismissWithClickedButtonIndex) emits no click.
//
// Ownership: a panel that has a parent when shown stays with its parent and can be shown
// again; a parentless one is adopted by the screen overlays and deleted after it closes, so
// callers keep a QPointer to it.
class ModalPanel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QStringList buttonTitles READ buttonTitles CONSTANT)
    Q_PROPERTY(int numberOfButtons READ numberOfButtons CONSTANT)
    Q_PROPERTY(int cancelButtonIndex READ cancelButtonIndex CONSTANT)
    Q_PROPERTY(int tag READ tag WRITE setTag NOTIFY tagChanged)
    Q_PROPERTY(bool visible READ isVisible NOTIFY visibleChanged)
    Q_PROPERTY(QUrl contentSource READ contentSource NOTIFY contentChanged)
    Q_PROPERTY(QObject *contentController READ contentController NOTIFY contentChanged)

public:
    QString title() const { return m_title; }
    void setTitle(const QString &title);

    // The button titles in index order.
    QStringList buttonTitles() const { return m_buttonTitles; }
    int numberOfButtons() const { return int(m_buttonTitles.size()); }
    QString buttonTitleAtIndex(int index) const { return m_buttonTitles.value(index); }
    // -1 when there is no cancel button.
    int cancelButtonIndex() const { return m_cancelButtonIndex; }

    int tag() const { return m_tag; }
    void setTag(int tag);

    bool isVisible() const;

    void dismissWithClickedButtonIndex(int buttonIndex, bool animated);
    // Closes the panel from code, without a click, soon after `owner` is destroyed.
    void dismissWhenDestroyed(QObject *owner);
    // The user tapped a button (the view calls this). Ignored when closed or out of range.
    Q_INVOKABLE void tapButton(int buttonIndex);

    // Optional QML content shown above the buttons; it receives `controller`.
    void setContent(const QUrl &source, QObject *controller);
    QUrl contentSource() const { return m_contentSource; }
    QObject *contentController() const { return m_contentController; }

signals:
    void clickedButtonAtIndex(int buttonIndex);
    void didDismissWithButtonIndex(int buttonIndex);
    void titleChanged();
    void tagChanged();
    void visibleChanged();
    void contentChanged();

protected:
    ModalPanel(const QString &title, const QStringList &buttonTitles, int cancelButtonIndex, QObject *parent);
    void presentOnScreen();

private:
    QString m_title;
    QStringList m_buttonTitles;
    int m_cancelButtonIndex;
    int m_tag = 0;
    bool m_visible = false;
    QPointer<ScreenOverlays> m_presenter;
    QUrl m_contentSource;
    QPointer<QObject> m_contentController;
};

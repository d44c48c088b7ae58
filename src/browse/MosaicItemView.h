#pragma once

#include <QObject>
#include <QRectF>
#include <QString>
#include <QUrl>

// One tile of the grid menu: the label's caption, the image view's picture, the button's tag
// and the tile's frame inside the grid. browse/MosaicItemView.qml draws it; its button calls
// sendTouchUpInside() when tapped.
class MosaicItemView : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QUrl icon READ icon NOTIFY iconChanged)
    Q_PROPERTY(int tag READ tag NOTIFY tagChanged)
    Q_PROPERTY(QRectF frame READ frame NOTIFY frameChanged)

public:
    explicit MosaicItemView(QObject *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QUrl icon() const { return m_icon; }
    void setIcon(const QUrl &icon);

    // The tag of the tile's button: the tile's index in the grid.
    int tag() const { return m_tag; }
    void setTag(int tag);

    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF &frame);

    // The button was tapped (finger lifted inside it).
    Q_INVOKABLE void sendTouchUpInside();

signals:
    void touchUpInside(MosaicItemView *sender);
    void titleChanged();
    void iconChanged();
    void tagChanged();
    void frameChanged();

private:
    QString m_title;
    QUrl m_icon;
    int m_tag = 0;
    QRectF m_frame;
};

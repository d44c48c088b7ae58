#pragma once

#include <QColor>
#include <QObject>
#include <QRectF>

// A plain coloured view laid over part of a screen; the screen adds it to its view and takes
// it away again. Taps on it go nowhere.
class SearchDimmingView : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QRectF frame READ frame NOTIFY frameChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor CONSTANT)
    Q_PROPERTY(qreal alpha READ alpha WRITE setAlpha NOTIFY alphaChanged)
    Q_PROPERTY(bool inView READ isInView NOTIFY inViewChanged)

public:
    SearchDimmingView(const QRectF &frame, const QColor &backgroundColor, QObject *parent = nullptr);

    QRectF frame() const { return m_frame; }
    void setFrame(const QRectF &frame);
    QColor backgroundColor() const { return m_backgroundColor; }

    qreal alpha() const { return m_alpha; }
    void setAlpha(qreal alpha);

    bool isInView() const { return m_inView; }
    void addToView();
    void removeFromSuperview();

signals:
    void frameChanged();
    void alphaChanged();
    void inViewChanged();

private:
    QRectF m_frame;
    QColor m_backgroundColor;
    qreal m_alpha = 1.0;
    bool m_inView = false;
};

#pragma once

#include <QColor>
#include <QObject>

// The bar on top of a navigation stack; the stack's screens fill it with their items.
class NavigationBar : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QColor tintColor READ tintColor WRITE setTintColor NOTIFY tintColorChanged)

public:
    explicit NavigationBar(QObject *parent = nullptr);

    QColor tintColor() const { return m_tintColor; }
    void setTintColor(const QColor &color);

signals:
    void tintColorChanged();

private:
    QColor m_tintColor { 109, 132, 162 };
};

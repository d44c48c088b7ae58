#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

// The entry of one tab in the tab bar. The image is a resource name ("tabbar_busi.png").
class TabBarItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString image READ image CONSTANT)
    Q_PROPERTY(QUrl imageSource READ imageSource CONSTANT)
    Q_PROPERTY(int tag READ tag CONSTANT)

public:
    TabBarItem(const QString &title, const QString &image, int tag, QObject *parent = nullptr);

    QString title() const { return m_title; }
    QString image() const { return m_image; }
    QUrl imageSource() const;
    int tag() const { return m_tag; }

private:
    QString m_title;
    QString m_image;
    int m_tag;
};

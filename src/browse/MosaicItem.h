#pragma once

#include "BusiInfo.h"

#include <QString>
#include <QUrl>

#include <functional>

class QMetaObject;
class ViewController;

// A kind of screen a tile opens: one that is made without arguments and then handed a
// catalogue entry through its setBusiInfo().
class MosaicScreenClass
{
public:
    MosaicScreenClass() = default;

    template<typename Screen> static MosaicScreenClass of()
    {
        MosaicScreenClass screenClass;
        screenClass.m_metaObject = &Screen::staticMetaObject;
        screenClass.m_create = [](const BusiInfo &busiInfo) -> ViewController * {
            auto *screen = new Screen();
            screen->setBusiInfo(busiInfo);
            return screen;
        };
        return screenClass;
    }

    bool isNull() const { return !m_create; }
    // Screen::staticMetaObject of the class, nullptr for none.
    const QMetaObject *metaObject() const { return m_metaObject; }
    // A new, parentless screen of this class holding the entry; nullptr for none.
    ViewController *createWithBusiInfo(const BusiInfo &busiInfo) const;

private:
    const QMetaObject *m_metaObject = nullptr;
    std::function<ViewController *(const BusiInfo &)> m_create;
};

// One entry of the grid menu: caption, picture, the screen it opens and the catalogue entry
// that screen is handed.
class MosaicItem
{
public:
    MosaicItem() = default;
    // image: the picture's resource URL; empty for a tile without a picture.
    MosaicItem(
        const QString &title, const QUrl &image, const MosaicScreenClass &vcClass, const BusiInfo &busiInfo);

    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    QUrl icon() const { return m_icon; }
    void setIcon(const QUrl &icon) { m_icon = icon; }
    MosaicScreenClass targetViewControllerClass() const { return m_targetViewControllerClass; }
    void setTargetViewControllerClass(const MosaicScreenClass &vcClass)
    {
        m_targetViewControllerClass = vcClass;
    }
    const BusiInfo &busiInfo() const { return m_busiInfo; }
    void setBusiInfo(const BusiInfo &busiInfo) { m_busiInfo = busiInfo; }

private:
    QString m_title;
    QUrl m_icon;
    MosaicScreenClass m_targetViewControllerClass;
    BusiInfo m_busiInfo;
};

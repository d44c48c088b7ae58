/*
 * Makes the screen a tile leads to through the stored factory; a default-constructed class has
 * none and yields nullptr.
 */
#include "MosaicItem.h"

ViewController *MosaicScreenClass::createWithBusiInfo(const BusiInfo &busiInfo) const
{
    return m_create ? m_create(busiInfo) : nullptr;
}

MosaicItem::MosaicItem(
    const QString &title, const QUrl &image, const MosaicScreenClass &vcClass, const BusiInfo &busiInfo)
    : m_title(title)
    , m_icon(image)
    , m_targetViewControllerClass(vcClass)
    , m_busiInfo(busiInfo)
{ }

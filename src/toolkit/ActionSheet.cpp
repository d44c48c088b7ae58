/*
 * Flattens the titles of a sheet into the single button list that ModalPanel takes. sheetButtons()
 * and cancelIndex() must agree on the order, because the cancel position is calculated from the
 * titles and not looked up in the list.
 */
#include "ActionSheet.h"

namespace {

QStringList sheetButtons(const QString &cancelButtonTitle, const QString &destructiveButtonTitle,
    const QStringList &otherButtonTitles)
{
    QStringList buttons;
    if (!destructiveButtonTitle.isEmpty())
        buttons << destructiveButtonTitle;
    buttons << otherButtonTitles;
    if (!cancelButtonTitle.isEmpty())
        buttons << cancelButtonTitle;
    return buttons;
}

int cancelIndex(
    const QString &cancelButtonTitle, const QString &destructiveButtonTitle, const QStringList &others)
{
    if (cancelButtonTitle.isEmpty())
        return -1;
    // Cancel comes last, so its index is the number of buttons before it: a destructive button and
    // two others give 2 + 1 = 3, and without the destructive one it is 2.
    return int(others.size()) + (destructiveButtonTitle.isEmpty() ? 0 : 1);
}

} // namespace

ActionSheet::ActionSheet(const QString &title, const QString &cancelButtonTitle,
    const QString &destructiveButtonTitle, const QStringList &otherButtonTitles, QObject *parent)
    : ModalPanel(title, sheetButtons(cancelButtonTitle, destructiveButtonTitle, otherButtonTitles),
        cancelIndex(cancelButtonTitle, destructiveButtonTitle, otherButtonTitles), parent)
    , m_destructiveButtonIndex(destructiveButtonTitle.isEmpty() ? -1 : 0)
{ }

void ActionSheet::showInView()
{
    presentOnScreen();
}

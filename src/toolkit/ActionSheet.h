#pragma once

#include "ModalPanel.h"

// A sheet of buttons rising from the bottom of the window. Button indexes: the destructive
// button first, then the other buttons in order, then the cancel button.
class ActionSheet : public ModalPanel
{
    Q_OBJECT
    Q_PROPERTY(int destructiveButtonIndex READ destructiveButtonIndex CONSTANT)

public:
    // An empty title or button title means none.
    ActionSheet(const QString &title, const QString &cancelButtonTitle, const QString &destructiveButtonTitle,
        const QStringList &otherButtonTitles, QObject *parent = nullptr);

    // -1 when there is no destructive button.
    int destructiveButtonIndex() const { return m_destructiveButtonIndex; }

    // Sheets always cover the whole window, whichever screen shows them.
    void showInView();

private:
    int m_destructiveButtonIndex;
};

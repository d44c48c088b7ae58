#pragma once

#include "TextTableController.h"

// The help page: seven questions as section titles, each with its answer in one row. Help
// rows ignore touches.
class BrisaHelpController : public TextTableController
{
    Q_OBJECT
    Q_CLASSINFO("view", "more/BrisaHelpView.qml")

public:
    explicit BrisaHelpController(QObject *parent = nullptr);

    const QStringList &titleArr() const { return sectionTitles(); }
    const QStringList &brisaHelpArr() const { return m_brisaHelpArr; }

    TableRow tableViewCellForRowAtIndexPath(int section, int row) const override;
    qreal tableViewHeightForRowAtIndexPath(int section) const;

    static constexpr qreal answerThreshold = 58.0;
    static constexpr qreal answerMinimum = 58.0;

protected:
    void viewDidLoad() override;

private:
    QStringList m_brisaHelpArr;
};

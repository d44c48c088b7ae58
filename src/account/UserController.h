#pragma once

#include "AlertView.h"
#include "NavigationController.h"
#include "TableRowModel.h"
#include "TableScreen.h"

#include <QStringList>

class ActionSheet;

// The account tab: three rows, one per account screen. A row opens its screen only for an
// agent with a stored phone number and password; otherwise a sheet offers the login.
class UserController : public TableScreen
{
    Q_OBJECT
    Q_CLASSINFO("view", "account/UserView.qml")
    Q_PROPERTY(TableRowModel *rows READ rows CONSTANT)

public:
    // The rows, in order.
    enum Row { UserInfoRow = 0, UserBankRow = 1, UserQueryRow = 2 };
    // The login sheet's buttons by index.
    enum SheetButton { LoginButton = 0, CancelButton = 1 };

    explicit UserController(QObject *parent = nullptr);

    const QStringList &imageArr() const { return m_imageArr; }
    const QStringList &titleArr() const { return m_titleArr; }
    TableRowModel *rows() { return &m_rows; }

    int tableViewNumberOfRowsInSection(int section) const override;
    TableRow tableViewCellForRowAtIndexPath(int section, int row) const override;
    void tableViewDidSelectRowAtIndexPath(int row);
    void tableViewDidSelectRowAtIndexPath(int, int row) override { tableViewDidSelectRowAtIndexPath(row); }
    void actionSheet(ActionSheet *sheet, int buttonIndex);

protected:
    void viewDidLoad() override;

private:
    static bool isLoggedIn();
    ViewController *createScreenForRow(int row) const;
    void showLoginSheet();

    QStringList m_imageArr;
    QStringList m_titleArr;
    TableRowModel m_rows;
};

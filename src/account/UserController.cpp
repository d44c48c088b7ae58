#include "UserController.h"

#include "ActionSheet.h"
#include "AlertView.h"
#include "LoginController.h"
#include "LoginGate.h"
#include "NavigationController.h"
#include "UserBankController.h"
#include "UserInfoController.h"
#include "UserQueryController.h"

#include <QPointer>

UserController::UserController(QObject *parent)
    : TableScreen(parent)
{
    attachTable(m_rows);
}

void UserController::viewDidLoad()
{
    // Images, titles and the Row enum share one order, since a row number indexes both lists and
    // selects the screen. The row count is taken from the images, so the titles must be as many.
    m_imageArr = { QStringLiteral("user_info.png"), QStringLiteral("user_bank.png"),
        QStringLiteral("user_query.png") };
    m_titleArr = { QStringLiteral("个人信息"), QStringLiteral("银行账户"), QStringLiteral("推荐记录") };
    m_rows.reloadData();
}

int UserController::tableViewNumberOfRowsInSection(int) const
{
    return int(m_imageArr.size());
}

TableRow UserController::tableViewCellForRowAtIndexPath(int, int row) const
{
    TableRow cell;
    cell.text = m_titleArr.value(row);
    cell.imageName = m_imageArr.value(row);
    cell.accessory = TableRow::Accessory::DisclosureIndicator;
    return cell;
}

bool UserController::isLoggedIn()
{
    return LoginGate::storedLogin().has_value();
}

ViewController *UserController::createScreenForRow(int row) const
{
    switch (row) {
    case UserInfoRow:
        return new UserInfoController;
    case UserBankRow:
        return new UserBankController;
    case UserQueryRow:
        return new UserQueryController;
    default:
        return nullptr;
    }
}

void UserController::tableViewDidSelectRowAtIndexPath(int row)
{
    // Besides stale rows this keeps out those for which createScreenForRow returns null; the new
    // screen is used below without a null check.
    if (row < 0 || row >= tableViewNumberOfRowsInSection(0) || !navigationController())
        return;
    // The stored login is looked up at each selection, so a login or logout in between takes
    // effect on the next tap.
    if (!isLoggedIn()) {
        showLoginSheet();
        return;
    }
    ViewController *screen = createScreenForRow(row);
    screen->setTitle(m_titleArr.at(row));
    navigationController()->pushViewController(screen, true);
}

void UserController::showLoginSheet()
{
    auto *sheet = new ActionSheet(
        QStringLiteral("该功能需要登录后才能查看"), QStringLiteral("取消"), {}, { QStringLiteral("登录") });
    // The handler holds the sheet weakly: if the sheet is destroyed, the guard reads null and
    // actionSheet returns at once.
    QPointer<ActionSheet> guard(sheet);
    connect(sheet, &ActionSheet::clickedButtonAtIndex, this,
        [this, guard](int buttonIndex) { actionSheet(guard, buttonIndex); });
    sheet->showInView();
}

void UserController::actionSheet(ActionSheet *sheet, int buttonIndex)
{
    if (!sheet || buttonIndex == sheet->cancelButtonIndex() || buttonIndex != LoginButton)
        return;
    if (!navigationController())
        return;
    // The tapped row is not handed on to the login screen.
    auto *login = new LoginController;
    login->setTitle(QStringLiteral("用户登录"));
    navigationController()->pushViewController(login, true);
}

/*
 * Decides from the key chain whether an agent counts as logged in, and offers the two steps
 * towards the login screen: a sheet that asks and a push of the screen itself. The functions are
 * independent, so it is the caller that links a tap on the sheet to the push.
 */
#include "LoginGate.h"

#include "ActionSheet.h"
#include "KeyChainUtil.h"
#include "LoginController.h"
#include "NavigationController.h"

namespace LoginGate {

std::optional<StoredLogin> storedLogin()
{
    const std::optional<QString> phone = KeyChainUtil::load(KeyChainUtil::KEY_USER_PHONE);
    // Only presence counts: an empty text returned by the store would still pass.
    if (!phone)
        return std::nullopt;
    const std::optional<QString> password = KeyChainUtil::load(KeyChainUtil::KEY_USER_PWD);
    if (!password)
        return std::nullopt;
    return StoredLogin { *phone, *password };
}

ActionSheet *showLoginSheet(const QString &title)
{
    auto *sheet = new ActionSheet(title, QStringLiteral("取消"), QString(), { QStringLiteral("登录") });
    sheet->showInView();
    return sheet;
}

void pushLoginScreen(ViewController *screen)
{
    // The stack is checked before the login screen is created, so no controller is left without a
    // place to go.
    NavigationController *stack = screen->navigationController();
    if (!stack)
        return;
    auto *login = new LoginController;
    login->setTitle(QStringLiteral("用户登录"));
    stack->pushViewController(login, true);
}

} // namespace LoginGate

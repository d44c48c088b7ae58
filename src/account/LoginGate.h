#pragma once

#include <QString>

#include <optional>

class ActionSheet;
class ViewController;

// The recommendation screens' way to the login screen.
namespace LoginGate {

struct StoredLogin
{
    QString phone;
    QString password;
};

// The stored phone number and password when the agent counts as logged in: both are stored
// (the token is not looked at; the password is looked up only for a stored phone number).
// Asks the credential store anew.
std::optional<StoredLogin> storedLogin();

// The login sheet: `title`, the one button "登录" (index 0) and the cancel button "取消"
// (index 1), already shown. The screen overlays own it.
ActionSheet *showLoginSheet(const QString &title);
inline constexpr int loginButtonIndex = 0;

// Pushes a new login screen titled "用户登录" onto the stack of `screen`, animated.
void pushLoginScreen(ViewController *screen);

} // namespace LoginGate

#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class PasswordLine
{
public:
    // One line from standard input as its bytes, without its line break; absent at end of
    // input. On a terminal it shows the prompt on stderr and does not echo what is typed.
    static std::optional<QByteArray> read(const QString &prompt);
};

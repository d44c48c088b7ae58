#pragma once

#include <QString>

#include <optional>

class PasswordLine
{
public:
    // One line from standard input, without its line break; absent at end of input. On a
    // terminal it shows the prompt on stderr and does not echo what is typed.
    static std::optional<QString> read(const QString &prompt);
};

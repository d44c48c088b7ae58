#pragma once

#include <QObject>

// Qt Quick's TextEdit (and the TextArea built on it) answers the input method's queries
// without its EnterKey.type (Qt 6.4 asks only its text control), so the keyboard never learns
// the return key a multi-line view asks for. This application-wide filter answers that one
// query from the attached EnterKey, as TextInput does, and the rest as the item would.
class TextEditEnterKey : public QObject
{
    Q_OBJECT
public:
    // Installs one filter on the application, owned by it; further calls do nothing.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};

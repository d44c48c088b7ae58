#pragma once

#include <QString>

// What one row of an account table shows. The screens fill these; the views only draw them.
struct AccountCell
{
    QString text;
    QString detailText;
    // An image resource name ("user_info.png"); empty for none.
    QString imageName;
    bool hasDisclosureIndicator = false;
};

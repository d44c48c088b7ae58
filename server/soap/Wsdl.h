#pragma once

#include <QByteArray>
#include <QString>

class Wsdl
{
public:
    // The service description with this endpoint address filled in.
    static QByteArray document(const QString &endpointUrl);
};

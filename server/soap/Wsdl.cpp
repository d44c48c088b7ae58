#include "Wsdl.h"

#include <QFile>

QByteArray Wsdl::document(const QString &endpointUrl)
{
    QFile file(QStringLiteral(":/brisa-service/phoneintf.wsdl"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray text = file.readAll();
    return text.replace("@ENDPOINT@", endpointUrl.toHtmlEscaped().toUtf8());
}

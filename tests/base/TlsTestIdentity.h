#pragma once

#include <QSslCertificate>
#include <QSslKey>

// A throw-away key and self-signed certificate for 127.0.0.1, made in memory for one run.
struct TlsTestIdentity
{
    QSslCertificate certificate;
    QSslKey key;

    static TlsTestIdentity makeSelfSigned();
};

#pragma once

#include <QByteArray>

class RandomBytes
{
public:
    // Bytes from OpenSSL's CSPRNG; throws when it cannot deliver.
    static QByteArray generate(int count);
};

#include "RandomBytes.h"

#include <openssl/rand.h>

#include <stdexcept>

QByteArray RandomBytes::generate(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), count) != 1)
        throw std::runtime_error("the random generator failed");
    return bytes;
}

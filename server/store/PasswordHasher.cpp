#include "PasswordHasher.h"

#include "RandomBytes.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <stdexcept>

namespace {

constexpr int saltBytes = 16;
constexpr int hashBytes = 32;

} // namespace

bool PasswordHasher::isAcceptable(const QString &password)
{
    return !password.contains(QChar(u'\0'));
}

QByteArray PasswordHasher::derive(const QString &password, const QByteArray &salt, int iterations)
{
    if (iterations < 1)
        throw std::invalid_argument("PBKDF2 needs at least one iteration");
    const QByteArray utf8 = password.toUtf8();
    QByteArray out(hashBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(utf8.constData(), int(utf8.size()),
            reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()), iterations,
            EVP_sha256(), hashBytes, reinterpret_cast<unsigned char *>(out.data()))
        != 1)
        throw std::runtime_error("PBKDF2 failed");
    return out;
}

PasswordHasher::Digest PasswordHasher::hash(const QString &password, int iterations)
{
    Digest digest;
    digest.salt = RandomBytes::generate(saltBytes);
    digest.iterations = iterations;
    digest.hash = derive(password, digest.salt, iterations);
    return digest;
}

bool PasswordHasher::verify(const QString &password, const Digest &stored, int work)
{
    if (stored.hash.size() != hashBytes || stored.iterations < 1) {
        if (work > 0)
            spendVerificationWork(password, work);
        return false;
    }
    const QByteArray candidate = derive(password, stored.salt, stored.iterations);
    if (work > stored.iterations)
        spendVerificationWork(password, work - stored.iterations);
    return CRYPTO_memcmp(candidate.constData(), stored.hash.constData(), hashBytes) == 0;
}

void PasswordHasher::spendVerificationWork(const QString &password, int iterations)
{
    static const QByteArray fixedSalt(saltBytes, '\0');
    derive(password, fixedSalt, iterations);
}

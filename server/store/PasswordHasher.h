#pragma once

#include <QByteArray>
#include <QString>

// Agent passwords are kept only as salted PBKDF2-HMAC-SHA256 digests. The work factor is
// stored with each digest, so raising the setting affects new passwords without breaking old ones.
class PasswordHasher
{
public:
    struct Digest
    {
        QByteArray salt;
        QByteArray hash;
        int iterations = 0;
    };

    static constexpr int defaultIterations = 200000;

    // HMAC pads a short key with zero bytes, so "pw" and "pw" followed by NULs would hash alike:
    // a password with a NUL character is never set and never checked.
    static bool isAcceptable(const QString &password);

    static Digest hash(const QString &password, int iterations);
    // Constant-time comparison of the recomputed digest; a digest with fewer iterations than
    // `work` spends the rest as extra work, so every verification costs at least `work`.
    static bool verify(const QString &password, const Digest &stored, int work = 0);
    // Spends the same work as a real verification, so an unknown phone number answers no
    // faster than a wrong password.
    static void spendVerificationWork(const QString &password, int iterations);

private:
    static QByteArray derive(const QString &password, const QByteArray &salt, int iterations);
};

#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The payload cipher: 3DES (DES-EDE3) in CBC mode with PKCS#7 padding, Base64 on the wire.
// The one-argument forms use the client settings' key and IV; the development service and
// tests pass their own.
class DES3Util
{
public:
    static QString encrypt(const QString &plain);
    // Empty text for invalid Base64, a wrong length or wrong padding; absent when the
    // decrypted bytes are not UTF-8. An absent input decrypts to the empty text.
    static std::optional<QString> decrypt(const std::optional<QString> &base64);

    static QString encrypt(const QString &plain, const QByteArray &key, const QByteArray &iv);
    static std::optional<QString> decrypt(
        const std::optional<QString> &base64, const QByteArray &key, const QByteArray &iv);
};

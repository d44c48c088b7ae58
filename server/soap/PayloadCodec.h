#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The payload cipher as the service applies it, with the key and IV both ends share.
class PayloadCodec
{
public:
    PayloadCodec(QByteArray key, QByteArray iv)
        : m_key(std::move(key))
        , m_iv(std::move(iv))
    { }

    // Absent unless the text is exactly what encrypting some text gives (white space
    // aside): the client's lenient decryption turns every bad input into the empty text,
    // which the service must not take for a real empty value.
    std::optional<QString> decryptParameter(const QString &base64) const;
    QString encryptAnswer(const QString &plain) const;

private:
    QByteArray m_key;
    QByteArray m_iv;
};

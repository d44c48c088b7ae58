#include "PayloadCodec.h"

#include "DES3Util.h"

std::optional<QString> PayloadCodec::decryptParameter(const QString &base64) const
{
    QString compact = base64;
    compact.removeIf([](QChar c) { return c.isSpace(); });
    if (compact.isEmpty())
        return std::nullopt;
    std::optional<QString> plain = DES3Util::decrypt(compact, m_key, m_iv);
    if (!plain)
        return std::nullopt;
    // CBC with a fixed IV is deterministic: a genuine ciphertext encrypts back to itself.
    if (DES3Util::encrypt(*plain, m_key, m_iv) != compact)
        return std::nullopt;
    return plain;
}

QString PayloadCodec::encryptAnswer(const QString &plain) const
{
    return DES3Util::encrypt(plain, m_key, m_iv);
}

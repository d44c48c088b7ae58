#include "DES3Util.h"

#include "Base64Codec.h"
#include "ClientSettings.h"
#include "Utf8Text.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace {

constexpr int keyLength = 24;
constexpr int ivLength = 8;
constexpr int blockLength = 8;

struct CipherContextFree
{
    void operator()(EVP_CIPHER_CTX *context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// Fetched once for the process: an implicit fetch on every initialisation (provider lookup,
// engine check) cost several times the cipher work itself for values this short. A fetched
// cipher may be used from any thread.
const EVP_CIPHER *tripleDesCbc()
{
    static EVP_CIPHER *const cipher = EVP_CIPHER_fetch(nullptr, "DES-EDE3-CBC", nullptr);
    return cipher;
}

enum class Direction { Decrypt = 0, Encrypt = 1 };

// 3DES-CBC with PKCS#7 padding; nothing when the cipher fails (wrong key or IV size, input
// that is not whole blocks, bad padding).
std::optional<QByteArray> runCipher(
    Direction direction, const QByteArray &input, const QByteArray &key, const QByteArray &iv)
{
    if (key.size() != keyLength || iv.size() != ivLength || input.size() > INT_MAX - 2 * blockLength)
        return std::nullopt;
    const EVP_CIPHER *cipher = tripleDesCbc();
    const CipherContext context(EVP_CIPHER_CTX_new());
    if (!cipher || !context)
        return std::nullopt;
    if (EVP_CipherInit_ex2(context.get(), cipher, reinterpret_cast<const unsigned char *>(key.constData()),
            reinterpret_cast<const unsigned char *>(iv.constData()), static_cast<int>(direction), nullptr)
        != 1)
        return std::nullopt;

    // Room for one extra block, as the padding may add (encrypt) or hold back (decrypt) one.
    QByteArray output(input.size() + blockLength, '\0');
    auto *out = reinterpret_cast<unsigned char *>(output.data());
    int produced = 0;
    if (EVP_CipherUpdate(context.get(), out, &produced,
            reinterpret_cast<const unsigned char *>(input.constData()), static_cast<int>(input.size()))
        != 1)
        return std::nullopt;
    int last = 0;
    if (EVP_CipherFinal_ex(context.get(), out + produced, &last) != 1)
        return std::nullopt;
    output.truncate(produced + last);
    return output;
}

} // namespace

QString DES3Util::encrypt(const QString &plain)
{
    return encrypt(plain, ClientSettings::payloadKey(), ClientSettings::payloadIV());
}

std::optional<QString> DES3Util::decrypt(const std::optional<QString> &base64)
{
    return decrypt(base64, ClientSettings::payloadKey(), ClientSettings::payloadIV());
}

QString DES3Util::encrypt(const QString &plain, const QByteArray &key, const QByteArray &iv)
{
    const std::optional<QByteArray> cipherText = runCipher(Direction::Encrypt, plain.toUtf8(), key, iv);
    return cipherText ? Base64Codec::encode(*cipherText) : QString();
}

std::optional<QString> DES3Util::decrypt(
    const std::optional<QString> &base64, const QByteArray &key, const QByteArray &iv)
{
    if (!base64)
        return QString();
    const std::optional<QByteArray> cipherText = Base64Codec::decode(*base64);
    if (!cipherText)
        return QString();
    const std::optional<QByteArray> plain = runCipher(Direction::Decrypt, *cipherText, key, iv);
    if (!plain)
        return QString();
    return Utf8Text::decode(*plain);
}

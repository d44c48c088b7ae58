// The payload decryption takes any text from the wire; encrypting and decrypting gives the
// text back.
#include "DES3Util.h"
#include "FuzzCheck.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);

    DES3Util::decrypt(text);
    DES3Util::decrypt(QString::fromLatin1(bytes));

    const std::optional<QString> back = DES3Util::decrypt(DES3Util::encrypt(text));
    BRISA_FUZZ_CHECK(back.has_value() && *back == text);
    return 0;
}

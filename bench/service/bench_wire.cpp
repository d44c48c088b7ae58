// Decoding costs of the wire: each case pairs the client's path with the bare work it cannot avoid.
#include "AnswerDecoder.h"
#include "ClientSettings.h"
#include "DES3Util.h"
#include "XMLAnalyticUtil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Entries come in blocks of ten, the first being the parent of the other nine. For i = 27 the id
// is 30 and the parent 27 / 10 * 10 + 3 = 23, the id given at i = 20.
QString catalogueJson(int entries)
{
    QJsonArray array;
    for (int i = 0; i < entries; ++i) {
        array.append(QJsonObject {
            { u"id"_s, i + 3 },
            { u"busiName"_s, u"全球通商旅套餐%1"_s.arg(i) },
            { u"busiCode"_s, u"KTYW%1"_s.arg(i) },
            { u"busiIcon"_s, u"icon_%1.png"_s.arg(i % 40) },
            { u"busiAlias"_s, u"qqtslc"_s },
            { u"busiDesc"_s, u"每月58元，含国内通话300分钟、国内流量1GB，超出部分按标准资费收取。"_s },
            { u"busiMoney"_s, u"58元/月"_s },
            { u"isLeaf"_s, i % 10 == 0 ? 0 : 1 },
            { u"parentId"_s, i % 10 == 0 ? 0 : i / 10 * 10 + 3 },
        });
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// The content goes in without escaping, which works for Base64 because its alphabet has no markup
// characters.
QString soapAnswer(const QString &returnContent)
{
    return u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap:Envelope "
           "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><ns2:queryBusiInfoResponse "
           "xmlns:ns2=\"http://127.0.0.1:8080/intfbrisa/ws/phoneintf\"><return>"_s
        + returnContent + u"</return></ns2:queryBusiInfoResponse></soap:Body></soap:Envelope>"_s;
}

// Breaks the text into lines of 76 characters, each ended by CR LF, the last and shorter one
// included: 200 characters become lines of 76, 76 and 48, 206 characters in all.
QString inLines(const QString &base64)
{
    QString out;
    out.reserve(base64.size() + base64.size() / 38);
    for (qsizetype at = 0; at < base64.size(); at += 76)
        out += base64.mid(at, 76) + u"\r\n"_s;
    return out;
}

struct CipherContextFree
{
    void operator()(EVP_CIPHER_CTX *context) const { EVP_CIPHER_CTX_free(context); }
};

// Triple DES in CBC mode straight on OpenSSL, with the client's own key and IV, so the baseline
// does the same cipher work as the client.
QByteArray plainDecrypt(const QByteArray &cipherText)
{
    const QByteArray key = ClientSettings::payloadKey();
    const QByteArray iv = ClientSettings::payloadIV();
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> context(EVP_CIPHER_CTX_new());
    // OpenSSL may need up to one 8-byte block beyond the input length while decrypting.
    QByteArray out(cipherText.size() + 8, Qt::Uninitialized);
    auto *write = reinterpret_cast<unsigned char *>(out.data());
    int produced = 0;
    int last = 0;
    EVP_DecryptInit_ex(context.get(), EVP_des_ede3_cbc(), nullptr,
        reinterpret_cast<const unsigned char *>(key.constData()),
        reinterpret_cast<const unsigned char *>(iv.constData()));
    EVP_DecryptUpdate(context.get(), write, &produced,
        reinterpret_cast<const unsigned char *>(cipherText.constData()), int(cipherText.size()));
    // The last block is held back until here, where its padding is removed. For 20 bytes of text
    // in 24 bytes of cipher text, the update yields 16 and this call 4, and the buffer is cut to
    // 20.
    EVP_DecryptFinal_ex(context.get(), write + produced, &last);
    out.truncate(produced + last);
    return out;
}

// One encrypted catalogue in two forms: wrapped in the SOAP answer, and as the bare bytes left
// once XML and Base64 are gone.
struct Catalogue
{
    QByteArray responseSOAPData;
    QByteArray cipherText;
};

// Built on the first call and then shared, so both cases decode the same data. The callers fetch
// it ahead of their loops to keep the building out of the timing.
const Catalogue &catalogue()
{
    static const Catalogue data = [] {
        const QString encrypted = DES3Util::encrypt(catalogueJson(20000));
        return Catalogue { soapAnswer(encrypted).toUtf8(), QByteArray::fromBase64(encrypted.toLatin1()) };
    }();
    return data;
}

// Only decryption and JSON parsing are timed here; the XML and Base64 steps are what the other
// case adds.
void decodeCatalogueBaseline(benchmark::State &state)
{
    const QByteArray &cipherText = catalogue().cipherText;
    for ([[maybe_unused]] auto _ : state) {
        const QJsonDocument document = QJsonDocument::fromJson(plainDecrypt(cipherText));
        benchmark::DoNotOptimize(document.array().size());
    }
}

void decodeCatalogueBrisa(benchmark::State &state)
{
    const QByteArray &response = catalogue().responseSOAPData;
    for ([[maybe_unused]] auto _ : state) {
        const std::optional<QJsonValue> json = AnswerDecoder::decodedJson(response);
        // Counting the entries keeps a failed or partial decode from passing as a fast one.
        if (!json || json->toArray().size() != 20000)
            state.SkipWithError("catalogue did not decode");
        benchmark::DoNotOptimize(json);
    }
}

// About 10 MB of Base64, the way a large answer arrives.
const QString &base64Payload()
{
    static const QString payload = [] {
        // 7,500,000 bytes give exactly 10,000,000 Base64 characters, with no padding.
        QByteArray bytes(7'500'000, Qt::Uninitialized);
        // The bytes come from the index alone, so every run reads the same payload; byte 1, for
        // example, is the low eight bits of 2654435761 >> 13, which is 187.
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
        return QString::fromLatin1(bytes.toBase64());
    }();
    return payload;
}

// Times the XML reader alone on text that is already decoded. The length check is a lower bound,
// so it holds whether or not the reader keeps line breaks in the return text.
void readAnswer(benchmark::State &state, const QString &answer)
{
    for ([[maybe_unused]] auto _ : state) {
        XMLAnalyticUtil reader;
        const QHash<QString, QString> entries = reader.parserXML(answer);
        if (entries.value(u"return"_s).size() < base64Payload().size())
            state.SkipWithError("return text incomplete");
        benchmark::DoNotOptimize(entries);
    }
    // The answer is plain ASCII, so its character count equals its size in UTF-8 bytes.
    state.SetBytesProcessed(state.iterations() * answer.size());
}

void readAnswerBaseline(benchmark::State &state)
{
    // Static because the library may call this function several times while it settles the number
    // of iterations.
    static const QString answer = soapAnswer(base64Payload());
    readAnswer(state, answer);
}

// Same payload as the baseline but broken into 131,579 lines, which adds 263,158 characters; the
// difference between the cases is the cost of the line breaks.
void readAnswerBrisa(benchmark::State &state)
{
    static const QString answer = soapAnswer(inLines(base64Payload()));
    readAnswer(state, answer);
}

} // namespace

BENCHMARK(decodeCatalogueBaseline)->Name("DecodeCatalogue20000/Baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(decodeCatalogueBrisa)->Name("DecodeCatalogue20000/Brisa")->Unit(benchmark::kMillisecond);
BENCHMARK(readAnswerBaseline)->Name("ReadAnswer10MB/Baseline")->Unit(benchmark::kMillisecond);
BENCHMARK(readAnswerBrisa)->Name("ReadAnswer10MB/Brisa")->Unit(benchmark::kMillisecond);

// Supplies main(), which runs the cases registered above.
BENCHMARK_MAIN();

// Forged answers against a plain answer of the same size, both read from the bytes the way every
// screen reads them: each case's Baseline is the plain answer, its Brisa the forged one, so the
// ratio says how much longer the forged answer holds the main thread.
#include "Utf8Text.h"
#include "XMLAnalyticUtil.h"

#include <QByteArray>

#include <benchmark/benchmark.h>

#include <map>

namespace {

constexpr qsizetype kilobytes418 = 418'000;
constexpr qsizetype nearTheCap = 64 * 1024 * 1024 - 1024; // the client's answer cap is 64 MiB

QByteArray answer(const QByteArray &head, const QByteArray &returnAttributes, const QByteArray &returnText)
{
    return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" + head
        + "<ns:loginResponse xmlns:ns=\"urn:brisa:phoneintf\"><return" + returnAttributes + '>' + returnText
        + "</return></ns:loginResponse></soap:Body></soap:Envelope>";
}

QByteArray base64Lines(qsizetype length)
{
    const QByteArray line
        = "QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWZnaGlqa2xtbm9wcXJzdHV2d3h5ejAxMjM0\r\n";
    return line.repeated(length / line.size() + 1).left(length);
}

// The answer with its return text padded by plain text to `size` bytes.
QByteArray padded(const QByteArray &head, const QByteArray &returnAttributes, qsizetype size)
{
    return answer(head, returnAttributes, base64Lines(size - answer(head, returnAttributes, {}).size()));
}

QByteArray plain(qsizetype size)
{
    return padded({}, {}, size);
}

// About ten bytes an attribute: 40,000 of them in 418 KB, as in the forged answer first seen.
QByteArray manyAttributes(qsizetype size)
{
    QByteArray attributes;
    for (qsizetype i = 0; attributes.size() < size - 400; ++i)
        attributes += " a" + QByteArray::number(i) + "=\"\"";
    return padded({}, attributes, size);
}

// The worst the reader still reads: empty elements up to its tokenizer share, the rest plain.
QByteArray markupAtTheShare(qsizetype size)
{
    return padded(QByteArray("<a/>").repeated((5120 + size / 256 - 400) / 4), {}, size);
}

QByteArray denseMarkup(qsizetype size)
{
    return padded(QByteArray("<a/>").repeated((size - 400) / 4), {}, size);
}

const QByteArray &cached(QByteArray (*make)(qsizetype), qsizetype size)
{
    static std::map<std::pair<QByteArray (*)(qsizetype), qsizetype>, QByteArray> made;
    auto found = made.find({ make, size });
    if (found == made.end())
        found = made.emplace(std::pair { make, size }, make(size)).first;
    return found->second;
}

// `readable`: whether the reader must give entries (or refuse the answer).
void read(benchmark::State &state, QByteArray (*make)(qsizetype), qsizetype size, bool readable)
{
    const QByteArray &bytes = cached(make, size);
    if (XMLAnalyticUtil().parserXML(Utf8Text::decode(bytes)).isEmpty() == readable)
        state.SkipWithError(readable ? "the answer was refused" : "the answer was read");
    for ([[maybe_unused]] auto _ : state) {
        XMLAnalyticUtil reader;
        benchmark::DoNotOptimize(reader.parserXML(Utf8Text::decode(bytes)));
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void registerCase(const char *name, QByteArray (*make)(qsizetype), qsizetype size, bool readable)
{
    benchmark::RegisterBenchmark((name + std::string("/Baseline")).c_str(), read, plain, size, true)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((name + std::string("/Brisa")).c_str(), read, make, size, readable)
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char **argv)
{
    registerCase("ManyAttributes418KB", manyAttributes, kilobytes418, false);
    registerCase("ManyAttributes64MB", manyAttributes, nearTheCap, false);
    registerCase("MarkupAtTheShare418KB", markupAtTheShare, kilobytes418, true);
    registerCase("MarkupAtTheShare64MB", markupAtTheShare, nearTheCap, true);
    registerCase("DenseMarkup64MB", denseMarkup, nearTheCap, false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

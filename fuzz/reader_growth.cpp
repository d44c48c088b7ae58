// Slowness, not crashes. The input is a pattern: [reader] prefix NUL unit NUL suffix. The
// target builds the document with the unit repeated about 16 KiB worth of times and ten times
// as many ("%1" in the unit becomes the repetition's number, so names differ) and times one
// reader on both: the client's answer reader (reader byte 0), the service's request reader (1)
// or the JSON reader (2). Time per byte that grows more than a small factor is a finding.
// BRISA_FUZZ_REPLAY set (the corpus replay in the sanitized build) reads without timing.
#include "FuzzCheck.h"
#include "LenientJson.h"
#include "SoapCodec.h"
#include "XMLAnalyticUtil.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QLoggingCategory>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr qsizetype smallRepeatedBytes = 16384;
constexpr double allowedGrowth = 4.0;
// Below this the large document is read too fast for its time to mean anything under the
// sanitizers, where allocating and first touching fresh memory weigh more than the reading.
constexpr double meaningfulSeconds = 1e-3;

bool timing = true;

// A document as its reader takes it: the answer reader gets text already decoded.
struct Input
{
    QByteArray bytes;
    QString text;
};

Input document(int reader, const QByteArrayList &pattern, qsizetype count)
{
    const QByteArray &unit = pattern[1];
    const bool numbered = unit.contains("%1");
    Input input { pattern[0], {} };
    input.bytes.reserve(pattern[0].size() + pattern[2].size() + count * (unit.size() + (numbered ? 6 : 0)));
    for (qsizetype i = 0; i < count; ++i)
        input.bytes += numbered ? QByteArray(unit).replace("%1", QByteArray::number(i)) : unit;
    input.bytes += pattern[2];
    if (reader == 0)
        input.text = QString::fromUtf8(input.bytes);
    return input;
}

void readOnce(int reader, const Input &input)
{
    if (reader == 0) {
        XMLAnalyticUtil answerReader;
        answerReader.parserXML(input.text);
    } else if (reader == 1) {
        QString problem;
        SoapCodec::read(input.bytes, &problem);
    } else {
        LenientJson::parse(input.bytes);
    }
}

double bestSecondsPerByte(int reader, const Input &input, int repetitions, double *best)
{
    *best = 1e9;
    for (int i = 0; i < repetitions; ++i) {
        const auto start = std::chrono::steady_clock::now();
        readOnce(reader, input);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        *best = std::min(*best, took.count());
    }
    return *best / double(input.bytes.size());
}

double growth(int reader, const Input &small, const Input &large, int repetitions, double *largeSeconds)
{
    double smallSeconds = 0;
    const double smallPerByte = bestSecondsPerByte(reader, small, repetitions, &smallSeconds);
    return bestSecondsPerByte(reader, large, repetitions, largeSeconds) / smallPerByte;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
    timing = std::getenv("BRISA_FUZZ_REPLAY") == nullptr;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const int reader = data[0] % 3;
    const QByteArrayList pattern
        = QByteArray(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1)).split('\0');
    if (pattern.size() != 3 || pattern[1].isEmpty())
        return 0;
    const qsizetype count = std::max<qsizetype>(1, smallRepeatedBytes / pattern[1].size());
    const Input small = document(reader, pattern, count);
    const Input large = document(reader, pattern, count * 10);
    if (!timing) {
        readOnce(reader, small);
        readOnce(reader, large);
        return 0;
    }
    double largeSeconds = 0;
    double grown = growth(reader, small, large, 3, &largeSeconds);
    if (grown > allowedGrowth && largeSeconds > meaningfulSeconds)
        grown = growth(reader, small, large, 9, &largeSeconds); // a busy moment, or a finding
    if (grown > allowedGrowth && largeSeconds > meaningfulSeconds)
        std::fprintf(stderr, "time per byte grew %.1f times from %lld to %lld bytes (%.3f s)\n", grown,
            static_cast<long long>(small.bytes.size()), static_cast<long long>(large.bytes.size()),
            largeSeconds);
    BRISA_FUZZ_CHECK(grown <= allowedGrowth || largeSeconds <= meaningfulSeconds);
    return 0;
}

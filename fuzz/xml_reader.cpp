// The answer reader takes any body; its fast path for long plain text runs must give the same
// entries as the tokenizer, and an answer beyond the start-tag limits gives none.
#include "FuzzCheck.h"
#include "XMLAnalyticUtil.h"
#include "XmlPreScan.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <limits>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    XMLAnalyticUtil tokenizerOnly;
    tokenizerOnly.plainTextRunMinimum = std::numeric_limits<qsizetype>::max();
    const QHash<QString, QString> expected = tokenizerOnly.parserXML(text);

    XMLAnalyticUtil fastPath;
    fastPath.plainTextRunMinimum = 1;
    BRISA_FUZZ_CHECK(fastPath.parserXML(text) == expected);

    XMLAnalyticUtil shipped;
    BRISA_FUZZ_CHECK(shipped.parserXML(text) == expected);
    BRISA_FUZZ_CHECK(XmlPreScan::check(text) == XmlPreScan::Verdict::Readable || expected.isEmpty());
    return 0;
}

#include "XMLAnalyticUtil.h"

#include "XmlCharacterData.h"
#include "XmlPlainText.h"
#include "XmlPreScan.h"

#include <QStringList>
#include <QXmlStreamReader>

namespace {

// The tokenizer reads markup, and text outside long runs, fifty to a hundred times slower per
// character than the shortcut reads a run of text, references and CDATA sections. The platform's
// answers give it their envelope and, when shorter than a shortcut run, their text; beyond that
// allowance and a share of the answer the reader refuses it, so that no answer takes much longer
// to read than a plain one of its size.
constexpr qsizetype tokenizerAllowance = XMLAnalyticUtil::shortcutRunLength + 1024;
constexpr qsizetype tokenizerShare = 256;

QList<XmlPlainText::Run> runsOf(const QString &document, qsizetype minimumLength)
{
    if (document.size() < minimumLength)
        return {};
    return XmlPlainText::findRuns(document, minimumLength);
}

} // namespace

QHash<QString, QString> XMLAnalyticUtil::parserXML(const std::optional<QString> &response)
{
    eleName.clear();
    returnString = QString();
    dataDic.clear();
    if (!response)
        return dataDic;
    const std::optional<QList<XmlPlainText::Run>> shortcutRuns = XmlPlainText::findRunsWithin(
        *response, shortcutRunLength, tokenizerAllowance + response->size() / tokenizerShare);
    if (!shortcutRuns || XmlPreScan::check(*response) != XmlPreScan::Verdict::Readable)
        return dataDic;

    const QList<XmlPlainText::Run> plainRuns
        = plainTextRunMinimum == shortcutRunLength ? *shortcutRuns : runsOf(*response, plainTextRunMinimum);
    qsizetype nextPlainRun = 0;

    // The QString form keeps the reader on UTF-8 whatever the document's declaration claims.
    QXmlStreamReader reader(
        plainRuns.isEmpty() ? *response : XmlPlainText::withMarkers(*response, plainRuns));
    reader.setNamespaceProcessing(false);

    // Every entry shares the one accumulator, so the names are collected during the parse and
    // given the finished text at the end: one copy-free assignment per name instead of one per
    // piece of text, which keeps the reader linear however finely the text is split.
    QStringList namesWithText;
    bool currentNameRecorded = false;
    auto recordText = [&] {
        if (!currentNameRecorded) {
            namesWithText.append(eleName);
            currentNameRecorded = true;
        }
    };

    bool reading = true;
    while (reading && !reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            eleName = reader.qualifiedName().toString();
            currentNameRecorded = false;
            break;
        case QXmlStreamReader::Characters:
            returnString.append(reader.text());
            recordText();
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (nextPlainRun < plainRuns.size()
                && reader.processingInstructionTarget() == XmlPlainText::markerTarget) {
                const XmlPlainText::Run run = plainRuns[nextPlainRun++];
                const QStringView data = QStringView(*response).sliced(run.begin, run.end - run.begin);
                if (run.verbatim)
                    XmlCharacterData::appendWithLineEnds(returnString, data);
                else
                    XmlCharacterData::appendCharacterData(returnString, data);
                recordText();
            }
            break;
        case QXmlStreamReader::DTD:
            // A document type could declare entities; answers never carry one, so it ends the read.
        case QXmlStreamReader::Invalid:
            reading = false;
            break;
        default:
            break;
        }
    }

    for (const QString &name : std::as_const(namesWithText))
        dataDic.insert(name, returnString);
    return dataDic;
}

#include "VersionCheck.h"

#include <QDateTime>
#include <QList>

#include "TextForms.h"

namespace {

QList<qint64> versionPieces(const QString &text)
{
    if (!VersionCheck::isVersion(text))
        return {};
    QList<qint64> pieces;
    for (const QString &piece : text.split(u'.'))
        pieces.append(piece.toLongLong());
    return pieces;
}

} // namespace

bool VersionCheck::isVersion(const QString &text)
{
    // Up to nine digits a piece, so every piece fits a number.
    const QList<QStringView> pieces = QStringView(text).split(u'.');
    for (QStringView piece : pieces) {
        if (piece.isEmpty() || piece.size() > 9 || !TextForms::isAsciiDigits(piece, piece.size()))
            return false;
    }
    return true;
}

int VersionCheck::compareVersions(const QString &a, const QString &b)
{
    const QList<qint64> left = versionPieces(a);
    const QList<qint64> right = versionPieces(b);
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        const qint64 l = i < left.size() ? left.at(i) : 0;
        const qint64 r = i < right.size() ? right.at(i) : 0;
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

qint64 VersionCheck::stampValue(const QString &text)
{
    return TextForms::isAsciiDigits(text, 12) ? text.toLongLong() : 0;
}

bool VersionCheck::isStamp(const QString &text)
{
    return stampValue(text) != 0 && QDateTime::fromString(text, QStringLiteral("yyyyMMddHHmm")).isValid();
}

VersionCheck::Outcome VersionCheck::decide(const QString &clientVersion, const QString &dataVersion,
    const std::optional<Publication> &client, const std::optional<Publication> &catalogue,
    const std::optional<Publication> &hotList)
{
    if (client && compareVersions(clientVersion, client->version) < 0)
        return { NewerClient, client };
    const qint64 data = stampValue(dataVersion);
    if (catalogue && stampValue(catalogue->version) > data)
        return { NewerCatalogue, catalogue };
    if (hotList && stampValue(hotList->version) > data)
        return { NewerHotList, hotList };
    return {};
}

#pragma once

#include "BusiInfo.h"

#include <QJsonArray>
#include <QList>
#include <QString>

#include <optional>

// The catalogue store: categories and businesses, favourites and the hot list in one SQLite
// file. Holds no connection; every operation opens, works and closes on its own.
class SqliteUtil
{
public:
    // The live catalogue in the application's data folder.
    SqliteUtil();
    explicit SqliteUtil(QString dbFilePath);

    const QString &dbFilePath() const { return m_dbFilePath; }

    // Installs the shipped catalogue when no file is at dbFilePath; never replaces one. The
    // shipped file keeps a write-ahead log, so that readers never wait for a replacement.
    void createDatabase();

    QList<BusiInfo> findBusiInfoByParentId(int parentId);
    QList<BusiInfo> queryFavoriteBusiInfo();
    QList<BusiInfo> queryTopBusiInfo();
    // Businesses whose name or alias contains the keyword (LIKE, as typed), in catalogue order.
    QList<BusiInfo> findByKeyWord(const QString &keyWord);

    // 1 added, 2 already a favourite, 0 failed.
    int addToFavorite(const BusiInfo &busiInfo);
    bool deleteFavoriteBusiInfo(const BusiInfo &busiInfo);
    bool clearFavorite();

    // Replace busi_info / busi_top by a downloaded list; no list means no change.
    bool updateBusiInfos(const std::optional<QJsonArray> &busiInfos);
    bool updateHotBusiInfos(const std::optional<QJsonArray> &hotBusiInfos);

    // Counts the replacements of busi_info in this process. A screen that keeps entries it read
    // earlier compares it with the count it read them at to know they may be out of date.
    static quint64 catalogueGeneration();

private:
    QString m_dbFilePath;
};

#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A real catalogue file with the shipped schema in a private folder, plus raw SQL access that
// bypasses the store, so tests see exactly what is on disk.
class CatalogueFixture
{
public:
    CatalogueFixture();

    const QString &path() const { return m_path; }
    QString folder() const { return m_dir.path(); }

    // Runs statements; fails the test on an SQLite error.
    void exec(const QString &sql) const;
    // Each row as its columns joined by '|', NULL shown as "<null>".
    QStringList rows(const QString &sql) const;

    // busi_info row (busi_id, parent_id, name, code, icon, alias, desc, money, is_leaf).
    void addEntry(int busiId, int parentId, const QString &name, const QString &code, const QString &alias,
        int isLeaf) const;
    // Categories 1, 2, 3 and 31 and a handful of businesses, inserted out of busi_id order.
    void fillSample() const;

private:
    QTemporaryDir m_dir;
    QString m_path;
};

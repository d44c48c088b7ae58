// brisa-catalogue-build SCHEMA.sql CATALOGUE.json OUTPUT.sqlite3
// Makes the catalogue file shipped with the client: creates the tables from the schema and
// fills them through the store's own update operations, so the shipped file is exactly what
// a download of the same catalogue would leave. Any failure stops the build.

#include "SqliteUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include <sqlite3.h>

#include <cstdio>
#include <stdexcept>

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            "cannot read " + path.toStdString() + ": " + file.errorString().toStdString());
    return file.readAll();
}

void createTables(const QString &path, const QByteArray &schema)
{
    sqlite3 *db = nullptr;
    const QByteArray encodedPath = QFile::encodeName(path);
    const int opened
        = sqlite3_open_v2(encodedPath.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    char *message = nullptr;
    const bool ok = opened == SQLITE_OK
        && sqlite3_exec(db, schema.constData(), nullptr, nullptr, &message) == SQLITE_OK;
    const std::string error = message ? message : (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_free(message);
    sqlite3_close(db);
    if (!ok)
        throw std::runtime_error("cannot create the tables: " + error);
}

// The store leaves the rows partly in its write-ahead log: copied into the file here and the
// emptied log removed, so that the file alone holds the catalogue (it keeps the write-ahead-log
// mode, so installed copies never switch under a reader).
void settle(const QString &path)
{
    sqlite3 *db = nullptr;
    const bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr)
            == SQLITE_OK
        // Leaving the mode copies the whole log into the file; coming back marks the file.
        && sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr)
            == SQLITE_OK;
    const std::string error = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    const QFileInfo log(path + QStringLiteral("-wal"));
    if (!ok || (log.exists() && log.size() != 0))
        throw std::runtime_error("cannot copy the write-ahead log into the catalogue: " + error);
    QFile::remove(log.filePath());
    QFile::remove(path + QStringLiteral("-shm"));
}

QJsonArray arrayMember(const QJsonObject &root, const char *name)
{
    const QJsonValue member = root.value(QLatin1StringView(name));
    if (!member.isArray())
        throw std::runtime_error(std::string("the catalogue has no array \"") + name + "\"");
    return member.toArray();
}

void build(const QString &schemaPath, const QString &cataloguePath, const QString &outputPath)
{
    const QByteArray schema = readFile(schemaPath);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(readFile(cataloguePath), &parseError);
    if (!document.isObject())
        throw std::runtime_error(
            "the catalogue is not a JSON object: " + parseError.errorString().toStdString());
    const QJsonArray busiInfo = arrayMember(document.object(), "busiInfo");
    const QJsonArray busiHotInfo = arrayMember(document.object(), "busiHotInfo");

    // Built beside the output and renamed at the end, so a failed run leaves no output file.
    const QString partPath = outputPath + QStringLiteral(".part");
    for (const char *suffix : { "", "-wal", "-shm", "-journal" })
        QFile::remove(partPath + QLatin1String(suffix));
    QDir().mkpath(QFileInfo(outputPath).absolutePath());
    createTables(partPath, schema);
    SqliteUtil store(partPath);
    if (!store.updateBusiInfos(busiInfo))
        throw std::runtime_error("storing busiInfo failed");
    if (!store.updateHotBusiInfos(busiHotInfo))
        throw std::runtime_error("storing busiHotInfo failed");
    settle(partPath);
    for (const char *suffix : { "", "-wal", "-shm", "-journal" })
        QFile::remove(outputPath + QLatin1String(suffix));
    if (!QFile::rename(partPath, outputPath))
        throw std::runtime_error("cannot move the catalogue to " + outputPath.toStdString());
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SCHEMA.sql CATALOGUE.json OUTPUT.sqlite3\n", argv[0]);
        return 2;
    }
    // The store's per-row lines are noise in a build log; its errors still show.
    QLoggingCategory::setFilterRules(QStringLiteral("brisa.catalogue.debug=false"));
    const QString output = QFile::decodeName(argv[3]);
    try {
        build(QFile::decodeName(argv[1]), QFile::decodeName(argv[2]), output);
    } catch (const std::exception &failure) {
        QFile::remove(output + QStringLiteral(".part"));
        std::fprintf(stderr, "brisa-catalogue-build: %s\n", failure.what());
        return 1;
    }
    return 0;
}

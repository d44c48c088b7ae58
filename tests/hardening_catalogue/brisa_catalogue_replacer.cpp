// Replaces the catalogue of one file by the list in a JSON file, through the store's own code,
// with the fault-injecting file system as SQLite's default. Prints "ready" when the list is read
// and the replacement starts, then what happened.
// Usage: brisa_catalogue_replacer DATABASE LIST.json none|kill|fail N
#include "FaultVfs.h"

#include "ServiceAnswers.h"
#include "SqliteUtil.h"

#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Disk changes made when the replacement's transaction had committed: the end of its COMMIT
// statement. What follows (copying the write-ahead log into the file, closing) may fail or be
// cut off without losing the catalogue.
std::int64_t committedAt = -1;

int noteCommit(unsigned, void *, void *statement, void *)
{
    const char *sql = sqlite3_sql(static_cast<sqlite3_stmt *>(statement));
    if (committedAt < 0 && sql && std::strcmp(sql, "COMMIT") == 0)
        committedAt = FaultVfs::mutatingOperations();
    return 0;
}

int watchCommits(sqlite3 *db, const char **, const sqlite3_api_routines *)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, noteCommit, nullptr);
    return SQLITE_OK;
}

bool faultOf(const char *name, FaultVfs::Fault *fault)
{
    if (std::strcmp(name, "none") == 0)
        *fault = FaultVfs::Fault::None;
    else if (std::strcmp(name, "kill") == 0)
        *fault = FaultVfs::Fault::KillAt;
    else if (std::strcmp(name, "fail") == 0)
        *fault = FaultVfs::Fault::FailFrom;
    else
        return false;
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    FaultVfs::Fault fault = FaultVfs::Fault::None;
    if (argc != 5 || !faultOf(argv[3], &fault)) {
        std::fprintf(stderr, "usage: %s DATABASE LIST.json none|kill|fail N\n", argv[0]);
        return 2;
    }
    QFile listFile(QString::fromLocal8Bit(argv[2]));
    if (!listFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 2;
    }
    const std::optional<QJsonArray> list = ServiceOperations::arrayOf(QString::fromUtf8(listFile.readAll()));
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(watchCommits));
    if (!FaultVfs::install()) {
        std::fprintf(stderr, "cannot install the file system layer\n");
        return 2;
    }

    // From here on a kill from outside lands in the replacement.
    std::printf("ready\n");
    std::fflush(stdout);
    QElapsedTimer clock;
    clock.start();
    FaultVfs::arm(fault, std::strtoll(argv[4], nullptr, 10));
    const bool replaced = SqliteUtil(QString::fromLocal8Bit(argv[1])).updateBusiInfos(list);
    FaultVfs::disarm();
    std::printf("replaced=%d operations=%lld committed=%lld microseconds=%lld\n", replaced ? 1 : 0,
        static_cast<long long>(FaultVfs::mutatingOperations()), static_cast<long long>(committedAt),
        static_cast<long long>(clock.nsecsElapsed() / 1000));
    return 0;
}

#include "FaultVfs.h"

#include <sqlite3.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace FaultVfs {
namespace {

struct State
{
    sqlite3_vfs *real = nullptr;
    Fault fault = Fault::None;
    std::int64_t limit = 0;
    std::int64_t operations = 0;
    std::int64_t grown = 0;
    std::int64_t grownLog = 0;
};

State &state()
{
    static State instance;
    return instance;
}

// The shims run only while installed, so the real VFS is known; stop hard if it is not.
sqlite3_vfs *realVfs()
{
    sqlite3_vfs *vfs = state().real;
    if (!vfs)
        std::abort();
    return vfs;
}

// Our file handle; the platform's own handle follows it in the same allocation.
struct ShimFile
{
    sqlite3_file base;
    sqlite3_file *real;
    bool isLog;
};

sqlite3_file *realOf(sqlite3_file *file)
{
    return reinterpret_cast<ShimFile *>(file)->real;
}

// Counts one disk-changing operation; false when it must fail. Dies here for KillAt, so what
// reached the disk is exactly what operations 1 .. N-1 wrote.
bool mayChangeDisk()
{
    State &s = state();
    // Counting comes before the tests, so operations are numbered from 1. With FailFrom and a
    // limit of 3, the first two pass and the third and all later ones fail. Counting goes on with
    // no fault set, so a run without faults tells how many points there are to try.
    ++s.operations;
    // SIGKILL cannot be caught, so no destructor or rollback runs and the files stay as a sudden
    // crash would leave them.
    if (s.fault == Fault::KillAt && s.operations == s.limit)
        std::raise(SIGKILL);
    return !(s.fault == Fault::FailFrom && s.operations >= s.limit);
}

int shimClose(sqlite3_file *file)
{
    sqlite3_file *real = realOf(file);
    // Without methods the platform has no open file behind this handle, so there is nothing to
    // close.
    return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}

int shimRead(sqlite3_file *file, void *buffer, int amount, sqlite3_int64 offset)
{
    return realOf(file)->pMethods->xRead(realOf(file), buffer, amount, offset);
}

int shimWrite(sqlite3_file *file, const void *buffer, int amount, sqlite3_int64 offset)
{
    sqlite3_file *real = realOf(file);
    if (!mayChangeDisk())
        return SQLITE_IOERR_WRITE;
    State &s = state();
    sqlite3_int64 size = 0;
    if (real->pMethods->xFileSize(real, &size) != SQLITE_OK)
        return SQLITE_IOERR_WRITE;
    const std::int64_t growth = offset + amount > size ? offset + amount - size : 0;
    if (s.fault == Fault::GrowthBudget && s.grown + growth > s.limit)
        return SQLITE_FULL;
    const int result = real->pMethods->xWrite(real, buffer, amount, offset);
    if (result == SQLITE_OK) {
        s.grown += growth;
        if (reinterpret_cast<ShimFile *>(file)->isLog)
            s.grownLog += growth;
    }
    return result;
}

int shimTruncate(sqlite3_file *file, sqlite3_int64 size)
{
    if (!mayChangeDisk())
        return SQLITE_IOERR_TRUNCATE;
    return realOf(file)->pMethods->xTruncate(realOf(file), size);
}

int shimSync(sqlite3_file *file, int flags)
{
    if (!mayChangeDisk())
        return SQLITE_IOERR_FSYNC;
    return realOf(file)->pMethods->xSync(realOf(file), flags);
}

int shimFileSize(sqlite3_file *file, sqlite3_int64 *size)
{
    return realOf(file)->pMethods->xFileSize(realOf(file), size);
}

int shimLock(sqlite3_file *file, int lock)
{
    return realOf(file)->pMethods->xLock(realOf(file), lock);
}

int shimUnlock(sqlite3_file *file, int lock)
{
    return realOf(file)->pMethods->xUnlock(realOf(file), lock);
}

int shimCheckReservedLock(sqlite3_file *file, int *reserved)
{
    return realOf(file)->pMethods->xCheckReservedLock(realOf(file), reserved);
}

int shimFileControl(sqlite3_file *file, int operation, void *argument)
{
    return realOf(file)->pMethods->xFileControl(realOf(file), operation, argument);
}

int shimSectorSize(sqlite3_file *file)
{
    return realOf(file)->pMethods->xSectorSize(realOf(file));
}

int shimDeviceCharacteristics(sqlite3_file *file)
{
    return realOf(file)->pMethods->xDeviceCharacteristics(realOf(file));
}

// The write-ahead log's index lives in shared memory, which is not the disk: passed through
// uncounted. The log itself and the database change only through xWrite and friends.
int shimShmMap(sqlite3_file *file, int region, int size, int extend, void volatile **memory)
{
    return realOf(file)->pMethods->xShmMap(realOf(file), region, size, extend, memory);
}

int shimShmLock(sqlite3_file *file, int offset, int count, int flags)
{
    return realOf(file)->pMethods->xShmLock(realOf(file), offset, count, flags);
}

void shimShmBarrier(sqlite3_file *file)
{
    realOf(file)->pMethods->xShmBarrier(realOf(file));
}

int shimShmUnmap(sqlite3_file *file, int deleteFlag)
{
    return realOf(file)->pMethods->xShmUnmap(realOf(file), deleteFlag);
}

// Version 2: shared memory for the write-ahead log, but no memory mapping of the database, so
// every page still goes through xWrite.
const sqlite3_io_methods shimMethods = { 2, shimClose, shimRead, shimWrite, shimTruncate, shimSync,
    shimFileSize, shimLock, shimUnlock, shimCheckReservedLock, shimFileControl, shimSectorSize,
    shimDeviceCharacteristics, shimShmMap, shimShmLock, shimShmBarrier, shimShmUnmap, nullptr, nullptr };

int shimOpen(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    auto *shim = reinterpret_cast<ShimFile *>(file);
    shim->real = reinterpret_cast<sqlite3_file *>(shim + 1);
    shim->isLog = (flags & SQLITE_OPEN_WAL) != 0;
    shim->base.pMethods = nullptr;
    const int result = realVfs()->xOpen(realVfs(), name, shim->real, flags, outFlags);
    if (shim->real->pMethods)
        shim->base.pMethods = &shimMethods;
    return result;
}

int shimDelete(sqlite3_vfs *, const char *name, int syncDirectory)
{
    // In SQLite's delete journal mode, removing the journal is what commits a transaction. A kill
    // or failure here leaves the journal in place, so the transaction can still be rolled back.
    if (!mayChangeDisk())
        return SQLITE_IOERR_DELETE;
    return realVfs()->xDelete(realVfs(), name, syncDirectory);
}

// The rest goes to the platform's layer with its own object, which some of its methods read.
int shimAccess(sqlite3_vfs *, const char *name, int flags, int *result)
{
    return realVfs()->xAccess(realVfs(), name, flags, result);
}

int shimFullPathname(sqlite3_vfs *, const char *name, int size, char *out)
{
    return realVfs()->xFullPathname(realVfs(), name, size, out);
}

void *shimDlOpen(sqlite3_vfs *, const char *name)
{
    return realVfs()->xDlOpen(realVfs(), name);
}

void shimDlError(sqlite3_vfs *, int size, char *message)
{
    realVfs()->xDlError(realVfs(), size, message);
}

void (*shimDlSym(sqlite3_vfs *, void *library, const char *symbol))(void)
{
    return realVfs()->xDlSym(realVfs(), library, symbol);
}

void shimDlClose(sqlite3_vfs *, void *library)
{
    realVfs()->xDlClose(realVfs(), library);
}

int shimRandomness(sqlite3_vfs *, int size, char *out)
{
    return realVfs()->xRandomness(realVfs(), size, out);
}

int shimSleep(sqlite3_vfs *, int microseconds)
{
    return realVfs()->xSleep(realVfs(), microseconds);
}

int shimCurrentTime(sqlite3_vfs *, double *now)
{
    return realVfs()->xCurrentTime(realVfs(), now);
}

int shimGetLastError(sqlite3_vfs *, int size, char *out)
{
    return realVfs()->xGetLastError(realVfs(), size, out);
}

int shimCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *now)
{
    return realVfs()->xCurrentTimeInt64(realVfs(), now);
}

} // namespace

bool install()
{
    // Static because SQLite keeps the pointer after registration and does not copy the structure.
    static sqlite3_vfs shim;
    State &s = state();
    // A repeated call must stop here: the default would by now be the shim itself, and taking it
    // for the real layer would make each call forward to itself without end.
    if (s.real)
        return true;
    sqlite3_vfs *real = sqlite3_vfs_find(nullptr);
    // Version 2 brought xCurrentTimeInt64, which shimCurrentTimeInt64 forwards to, so an older
    // platform layer is turned down.
    if (!real || real->iVersion < 2)
        return false;
    std::memset(&shim, 0, sizeof shim);
    shim.iVersion = 2;
    // SQLite allocates this many bytes per file: the shim's handle first, then room for the
    // platform's own.
    shim.szOsFile = int(sizeof(ShimFile)) + real->szOsFile;
    shim.mxPathname = real->mxPathname;
    shim.zName = "brisa-fault";
    shim.xOpen = shimOpen;
    shim.xDelete = shimDelete;
    shim.xAccess = shimAccess;
    shim.xFullPathname = shimFullPathname;
    shim.xDlOpen = shimDlOpen;
    shim.xDlError = shimDlError;
    shim.xDlSym = shimDlSym;
    shim.xDlClose = shimDlClose;
    shim.xRandomness = shimRandomness;
    shim.xSleep = shimSleep;
    shim.xCurrentTime = shimCurrentTime;
    shim.xGetLastError = shimGetLastError;
    shim.xCurrentTimeInt64 = shimCurrentTimeInt64;
    // Set before registering, so the shims can find the real layer from the moment SQLite can
    // reach them, and taken back if registration fails.
    s.real = real;
    // The 1 makes the shim the default, so connections that name no VFS go through it. Those
    // already open keep the layer they were opened with.
    if (sqlite3_vfs_register(&shim, 1) != SQLITE_OK) {
        s.real = nullptr;
        return false;
    }
    return true;
}

void arm(Fault fault, std::int64_t limit)
{
    State &s = state();
    s.fault = fault;
    s.limit = limit;
    s.operations = 0;
    s.grown = 0;
    s.grownLog = 0;
}

void disarm()
{
    // Only the fault is cleared. The counters keep their values for reading afterwards and go on
    // counting later operations.
    state().fault = Fault::None;
}

std::int64_t mutatingOperations()
{
    // Includes the operations that were made to fail, unlike grownBytes, which adds up successful
    // writes only.
    return state().operations;
}

std::int64_t grownBytes()
{
    return state().grown;
}

std::int64_t grownLogBytes()
{
    return state().grownLog;
}

} // namespace FaultVfs

#pragma once

#include <cstdint>

// An SQLite file-system layer over the platform's own that counts every operation changing the
// disk (write, truncate, sync, delete) and can make one of them go wrong: the process dies at
// operation N, every operation from N on fails as a broken disk would, or files may grow only by
// a byte budget (a full disk). Installed as the default, so the store under test uses it
// unchanged. Used by one thread at a time: the store's replacement may run on a worker, and
// the counters are read once it has finished.
namespace FaultVfs {

enum class Fault { None, KillAt, FailFrom, GrowthBudget };

// Registers the layer as the default file system of this process; later calls do nothing.
bool install();

// Clears the counters and sets what goes wrong from now on.
void arm(Fault fault, std::int64_t limit = 0);
void disarm();

// Disk-changing operations since the last arm().
std::int64_t mutatingOperations();
// Bytes by which writes made files longer since the last arm().
std::int64_t grownBytes();
// The part of it that went to write-ahead logs: what a replacement needs until it commits.
std::int64_t grownLogBytes();

} // namespace FaultVfs

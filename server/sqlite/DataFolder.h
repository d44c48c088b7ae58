#pragma once

#include <QString>

// The data folder holds password hashes, token digests and bank accounts, so it and its database
// must be the service's alone: a folder or database owned by, or writable by, another user than
// root and the service's own is refused before anything is written (another user could plant a
// link there, or read what the service writes). The service changes the mode only of a folder it
// made itself, now or in an earlier run (one that holds its database); any other folder, like the
// service manager's state folder, keeps the mode it was given.
namespace DataFolder {

// Makes the folder when it is missing. Throws DatabaseError saying what is wrong otherwise.
void prepare(const QString &folder, const QString &database);

} // namespace DataFolder

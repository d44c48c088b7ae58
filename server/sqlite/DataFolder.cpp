#include "DataFolder.h"

#include "StoreSession.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string text(const QString &path)
{
    return path.toStdString();
}

// What stat says of a path (links followed, as the service's manager links its state folder);
// false when there is nothing there.
bool look(const QString &path, struct stat &info)
{
    if (::stat(QFile::encodeName(path).constData(), &info) == 0)
        return true;
    if (errno != ENOENT)
        throw DatabaseError("cannot look at " + text(path) + ": " + std::strerror(errno));
    return false;
}

void refuseForeign(const QString &path, const struct stat &info)
{
    const uid_t self = ::geteuid();
    if (info.st_uid != 0 && info.st_uid != self) {
        throw DatabaseError(text(path) + " belongs to user " + std::to_string(info.st_uid)
            + ", not to root or the service's user " + std::to_string(self) + "; refusing it");
    }
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", unsigned(info.st_mode & 07777));
        throw DatabaseError(text(path) + " can be written by other users (mode " + mode
            + "); refusing it: give the service a folder of its own");
    }
}

} // namespace

void DataFolder::prepare(const QString &folder, const QString &database)
{
    struct stat info
    {
    };
    bool ours = false;
    if (look(folder, info)) {
        if (!S_ISDIR(info.st_mode))
            throw DatabaseError(text(folder) + " is not a folder");
        refuseForeign(folder, info);
        if (look(database, info)) {
            refuseForeign(database, info);
            ours = true;
        }
    } else {
        if (!QDir().mkpath(folder))
            throw DatabaseError("cannot create the data folder " + text(folder));
        ours = true;
    }
    if (ours && ::chmod(QFile::encodeName(folder).constData(), S_IRWXU) != 0)
        throw DatabaseError("cannot make " + text(folder) + " private to its owner");
}

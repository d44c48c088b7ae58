#include "CatalogueInstaller.h"

#include "CatalogueLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <unistd.h>

namespace {

bool refuse(const QString &destination, const QString &reason)
{
    qCWarning(lcCatalogue, "Catalogue not installed at %s: %s", qUtf8Printable(destination),
        qUtf8Printable(reason));
    return false;
}

bool copyAll(QFile &from, QFile &to)
{
    constexpr qint64 chunk = qint64 { 64 } * 1024;
    while (!from.atEnd()) {
        const QByteArray bytes = from.read(chunk);
        // An empty read alone does not prove a failure, so the error state decides.
        if (bytes.isEmpty() && from.error() != QFile::NoError)
            return false;
        if (to.write(bytes) != bytes.size())
            return false;
    }
    // The rename below must only ever publish bytes that reached the disk.
    return to.flush() && ::fsync(to.handle()) == 0;
}

} // namespace

namespace CatalogueInstaller {

bool install(const QString &source, const QString &destination)
{
    const QFileInfo target(destination);
    if (target.exists() || target.isSymLink())
        return false;
    if (!QDir().mkpath(target.absolutePath()))
        return refuse(destination, QStringLiteral("cannot create the folder"));

    QFile shipped(source);
    if (!shipped.open(QIODevice::ReadOnly))
        return refuse(destination, shipped.errorString());

    QTemporaryFile part(target.absoluteFilePath() + QStringLiteral(".XXXXXX.part"));
    if (!part.open())
        return refuse(destination, part.errorString());
    if (!copyAll(shipped, part))
        return refuse(destination, part.errorString());
    // A log or journal left beside a removed catalogue belongs to that file: SQLite would apply
    // it to the fresh copy and mix the two.
    for (const char *suffix : { "-wal", "-shm", "-journal" }) {
        if (!QFile::exists(target.absoluteFilePath()))
            QFile::remove(target.absoluteFilePath() + QLatin1String(suffix));
    }
    // Renaming never replaces: a file that appeared meanwhile is kept and the copy dropped.
    if (!part.rename(target.absoluteFilePath()))
        return refuse(destination, part.errorString());
    part.setAutoRemove(false);
    return true;
}

} // namespace CatalogueInstaller

#pragma once

// What the tests of the installed packages share: paths in the scratch root that
// make_packages.sh unpacked both packages into, running a program to its end, and the
// release the changelog names.
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace InstalledTree {

struct Outcome
{
    int exitCode = -1; // -1: crashed or did not end in time
    QString standardOutput;
    QString standardError;
};

QString inRoot(const QString &path);
QProcessEnvironment offscreenEnvironment();
Outcome run(const QString &program, const QStringList &arguments,
    const QProcessEnvironment &env = offscreenEnvironment());
// The newest changelog entry's date, yyyy-MM-dd, as the manual pages and the metadata give it.
QString releaseDate();

} // namespace InstalledTree

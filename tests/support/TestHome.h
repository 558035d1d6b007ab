#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

// Each test executable runs with its own scratch home (set by CTest: HOME, and on Windows
// USERPROFILE and the AppData variables), so the program's fixed paths point into it. These
// helpers lay out that home for a case.
namespace TestHome {

// The home the program sees, with "/" separators. QDir::homePath() is not it on Windows, where Qt
// asks the account and ignores the variables.
QString path();
// Puts the home of this process, or of a program it starts, at home: the variables the program
// follows on this platform. Folders::resolve() must run again for this process to follow.
void setHome(const QString &home);
void setHome(QProcessEnvironment &environment, const QString &home);

// Deletes everything below HOME and creates an empty launcher directory ".minecraft".
void reset();
// Writes a file (creating its parents) and fails the process loudly if it cannot.
void writeFile(const QString &path, const QByteArray &content);
QByteArray readFile(const QString &path);
// The names in a directory, hidden ones included, sorted.
QStringList listDirectory(const QString &path);
// Sets the modification time of the file itself (never a link's target) to the nanosecond, which
// Qt's own setter cannot: it keeps milliseconds. Windows keeps 100 ns steps: rounded down to one.
// False where the platform has no such call.
bool setModifiedNs(const QString &path, qint64 nanoseconds);
// Makes a symbolic link at link to target (a file or a folder), a real one on Windows too, where
// QFile::link() makes a ".lnk" shortcut. False when no link stands there afterwards; cannotHere
// then says why, where this system refuses links to this account (Windows outside developer mode
// and unelevated) or makes none (Wine 8), and stays empty for any other failure.
bool makeSymbolicLink(const QString &target, const QString &link, QString *cannotHere = nullptr);

} // namespace TestHome

// Makes the link, or ends the case: skipped where the system cannot make one, saying why, failed
// where it should have.
#define TESTHOME_LINK_OR_SKIP(target, link)                                                                  \
    do {                                                                                                     \
        QString cannotHere;                                                                                  \
        if (!TestHome::makeSymbolicLink((target), (link), &cannotHere)) {                                    \
            if (cannotHere.isEmpty())                                                                        \
                QFAIL(qPrintable(QStringLiteral("Cannot make the symbolic link %1").arg(link)));             \
            QSKIP(qPrintable(cannotHere));                                                                   \
        }                                                                                                    \
    } while (false)

#pragma once

#include <QByteArray>
#include <QString>

// Each test executable runs with its own scratch HOME (set by CTest), so the program's fixed
// paths point into it. These helpers lay out that home for a case.
namespace TestHome {

// Deletes everything below HOME and creates an empty launcher directory ".minecraft".
void reset();
// Writes a file (creating its parents) and fails the process loudly if it cannot.
void writeFile(const QString &path, const QByteArray &content);
QByteArray readFile(const QString &path);
// The names in a directory, hidden ones included, sorted.
QStringList listDirectory(const QString &path);
// Sets the modification time of the file itself (never a link's target) to the nanosecond, which
// Qt's own setter cannot: it keeps milliseconds. False where the platform has no such call.
bool setModifiedNs(const QString &path, qint64 nanoseconds);

} // namespace TestHome

#pragma once

#include <QByteArray>
#include <QList>

// Zip archives written byte by byte, as a Unix host writes them: for packages the tests hand out,
// and for the malformed ones the archive reader must refuse.
namespace ZipWriter {

struct Item
{
    QByteArray name;
    QByteArray data;
    quint16 method = 8; // 8: deflated, 0: stored
    quint32 unixMode = 0100644;
    quint16 flags = 0;
    int crcDelta = 0;
    bool sharedWithPrevious = false; // the central entry points at the previous local header
};

struct Options
{
    QByteArray between = {};  // bytes between the last entry and the central directory
    quint16 disk = 0;         // the end record's disk number
    bool zip64Counts = false; // 0xFFFF entries, as a zip64 archive says
};

QByteArray zip(const QList<Item> &items, const Options &options = {});

} // namespace ZipWriter

/*
 * Builds a zip archive in memory in one pass over the items: local headers and data go to one
 * buffer, central directory entries to another, and an end record closes the joined result. Both
 * headers of an item take their values from the same fields, and nothing is checked, so an item or
 * option can describe a malformed archive as easily as a good one.
 */
#include "ZipWriter.h"

#include <zlib.h>

using namespace Qt::StringLiterals;

namespace ZipWriter {

namespace {

// Low byte first, as zip stores numbers: 0x0314 becomes 14 03.
void put16(QByteArray &bytes, quint16 value)
{
    bytes.append(char(value & 0xff)).append(char(value >> 8));
}

void put32(QByteArray &bytes, quint32 value)
{
    put16(bytes, quint16(value & 0xffff));
    put16(bytes, quint16(value >> 16));
}

// Negative window bits leave out zlib's header and trailer, since a zip entry holds the bare
// deflate stream.
QByteArray rawDeflate(const QByteArray &data)
{
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound() gives the worst case, so the one deflate() call with Z_FINISH has room to end
    // the stream.
    QByteArray out(int(deflateBound(&stream, uLong(data.size()))) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.truncate(out.size() - stream.avail_out);
    deflateEnd(&stream);
    return out;
}

} // namespace

QByteArray zip(const QList<Item> &items, const Options &options)
{
    QByteArray body;
    QByteArray directory;
    quint32 previousOffset = 0;
    for (const Item &item : items) {
        // Any method but 8 leaves the data as it is, so method 12 is merely a claim in the
        // headers.
        const QByteArray stored = item.method == 8 ? rawDeflate(item.data) : item.data;
        const quint32 crc =
            quint32(crc32(0, reinterpret_cast<const Bytef *>(item.data.constData()), uInt(item.data.size())) +
                    item.crcDelta);
        const quint32 offset = item.sharedWithPrevious ? previousOffset : quint32(body.size());
        if (!item.sharedWithPrevious) {
            body += "PK\x03\x04"_ba;
            put16(body, 20);
            put16(body, item.flags);
            put16(body, item.method);
            put32(body, 0);
            put32(body, crc);
            put32(body, quint32(stored.size()));
            put32(body, quint32(item.data.size()));
            put16(body, quint16(item.name.size()));
            put16(body, 0);
            body += item.name + stored;
        }
        previousOffset = offset;
        directory += "PK\x01\x02"_ba;
        put16(directory, 0x0314); // made by Unix
        put16(directory, 20);
        put16(directory, item.flags);
        put16(directory, item.method);
        put32(directory, 0);
        put32(directory, crc);
        put32(directory, quint32(stored.size()));
        put32(directory, quint32(item.data.size()));
        put16(directory, quint16(item.name.size()));
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        put16(directory, 0);
        // The high half holds the Unix mode: 0100644 becomes 0x81A40000.
        put32(directory, item.unixMode << 16);
        put32(directory, offset);
        directory += item.name;
    }
    body += options.between;
    QByteArray end = "PK\x05\x06"_ba;
    put16(end, options.disk);
    put16(end, 0);
    const quint16 count = options.zip64Counts ? 0xFFFF : quint16(items.size());
    put16(end, count);
    put16(end, count);
    put32(end, quint32(directory.size()));
    // The directory's offset counts options.between too, so it stays right when bytes lie before
    // it.
    put32(end, quint32(body.size()));
    put16(end, 0);
    return body + directory + end;
}

} // namespace ZipWriter

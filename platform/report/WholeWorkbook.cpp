/*
 * Checks a workbook by reading the zip container itself with zlib. xmlPartsAreWhole loads the
 * file, finds the end record from the back, and walks the central directory it points to. Each
 * .xml or .rels entry must inflate to its stated size, match its checksum and parse as XML to the
 * end. The first failure stops the walk.
 */
#include "platform/report/WholeWorkbook.h"

#include <QFile>
#include <QXmlStreamReader>

#include <zlib.h>

#include <cstring>

namespace report {

namespace {

// Reads a little-endian number from its last byte down: the bytes 50 4b 01 02 give 0x02014b50. The
// caller keeps at + bytes within b.
quint32 le(const QByteArray& b, qsizetype at, int bytes) {
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | quint8(b[at + i]);
    return v;
}

// A document cut short ends the loop through a reader error, so both the end token and the absence
// of an error are required.
bool wellFormed(const QByteArray& xml) {
    QXmlStreamReader reader(xml);
    bool ended = false;
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::EndDocument)
            ended = true;
    return ended && !reader.hasError();
}

// The stored or deflated data of one entry, inflated; false when it does not inflate to size.
bool inflated(const char* data, quint32 stored, quint32 method, quint32 size, QByteArray& out) {
    out.resize(qsizetype(size));
    if (method == 0) {
        if (stored != size)
            return false;
        std::memcpy(out.data(), data, size);
        return true;
    }
    if (method != Z_DEFLATED)
        return false;
    // Negative window bits select raw deflate data, which is how a zip entry holds it, without
    // zlib's own header and trailer.
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
        return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z.avail_in = stored;
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = size;
    const int rc = inflate(&z, Z_FINISH);
    // The output buffer is exactly size bytes, so a stream that ends early fails on total_out and
    // one that runs longer never reaches Z_STREAM_END.
    const bool whole = rc == Z_STREAM_END && z.total_out == size;
    inflateEnd(&z);
    return whole;
}

}  // namespace

bool xmlPartsAreWhole(const QString& path, QString* part) {
    if (part)
        part->clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray zip = f.readAll();
    // The end record sits within the last 64 KiB (its comment) of the file.
    qsizetype end = -1;
    // 22 bytes is the end record without a comment, hence the latest place it can start.
    for (qsizetype at = zip.size() - 22; at >= 0 && at >= zip.size() - 22 - 0xFFFF; --at)
        if (le(zip, at, 4) == 0x06054b50) {
            end = at;
            break;
        }
    if (end < 0)
        return false;
    const quint32 entries = le(zip, end + 10, 2);
    qsizetype at = le(zip, end + 16, 4);
    if (entries == 0)
        return false;
    for (quint32 n = 0; n < entries; ++n) {
        if (at + 46 > end || le(zip, at, 4) != 0x02014b50)
            return false;
        const quint32 method = le(zip, at + 10, 2), crc = le(zip, at + 16, 4);
        const quint32 stored = le(zip, at + 20, 4), size = le(zip, at + 24, 4);
        const quint32 nameLength = le(zip, at + 28, 2);
        const qsizetype local = le(zip, at + 42, 4);
        const QString name = QString::fromUtf8(zip.mid(at + 46, nameLength));
        // Moved on before the filter below, so that a skipped entry still leads to the next one.
        at += 46 + nameLength + le(zip, at + 30, 2) + le(zip, at + 32, 2);
        if (!name.endsWith(QLatin1String(".xml")) && !name.endsWith(QLatin1String(".rels")))
            continue;
        // Set before the checks, so that a failure below leaves this entry's name with the caller.
        if (part)
            *part = name;
        if (local + 30 > end || le(zip, local, 4) != 0x04034b50)
            return false;
        // The local header's own name and extra lengths count here, as they may differ from those
        // in the central directory.
        const qsizetype data = local + 30 + le(zip, local + 26, 2) + le(zip, local + 28, 2);
        if (data + qsizetype(stored) > end)
            return false;
        QByteArray xml;
        if (!inflated(zip.constData() + data, stored, method, size, xml))
            return false;
        if (crc32(0, reinterpret_cast<const Bytef*>(xml.constData()), uInt(xml.size())) != crc || !wellFormed(xml))
            return false;
    }
    if (part)
        part->clear();
    return true;
}

}  // namespace report

#include "checking/ReadSheetFile.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "core/CodePage.h"
#include "core/DersBasariLine.h"
#include "core/Modes.h"
#include "core/ReaderLines.h"
#include "core/ZovaCheckLine.h"
#include "db/ReadSheetWriter.h"

namespace checking {

namespace {

Sheet cutZova(QStringView line) {
    const core::ZovaCheckLineFields f = core::cutZovaCheckLine(line);
    return {f.E_Adi, f.E_GrNO, f.E_CevSos, f.E_CevFen, f.E_Kit};
}

QString formatZova(const Sheet& s) {
    return core::formatZovaCheckLine({s.value(0), s.value(1), s.value(2), s.value(3), s.value(4)});
}

Sheet cutDersBasari(QStringView line) {
    core::DersBasariLineFields f = core::cutDersBasariLine(line);
    // The check screen takes a booklet the reader left blank for booklet A.
    if (f.E_Kt == QLatin1String(" "))
        f.E_Kt = QStringLiteral("A");
    return {f.E_Adi, f.E_GrNO, f.E_DERNO, f.E_Kt, f.E_CevSos};
}

QString formatDersBasari(const Sheet& s) {
    return core::formatDersBasariLine({s.value(0), s.value(1), s.value(2), s.value(3), s.value(4)});
}

}  // namespace

const SheetLayout& zovaCheckLayout() {
    static const SheetLayout layout{core::Mode::Zova,
                                    core::readSheetTableName(core::Mode::Zova),
                                    {QStringLiteral("E_Adi"), QStringLiteral("E_GrNO"), QStringLiteral("E_CevSos"),
                                     QStringLiteral("E_CevFen"), QStringLiteral("E_Kit")},
                                    core::kZovaCheckLineLength,
                                    &cutZova,
                                    &formatZova};
    return layout;
}

const SheetLayout& dersBasariCheckLayout() {
    static const SheetLayout layout{core::Mode::DersBasari,
                                    core::readSheetTableName(core::Mode::DersBasari),
                                    {QStringLiteral("E_Adi"), QStringLiteral("E_GrNO"), QStringLiteral("E_DERNO"),
                                     QStringLiteral("E_Kt"), QStringLiteral("E_CevSos")},
                                    core::kDersBasariLineLength,
                                    &cutDersBasari,
                                    &formatDersBasari};
    return layout;
}

std::vector<CheckLine> checkLinesOf(QByteArrayView bytes, const SheetLayout& layout) {
    std::vector<CheckLine> lines;
    for (const core::ReaderLine& line : core::splitReaderLines(bytes)) {
        // One byte is one character in code page 1254, so the tail starts at the same place in both.
        const QByteArrayView tail =
            line.bytes.size() > layout.length ? line.bytes.sliced(layout.length) : QByteArrayView();
        lines.push_back({layout.cut(core::decodeCp1254(line.bytes)), tail.toByteArray()});
    }
    return lines;
}

std::optional<std::vector<CheckLine>> readCheckFile(const QString& path, const SheetLayout& layout) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    return checkLinesOf(bytes, layout);
}

LineTails replaceReadSheets(dao::Database& database, const SheetLayout& layout, const std::vector<CheckLine>& lines) {
    LineTails tails;
    dao::Transaction transaction(database);
    dao::Recordset records = database.openTable(layout.table);
    {
        db::ReadSheetWriter writer(database, records, layout.fields);
        std::vector<QVariant> values(static_cast<std::size_t>(layout.fields.size()));
        for (const CheckLine& line : lines) {
            for (std::size_t i = 0; i < values.size(); ++i) values[i] = line.sheet.value(static_cast<qsizetype>(i));
            writer.add(values);
            if (!line.tail.isEmpty())
                tails[records.lastModified()] = line.tail;
        }
    }
    records.close();
    transaction.commit();
    return tails;
}

std::vector<CheckLine> storedLines(const dao::Database& database, const SheetLayout& layout, const LineTails& tails) {
    std::vector<CheckLine> lines;
    dao::Recordset records = database.openQuery(layout.table);
    if (records.recordCount() == 0)
        return lines;
    for (records.moveFirst(); !records.eof(); records.moveNext()) {
        CheckLine line;
        for (const QString& field : layout.fields)
            line.sheet << records.text(field);
        if (const auto tail = tails.find(records.bookmark()); tail != tails.end())
            line.tail = tail->second;
        lines.push_back(std::move(line));
    }
    return lines;
}

QByteArray checkFileBytes(const std::vector<CheckLine>& lines, const SheetLayout& layout) {
    QByteArray bytes;
    for (const CheckLine& line : lines) {
        bytes += core::encodeCp1254(layout.format(line.sheet));
        bytes += line.tail;
        bytes += "\r\n";
    }
    return bytes;
}

namespace {

// The file a reader-file path names: a symbolic link is followed to the file it points to, so the
// corrections reach that file and the link stays a link. A path that names no existing file is
// taken as it is.
QFileInfo resolvedReaderFile(const QString& path) {
    const QFileInfo given(path);
    const QString canonical = given.canonicalFilePath();
    return QFileInfo(canonical.isEmpty() ? given.absoluteFilePath() : canonical);
}

// The name of the new file a write-back makes beside the reader file before it renames it over
// the old one, of a shape no user gives a file of their own: hidden, the reader file's name, the
// program's own word, six random letters and ".tmp". QTemporaryFile puts its letters (A to Z and
// a to z) in place of the last X's of the name, so whatever the reader file is called they land
// here.
const QString kNewFileWord = QStringLiteral(".kontrol.");
const QString kNewFileEnd = QStringLiteral(".tmp");
constexpr qsizetype kNewFileLetters = 6;

QString newFileTemplate(const QFileInfo& target) {
    return target.absoluteDir().filePath(QStringLiteral(".") + target.fileName() + kNewFileWord +
                                         QString(kNewFileLetters, u'X') + kNewFileEnd);
}

bool isWriteBackLeftoverName(const QString& candidate, const QString& readerFileName) {
    const QString head = QStringLiteral(".") + readerFileName + kNewFileWord;
    if (candidate.size() != head.size() + kNewFileLetters + kNewFileEnd.size() || !candidate.startsWith(head) ||
        !candidate.endsWith(kNewFileEnd))
        return false;
    for (qsizetype i = head.size(); i < head.size() + kNewFileLetters; ++i) {
        const char16_t c = candidate[i].unicode();
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
            return false;
    }
    return true;
}

void removeLeftoversBeside(const QFileInfo& readerFile) {
    const QDir folder = readerFile.absoluteDir();
    const QString name = readerFile.fileName();
    // No wildcard filter: a reader file's name may hold characters a wildcard takes for its own.
    const QStringList candidates = folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& candidate : candidates)
        if (isWriteBackLeftoverName(candidate, name))
            QFile::remove(folder.filePath(candidate));
}

// Overwrites the file where it stands, for a folder that takes no new file: the whole content is
// ready before the first byte goes, and a write that fails half-way puts the old bytes back.
bool writeInPlace(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // Unbuffered, so a failing write is seen at the write and leaves nothing behind to flush.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return false;
    const QByteArray old = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    // Room for the new bytes first, where the file system can tell: a full disk then leaves the
    // file untouched.
    if (bytes.size() > old.size() &&
        ::fallocate(file.handle(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0 &&
        (errno == ENOSPC || errno == EDQUOT || errno == EFBIG))
        return false;
    const auto putAll = [&file](const QByteArray& content) {
        return file.seek(0) && file.write(content) == content.size() && file.resize(content.size()) &&
               file.flush() && ::fsync(file.handle()) == 0 && QFileInfo(file.fileName()).size() == content.size();
    };
    if (putAll(bytes))
        return true;
    file.unsetError();
    putAll(old);
    return false;
}

}  // namespace

void removeWriteBackLeftovers(const QString& path) {
    const QFileInfo given(path);
    const QFileInfo resolved = resolvedReaderFile(path);
    removeLeftoversBeside(resolved);
    // The new file of a write-back made while the path was still a file of its own stands beside
    // the link, under the link's name.
    if (given.absoluteFilePath() != resolved.absoluteFilePath())
        removeLeftoversBeside(QFileInfo(given.absoluteFilePath()));
}

bool writeCheckFile(const QString& path, const std::vector<CheckLine>& lines, const SheetLayout& layout) {
    const QFileInfo target = resolvedReaderFile(path);
    const QString targetPath = target.absoluteFilePath();
    const bool exists = target.exists();
    // A file its owner made read-only is not replaced behind their back.
    if (exists && ::access(QFile::encodeName(targetPath).constData(), W_OK) != 0)
        return false;
    // Nothing else of this process writes the file now: what an earlier write-back killed before
    // its rename left beside it can go.
    removeWriteBackLeftovers(path);
    const QByteArray bytes = checkFileBytes(lines, layout);
    // Beside the old file, so the rename stays on one file system and replaces it in one step.
    QTemporaryFile file(newFileTemplate(target));
    // The new file may be opened without a name and get it only when asked: it is asked at once,
    // and a folder that cannot give it one takes no new file.
    const QString newPath = file.open() ? file.fileName() : QString();
    if (newPath.isEmpty())
        return exists && writeInPlace(targetPath, bytes);
    // Every byte must be on the disk before the old file goes: a short write (a full disk, a file
    // size limit) is not always reported by the write itself, so the size is checked as well.
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0 ||
        QFileInfo(newPath).size() != bytes.size())
        return false;
    file.setPermissions(exists ? QFile::permissions(targetPath)
                               : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(newPath).toStdString(), QFile::encodeName(targetPath).toStdString(), error);
    if (error)
        return false;
    file.setAutoRemove(false);
    return true;
}

}  // namespace checking

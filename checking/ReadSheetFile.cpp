#include "checking/ReadSheetFile.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>

#include <unistd.h>

#include "core/CodePage.h"
#include "core/DersBasariLine.h"
#include "core/ReaderLines.h"
#include "core/ZovaCheckLine.h"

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
                                    QStringLiteral("YUGECICI"),
                                    {QStringLiteral("E_Adi"), QStringLiteral("E_GrNO"), QStringLiteral("E_CevSos"),
                                     QStringLiteral("E_CevFen"), QStringLiteral("E_Kit")},
                                    &cutZova,
                                    &formatZova};
    return layout;
}

const SheetLayout& dersBasariCheckLayout() {
    static const SheetLayout layout{core::Mode::DersBasari,
                                    QStringLiteral("YUGECICI"),
                                    {QStringLiteral("E_Adi"), QStringLiteral("E_GrNO"), QStringLiteral("E_DERNO"),
                                     QStringLiteral("E_Kt"), QStringLiteral("E_CevSos")},
                                    &cutDersBasari,
                                    &formatDersBasari};
    return layout;
}

std::vector<Sheet> checkSheetsOf(QByteArrayView bytes, const SheetLayout& layout) {
    std::vector<Sheet> sheets;
    for (const core::ReaderLine& line : core::splitReaderLines(bytes))
        sheets.push_back(layout.cut(core::decodeCp1254(line.bytes)));
    return sheets;
}

std::optional<std::vector<Sheet>> readCheckFile(const QString& path, const SheetLayout& layout) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    return checkSheetsOf(bytes, layout);
}

void replaceReadSheets(dao::Database& database, const SheetLayout& layout, const std::vector<Sheet>& sheets) {
    dao::Transaction transaction(database);
    database.deleteAllRecords(layout.table);
    dao::Recordset records = database.openTable(layout.table);
    for (const Sheet& sheet : sheets) {
        records.addNew();
        for (int i = 0; i < layout.fields.size(); ++i)
            records.setValue(layout.fields[i], sheet.value(i));
        records.update();
    }
    records.close();
    transaction.commit();
}

std::vector<Sheet> storedSheets(const dao::Database& database, const SheetLayout& layout) {
    std::vector<Sheet> sheets;
    dao::Recordset records = database.openQuery(layout.table);
    if (records.recordCount() == 0)
        return sheets;
    for (records.moveFirst(); !records.eof(); records.moveNext()) {
        Sheet sheet;
        for (const QString& field : layout.fields)
            sheet << records.text(field);
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

QByteArray checkFileBytes(const std::vector<Sheet>& sheets, const SheetLayout& layout) {
    QByteArray bytes;
    for (const Sheet& sheet : sheets) {
        bytes += core::encodeCp1254(layout.format(sheet));
        bytes += "\r\n";
    }
    return bytes;
}

bool writeCheckFile(const QString& path, const std::vector<Sheet>& sheets, const SheetLayout& layout) {
    const QFileInfo target(path);
    // Beside the old file, so the rename stays on one file system and replaces it in one step.
    QTemporaryFile file(target.absoluteDir().filePath(target.fileName() + QStringLiteral(".XXXXXX")));
    if (!file.open())
        return false;
    const QByteArray bytes = checkFileBytes(sheets, layout);
    // Every byte must be on the disk before the old file goes: a short write (a full disk, a file
    // size limit) is not always reported by the write itself, so the size is checked as well.
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0 ||
        QFileInfo(file.fileName()).size() != bytes.size())
        return false;
    file.setPermissions(target.exists() ? QFile::permissions(path)
                                        : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(file.fileName()).toStdString(), QFile::encodeName(target.absoluteFilePath()).toStdString(),
                            error);
    if (error)
        return false;
    file.setAutoRemove(false);
    return true;
}

}  // namespace checking

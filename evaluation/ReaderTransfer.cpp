/*
 * Cuts the optical reader's lines into read sheets by the column layout and stores them as the new
 * content of the mode's read-sheet table. The file is read and converted to 1254 letters in full
 * before the transaction opens; each line is then decoded, passed through readSheetOfLine and
 * added as one record. The same sheets go back to the caller in the order they were written. The
 * preview function applies the same letter conversion to the first line alone, so the columns seen
 * there match those cut here.
 */
#include "evaluation/ReaderTransfer.h"

#include <QFile>

#include "core/CodePage.h"
#include "core/FixedColumns.h"

namespace evaluation {

namespace {

// Blanks only, as the reader pads with blanks; other characters are data.
QStringView trimBlanks(QStringView s) {
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s[b] == u' ') ++b;
    while (e > b && s[e - 1] == u' ') --e;
    return s.mid(b, e - b);
}

// A field whose columns are unset cuts to an empty text and still comes out through padToWidth, so
// callers need no separate case for it.
QString fieldOf(QStringView line, const ReaderColumnLayout& layout, int field, int width) {
    return core::padToWidth(cutColumns(line, layout.firstColumn(field), layout.lastColumn(field)), width);
}

}  // namespace

QString firstPreviewLine(QByteArrayView bytes) {
    qsizetype end = 0;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n') ++end;
    // The limit is applied to bytes before decoding; both code pages use one byte per character,
    // so it is equally a limit in characters.
    QByteArray line = bytes.first(std::min<qsizetype>(end, kMaxPreviewLineLength)).toByteArray();
    core::convertOem857ToAnsiBytes(line);
    return core::decodeCp1254(line);
}

ReadSheet readSheetOfLine(QStringView line, const ReaderColumnLayout& layout, core::Mode mode) {
    ReadSheet sheet;
    const QStringView number = cutColumns(line, layout.firstColumn(NumberField), layout.lastColumn(NumberField));
    // Blanks inside the cut count as characters and are kept. A cut of 9 characters gets two
    // leading zeros, an empty one becomes eleven zeros, and one of 13 keeps its first 11.
    if (number.size() >= 11)
        sheet.E_GrNO = number.left(11).toString();
    else
        sheet.E_GrNO = QString(11 - number.size(), QLatin1Char('0')).append(number);

    QString name = trimBlanks(cutColumns(line, layout.firstColumn(NameField), layout.lastColumn(NameField)))
                       .toString();
    // Both parts are trimmed first, so exactly one blank separates them: "AB  " and " CD" give "AB
    // CD". In the joined mode the blank merely trails the name.
    name += QLatin1Char(' ');
    if (layout.separateNames)
        name += trimBlanks(cutColumns(line, layout.firstColumn(SurnameField), layout.lastColumn(SurnameField)));
    sheet.E_Adi = core::padToWidth(name, recordWidth(mode, NameField));

    sheet.E_CevSos = fieldOf(line, layout, FirstAnswersField, recordWidth(mode, FirstAnswersField));
    sheet.E_CevFen = fieldOf(line, layout, SecondAnswersField, recordWidth(mode, SecondAnswersField));
    sheet.E_Kit = fieldOf(line, layout, BookletField, 1);
    // In the first mode E_Tur keeps its default, and the transfer does not write it either.
    if (mode == core::Mode::Zova2) sheet.E_Tur = fieldOf(line, layout, DepartmentField, 1);
    sheet.E_Tel = fieldOf(line, layout, TelephoneField, 10);
    return sheet;
}

QString readSheetTable(core::Mode mode) {
    return mode == core::Mode::Zova2 ? QStringLiteral("ZOGECICI2") : QStringLiteral("YUGECICI");
}

TransferResult TransferReaderFile(dao::Database& database, dao::Recordset& sheets, const QString& path,
                                  const ReaderColumnLayout& layout, core::Mode mode, const RunObserver& observer) {
    TransferResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.outcome = TransferOutcome::CannotOpen;
        return result;
    }
    QByteArray bytes = file.readAll();
    // readAll returns whatever it got before a read error, so without this check a truncated file
    // would replace the table as if it were whole.
    if (file.error() != QFileDevice::NoError) {
        result.outcome = TransferOutcome::CannotOpen;
        return result;
    }
    file.close();
    core::convertOem857ToAnsiBytes(bytes);
    const std::vector<ReaderLine> lines = splitReaderLines(bytes);
    result.sheets.reserve(lines.size());
    observer.start(RunObserver::Transfer, static_cast<long>(lines.size()));

    const bool second = mode == core::Mode::Zova2;
    const QString grNo = QStringLiteral("E_GrNO"), adi = QStringLiteral("E_Adi"),
                  sos = QStringLiteral("E_CevSos"), fen = QStringLiteral("E_CevFen"), kit = QStringLiteral("E_Kit"),
                  tur = QStringLiteral("E_Tur"), tel = QStringLiteral("E_Tel");
    // Emptied in the same transaction that fills it: a failure anywhere (a full disk at the
    // emptying or half-way through the lines) leaves the table exactly as it was, never old
    // sheets and new ones side by side.
    dao::Transaction transaction(database);
    database.deleteAllRecords(sheets.tableName());
    for (const ReaderLine& line : lines) {
        observer.step();
        const QString text = core::decodeCp1254(line.bytes);
        ReadSheet sheet = readSheetOfLine(text, layout, mode);
        // readSheetOfLine knows only the text, so the line number is added here.
        sheet.lineNumber = line.lineNumber;
        sheets.addNew();
        sheets.setValue(grNo, sheet.E_GrNO);
        sheets.setValue(adi, sheet.E_Adi);
        sheets.setValue(sos, sheet.E_CevSos);
        sheets.setValue(fen, sheet.E_CevFen);
        sheets.setValue(kit, sheet.E_Kit);
        if (second) sheets.setValue(tur, sheet.E_Tur);
        sheets.setValue(tel, sheet.E_Tel);
        sheets.update();
        // Moved only after update(), because the setValue calls above still read the sheet's
        // fields.
        result.sheets.push_back(std::move(sheet));
    }
    // An exception before this point leaves the transaction uncommitted.
    transaction.commit();
    return result;
}

}  // namespace evaluation

#include "platform/report/Export.h"

#include "platform/report/Layout.h"
#include "platform/report/Painter.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <map>

namespace report {

namespace {

struct Column {
    const ReportObject* object;
    QString heading;
};

QString headingFor(const Definition& def, const ReportInput& in, const ReportObject& o) {
    if (!o.heading.isEmpty())
        return o.heading;
    const ReportObject* best = nullptr;
    int bestOverlap = 0;
    for (SectionKind k : {SectionKind::PageHeader, SectionKind::GroupHeader}) {
        if (!def.shown(k))
            continue;
        for (const ReportObject& t : def.section(k).objects) {
            if (t.kind != ObjectKind::Text)
                continue;
            const int overlap = std::min(o.left + o.width, t.left + t.width) - std::max(o.left, t.left);
            if (overlap <= 0)
                continue;
            // The lowest text over the column is its own heading; group headings stand higher.
            if (!best || t.top > best->top || (t.top == best->top && overlap > bestOverlap)) {
                best = &t;
                bestOverlap = overlap;
            }
        }
    }
    if (best) {
        const QString* filled = best->name.isEmpty() ? nullptr : in.text(best->name);
        QString h = filled ? *filled : best->text;
        h.replace(QChar('\n'), QChar(' '));
        if (!h.trimmed().isEmpty())
            return h.trimmed();
    }
    if (!o.name.isEmpty())
        return o.name;
    QString v = o.value.trimmed();
    const int dot = v.indexOf(QChar('.'));
    if (v.startsWith(QChar('{')) && v.endsWith(QChar('}')) && dot > 0)
        return v.mid(dot + 1, v.size() - dot - 2);
    return v;
}

QString csvField(const QString& s) {
    if (!s.contains(QChar(',')) && !s.contains(QChar('"')) && !s.contains(QChar('\n')) && !s.contains(QChar('\r')))
        return s;
    QString q = s;
    q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QStringLiteral("\"%1\"").arg(q);
}

QString numberFormat(int decimals) {
    return decimals <= 0 ? (decimals == 0 ? QStringLiteral("0") : QStringLiteral("General"))
                         : QStringLiteral("0.") + QString(decimals, QChar('0'));
}

// A sheet name as spreadsheets take it: at most 31 characters, none of []:*?/\ .
QString sheetNameFrom(const QString& name) {
    QString s = name;
    for (QChar c : {'[', ']', ':', '*', '?', '/', '\\'})
        s.replace(c, QChar('_'));
    s = s.left(31);
    return s.isEmpty() ? QStringLiteral("Rapor") : s;
}

}  // namespace

QString extension(ExportFormat format) {
    switch (format) {
    case ExportFormat::Pdf: return QStringLiteral("pdf");
    case ExportFormat::Xlsx: return QStringLiteral("xlsx");
    case ExportFormat::Csv: return QStringLiteral("csv");
    }
    return {};
}

ExportTable detailTable(const Definition& def, const ReportInput& input) {
    ExportTable t;
    if (!def.shown(SectionKind::Details))
        return t;
    std::vector<Column> columns;
    for (const ReportObject& o : def.section(SectionKind::Details).objects)
        if (o.printsValue())
            columns.push_back({&o, {}});
    std::stable_sort(columns.begin(), columns.end(), [](const Column& a, const Column& b) {
        return a.object->left != b.object->left ? a.object->left < b.object->left : a.object->top < b.object->top;
    });
    Engine engine(def, input);
    std::vector<const Formula*> formulas;
    for (Column& c : columns) {
        t.headings << headingFor(def, input, *c.object);
        t.decimals.push_back(c.object->decimals);
        formulas.push_back(&engine.compile(c.object->value));
    }
    t.rows.reserve(engine.printed().size());
    for (size_t i = 0; i < engine.printed().size(); ++i) {
        std::vector<Value> row;
        row.reserve(formulas.size());
        for (const Formula* f : formulas)
            row.push_back(engine.evaluate(*f, i));
        t.rows.push_back(std::move(row));
    }
    return t;
}

bool writeXlsx(const ExportTable& table, const QString& path, const QString& sheetName) {
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new(file.constData());
    if (!wb)
        return false;
    const QByteArray sheet = sheetNameFrom(sheetName).toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.constData());
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    std::map<int, lxw_format*> numberFormats;
    auto formatFor = [&](int decimals) {
        auto it = numberFormats.find(decimals);
        if (it != numberFormats.end())
            return it->second;
        lxw_format* f = workbook_add_format(wb);
        format_set_num_format(f, numberFormat(decimals).toUtf8().constData());
        return numberFormats[decimals] = f;
    };
    bool ok = ws != nullptr;
    for (int c = 0; ok && c < table.headings.size(); ++c)
        ok = worksheet_write_string(ws, 0, lxw_col_t(c), table.headings[c].toUtf8().constData(), bold) == LXW_NO_ERROR;
    for (size_t r = 0; ok && r < table.rows.size(); ++r) {
        const auto row = lxw_row_t(r + 1);
        for (size_t c = 0; ok && c < table.rows[r].size(); ++c) {
            const Value& v = table.rows[r][c];
            const auto col = lxw_col_t(c);
            switch (v.type) {
            case Value::Type::Null: break;
            case Value::Type::Number:
                ok = worksheet_write_number(ws, row, col, v.number, formatFor(table.decimals[c])) == LXW_NO_ERROR;
                break;
            case Value::Type::Bool: ok = worksheet_write_boolean(ws, row, col, v.number != 0, nullptr) == LXW_NO_ERROR; break;
            case Value::Type::Text:
                ok = worksheet_write_string(ws, row, col, v.text.toUtf8().constData(), nullptr) == LXW_NO_ERROR;
                break;
            }
        }
    }
    return workbook_close(wb) == LXW_NO_ERROR && ok;
}

bool writeCsv(const ExportTable& table, const QString& path) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QString out = QStringLiteral("\uFEFF");
    auto line = [&](const QStringList& cells) { out += cells.join(QChar(',')) + QStringLiteral("\r\n"); };
    QStringList cells;
    for (const QString& h : table.headings)
        cells << csvField(h);
    line(cells);
    for (const auto& row : table.rows) {
        cells.clear();
        for (size_t c = 0; c < row.size(); ++c)
            cells << csvField(row[c].isNumber() ? formatNumber(row[c].number, table.decimals[c], QChar('.'))
                                                : formatValue(row[c], table.decimals[c]));
        line(cells);
    }
    f.write(out.toUtf8());
    return f.commit();
}

bool exportReport(const Definition& def, const ReportInput& input, ExportFormat format, const QString& path,
                  QString* error) {
    bool ok = false;
    try {
        switch (format) {
        case ExportFormat::Pdf: ok = writePdf(layout(def, input), path, def.name); break;
        case ExportFormat::Xlsx: ok = writeXlsx(detailTable(def, input), path, def.name); break;
        case ExportFormat::Csv: ok = writeCsv(detailTable(def, input), path); break;
        }
    } catch (const FormulaError& e) {
        if (error)
            *error = QString::fromStdString(e.what());
        return false;
    }
    if (!ok && error)
        *error = QStringLiteral("%1 yazılamadı.").arg(QFileInfo(path).fileName());
    return ok;
}

}  // namespace report

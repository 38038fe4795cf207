#include "platform/report/Export.h"

#include "platform/report/Layout.h"
#include "platform/report/Painter.h"
#include "platform/report/WholeWorkbook.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <unistd.h>
#include <utility>

namespace report {

namespace {

qint64& spaceForTests() {
    static qint64 bytes = -1;
    return bytes;
}

// The reason of a failed system call, in the words Qt gives its own files (a PDF written through
// Qt, a file the user picks), so one errno reads the same in every format.
QString systemError(int code = errno) { return qt_error_string(code); }

QString reason(const QString& path, const QString& what) {
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), what);
}

// One write(2). For tests, a disk that has only spaceForTests() bytes left takes what fits and then
// fails with ENOSPC, the way a full disk does.
ssize_t diskWrite(int fd, const char* data, size_t size) {
    qint64& left = spaceForTests();
    if (left == 0) {
        errno = ENOSPC;
        return -1;
    }
    if (left > 0)
        size = std::min(size, size_t(left));
    const ssize_t written = ::write(fd, data, size);
    if (written > 0 && left > 0)
        left -= written;
    return written;
}

// The temporary file an export writes. Qt's own file takes a short write (the last bytes a full
// disk takes) without a reason and answers "unknown error"; this one writes on until the write that
// fails and keeps the errno of that write.
class TargetFile : public QIODevice {
public:
    ~TargetFile() override { discard(); }

    // A new file beside path that nobody else has: ".<name>.<pid>-<n>.tmp".
    bool create(const QString& path) {
        const QFileInfo target(path);
        for (int n = 0; n < 100; ++n) {
            name_ = target.absoluteDir().filePath(QStringLiteral(".%1.%2-%3.tmp")
                                                      .arg(target.fileName())
                                                      .arg(QCoreApplication::applicationPid())
                                                      .arg(n));
            fd_ = ::open(QFile::encodeName(name_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ >= 0)
                return open(QIODevice::WriteOnly | QIODevice::Unbuffered);
            if (errno != EEXIST)
                break;
        }
        fail(errno);
        name_.clear();
        return false;
    }
    const QString& fileName() const { return name_; }
    bool failed() const { return !reason_.isEmpty(); }
    const QString& reason() const { return reason_; }

    // Every byte on the disk, or false with the reason.
    bool finish() {
        if (!flushBuffer())
            return false;
        if (::fsync(fd_) != 0)
            return fail(errno);
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0)
            return fail(errno);
        QIODevice::close();
        return true;
    }
    // Closes and removes the file, when it is still there to remove.
    void discard() {
        if (fd_ >= 0)
            ::close(std::exchange(fd_, -1));
        if (!name_.isEmpty())
            ::unlink(QFile::encodeName(std::exchange(name_, QString())).constData());
        if (isOpen())
            QIODevice::close();
    }
    void keep() { name_.clear(); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (failed())
            return -1;
        buffer_.append(data, size);
        if (buffer_.size() >= kBuffer && !flushBuffer())
            return -1;
        return size;
    }

private:
    static constexpr qsizetype kBuffer = 1 << 16;

    bool fail(int code) {
        if (!failed()) {
            reason_ = systemError(code);
            setErrorString(reason_);
        }
        return false;
    }
    bool flushBuffer() {
        if (failed())
            return false;
        for (qsizetype done = 0; done < buffer_.size();) {
            const ssize_t written = diskWrite(fd_, buffer_.constData() + done, size_t(buffer_.size() - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return fail(written < 0 ? errno : EIO);
            done += written;
        }
        buffer_.clear();
        return true;
    }

    int fd_ = -1;
    QString name_;
    QString reason_;
    QByteArray buffer_;
};

// The folder's entry of the renamed file reaches the disk too.
void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes all of bytes or tells why not.
bool writeAll(QIODevice& out, const QByteArray& bytes, QString* error) {
    if (out.write(bytes) == bytes.size())
        return true;
    if (error)
        *error = out.errorString();
    return false;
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

QString csvField(const QString& s) {
    if (!s.contains(QChar(';')) && !s.contains(QChar('"')) && !s.contains(QChar('\n')) && !s.contains(QChar('\r')))
        return s;
    QString q = s;
    q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QStringLiteral("\"%1\"").arg(q);
}

// Asks for progress now and then, not per row, so a long table is not slowed by it.
bool keepGoing(const ExportProgress& progress, size_t done, size_t total) {
    if (!progress || (done % 256 != 0 && done != total))
        return true;
    return progress(int(done), int(total));
}

}  // namespace

void setExportSpaceForTests(qint64 bytes) { spaceForTests() = bytes; }

QString extension(ExportFormat format) {
    switch (format) {
    case ExportFormat::Pdf: return QStringLiteral("pdf");
    case ExportFormat::Xlsx: return QStringLiteral("xlsx");
    case ExportFormat::Csv: return QStringLiteral("csv");
    }
    return {};
}

ExportStatus writeFileAtomically(const QString& path, const std::function<ExportStatus(QIODevice&, QString*)>& write,
                                 QString* error) {
    auto fail = [&](const QString& why) {
        if (error)
            *error = reason(path, why);
        return ExportStatus::Failed;
    };
    TargetFile temp;
    if (!temp.create(path))
        return fail(temp.reason());
    QString why;
    ExportStatus status = write(temp, &why);
    // A write that failed is the reason, whatever the writer made of it (the PDF one does not look
    // at what its writes return).
    if (status != ExportStatus::Cancelled && temp.failed())
        status = ExportStatus::Failed, why = temp.reason();
    // A file that is replaced keeps who may read it.
    if (status == ExportStatus::Written && QFileInfo::exists(path))
        QFile::setPermissions(temp.fileName(), QFile::permissions(path));
    if (status == ExportStatus::Written && !temp.finish())
        status = ExportStatus::Failed, why = temp.reason();
    if (status == ExportStatus::Written &&
        std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        status = ExportStatus::Failed, why = systemError();
    if (status != ExportStatus::Written) {
        temp.discard();
        if (status == ExportStatus::Cancelled) {
            if (error)
                error->clear();
            return status;
        }
        return fail(why.isEmpty() ? QStringLiteral("yazılamadı") : why);
    }
    temp.keep();
    syncFolder(QFileInfo(path).absolutePath());
    return ExportStatus::Written;
}

namespace {

bool isFilled(const ReportInput& in, const ReportObject& t) {
    return t.kind == ObjectKind::Text && !t.name.isEmpty() && in.text(t.name) != nullptr;
}

QString shownText(const ReportInput& in, const ReportObject& t) {
    QString s = isFilled(in, t) ? *in.text(t.name) : t.text;
    s.replace(QChar('\n'), QChar(' '));
    return s.trimmed();
}

int overlap(int left1, int right1, int left2, int right2) { return std::min(right1, right2) - std::max(left1, left2); }
int overlap(const ReportObject& a, const ReportObject& b) {
    return overlap(a.left, a.left + a.width, b.left, b.left + b.width);
}

bool valueOnLine(const Section& s, int top, int from, int to) {
    for (const ReportObject& o : s.objects)
        if (o.printsValue() && o.top == top && o.left >= from && o.left < to)
            return true;
    return false;
}

// How the texts of a definition stand to its detail columns: which are title lines, which head
// the columns from a header, and, in a report whose details hold labels and values together (a
// card), which label a value's row and which head its column.
class Headings {
public:
    Headings(const Definition& def, const ReportInput& in, const std::vector<const ReportObject*>& columns)
        : def_(def), in_(in), columns_(columns) {
        findTitles();
    }

    const QStringList& titles() const { return titles_; }

    QString caption(const ReportObject& v) const {
        if (!v.heading.isEmpty())
            return v.heading;
        QStringList pieces = headerPieces(v);
        pieces << detailPieces(v);
        pieces.removeAll(QString());
        if (!pieces.isEmpty())
            return pieces.join(QChar(' '));
        if (!v.name.isEmpty())
            return v.name;
        QString s = v.value.trimmed();
        const int dot = s.indexOf(QChar('.'));
        if (s.startsWith(QChar('{')) && s.endsWith(QChar('}')) && dot > 0)
            return s.mid(dot + 1, s.size() - dot - 2);
        return s;
    }

    // The label the group header gives the group value, "Grup" when it has none.
    QString groupCaption() const {
        const Section& s = def_.section(SectionKind::GroupHeader);
        const ReportObject* value = nullptr;
        for (const ReportObject& o : s.objects)
            if (o.kind == ObjectKind::Special && o.value.trimmed().compare(QLatin1String("GroupValue"), Qt::CaseInsensitive) == 0)
                value = &o;
        const ReportObject* label = nullptr;
        for (const ReportObject& t : s.objects)
            if (value && usable(t) && t.top == value->top && t.left < value->left && (!label || t.left > label->left))
                label = &t;
        return label ? shownText(in_, *label) : QStringLiteral("Grup");
    }

private:
    bool usable(const ReportObject& t) const {
        return t.kind == ObjectKind::Text && !titleTexts_.contains(&t) && !shownText(in_, t).isEmpty();
    }

    // A filled text with the labels before it on its line, as one line; sections in print order.
    void findTitles() {
        for (SectionKind k : {SectionKind::ReportHeader, SectionKind::PageHeader, SectionKind::GroupHeader,
                              SectionKind::Details}) {
            if (!def_.shown(k))
                continue;
            const Section& s = def_.section(k);
            std::vector<const ReportObject*> filled;
            for (const ReportObject& t : s.objects)
                if (isFilled(in_, t))
                    filled.push_back(&t);
            std::stable_sort(filled.begin(), filled.end(), [](auto* a, auto* b) {
                return a->top != b->top ? a->top < b->top : a->left < b->left;
            });
            for (const ReportObject* f : filled) {
                titleTexts_ << f;
                std::vector<const ReportObject*> labels;
                for (const ReportObject& t : s.objects)
                    if (t.kind == ObjectKind::Text && !isFilled(in_, t) && t.top == f->top && t.left < f->left &&
                        !valueOnLine(s, f->top, t.left, f->left))
                        labels.push_back(&t);
                std::sort(labels.begin(), labels.end(), [](auto* a, auto* b) { return a->left < b->left; });
                QStringList line;
                for (const ReportObject* l : labels) {
                    titleTexts_ << l;
                    line << shownText(in_, *l);
                }
                const QString value = shownText(in_, *f);
                if (value.isEmpty())
                    continue;
                line << value;
                line.removeAll(QString());
                const QString joined = line.join(QChar(' '));
                if (!titles_.contains(joined))
                    titles_ << joined;
            }
        }
    }

    // The first vertical rule right of x that parts the columns, or x when there is none.
    int nextRule(int x) const {
        int best = INT_MAX;
        for (SectionKind k : {SectionKind::PageHeader, SectionKind::GroupHeader, SectionKind::Details})
            if (def_.shown(k))
                for (const ReportObject& o : def_.section(k).objects)
                    if (o.kind == ObjectKind::Line && o.width == 0 && o.left >= x)
                        best = std::min(best, o.left);
        return best == INT_MAX ? x : best;
    }

    int columnsUnder(int left, int right) const {
        int n = 0;
        for (const ReportObject* c : columns_)
            n += overlap(left, right, c->left, c->left + c->width) > 0;
        return n;
    }

    // One text per header line over the column, top to bottom. A text that heads several columns
    // reaches to the next text of its line, as a heading over a group of columns does.
    QStringList headerPieces(const ReportObject& v) const {
        std::map<int, std::vector<const ReportObject*>> lines;
        for (SectionKind k : {SectionKind::PageHeader, SectionKind::GroupHeader}) {
            if (!def_.shown(k))
                continue;
            const Section& s = def_.section(k);
            for (const ReportObject& t : s.objects)
                if (usable(t) && !valueOnLine(s, t.top, INT_MIN, INT_MAX))
                    lines[t.top].push_back(&t);
        }
        QStringList pieces;
        for (auto& [top, texts] : lines) {
            std::sort(texts.begin(), texts.end(), [](auto* a, auto* b) { return a->left < b->left; });
            const ReportObject* best = nullptr;
            int bestOverlap = 0;
            for (size_t i = 0; i < texts.size(); ++i) {
                const ReportObject& t = *texts[i];
                int right = t.left + t.width;
                if (columnsUnder(t.left, right) > 1)
                    right = std::max(right, i + 1 < texts.size() ? texts[i + 1]->left : nextRule(right));
                const int o = overlap(t.left, right, v.left, v.left + v.width);
                if (o > bestOverlap) {
                    best = &t;
                    bestOverlap = o;
                }
            }
            if (best)
                pieces << shownText(in_, *best);
        }
        return pieces;
    }

    // In the details: the labels of the value's row (a label stands for the rows below it until
    // the next label in its place), then the heading of the nearest line of headings above it.
    QStringList detailPieces(const ReportObject& v) const {
        const Section& s = def_.section(SectionKind::Details);
        std::map<int, std::vector<const ReportObject*>> lines;
        for (const ReportObject& t : s.objects)
            if (usable(t))
                lines[t.top].push_back(&t);
        auto headingLine = [&](int top) {
            return lines.at(top).size() >= 2 && !valueOnLine(s, top, INT_MIN, INT_MAX);
        };
        // Labels: per place (left), the lowest one at or above the value's line.
        std::map<int, const ReportObject*> labels;
        for (const auto& [top, texts] : lines) {
            if (top > v.top || headingLine(top))
                continue;
            for (const ReportObject* t : texts)
                if (t->left + t->width <= v.left)
                    labels[t->left] = t;
        }
        QStringList pieces;
        // Only the labels next to the value: a value on its line between two labels parts them.
        int nearestLeft = v.left;
        std::vector<const ReportObject*> row;
        for (auto it = labels.rbegin(); it != labels.rend(); ++it) {
            const ReportObject* t = it->second;
            if (!row.empty() && valueOnLine(s, v.top, t->left + t->width, nearestLeft))
                break;
            row.insert(row.begin(), t);
            nearestLeft = t->left;
        }
        for (const ReportObject* t : row)
            pieces << shownText(in_, *t);
        for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
            if (it->first >= v.top)
                continue;
            const ReportObject* best = nullptr;
            int bestOverlap = 0;
            for (const ReportObject* t : it->second)
                if (const int o = overlap(*t, v); o > bestOverlap) {
                    best = t;
                    bestOverlap = o;
                }
            if (!best)
                continue;
            if (headingLine(it->first))
                pieces << shownText(in_, *best);
            break;  // a text over the value that is not a heading (a ruler) ends the search
        }
        return pieces;
    }

    const Definition& def_;
    const ReportInput& in_;
    const std::vector<const ReportObject*>& columns_;
    QStringList titles_;
    QList<const ReportObject*> titleTexts_;
};

// A value as the report prints it: texts without the blanks that pad them, numbers rounded to the
// decimals printed (a whole number needs no rounding, and most counts are whole).
Value asPrinted(Value v, int decimals) {
    if (v.type == Value::Type::Text) {
        v.text = v.text.trimmed();
    } else if (v.type == Value::Type::Number) {
        if (!std::isfinite(v.number))
            return Value::null();
        if (v.number != std::floor(v.number) || std::fabs(v.number) >= 1e15)
            v.number = formatNumber(v.number, decimals, QChar('.')).toDouble();
    }
    return v;
}

}  // namespace

ExportTable detailTable(const Definition& def, const ReportInput& input) {
    ExportTable t;
    if (!def.shown(SectionKind::Details))
        return t;
    std::vector<const ReportObject*> columns;
    for (const ReportObject& o : def.section(SectionKind::Details).objects)
        if (o.printsValue())
            columns.push_back(&o);
    std::stable_sort(columns.begin(), columns.end(), [](auto* a, auto* b) {
        return a->top != b->top ? a->top < b->top : a->left < b->left;
    });
    Engine engine(def, input);
    const Headings headings(def, input, columns);
    t.titles = headings.titles();
    t.grouped = !def.group.trimmed().isEmpty();
    const int first = t.grouped ? 1 : 0;
    if (t.grouped) {
        t.headings << headings.groupCaption();
        t.decimals.push_back(-1);
    }
    std::vector<const Formula*> formulas;
    for (const ReportObject* c : columns) {
        // A caption that repeats (the two halves of a card's answer rows) is numbered, so each
        // column of the sheet has a heading of its own.
        QString caption = headings.caption(*c);
        for (int n = 2; t.headings.contains(caption); ++n)
            caption = headings.caption(*c) + QStringLiteral(" (%1)").arg(n);
        t.headings << caption;
        t.decimals.push_back(c->decimals);
        formulas.push_back(&engine.compile(c->value));
    }
    const Formula* group = t.grouped ? &engine.compile(QStringLiteral("GroupValue")) : nullptr;

    // A footer's means under the columns they print under, its texts (or else "Ortalamalar") before them.
    struct Placed {
        size_t column;
        const Formula* formula;
        int decimals;
    };
    auto placeFooter = [&](SectionKind k) {
        std::vector<Placed> placed;
        QList<std::pair<size_t, QString>> labels;
        if (!def.shown(k))
            return std::pair{placed, labels};
        for (const ReportObject& o : def.section(k).objects) {
            if (!o.printsValue() && o.kind != ObjectKind::Text)
                continue;
            size_t best = columns.size();
            int bestOverlap = 0;
            for (size_t c = 0; c < columns.size(); ++c)
                if (const int ov = overlap(o, *columns[c]); ov > bestOverlap) {
                    best = c;
                    bestOverlap = ov;
                }
            if (o.printsValue() && best < columns.size())
                placed.push_back({best + first, &engine.compile(o.value), o.decimals});
            else if (o.kind == ObjectKind::Text && !o.text.trimmed().isEmpty())
                labels.append({best < columns.size() ? best + first : size_t(first), o.text.trimmed()});
        }
        if (!placed.empty() && labels.isEmpty())
            labels.append({size_t(first), QStringLiteral("Ortalamalar")});
        return std::pair{placed, labels};
    };
    const auto groupMeans = placeFooter(SectionKind::GroupFooter);
    const auto reportMeans = placeFooter(SectionKind::ReportFooter);
    const size_t width = t.headings.size();
    auto meansRow = [&](const auto& footer, size_t i, const Value& groupValue) {
        ExportTable::Row row;
        row.kind = ExportTable::Row::Kind::Means;
        row.cells.assign(width, Value::null());
        row.decimals = t.decimals;
        if (t.grouped)
            row.cells[0] = groupValue;
        for (const Placed& p : footer.first) {
            row.cells[p.column] = asPrinted(engine.evaluate(*p.formula, i), p.decimals);
            row.decimals[p.column] = p.decimals;
        }
        for (const auto& [column, text] : footer.second)
            if (row.cells[column].isNull())
                row.cells[column] = Value::str(text);
        t.rows.push_back(std::move(row));
    };

    const auto& starts = engine.groupStarts();
    t.rows.reserve(engine.printed().size() + starts.size() + 1);
    for (size_t g = 0; g + 1 < starts.size(); ++g) {
        const Value groupValue = group && starts[g] < starts[g + 1] ? asPrinted(engine.evaluate(*group, starts[g]), -1)
                                                                     : Value::null();
        for (size_t i = starts[g]; i < starts[g + 1]; ++i) {
            ExportTable::Row row;
            row.cells.reserve(width);
            if (t.grouped)
                row.cells.push_back(groupValue);
            for (size_t c = 0; c < formulas.size(); ++c)
                row.cells.push_back(asPrinted(engine.evaluate(*formulas[c], i), columns[c]->decimals));
            t.rows.push_back(std::move(row));
        }
        if (t.grouped && !groupMeans.first.empty() && starts[g] < starts[g + 1])
            meansRow(groupMeans, starts[g + 1] - 1, groupValue);
    }
    if (!reportMeans.first.empty())
        meansRow(reportMeans, engine.printed().empty() ? 0 : engine.printed().size() - 1, Value::null());
    return t;
}

namespace {

int decimalsOf(const ExportTable& t, const ExportTable::Row& row, size_t c) {
    return row.decimals.empty() ? t.decimals[c] : row.decimals[c];
}

// Copies a finished file into out, checking every write.
bool copyInto(const QString& from, QIODevice& out, QString* error) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = in.errorString();
        return false;
    }
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 16);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            if (error)
                *error = in.errorString();
            return false;
        }
        if (!writeAll(out, chunk, error))
            return false;
    }
    return true;
}

// The spreadsheet library's failures that it leaves an errno for.
bool setsErrno(lxw_error e) {
    return e == LXW_ERROR_CREATING_XLSX_FILE || e == LXW_ERROR_CREATING_TMPFILE || e == LXW_ERROR_READING_TMPFILE ||
           e == LXW_ERROR_ZIP_FILE_OPERATION || e == LXW_ERROR_ZIP_PARAMETER_ERROR || e == LXW_ERROR_ZIP_BAD_ZIP_FILE;
}

QString libraryError(lxw_error e) {
    return QStringLiteral("çalışma kitabı yazılamadı (%1)").arg(QString::fromUtf8(lxw_strerror(e)));
}

}  // namespace

ExportStatus writeXlsx(const ExportTable& table, QIODevice& out, const QString& sheetName, QString* error,
                       const ExportProgress& progress) {
    // The library writes to named files only: its scratch files and the workbook go into a folder
    // of their own, and the workbook then goes into out like every other format.
    const QTemporaryDir scratch(QDir(QDir::tempPath()).filePath(QStringLiteral("rapor-XXXXXX")));
    if (!scratch.isValid()) {
        if (error)
            *error = reason(QDir::tempPath(), scratch.errorString());
        return ExportStatus::Failed;
    }
    const QString workbook = scratch.filePath(QStringLiteral("rapor.xlsx"));
    const QByteArray file = QFile::encodeName(workbook);
    QByteArray folder = QFile::encodeName(scratch.path());
    lxw_workbook_options options{};
    options.tmpdir = folder.data();
    lxw_workbook* wb = workbook_new_opt(file.constData(), &options);
    if (!wb) {
        if (error)
            *error = libraryError(LXW_ERROR_MEMORY_MALLOC_FAILED);
        return ExportStatus::Failed;
    }
    const QByteArray sheet = sheetNameFrom(sheetName).toUtf8();
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheet.constData());
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    std::map<std::pair<int, bool>, lxw_format*> numberFormats;
    auto formatFor = [&](int decimals, bool isBold) {
        auto it = numberFormats.find({decimals, isBold});
        if (it != numberFormats.end())
            return it->second;
        lxw_format* f = workbook_add_format(wb);
        format_set_num_format(f, numberFormat(decimals).toUtf8().constData());
        if (isBold)
            format_set_bold(f);
        return numberFormats[{decimals, isBold}] = f;
    };
    lxw_error failure = ws ? LXW_NO_ERROR : LXW_ERROR_MEMORY_MALLOC_FAILED;
    auto check = [&](lxw_error e) {
        if (failure == LXW_NO_ERROR)
            failure = e;
    };
    lxw_row_t r = 0;
    for (int i = 0; ws && i < table.titles.size(); ++i)
        check(worksheet_write_string(ws, r++, 0, table.titles[i].toUtf8().constData(), bold));
    if (!table.titles.isEmpty())
        ++r;  // a blank row parts the titles from the table
    for (int c = 0; ws && c < table.headings.size(); ++c)
        check(worksheet_write_string(ws, r, lxw_col_t(c), table.headings[c].toUtf8().constData(), bold));
    ++r;
    bool cancelled = false;
    for (size_t i = 0; ws && failure == LXW_NO_ERROR && i < table.rows.size(); ++i, ++r) {
        const ExportTable::Row& row = table.rows[i];
        const bool means = row.kind == ExportTable::Row::Kind::Means;
        for (size_t c = 0; c < row.cells.size(); ++c) {
            const Value& v = row.cells[c];
            const auto col = lxw_col_t(c);
            switch (v.type) {
            case Value::Type::Null: break;
            case Value::Type::Number:
                check(worksheet_write_number(ws, r, col, v.number, formatFor(decimalsOf(table, row, c), means)));
                break;
            case Value::Type::Bool: check(worksheet_write_boolean(ws, r, col, v.number != 0, means ? bold : nullptr)); break;
            case Value::Type::Text:
                check(worksheet_write_string(ws, r, col, v.text.toUtf8().constData(), means ? bold : nullptr));
                break;
            }
        }
        if (!keepGoing(progress, i + 1, table.rows.size())) {
            cancelled = true;
            break;
        }
    }
    // The library keeps no reason of its own for a failed file operation: the errno of the call
    // that failed is the one left right after it.
    errno = 0;
    const lxw_error closed = workbook_close(wb);
    const int closedErrno = errno;
    if (cancelled)
        return ExportStatus::Cancelled;
    if (failure == LXW_NO_ERROR && closed != LXW_NO_ERROR) {
        if (error)
            *error = setsErrno(closed) && closedErrno != 0 ? systemError(closedErrno) : libraryError(closed);
        return ExportStatus::Failed;
    }
    if (failure != LXW_NO_ERROR) {
        if (error)
            *error = libraryError(failure);
        return ExportStatus::Failed;
    }
    // A scratch file whose write failed leaves its part short and the library none the wiser.
    QString part;
    if (!xmlPartsAreWhole(workbook, &part)) {
        if (error)
            *error = QStringLiteral("çalışma kitabının %1 klasöründeki geçici dosyaları eksik yazıldı%2")
                         .arg(QDir::toNativeSeparators(QDir::tempPath()),
                              part.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(part));
        return ExportStatus::Failed;
    }
    return copyInto(workbook, out, error) ? ExportStatus::Written : ExportStatus::Failed;
}

ExportStatus writeCsv(const ExportTable& table, QIODevice& out, QString* error, const ExportProgress& progress) {
    QString text = QStringLiteral("\uFEFF");
    auto line = [&](const QStringList& cells) { text += cells.join(QChar(';')) + QStringLiteral("\r\n"); };
    for (const QString& title : table.titles)
        line({csvField(title)});
    if (!table.titles.isEmpty())
        line({});
    QStringList cells;
    for (const QString& h : table.headings)
        cells << csvField(h);
    line(cells);
    for (size_t i = 0; i < table.rows.size(); ++i) {
        const ExportTable::Row& row = table.rows[i];
        cells.clear();
        for (size_t c = 0; c < row.cells.size(); ++c) {
            const Value& v = row.cells[c];
            cells << csvField(v.isNumber() ? formatNumber(v.number, decimalsOf(table, row, c), QChar(','))
                                           : formatValue(v, decimalsOf(table, row, c)));
        }
        line(cells);
        if (!keepGoing(progress, i + 1, table.rows.size()))
            return ExportStatus::Cancelled;
    }
    return writeAll(out, text.toUtf8(), error) ? ExportStatus::Written : ExportStatus::Failed;
}

ExportStatus exportReport(const Definition& def, const ReportInput& input, ExportFormat format, const QString& path,
                          QString* error, const ExportProgress& progress) {
    try {
        switch (format) {
        case ExportFormat::Pdf: {
            const Pages pages = layout(def, input);
            if (pages.pages.empty()) {
                if (error)
                    *error = reason(path, QStringLiteral("the report has no page"));
                return ExportStatus::Failed;
            }
            return writeFileAtomically(
                path,
                [&](QIODevice& out, QString*) {
                    bool cancelled = false;
                    const bool ok = writePdf(pages, out, def.name, [&](size_t done, size_t total) {
                        cancelled = progress && !progress(int(done), int(total));
                        return !cancelled;
                    });
                    return cancelled ? ExportStatus::Cancelled : ok ? ExportStatus::Written : ExportStatus::Failed;
                },
                error);
        }
        case ExportFormat::Xlsx: {
            const ExportTable table = detailTable(def, input);
            return writeFileAtomically(
                path, [&](QIODevice& out, QString* why) { return writeXlsx(table, out, def.name, why, progress); },
                error);
        }
        case ExportFormat::Csv: {
            const ExportTable table = detailTable(def, input);
            return writeFileAtomically(
                path, [&](QIODevice& out, QString* why) { return writeCsv(table, out, why, progress); }, error);
        }
        }
    } catch (const FormulaError& e) {
        if (error)
            *error = QString::fromStdString(e.what());
    }
    return ExportStatus::Failed;
}

}  // namespace report

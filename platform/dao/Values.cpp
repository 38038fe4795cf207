// Names, declared types and values: how what callers hand us becomes what the engine stores.
#include "platform/dao/DaoInternal.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <QTimeZone>

#include <cerrno>
#include <cfloat>
#include <cmath>

namespace dao::detail {

std::string utf8(const QString& s) {
    const QByteArray b = s.toUtf8();
    return std::string(b.constData(), static_cast<size_t>(b.size()));
}

void fail(Error::Code code, const std::string& what) { throw Error(code, what); }

void fail(sqlite3* db, int rc, const std::string& what) {
    Error::Code code = Error::Sql;
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        code = Error::Busy;
        break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        code = Error::Corrupt;
        break;
    case SQLITE_FULL:
        code = Error::DiskFull;
        break;
    case SQLITE_IOERR:
        // The engine calls most failed writes of a full disk SQLITE_FULL; a write to the log or its
        // index, a truncation or a sync that fails for want of room it calls an I/O error.
        if (db && sqlite3_system_errno(db) == ENOSPC)
            code = Error::DiskFull;
        break;
    default:
        break;
    }
    std::string message = what;
    if (db) {
        message += ": ";
        message += sqlite3_errmsg(db);
    } else {
        message += ": ";
        message += sqlite3_errstr(rc);
    }
    throw Error(code, message);
}

QString foldName(const QString& name) {
    QString out = name;
    for (QChar& c : out)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    return out;
}

bool sameName(const QString& a, const QString& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= 'A' && x <= 'Z')
            x += 'a' - 'A';
        if (y >= 'A' && y <= 'Z')
            y += 'a' - 'A';
        if (x != y)
            return false;
    }
    return true;
}

std::string quoted(const QString& name) {
    if (name.isEmpty() || name.contains(QChar(0)))
        fail(Error::Sql, "invalid name '" + utf8(name) + "'");
    std::string out = "\"";
    for (char c : utf8(name)) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

// SQLite keeps table and index names in one namespace, while indexes here are named per table. The
// stored name leads with the table name's length, so no two (table, index) pairs can meet on one
// stored name whatever text an exam number brings, and no table name can look like it (tables that
// begin with digits and '#' are refused).
QString storedIndexName(const QString& table, const QString& index) {
    return QString::number(table.size()) + QLatin1Char('#') + table + QLatin1Char('#') + index;
}

bool looksLikeStoredIndexName(const QString& name) {
    int i = 0;
    while (i < name.size() && name[i].isDigit())
        ++i;
    return i > 0 && i < name.size() && name[i] == QLatin1Char('#');
}

std::string declaredType(const FieldDef& f) {
    switch (f.type) {
    case FieldType::Text:
        return "TEXT(" + std::to_string(f.size > 0 ? f.size : 255) + ")";
    case FieldType::Single:
        return "SINGLE";
    case FieldType::Double:
        return "DOUBLE";
    case FieldType::Long:
        return "LONG";
    case FieldType::Integer:
        return "INTEGER";
    case FieldType::DateTime:
        return "DATETIME";
    case FieldType::Boolean:
        return "BOOLEAN";
    case FieldType::Memo:
        // "MEMO" alone would give the column numeric affinity, which turns "007" into 7.
        return "MEMO TEXT";
    }
    return "TEXT(255)";
}

FieldDef fieldFromDeclared(const QString& name, const QString& declared) {
    FieldDef f;
    f.name = name;
    const QString t = declared.trimmed().toUpper();
    static const QRegularExpression sized(QStringLiteral("^(?:TEXT|VARCHAR|CHAR|NVARCHAR)\\s*\\(\\s*(\\d+)\\s*\\)$"));
    const QRegularExpressionMatch m = sized.match(t);
    if (m.hasMatch()) {
        f.type = FieldType::Text;
        f.size = m.captured(1).toInt();
    } else if (t == QLatin1String("SINGLE") || t == QLatin1String("FLOAT") || t == QLatin1String("REAL")) {
        f.type = FieldType::Single;
    } else if (t == QLatin1String("DOUBLE")) {
        f.type = FieldType::Double;
    } else if (t == QLatin1String("LONG")) {
        f.type = FieldType::Long;
    } else if (t == QLatin1String("INTEGER") || t == QLatin1String("INT") || t == QLatin1String("SHORT")) {
        f.type = FieldType::Integer;
    } else if (t == QLatin1String("DATETIME") || t == QLatin1String("DATE")) {
        f.type = FieldType::DateTime;
    } else if (t == QLatin1String("BOOLEAN") || t == QLatin1String("BIT")) {
        f.type = FieldType::Boolean;
    } else if (t.startsWith(QLatin1String("MEMO")) || t == QLatin1String("TEXT") || t == QLatin1String("CLOB")) {
        f.type = FieldType::Memo;
    } else if (t.contains(QLatin1String("INT"))) {
        f.type = FieldType::Long;
    } else if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT"))) {
        f.type = FieldType::Text;
        f.size = 255;
    } else {
        f.type = FieldType::Double;
    }
    return f;
}

namespace {

[[noreturn]] void mismatch(const FieldDef& f, const QVariant& v) {
    fail(Error::TypeMismatch, "type mismatch: field '" + utf8(f.name) + "' cannot hold '" + utf8(v.toString()) + "'");
}

bool isNumeric(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isText(const QVariant& v) {
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray || v.typeId() == QMetaType::QChar;
}

// A numeric text converts the way the old engine converted it: blanks around it are allowed, the
// decimal separator is a point, or a comma (the Turkish one) when the text has no point.
std::optional<double> numberFromText(QString text) {
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    double d = QLocale::c().toDouble(text, &ok);
    if (!ok && !text.contains(QLatin1Char('.')) && text.count(QLatin1Char(',')) == 1) {
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        d = QLocale::c().toDouble(text, &ok);
    }
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

// The number a variant of the types written most holds, read straight from it (as toDouble()
// gives it); nothing for any other type.
std::optional<double> heldNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double: return *static_cast<const double*>(v.constData());
    case QMetaType::Int: return *static_cast<const int*>(v.constData());
    case QMetaType::LongLong: return static_cast<double>(*static_cast<const qlonglong*>(v.constData()));
    default: return std::nullopt;
    }
}

double numberFor(const FieldDef& f, const QVariant& v) {
    if (const std::optional<double> d = heldNumber(v))
        return *d;
    if (isNumeric(v))
        return v.toDouble();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1.0 : 0.0;  // the old engine's True is -1
    if (isText(v)) {
        if (auto d = numberFromText(v.toString()))
            return *d;
    }
    mismatch(f, v);
}

// A date value is a day and a time of day, handled as those two parts and never as an instant in
// the local time zone: on a day whose clocks jump forward at midnight (Turkey did so for decades)
// local midnight does not exist, and a date of that day would otherwise turn into 01:00 or into
// nothing at all.
struct DateParts {
    QDate date;
    QTime time;  // whole seconds
};

DateParts partsOf(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate)
        return {v.toDate(), QTime(0, 0)};
    const QDateTime dt = v.toDateTime();
    const QTime t = dt.time();
    return {dt.date(), QTime(t.hour(), t.minute(), t.second())};
}

// What a date reads as: a QDate without a time of day, else the local date and time, or the same
// parts in UTC when the local clock never showed that time.
QVariant dateValue(const DateParts& p) {
    if (p.time == QTime(0, 0))
        return p.date;
    const QDateTime local(p.date, p.time);
    if (local.isValid() && local.date() == p.date && local.time() == p.time)
        return local;
    return QDateTime(p.date, p.time, QTimeZone::utc());
}

std::optional<DateParts> partsFromText(const QString& text) {
    const QString t = text.trimmed();
    QString datePart = t, timePart;
    qsizetype sep = t.indexOf(QLatin1Char(' '));
    if (sep < 0 && t.size() > 10 && t[10] == QLatin1Char('T'))  // yyyy-MM-ddTHH:mm:ss
        sep = 10;
    if (sep > 0) {
        datePart = t.left(sep);
        timePart = t.mid(sep + 1).trimmed();
    }
    QTime time(0, 0);
    if (!timePart.isEmpty()) {
        time = QTime::fromString(timePart, QStringLiteral("H:mm:ss"));
        if (!time.isValid())
            time = QTime::fromString(timePart, QStringLiteral("H:mm"));
        if (!time.isValid())
            return std::nullopt;
    }
    for (const char* fmt : {"d.M.yyyy", "d/M/yyyy", "yyyy-MM-dd", "d.M.yy"}) {
        QDate d = QDate::fromString(datePart, QLatin1String(fmt));
        if (!d.isValid())
            continue;
        if (QLatin1String(fmt) == QLatin1String("d.M.yy") && d.year() < 1930)
            d = d.addYears(100);
        return DateParts{d, time};
    }
    return std::nullopt;
}

// A number is a date the old way: days since 30 December 1899, the fraction the time of day.
std::optional<DateParts> partsFromDays(double days) {
    if (!std::isfinite(days) || std::fabs(days) >= 3e6)
        return std::nullopt;
    const double whole = std::floor(days);
    qint64 secs = std::llround((days - whole) * 86400.0);
    QDate d = QDate(1899, 12, 30).addDays(static_cast<qint64>(whole));
    if (secs >= 86400) {
        d = d.addDays(1);
        secs -= 86400;
    }
    return DateParts{d, QTime(0, 0).addSecs(static_cast<int>(secs))};
}

DateParts dateFor(const FieldDef& f, const QVariant& v) {
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
        const DateParts p = partsOf(v);
        if (p.date.isValid())
            return p;
    } else if (isText(v)) {
        if (auto p = partsFromText(v.toString()))
            return *p;
    } else if (isNumeric(v)) {
        if (auto p = partsFromDays(v.toDouble()))
            return *p;
    }
    mismatch(f, v);
}

QString storedDate(const DateParts& p) {
    return p.date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + p.time.toString(QStringLiteral("HH:mm:ss"));
}

}  // namespace

QVariant normalize(const FieldDef& f, const QVariant& v) {
    // Only an invalid QVariant is Null: any QString, a null one included, is a text, since callers
    // build texts without caring whether Qt thinks them null.
    if (!v.isValid() || (v.typeId() != QMetaType::QString && !heldNumber(v) && v.isNull()))
        return QVariant();
    switch (f.type) {
    case FieldType::Text:
    case FieldType::Memo: {
        QString s;
        if (v.typeId() == QMetaType::QString)
            s = v.toString();
        else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            s = QString::number(v.toDouble(), 'g', v.typeId() == QMetaType::Float ? 7 : 15);
        else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
            s = printed(FieldDef{f.name, FieldType::DateTime, 0}, dateValue(dateFor(f, v)));
        else if (v.typeId() == QMetaType::Bool)
            s = v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        else if (v.canConvert<QString>())
            s = v.toString();
        else
            mismatch(f, v);
        if (s.isNull())
            s = QLatin1String("");
        const int size = f.size > 0 ? f.size : 255;
        if (f.type == FieldType::Text && s.size() > size)
            fail(Error::TextTooLong, "text of " + std::to_string(s.size()) + " characters is too long for field '" +
                                         utf8(f.name) + "' of " + std::to_string(size));
        return s;
    }
    case FieldType::Single: {
        const double d = numberFor(f, v);
        if (!std::isfinite(d) || std::fabs(d) > FLT_MAX)
            mismatch(f, v);
        // The field holds what a 4-byte float holds; reading it back gives that float as a double.
        return static_cast<double>(static_cast<float>(d));
    }
    case FieldType::Double: {
        const double d = numberFor(f, v);
        if (!std::isfinite(d))
            mismatch(f, v);
        return d;
    }
    case FieldType::Integer:
    case FieldType::Long: {
        const double d = numberFor(f, v);
        // Whole numbers round half to even, as the old engine did.
        const double r = std::nearbyint(d);
        const double lo = f.type == FieldType::Integer ? -32768.0 : -2147483648.0;
        const double hi = f.type == FieldType::Integer ? 32767.0 : 2147483647.0;
        if (!std::isfinite(r) || r < lo || r > hi)
            mismatch(f, v);
        if (f.type == FieldType::Integer)
            return static_cast<int>(r);
        return static_cast<qlonglong>(r);
    }
    case FieldType::DateTime:
        return dateValue(dateFor(f, v));
    case FieldType::Boolean:
        if (v.typeId() == QMetaType::Bool)
            return v.toBool();
        if (isText(v)) {
            const QString t = v.toString().trimmed();
            if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("Evet"))
                return true;
            if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0 || t == QLatin1String("Hayır"))
                return false;
        }
        return numberFor(f, v) != 0.0;
    }
    mismatch(f, v);
}

void bind(sqlite3_stmt* s, int index, const FieldDef& f, const QVariant& v) {
    if (!v.isValid()) {
        sqlite3_bind_null(s, index);
        return;
    }
    switch (f.type) {
    case FieldType::Text:
    case FieldType::Memo: {
        // What normalize() gives is a QString; it is read in place.
        const QString copy = v.typeId() == QMetaType::QString ? QString() : v.toString();
        const QString& str = v.typeId() == QMetaType::QString ? *static_cast<const QString*>(v.constData()) : copy;
        // The engine takes a leading U+FEFF of a UTF-16 text for a byte-order mark and drops it, so
        // such a text goes in as UTF-8 and is stored as it was given.
        if (!str.isEmpty() && (str[0] == QChar(0xFEFF) || str[0] == QChar(0xFFFE))) {
            const QByteArray b = str.toUtf8();
            sqlite3_bind_text(s, index, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
            return;
        }
        // UTF-16 in, the engine converts once; saves a QByteArray per value.
        sqlite3_bind_text16(s, index, str.utf16(), static_cast<int>(str.size() * 2), SQLITE_TRANSIENT);
        return;
    }
    case FieldType::Single:
    case FieldType::Double:
        sqlite3_bind_double(s, index, v.typeId() == QMetaType::Double ? *static_cast<const double*>(v.constData()) : v.toDouble());
        return;
    case FieldType::Integer:
    case FieldType::Long:
        if (v.typeId() == QMetaType::Int)
            sqlite3_bind_int64(s, index, *static_cast<const int*>(v.constData()));
        else if (v.typeId() == QMetaType::LongLong)
            sqlite3_bind_int64(s, index, *static_cast<const qlonglong*>(v.constData()));
        else
            sqlite3_bind_int64(s, index, v.toLongLong());
        return;
    case FieldType::DateTime: {
        const QByteArray b = storedDate(partsOf(v)).toLatin1();
        sqlite3_bind_text(s, index, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        return;
    }
    case FieldType::Boolean:
        sqlite3_bind_int(s, index, v.toBool() ? 1 : 0);
        return;
    }
}

QVariant read(sqlite3_stmt* s, int column, const FieldDef& f) {
    const int kind = sqlite3_column_type(s, column);
    if (kind == SQLITE_NULL)
        return QVariant();
    switch (f.type) {
    case FieldType::Text:
    case FieldType::Memo: {
        const void* p = sqlite3_column_text16(s, column);
        const int bytes = sqlite3_column_bytes16(s, column);
        return QString(reinterpret_cast<const QChar*>(p), bytes / 2);
    }
    case FieldType::Single:
    case FieldType::Double:
        return sqlite3_column_double(s, column);
    case FieldType::Integer:
        return static_cast<int>(sqlite3_column_int64(s, column));
    case FieldType::Long:
        return static_cast<qlonglong>(sqlite3_column_int64(s, column));
    case FieldType::DateTime: {
        std::optional<DateParts> p;
        if (kind == SQLITE_TEXT) {
            const QString t = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, column)),
                                                sqlite3_column_bytes(s, column));
            p = partsFromText(t);
            if (!p) {
                const QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
                if (dt.isValid())
                    p = partsOf(dt);
            }
        } else {
            p = partsFromDays(sqlite3_column_double(s, column));
        }
        // A date without a time of day reads as a date, the way the old engine printed it.
        return p ? dateValue(*p) : QVariant();
    }
    case FieldType::Boolean:
        return sqlite3_column_int64(s, column) != 0;
    }
    return QVariant();
}

QString printed(const FieldDef& f, const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return QString(QLatin1String(""));
    switch (f.type) {
    case FieldType::Text:
    case FieldType::Memo:
        return v.toString();
    case FieldType::Single:
        return QString::number(v.toDouble(), 'g', 7);
    case FieldType::Double:
        return QString::number(v.toDouble(), 'g', 15);
    case FieldType::Integer:
    case FieldType::Long:
        return QString::number(v.toLongLong());
    case FieldType::DateTime: {
        const DateParts p = partsOf(v);
        if (p.time == QTime(0, 0))
            return p.date.toString(QStringLiteral("dd.MM.yyyy"));
        return p.date.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char(' ') +
               p.time.toString(QStringLiteral("HH:mm:ss"));
    }
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    }
    return v.toString();
}

double numberOf(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return 0.0;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1.0 : 0.0;
    if (isNumeric(v))
        return v.toDouble();
    if (v.typeId() == QMetaType::QString) {
        // A blank text counts like Null: there is no number in it, and a reader asking for one
        // wants 0, not a failure. A text that is something else than a number is an error.
        if (v.toString().trimmed().isEmpty())
            return 0.0;
        if (auto d = numberFromText(v.toString()))
            return *d;
        fail(Error::TypeMismatch, "type mismatch: '" + utf8(v.toString()) + "' is not a number");
    }
    fail(Error::TypeMismatch, "type mismatch: the value is not a number");
}

}  // namespace dao::detail

namespace dao {

std::optional<double> numberFromText(const QString& text) { return detail::numberFromText(text); }

bool isDateText(const QString& text) { return detail::partsFromText(text).has_value(); }

}  // namespace dao

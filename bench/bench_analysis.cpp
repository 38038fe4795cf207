// Time of the question analysis over the whole exam (Frekans) and by group (Frekans1), in the first
// mode (two parts of 120 questions) and in course achievement (one part of 100), over result tables
// of 10,000 and 100,000 records with booklets A to D spread over 40 and 400 groups. Beside each run
// the work no analysis can avoid, on the same database: the result records read through a raw
// prepared statement, the old rows deleted and the same frequency rows inserted through a raw
// prepared statement in one transaction, the table's index dropped before and created once after.
// Each figure is the best of three, run and limit taken in turn, so a busy machine weighs on both
// alike.
//
//   bench_analysis [records]     (default 100000; a tenth of them is measured as well)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/ExamContext.h"
#include "core/Modes.h"
#include "db/Catalogue.h"
#include "db/DersBasariResultTable.h"
#include "db/ResultTables.h"
#include "reports/QuestionAnalysis.h"

namespace {

const QString kExam = QStringLiteral("B1");

void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

void bindText(sqlite3_stmt* s, int column, const QString& text) {
    sqlite3_bind_text16(s, column, text.utf16(), static_cast<int>(text.size() * 2), SQLITE_TRANSIENT);
}

// What the analysis reads of a mode's result records.
struct Fields {
    const char* booklet;
    std::vector<const char*> answers;
};

Fields fieldsOf(core::Mode mode) {
    if (mode == core::Mode::Zova)
        return {"E_Kit", {"E_CEVSOS", "E_CEVFEN"}};
    return {"E_KT", {"E_CEVSOS"}};
}

QString randomKey(std::mt19937& rng, int length) {
    std::uniform_int_distribution<int> letter(0, 4);
    QString key(length, QLatin1Char(' '));
    for (int i = 0; i < length; ++i)
        key[i] = QChar(u'A' + letter(rng));
    return key;
}

// A graded answer string against a key: a right answer in capitals, a wrong one in lower case, now
// and then a blank or an invalid mark; a few candidates stop before the end.
QString gradedAnswers(std::mt19937& rng, const QString& key) {
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::uniform_int_distribution<int> letter(0, 4);
    const double skill = 0.3 + 0.6 * u(rng);
    const int length = u(rng) < 0.05 ? static_cast<int>(key.size() * u(rng)) : static_cast<int>(key.size());
    QString out(length, QLatin1Char(' '));
    for (int i = 0; i < length; ++i) {
        const double r = u(rng);
        if (r < 0.12)
            continue;
        if (r < 0.125) {
            out[i] = QLatin1Char('*');
            continue;
        }
        const QChar k = key.at(i);
        if (u(rng) < skill) {
            out[i] = k;
        } else {
            const QChar a = QChar(u'A' + letter(rng));
            out[i] = a == k ? a : a.toLower();
        }
    }
    return out;
}

struct Case {
    core::Mode mode;
    long records;
    int groups;
    QString path;
    core::ExamContext context;
};

QString databasePath(const QString& folder, core::Mode mode) {
    return QDir(folder).filePath(mode == core::Mode::DersBasari ? QStringLiteral("zoz.mdb") : QStringLiteral("sinav.mdb"));
}

// A fresh database of the mode with the exam's result table filled through raw inserts, and the
// context that names the exam and holds its keys.
Case prepare(const QString& folder, core::Mode mode, long records, int groups, std::uint32_t seed) {
    Case c{mode, records, groups, databasePath(folder, mode), {}};
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(c.path + QString::fromLatin1(suffix));
    const bool course = mode == core::Mode::DersBasari;
    db::makeDatabase(c.path, course ? db::ShippedDb::Zoz : db::ShippedDb::Sinav);
    dao::Database database = dao::Database::open(c.path);
    const QString table = core::resultTableName(mode, kExam);
    if (course)
        db::CreateDersBasariResultTable(database, table);
    else
        db::CreateZovaResultTable(database, table);

    std::mt19937 rng(seed);
    c.context.examNo(mode) = kExam;
    const int length = course ? 100 : 120;
    for (int b = 0; b < 5; ++b) {
        if (course) {
            c.context.DersBasariKey[b] = randomKey(rng, length);
        } else {
            c.context.AnswerKeySozel[b] = randomKey(rng, length);
            c.context.AnswerKeySayisal[b] = randomKey(rng, length);
        }
    }
    if (course) {
        c.context.DersBasariCourse = QStringLiteral("Matematik");
        c.context.DersBasariQuestionCount = QStringLiteral("100");
    }

    const Fields fields = fieldsOf(mode);
    QString sql = QStringLiteral("INSERT INTO \"%1\" (s_no, E_Adi, E_Grno, %2, %3%4) VALUES (?, ?, ?, ?, ?%5)")
                      .arg(table, QString::fromLatin1(fields.booklet), QString::fromLatin1(fields.answers[0]),
                           course ? QString() : QStringLiteral(", ") + QString::fromLatin1(fields.answers[1]),
                           course ? QString() : QStringLiteral(", ?"));
    sqlite3* db = database.handle();
    sqlite3_stmt* insert = nullptr;
    check(sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &insert, nullptr), db);
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    std::uniform_int_distribution<int> booklet(0, 3);
    std::uniform_int_distribution<int> group(1, groups);
    for (long n = 0; n < records; ++n) {
        const int b = booklet(rng);
        bindText(insert, 1, kExam);
        bindText(insert, 2, QStringLiteral("ADAY %1").arg(n));
        bindText(insert, 3, QString::number(group(rng)).rightJustified(3, u'0'));
        bindText(insert, 4, QString(QChar(u'A' + b)));
        if (course) {
            bindText(insert, 5, gradedAnswers(rng, c.context.DersBasariKey[b]));
        } else {
            bindText(insert, 5, gradedAnswers(rng, c.context.AnswerKeySozel[b]));
            bindText(insert, 6, gradedAnswers(rng, c.context.AnswerKeySayisal[b]));
        }
        check(sqlite3_step(insert), db);
        sqlite3_reset(insert);
    }
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_finalize(insert);
    return c;
}

QString frequencyTable(bool byGroup) { return byGroup ? QStringLiteral("Frekans1") : QStringLiteral("Frekans"); }

// The analysis as the main window runs it, without its windows.
double analyse(const Case& c, bool byGroup, long* rows) {
    dao::Database database = dao::Database::open(c.path);
    dao::Recordset result;
    dao::Recordset frequencies = database.openTable(frequencyTable(byGroup));
    dao::Recordset constants = database.openTable(QStringLiteral("sabit"));
    long records = 0, alive = 0;
    reports::AnalysisObserver observer;
    observer.status = [](const QString&) {};
    observer.start = [](long) {};
    observer.record = [&] { ++records; };
    observer.alive = [&] { ++alive; };
    QElapsedTimer clock;
    clock.start();
    const reports::AnalysisResult r = reports::runQuestionAnalysis({
        .mode = c.mode,
        .byGroup = byGroup,
        .database = database,
        .resultTable = result,
        .frequencies = frequencies,
        .constants = c.mode == core::Mode::Zova ? &constants : nullptr,
        .context = c.context,
        .observer = observer,
    });
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (r.outcome != reports::AnalysisOutcome::Done || r.records != c.records || records != c.records) {
        std::fprintf(stderr, "analysis failed: %s\n", qPrintable(reports::analysisMessage(r)));
        std::exit(1);
    }
    *rows = r.rows;
    return seconds;
}

// The rows the analysis writes, counted apart (untimed), for the limit to insert.
std::vector<reports::FrequencyRow> rowsOf(const Case& c, bool byGroup) {
    dao::Database database = dao::Database::open(c.path);
    dao::Recordset constants = database.openTable(QStringLiteral("sabit"));
    reports::FrequencyCounter counter(
        reports::analysisParts(c.mode, c.context, c.mode == core::Mode::Zova ? &constants : nullptr), byGroup);
    const Fields fields = fieldsOf(c.mode);
    dao::Recordset rs = database.openTable(core::resultTableName(c.mode, kExam));
    reports::AnalysedRecord record;
    record.answers.resize(fields.answers.size());
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        record.booklet = rs.text(QString::fromLatin1(fields.booklet));
        record.group = byGroup ? rs.text(QStringLiteral("E_Grno")) : QString();
        for (std::size_t i = 0; i < fields.answers.size(); ++i)
            record.answers[i] = rs.text(QString::fromLatin1(fields.answers[i]));
        counter.add(record);
    }
    return counter.rows();
}

// The work no analysis can avoid: every result record's booklet, group and answer strings read
// through a raw prepared statement; the old rows deleted, the frequency table's index dropped, the
// rows inserted through one raw prepared statement and the index created again, in one transaction.
double limit(const Case& c, bool byGroup, const std::vector<reports::FrequencyRow>& rows) {
    dao::Database database = dao::Database::open(c.path);
    sqlite3* db = database.handle();
    const Fields fields = fieldsOf(c.mode);
    const std::string table = frequencyTable(byGroup).toStdString();
    std::string select = std::string("SELECT ") + fields.booklet + ", E_Grno";
    for (const char* a : fields.answers)
        select += std::string(", ") + a;
    select += " FROM \"" + core::resultTableName(c.mode, kExam).toStdString() + "\"";
    const int columns = byGroup ? 19 : 18;
    std::string insert = "INSERT INTO " + table + " (Kitap, " + (byGroup ? "grup, " : "") +
                         "sozelsayisal, soruno, dogru, a, b, c, d, e, bos, gecersiz, yuzdeA, yuzdeB, yuzdeC, yuzdeD, "
                         "yuzdeE, yuzdeBos, yuzdeG) VALUES (?";
    for (int i = 1; i < columns; ++i)
        insert += ", ?";
    insert += ")";
    std::string indexSql;
    std::string indexName;
    {
        sqlite3_stmt* s = nullptr;
        check(sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1", -1,
                                 &s, nullptr),
              db);
        sqlite3_bind_text(s, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(s) != SQLITE_ROW)
            std::abort();
        indexName = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        indexSql = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        sqlite3_finalize(s);
    }

    QElapsedTimer clock;
    clock.start();
    long read = 0;
    std::size_t characters = 0;
    {
        sqlite3_stmt* s = nullptr;
        check(sqlite3_prepare_v2(db, select.c_str(), -1, &s, nullptr), db);
        const int readColumns = sqlite3_column_count(s);
        while (sqlite3_step(s) == SQLITE_ROW) {
            for (int i = 0; i < readColumns; ++i) {
                sqlite3_column_text16(s, i);
                characters += static_cast<std::size_t>(sqlite3_column_bytes16(s, i));
            }
            ++read;
        }
        sqlite3_finalize(s);
    }
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    check(sqlite3_exec(db, ("DELETE FROM " + table).c_str(), nullptr, nullptr, nullptr), db);
    check(sqlite3_exec(db, ("DROP INDEX \"" + indexName + "\"").c_str(), nullptr, nullptr, nullptr), db);
    sqlite3_stmt* s = nullptr;
    check(sqlite3_prepare_v2(db, insert.c_str(), -1, &s, nullptr), db);
    for (const reports::FrequencyRow& row : rows) {
        int p = 0;
        bindText(s, ++p, row.booklet);
        if (byGroup)
            bindText(s, ++p, row.group);
        bindText(s, ++p, row.part);
        sqlite3_bind_int(s, ++p, row.question);
        bindText(s, ++p, row.key);
        for (const auto& n : row.counts)
            n ? sqlite3_bind_int(s, ++p, *n) : sqlite3_bind_null(s, ++p);
        for (const auto& v : row.percentages)
            v ? sqlite3_bind_double(s, ++p, *v) : sqlite3_bind_null(s, ++p);
        check(sqlite3_step(s), db);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    check(sqlite3_exec(db, indexSql.c_str(), nullptr, nullptr, nullptr), db);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (read != c.records || characters == 0)
        std::abort();
    return seconds;
}

struct Measured {
    double run = 1e300;
    double limit = 1e300;
    long rows = 0;
};

Measured measure(const Case& c, bool byGroup) {
    const std::vector<reports::FrequencyRow> rows = rowsOf(c, byGroup);
    Measured m;
    for (int i = 0; i < 3; ++i) {
        long written = 0;
        m.run = std::min(m.run, analyse(c, byGroup, &written));
        m.limit = std::min(m.limit, limit(c, byGroup, rows));
        if (written != static_cast<long>(rows.size())) {
            std::fprintf(stderr, "the run wrote %ld rows, the limit %zu\n", written, rows.size());
            std::exit(1);
        }
        m.rows = written;
    }
    return m;
}

void print(const Case& c, const char* what, const Measured& m) {
    std::printf("  %-11s %7ld records %4d groups %8ld rows   run %7.3f s   limit %7.3f s   ratio %5.2f\n", what,
                c.records, c.groups, m.rows, m.run, m.limit, m.run / m.limit);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const long records = argc > 1 ? std::atol(argv[1]) : 100000;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    std::uint32_t seed = 1;
    for (core::Mode mode : {core::Mode::Zova, core::Mode::DersBasari}) {
        std::printf("%s question analysis\n", mode == core::Mode::Zova ? "First-mode" : "Course-achievement");
        for (long n : {records / 10, records}) {
            for (int groups : {40, 400}) {
                const Case c = prepare(dir.path(), mode, n, groups, seed++);
                // The whole exam knows nothing of groups: measured once per size.
                if (groups == 40)
                    print(c, "whole exam", measure(c, false));
                print(c, "by group", measure(c, true));
            }
        }
    }
    return 0;
}

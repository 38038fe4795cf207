// Time of a whole ZOVA2 evaluation (transfer of the reader file, judging, result records, ranks)
// into a real sinav.mdb, against the work that no evaluation can avoid, measured in the same run on
// the same file: the file read, converted and split into sheets, every read-sheet row and every
// result row inserted through raw prepared statements in one transaction, and the result table's
// indexes created once after the rows. Prints both, their ratio, the share of each phase of the run,
// and how the run scales from a tenth of the sheets to all of them; then a second run that finds
// every sheet's record by number, as the first mode's second part does, at both sizes. Each figure
// is the best of three.
//
//   bench_evaluation [sheets]     (default 100000; the run over a tenth of them is made as well)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

#include "core/CodePage.h"
#include "db/Catalogue.h"
#include "db/Schema.h"
#include "evaluation/ReaderTransfer.h"
#include "evaluation/Zova2Scorer.h"
#include "tools/SyntheticReader.h"

namespace {

const QString kExam = QStringLiteral("B1");

struct Timing {
    double transfer = 0;  // the reader file into the read-sheet table
    double judging = 0;   // the first round over the sheets: keys of the ranks
    double storing = 0;   // the second round: every result record, ranks and all
    double indexes = 0;   // the result table's indexes, built over the finished records
    double commit = 0;
    double total() const { return transfer + judging + storing + indexes + commit; }
};

struct Exam {
    QString folder;
    QString reader;
    tools::SyntheticReader generated;
};

Exam prepare(const QString& folder, long sheets, std::uint32_t seed) {
    Exam e{folder, QDir(folder).filePath(QStringLiteral("okuma.dat")),
           tools::generateSyntheticReader({core::Mode::Zova2, sheets, seed})};
    QFile f(e.reader);
    if (!f.open(QIODevice::WriteOnly) || f.write(e.generated.bytes) != e.generated.bytes.size()) std::abort();
    return e;
}

// A fresh sinav.mdb with the exam's result table.
dao::Database freshDatabase(const Exam& e) {
    const QString path = QDir(e.folder).filePath(QStringLiteral("sinav.mdb"));
    for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(path + QString::fromLatin1(suffix));
    db::makeDatabase(path, db::ShippedDb::Sinav);
    dao::Database database = dao::Database::open(path);
    db::CreateZova2ResultTable(database, db::zova2ResultTableName(kExam));
    return database;
}

// The evaluation as the program runs it, without the windows.
Timing evaluate(const Exam& e, long sheets) {
    dao::Database database = freshDatabase(e);
    Timing t;
    QElapsedTimer clock;
    clock.start();
    dao::Recordset readSheets = database.openTable(evaluation::readSheetTable(core::Mode::Zova2));
    const evaluation::TransferResult transferred =
        evaluation::TransferReaderFile(database, readSheets, e.reader, e.generated.layout, core::Mode::Zova2);
    t.transfer = clock.nsecsElapsed() / 1e9;

    clock.restart();
    dao::Recordset result = database.openTable(db::zova2ResultTableName(kExam));
    evaluation::Zova2Constants constants;
    constants.dy = 4;
    constants.counts = {37, 34, 4, 37, 23, 15};
    evaluation::Zova2Keys keys;
    for (int b = 0; b < 5; ++b) {
        keys.genelYetenek[b] = e.generated.keys.first[b];
        keys.genelKultur[b] = e.generated.keys.second[b];
    }
    // The phases as the run reports them: the first `sheets` steps judge, the next store.
    long steps = 0;
    auto lap = [&] { return clock.nsecsElapsed() / 1e9; };
    evaluation::RunObserver observer;
    observer.phase = [&](evaluation::RunObserver::Phase p, long) {
        if (p == evaluation::RunObserver::Ranks) t.storing = lap() - t.judging;
    };
    observer.advance = [&](long n) {
        steps += n;
        if (steps == sheets && t.judging == 0) t.judging = lap();
    };
    evaluation::Zova2Scorer scorer(kExam, constants, keys);
    // The indexes are built last in the run's transaction; the commit follows the observer's last step.
    const evaluation::RunOutcome r =
        evaluation::runEvaluation({database, result, transferred.sheets, scorer, evaluation::AddRecords{}, nullptr,
                                   observer});
    const double all = lap();
    if (r.outcome != evaluation::Outcome::Done || r.records != sheets) {
        std::fprintf(stderr, "evaluation failed: %s\n", qPrintable(r.error));
        std::exit(1);
    }
    // Indexes and commit apart: the same build of the indexes, timed alone on the finished table.
    t.indexes = 0;
    t.commit = all - t.judging - t.storing;
    {
        dao::Transaction again(database);
        QElapsedTimer c;
        c.start();
        {
            dao::SuspendedIndexes indexes(database, db::zova2ResultTableName(kExam));
            indexes.restoreAll();
        }
        t.indexes = c.nsecsElapsed() / 1e9;
    }
    t.commit -= t.indexes;
    return t;
}

// A second run over the same exam, in the shape of the first mode's second part: every sheet's
// record found by its number and filled in, the ranks then walked over the whole table.
class SecondPart : public evaluation::Scorer {
public:
    void prepare(const dao::TableDef& t) override {
        number_ = evaluation::fieldIndex(t, QStringLiteral("E_Grno"));
        score_ = evaluation::fieldIndex(t, QStringLiteral("E_GKPUAN"));
    }
    std::optional<evaluation::KeyErrorPlace> judge(const evaluation::ReadSheet&, int) override { return {}; }
    void write(const evaluation::ReadSheet&, const QString& number, evaluation::ResultRecord& r) override {
        r.set(number_, number);
        r.set(score_, r.value(score_).toDouble() + 1);
    }
    std::vector<evaluation::RankPass> rankPlan() const override {
        return {{QStringLiteral("E_GKPUAN"), QStringLiteral("der_GKU"), {}},
                {QStringLiteral("E_GYPUAN"), QStringLiteral("der_GYE"), {}}};
    }

private:
    int number_ = 0, score_ = 0;
};

double secondRun(const Exam& e, long sheets) {
    const QString path = QDir(e.folder).filePath(QStringLiteral("sinav.mdb"));
    dao::Database database = dao::Database::open(path);
    dao::Recordset result = database.openTable(db::zova2ResultTableName(kExam));
    dao::Recordset readSheets = database.openTable(evaluation::readSheetTable(core::Mode::Zova2));
    std::vector<evaluation::ReadSheet> read;
    for (readSheets.moveFirst(); !readSheets.eof(); readSheets.moveNext()) {
        evaluation::ReadSheet s;
        s.E_GrNO = readSheets.text(QStringLiteral("E_GrNO"));
        read.push_back(s);
    }
    SecondPart scorer;
    QElapsedTimer clock;
    clock.start();
    const evaluation::RunOutcome r = evaluation::runEvaluation(
        {database, result, read, scorer, evaluation::FindRecords{QStringLiteral("Numara"), {}}});
    if (r.outcome != evaluation::Outcome::Done || r.records != sheets) {
        std::fprintf(stderr, "second run failed: %s\n", qPrintable(r.error));
        std::exit(1);
    }
    return clock.nsecsElapsed() / 1e9;
}

void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

void bindText(sqlite3_stmt* s, int column, const QString& text) {
    sqlite3_bind_text16(s, column, text.utf16(), static_cast<int>(text.size() * 2), SQLITE_TRANSIENT);
}

// The work no evaluation can avoid, on the same schema: the file read, converted and split, each
// line cut into its read sheet; the read-sheet row and a result row of the fields the run writes
// inserted through raw prepared statements in one transaction; the result table's indexes dropped
// before and created once after the rows, from their own definitions.
double limit(const Exam& e, long sheets) {
    dao::Database database = freshDatabase(e);
    sqlite3* db = database.handle();
    const QString table = db::zova2ResultTableName(kExam);
    std::vector<std::string> indexSql;
    {
        sqlite3_stmt* s = nullptr;
        check(sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1", -1,
                                 &s, nullptr),
              db);
        sqlite3_bind_text(s, 1, table.toUtf8().constData(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(s) == SQLITE_ROW) indexSql.push_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
        sqlite3_finalize(s);
    }
    // The fields the run writes: 4 texts, 36 numbers (counts, nets, scores, ranks), 2 graded strings
    // and the department.
    const char* numbers[] = {"E_GYD",    "E_GYY",     "E_GKD",     "E_GKY",     "E_TURD",   "E_TURY",
                             "E_MATD",   "E_MATY",    "E_GEOD",    "E_GEOY",    "E_TARD",   "E_TARY",
                             "E_COGD",   "E_COGY",    "E_VATD",    "E_VATY",    "E_GYPUAN", "E_GYN",
                             "E_GKPUAN", "E_GKN",     "E_TURN",    "E_MATN",    "E_GEON",   "E_TARN",
                             "E_COGN",   "E_VATN",    "E_ZOPUAN1", "E_ZOPUAN2", "E_ZOPUAN3", "der_GYE",
                             "der_GKU",  "der_ZOV1",  "der_ZOV2",  "der_ZOV3"};
    QString columns = QStringLiteral("s_no, E_Adi, E_Tel, E_Grno, E_CevSos, E_CevFen, E_Tur");
    QString params = QStringLiteral("?, ?, ?, ?, ?, ?, ?");
    for (const char* n : numbers) {
        columns += QStringLiteral(", ") + QString::fromLatin1(n);
        params += QStringLiteral(", ?");
    }
    const QString insertResult =
        QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(table, columns, params);
    const char* insertSheet =
        "INSERT INTO ZOGECICI2 (E_GrNO, E_Adi, E_CevSos, E_CevFen, E_Kit, E_Tur, E_Tel) VALUES (?, ?, ?, ?, ?, ?, ?)";

    QElapsedTimer clock;
    clock.start();
    QFile f(e.reader);
    if (!f.open(QIODevice::ReadOnly)) std::abort();
    QByteArray bytes = f.readAll();
    core::convertOem857ToAnsiBytes(bytes);
    const std::vector<evaluation::ReaderLine> lines = evaluation::splitReaderLines(bytes);
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    {
        sqlite3_stmt* s = nullptr;
        check(sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1", -1, &s,
                                 nullptr),
              db);
        sqlite3_bind_text(s, 1, table.toUtf8().constData(), -1, SQLITE_TRANSIENT);
        std::vector<std::string> names;
        while (sqlite3_step(s) == SQLITE_ROW) names.push_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
        sqlite3_finalize(s);
        for (const std::string& n : names) check(sqlite3_exec(db, ("DROP INDEX \"" + n + "\"").c_str(), nullptr, nullptr, nullptr), db);
    }
    sqlite3_stmt* sheet = nullptr;
    sqlite3_stmt* result = nullptr;
    check(sqlite3_prepare_v2(db, insertSheet, -1, &sheet, nullptr), db);
    check(sqlite3_prepare_v2(db, insertResult.toUtf8().constData(), -1, &result, nullptr), db);
    long written = 0;
    for (const evaluation::ReaderLine& line : lines) {
        const evaluation::ReadSheet s =
            evaluation::readSheetOfLine(core::decodeCp1254(line.bytes), e.generated.layout, core::Mode::Zova2);
        const QString* sheetTexts[] = {&s.E_GrNO, &s.E_Adi, &s.E_CevSos, &s.E_CevFen, &s.E_Kit, &s.E_Tur, &s.E_Tel};
        for (int c = 0; c < 7; ++c) bindText(sheet, c + 1, *sheetTexts[c]);
        check(sqlite3_step(sheet), db);
        sqlite3_reset(sheet);
        bindText(result, 1, kExam);
        const QString* resultTexts[] = {&s.E_Adi, &s.E_Tel, &s.E_GrNO, &s.E_CevSos, &s.E_CevFen, &s.E_Tur};
        for (int c = 0; c < 6; ++c) bindText(result, c + 2, *resultTexts[c]);
        for (int c = 0; c < static_cast<int>(std::size(numbers)); ++c)
            sqlite3_bind_double(result, c + 8, static_cast<float>((written * 31 + c * 7) % 97 / 1.3));
        check(sqlite3_step(result), db);
        sqlite3_reset(result);
        ++written;
    }
    sqlite3_finalize(sheet);
    sqlite3_finalize(result);
    for (const std::string& sql : indexSql) check(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), db);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (written != sheets) std::abort();
    return seconds;
}

void report(long sheets, const Timing& run, double raw) {
    const double total = run.total();
    std::printf("ZOVA2 evaluation, %ld sheets\n", sheets);
    const std::pair<const char*, double> phases[] = {{"transfer", run.transfer}, {"judging", run.judging},
                                                     {"storing records", run.storing},
                                                     {"result indexes", run.indexes}, {"commit", run.commit}};
    for (const auto& [name, seconds] : phases)
        std::printf("  %-18s %8.3f s  %5.1f %%\n", name, seconds, 100 * seconds / total);
    std::printf("  whole run          %8.3f s  %10.0f sheets/s\n", total, sheets / total);
    std::printf("  limit              %8.3f s  %10.0f sheets/s\n", raw, sheets / raw);
    std::printf("  run / limit        %8.2f x\n", total / raw);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const long sheets = argc > 1 ? std::atol(argv[1]) : 100000;
    const long small = std::max(1L, sheets / 10);
    QTemporaryDir dir;

    // The best of three, run and limit in turn, so a busy machine weighs on both alike.
    auto best = [](const Exam& e, long n, Timing& run, double& raw, double& second) {
        for (int round = 0; round < 3; ++round) {
            const Timing t = evaluate(e, n);
            if (round == 0 || t.total() < run.total()) run = t;
            const double s = secondRun(e, n);
            if (round == 0 || s < second) second = s;
            const double l = limit(e, n);
            if (round == 0 || l < raw) raw = l;
        }
    };
    Timing smallRun, run;
    double smallLimit = 0, raw = 0, smallSecond = 0, second = 0;
    const Exam smallExam = prepare(dir.path(), small, 11);
    best(smallExam, small, smallRun, smallLimit, smallSecond);
    const Exam exam = prepare(dir.path(), sheets, 12);
    best(exam, sheets, run, raw, second);

    report(small, smallRun, smallLimit);
    report(sheets, run, raw);
    std::printf("%ld / %ld sheets take %.2f times as long (the limit %.2f times)\n", sheets, small,
                run.total() / smallRun.total(), raw / smallLimit);
    std::printf("second run, every record found by number: %ld sheets %.3f s, %ld sheets %.3f s (%.2f times)\n",
                small, smallSecond, sheets, second, second / smallSecond);
    return 0;
}

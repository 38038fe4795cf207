// Time of a whole ZOVA2 evaluation (transfer of the reader file, judging, result records, ranks)
// into a real sinav.mdb, against the work that no evaluation can avoid, measured in the same run on
// the same file: the file read, converted and split into sheets, every read-sheet row and every
// result row inserted through raw prepared statements in one transaction, and the result table's
// indexes created once after the rows. Prints both, their ratio, the share of each phase of the run,
// and how the run scales from a tenth of the sheets to all of them. Then the first mode's exam in
// its two runs at both sizes, each beside its own limit: the first run as above; the second over
// the second part's file (the same candidates in another order), every candidate's row found by
// number and its part updated, the final scores and the four ranks written once per row, with the
// share of each phase of the second run as the run reports them. Each figure is the best of three,
// run and limit taken in turn, so a busy machine weighs on both alike.
// Last a course-achievement exam: its 129-column file over 40 groups, read sheets and results
// replaced in the run's one transaction, the overall rank and the rank within the group, beside the
// same kind of limit on zoz.mdb.
//
//   bench_evaluation [sheets]     (default 100000; the run over a tenth of them is made as well)
//   bench_evaluation --large [sheets]
//                                 one ZOVA2 run of 1000000 sheets (or as many as given) alone: its
//                                 time, peak resident memory, the -wal left after it and the memory
//                                 resident once it is over; measured on the 15-core build machine
//                                 with nothing else running:
//   ZOVA2 1000000 sheets, transfer and run: 45.6 s, peak 1198 MB, -wal after the run 0.0 MB
//   (database 746 MB), resident after the run 15 MB
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/CodePage.h"
#include "core/Modes.h"
#include "db/Catalogue.h"
#include "db/DersBasariResultTable.h"
#include "db/ResultTables.h"
#include "evaluation/DersBasariReader.h"
#include "evaluation/DersBasariScorer.h"
#include "evaluation/ReaderTransfer.h"
#include "evaluation/Zova2Scorer.h"
#include "evaluation/ZovaScorer.h"
#include "platform/dao/Maintenance.h"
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
    core::Mode mode;
    QString folder;
    QString reader;
    tools::SyntheticReader generated;
};

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) std::abort();
}

// The reader file of an exam; for the first mode with `secondPart`, the file of its second part.
Exam prepare(const QString& folder, long sheets, std::uint32_t seed, core::Mode mode = core::Mode::Zova2,
             bool secondPart = false) {
    Exam e{mode, folder,
           QDir(folder).filePath(secondPart ? QStringLiteral("okuma2.dat") : QStringLiteral("okuma.dat")),
           tools::generateSyntheticReader({mode, sheets, seed, secondPart})};
    writeFile(e.reader, e.generated.bytes);
    return e;
}

QString resultTable(core::Mode mode) { return core::resultTableName(mode, kExam); }

QString databasePath(const Exam& e, const char* name = "sinav.mdb") {
    return QDir(e.folder).filePath(QString::fromLatin1(name));
}

void removeDatabase(const QString& path) {
    for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(path + QString::fromLatin1(suffix));
}

// A fresh database of the mode (sinav.mdb, or zoz.mdb in course achievement) with the exam's result
// table.
dao::Database freshDatabase(const Exam& e) {
    const bool course = e.mode == core::Mode::DersBasari;
    const QString path = databasePath(e, course ? "zoz.mdb" : "sinav.mdb");
    removeDatabase(path);
    db::makeDatabase(path, course ? db::ShippedDb::Zoz : db::ShippedDb::Sinav);
    dao::Database database = dao::Database::open(path);
    if (e.mode == core::Mode::Zova)
        db::CreateZovaResultTable(database, resultTable(e.mode));
    else if (course)
        db::CreateDersBasariResultTable(database, resultTable(e.mode));
    else
        db::CreateZova2ResultTable(database, resultTable(e.mode));
    return database;
}

// The ZOVA2 scorer of a generated exam: its question counts, dy 4 and the keys the file was made with.
evaluation::Zova2Scorer zova2ScorerOf(const Exam& e) {
    evaluation::Zova2Constants constants;
    constants.dy = 4;
    constants.counts = {37, 34, 4, 37, 23, 15};
    evaluation::Zova2Keys keys;
    for (int b = 0; b < 5; ++b) {
        keys.genelYetenek[b] = e.generated.keys.first[b];
        keys.genelKultur[b] = e.generated.keys.second[b];
    }
    return evaluation::Zova2Scorer(kExam, constants, keys);
}

// The evaluation as the program runs it, without the windows.
Timing evaluate(const Exam& e, long sheets) {
    dao::Database database = freshDatabase(e);
    Timing t;
    QElapsedTimer clock;
    clock.start();
    dao::Recordset readSheets = database.openTable(core::readSheetTableName(core::Mode::Zova2));
    const evaluation::TransferResult transferred =
        evaluation::TransferReaderFile(database, readSheets, e.reader, e.generated.layout, core::Mode::Zova2);
    t.transfer = clock.nsecsElapsed() / 1e9;

    clock.restart();
    dao::Recordset result = database.openTable(db::zova2ResultTableName(kExam));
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
    evaluation::Zova2Scorer scorer = zova2ScorerOf(e);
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

// A figure of /proc/self/status in kB (VmHWM: the peak resident memory; VmRSS: the resident now).
long statusKb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return -1;
    const QByteArray wanted = QByteArray(key) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(wanted)) return line.mid(wanted.size()).trimmed().split(' ').front().toLong();
    return -1;
}

// One large ZOVA2 run as the program makes it (transfer, then the run), alone in its process so its
// peak is its own: the time, the peak resident memory, the write-ahead log left beside the file and
// the memory still resident once the run's buffers are gone.
void largeRun(const QString& folder, long sheets) {
    Exam e = prepare(folder, sheets, 31);
    QByteArray().swap(e.generated.bytes);  // the file is written; the run reads it as the program does
    dao::Database database = freshDatabase(e);
    // Linux starts the peak over from here (the file's generation is not the run's).
    {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly)) clear.write("5");
    }
    QElapsedTimer clock;
    clock.start();
    {
        dao::Recordset readSheets = database.openTable(core::readSheetTableName(core::Mode::Zova2));
        evaluation::TransferResult transferred =
            evaluation::TransferReaderFile(database, readSheets, e.reader, e.generated.layout, core::Mode::Zova2);
        dao::Recordset result = database.openTable(db::zova2ResultTableName(kExam));
        evaluation::Zova2Scorer scorer = zova2ScorerOf(e);
        const evaluation::RunOutcome r = evaluation::runEvaluation({database, result, transferred.sheets, scorer});
        if (r.outcome != evaluation::Outcome::Done || r.records != sheets) {
            std::fprintf(stderr, "evaluation failed: %s\n", qPrintable(r.error));
            std::exit(1);
        }
    }
    const double seconds = clock.nsecsElapsed() / 1e9;
    const long peak = statusKb("VmHWM");
    const QFileInfo wal(databasePath(e) + QStringLiteral("-wal"));
    const qint64 walBytes = wal.exists() ? wal.size() : 0;
    const qint64 fileBytes = QFileInfo(databasePath(e)).size();
    dao::releaseMemory(database);
    const long after = statusKb("VmRSS");
    std::printf("ZOVA2 %ld sheets, transfer and run: %.1f s, peak %.0f MB, -wal after the run %.1f MB "
                "(database %.0f MB), resident after the run %.0f MB\n",
                sheets, seconds, peak / 1024.0, walBytes / 1048576.0, fileBytes / 1048576.0, after / 1024.0);
    database.close();
    removeDatabase(databasePath(e));
    QFile::remove(e.reader);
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

// What a mode's run writes: the read-sheet row, and the texts and numbers of its result row.
using SheetField = QString evaluation::ReadSheet::*;
struct Shape {
    const char* sheetTable;
    std::vector<std::pair<const char*, SheetField>> sheetFields;
    std::vector<std::pair<const char*, SheetField>> resultTexts;  // besides s_no
    std::vector<const char*> numbers;
};

Shape shapeOf(core::Mode mode) {
    using evaluation::ReadSheet;
    if (mode == core::Mode::Zova2)
        return {"ZOGECICI2",
                {{"E_GrNO", &ReadSheet::E_GrNO}, {"E_Adi", &ReadSheet::E_Adi}, {"E_CevSos", &ReadSheet::E_CevSos},
                 {"E_CevFen", &ReadSheet::E_CevFen}, {"E_Kit", &ReadSheet::E_Kit}, {"E_Tur", &ReadSheet::E_Tur},
                 {"E_Tel", &ReadSheet::E_Tel}},
                {{"E_Adi", &ReadSheet::E_Adi}, {"E_Tel", &ReadSheet::E_Tel}, {"E_Grno", &ReadSheet::E_GrNO},
                 {"E_CevSos", &ReadSheet::E_CevSos}, {"E_CevFen", &ReadSheet::E_CevFen}, {"E_Tur", &ReadSheet::E_Tur}},
                {"E_GYD",    "E_GYY",    "E_GKD",     "E_GKY",     "E_TURD",    "E_TURY",  "E_MATD",
                 "E_MATY",   "E_GEOD",   "E_GEOY",    "E_TARD",    "E_TARY",    "E_COGD",  "E_COGY",
                 "E_VATD",   "E_VATY",   "E_GYPUAN",  "E_GYN",     "E_GKPUAN",  "E_GKN",   "E_TURN",
                 "E_MATN",   "E_GEON",   "E_TARN",    "E_COGN",    "E_VATN",    "E_ZOPUAN1", "E_ZOPUAN2",
                 "E_ZOPUAN3", "der_GYE", "der_GKU",   "der_ZOV1",  "der_ZOV2",  "der_ZOV3"}};
    if (mode == core::Mode::DersBasari)
        return {"YUGECICI",
                {{"E_Adi", &ReadSheet::E_Adi}, {"E_GrNO", &ReadSheet::E_GrNO}, {"E_DERNO", &ReadSheet::E_DERNO},
                 {"E_Kt", &ReadSheet::E_Kit}, {"E_CevSos", &ReadSheet::E_CevSos}},
                {{"E_Adi", &ReadSheet::E_Adi}, {"E_Grno", &ReadSheet::E_GrNO}, {"E_DERNO", &ReadSheet::E_DERNO},
                 {"E_KT", &ReadSheet::E_Kit}, {"E_CEVSOS", &ReadSheet::E_CevSos}},
                {"E_SD", "E_SY", "E_SN", "E_SOSPUAN", "der_sos", "gder_sos"}};
    // The first mode's first run: both parts, the one not judged as zero, and the weighted score.
    Shape z{"YUGECICI",
            {{"E_GrNO", &ReadSheet::E_GrNO}, {"E_Adi", &ReadSheet::E_Adi}, {"E_CevSos", &ReadSheet::E_CevSos},
             {"E_CevFen", &ReadSheet::E_CevFen}, {"E_Kit", &ReadSheet::E_Kit}, {"E_Tel", &ReadSheet::E_Tel}},
            {{"E_Adi", &ReadSheet::E_Adi}, {"E_Tel", &ReadSheet::E_Tel}, {"E_Grno", &ReadSheet::E_GrNO},
             {"E_CEVSOS", &ReadSheet::E_CevSos}, {"E_CEVFEN", &ReadSheet::E_CevFen}, {"E_Kit", &ReadSheet::E_Kit}},
            {"E_GYD", "E_GYY", "E_GKD", "E_GKY", "E_EBD", "E_EBY", "E_GYPUAN", "E_GKPUAN", "E_EBPUAN", "E_ASP"}};
    static const std::vector<std::string> subjects = [] {
        std::vector<std::string> out;
        for (const char* subject : {"TUR", "MAT", "ITA", "COG", "TKU", "TYU", "GEL", "OGR", "REH", "PRO", "OGY", "OLC"})
            for (const char* ending : {"D", "Y", "N"}) out.push_back(std::string("E_") + subject + ending);
        return out;
    }();
    for (const std::string& field : subjects) z.numbers.push_back(field.c_str());
    return z;
}

// The statements of a table's indexes, to build them again after the rows.
std::vector<std::pair<std::string, std::string>> indexesOf(sqlite3* db, const QString& table) {
    std::vector<std::pair<std::string, std::string>> out;
    sqlite3_stmt* s = nullptr;
    check(sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1", -1, &s,
                             nullptr),
          db);
    sqlite3_bind_text(s, 1, table.toUtf8().constData(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(s) == SQLITE_ROW)
        out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                         reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
    sqlite3_finalize(s);
    return out;
}

void dropIndexes(sqlite3* db, const std::vector<std::pair<std::string, std::string>>& indexes) {
    for (const auto& [name, sql] : indexes)
        check(sqlite3_exec(db, ("DROP INDEX \"" + name + "\"").c_str(), nullptr, nullptr, nullptr), db);
}

void createIndexes(sqlite3* db, const std::vector<std::pair<std::string, std::string>>& indexes) {
    for (const auto& [name, sql] : indexes) check(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), db);
}

// The end of a raw limit: its indexes built again and its transaction committed; the seconds since
// `clock` started. A limit that did not handle every sheet measured the wrong thing.
double commitRawLimit(sqlite3* db, const std::vector<std::pair<std::string, std::string>>& indexes,
                      const QElapsedTimer& clock, long handled, long sheets) {
    createIndexes(db, indexes);
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (handled != sheets) std::abort();
    return seconds;
}

// The reader file read, converted and split, and each line cut into its read sheet, which is
// inserted into the read-sheet table through a raw prepared statement; `perSheet` then gets it.
template <class PerSheet>
long readSheetsRaw(sqlite3* db, const Exam& e, const Shape& shape, PerSheet perSheet) {
    QString columns, params;
    for (const auto& [name, member] : shape.sheetFields) {
        columns += (columns.isEmpty() ? QString() : QStringLiteral(", ")) + QString::fromLatin1(name);
        params += params.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
    }
    const QString insert =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(QString::fromLatin1(shape.sheetTable), columns, params);
    QFile f(e.reader);
    if (!f.open(QIODevice::ReadOnly)) std::abort();
    QByteArray bytes = f.readAll();
    // Course achievement cuts its fixed columns as they stand; the ZOVA modes convert the reader's
    // letters and cut by their layout.
    std::vector<evaluation::ReadSheet> sheets;
    if (e.mode == core::Mode::DersBasari) {
        sheets = evaluation::dersBasariSheetsOf(bytes).sheets;
    } else {
        core::convertOem857ToAnsiBytes(bytes);
        for (const evaluation::ReaderLine& line : evaluation::splitReaderLines(bytes))
            sheets.push_back(evaluation::readSheetOfLine(core::decodeCp1254(line.bytes), e.generated.layout, e.mode));
    }
    sqlite3_stmt* sheet = nullptr;
    check(sqlite3_prepare_v2(db, insert.toUtf8().constData(), -1, &sheet, nullptr), db);
    long read = 0;
    for (const evaluation::ReadSheet& s : sheets) {
        int c = 0;
        for (const auto& [name, member] : shape.sheetFields) bindText(sheet, ++c, s.*member);
        check(sqlite3_step(sheet), db);
        sqlite3_reset(sheet);
        perSheet(s, read++);
    }
    sqlite3_finalize(sheet);
    return read;
}

// The work no evaluation can avoid, on the same schema: the file read, converted and split, each
// line cut into its read sheet; the read-sheet row and a result row of the fields the run writes
// inserted through raw prepared statements in one transaction; the result table's indexes dropped
// before and created once after the rows, from their own definitions.
double limit(const Exam& e, long sheets) {
    dao::Database database = freshDatabase(e);
    sqlite3* db = database.handle();
    const QString table = resultTable(e.mode);
    const Shape shape = shapeOf(e.mode);
    const auto indexes = indexesOf(db, table);
    QString columns = QStringLiteral("s_no");
    QString params = QStringLiteral("?");
    for (const auto& [name, member] : shape.resultTexts) {
        columns += QStringLiteral(", ") + QString::fromLatin1(name);
        params += QStringLiteral(", ?");
    }
    for (const char* n : shape.numbers) {
        columns += QStringLiteral(", ") + QString::fromLatin1(n);
        params += QStringLiteral(", ?");
    }
    const QString insertResult = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(table, columns, params);

    QElapsedTimer clock;
    clock.start();
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    dropIndexes(db, indexes);
    sqlite3_stmt* result = nullptr;
    check(sqlite3_prepare_v2(db, insertResult.toUtf8().constData(), -1, &result, nullptr), db);
    const long written = readSheetsRaw(db, e, shape, [&](const evaluation::ReadSheet& s, long n) {
        bindText(result, 1, kExam);
        int c = 1;
        for (const auto& [name, member] : shape.resultTexts) bindText(result, ++c, s.*member);
        for (std::size_t k = 0; k < shape.numbers.size(); ++k)
            sqlite3_bind_double(result, ++c, static_cast<float>((n * 31 + static_cast<long>(k) * 7) % 97 / 1.3));
        check(sqlite3_step(result), db);
        sqlite3_reset(result);
    });
    sqlite3_finalize(result);
    return commitRawLimit(db, indexes, clock, written, sheets);
}

// ---- The first mode: an exam in two runs ----------------------------------------------------------

constexpr int kFirstPass = 0;   // EB first
constexpr int kSecondPass = 2;  // then GY-GK

evaluation::ZovaConstants zovaConstants() {
    evaluation::ZovaConstants c;
    c.dy = 4;
    c.highestWeightedScore = 100;
    c.counts = {30, 30, 25, 20, 5, 10, 12, 30, 18, 12, 30, 18};
    return c;
}

evaluation::ZovaPartKeys zovaKeys(const Exam& e, core::ZovaPart part) {
    evaluation::ZovaPartKeys keys;
    for (std::size_t b = 0; b < keys.size(); ++b)
        keys[b] = part == core::ZovaPart::EgitimBilimleri ? e.generated.keys.second[b] : e.generated.keys.first[b];
    return keys;
}

// The phases of a first-mode run as it reports them: the transfer, the sheets (judged, their
// records found or added and written), the final scores, and the ranks with the indexes and the
// commit.
struct ZovaPhases {
    double transfer = 0, sheets = 0, finalScores = 0, ranks = 0;
    double total() const { return transfer + sheets + finalScores + ranks; }
};

// One run of the first mode as the program makes it without its windows: the read-sheet table
// emptied, the reader file transferred, the sheets judged and stored; a second run finds each
// candidate by number and has the final scores and the four ranks made.
ZovaPhases zovaRun(const Exam& e, dao::Database& database, int pass, long sheets) {
    QElapsedTimer clock;
    clock.start();
    auto lap = [&] { return clock.nsecsElapsed() / 1e9; };
    ZovaPhases t;
    double mark = 0;
    evaluation::RunObserver observer;
    observer.phase = [&](evaluation::RunObserver::Phase p, long) {
        const double now = lap();
        if (p == evaluation::RunObserver::Sheets) t.transfer = now;
        if (p == evaluation::RunObserver::Statistics) t.sheets = now - mark;
        if (p == evaluation::RunObserver::Ranks) (t.sheets == 0 ? t.sheets : t.finalScores) = now - mark;
        mark = now;
    };
    database.deleteAllRecords(core::readSheetTableName(core::Mode::Zova));
    dao::Recordset readSheets = database.openTable(core::readSheetTableName(core::Mode::Zova));
    const evaluation::TransferResult transferred =
        evaluation::TransferReaderFile(database, readSheets, e.reader, e.generated.layout, core::Mode::Zova);
    dao::Recordset result = database.openTable(resultTable(core::Mode::Zova));
    const evaluation::ZovaConstants constants = zovaConstants();
    evaluation::ZovaScorer scorer(pass, kExam, constants, zovaKeys(e, core::zovaPassPart(pass)));
    evaluation::ZovaFinalScores finalScores(constants.highestWeightedScore);
    evaluation::RunRequest request{database, result, transferred.sheets, scorer};
    request.observer = observer;
    if (core::isSecondZovaRun(pass)) {
        request.policy = evaluation::FindRecords{QStringLiteral("Numara"), {}};
        request.statistics = &finalScores;
    }
    const evaluation::RunOutcome r = evaluation::runEvaluation(request);
    const double seconds = lap();
    if (r.outcome != evaluation::Outcome::Done || r.records != sheets) {
        std::fprintf(stderr, "first-mode run %d failed: %s\n", pass, qPrintable(r.error));
        std::exit(1);
    }
    // A first run has no ranks: its sheets' phase lasts to the end.
    (t.sheets == 0 ? t.sheets : t.ranks) = seconds - mark;
    return t;
}

// The work no second run can avoid, on a copy of the table the first run left: the file read,
// converted, split and cut into read sheets inserted raw; every candidate's row found by number
// (through a hash of the numbers, read once) and its part's fields updated; every weighted score
// read once, and each row's final score and four ranks written by one update; the result table's
// indexes dropped before and created once after, all in one transaction.
double secondLimit(const Exam& e, const QString& firstRunCopy, long sheets) {
    dao::Database database = dao::Database::open(firstRunCopy);
    sqlite3* db = database.handle();
    const QString table = resultTable(core::Mode::Zova);
    const Shape shape = shapeOf(core::Mode::Zova);
    const auto indexes = indexesOf(db, table);
    // The GY-GK part and what every pass writes.
    std::vector<std::string> numbers{"E_GYD", "E_GYY", "E_GKD", "E_GKY", "E_GYPUAN", "E_GKPUAN", "E_ASP"};
    for (const char* subject : {"TUR", "MAT", "ITA", "COG", "TKU", "TYU"})
        for (const char* ending : {"D", "Y", "N"}) numbers.push_back(std::string("E_") + subject + ending);
    QString sets = QStringLiteral("s_no = ?1, E_Adi = ?2, E_Tel = ?3, E_Grno = ?4, E_CEVSOS = ?5");
    for (std::size_t k = 0; k < numbers.size(); ++k)
        sets += QStringLiteral(", %1 = ?%2").arg(QString::fromStdString(numbers[k])).arg(k + 6);
    const QString update = QStringLiteral("UPDATE \"%1\" SET %2 WHERE rowid = ?%3").arg(table, sets).arg(numbers.size() + 6);
    const QString scores = QStringLiteral(
        "UPDATE \"%1\" SET E_ZOPUAN = ?1, der_GYE = ?2, der_GKU = ?3, der_EBI = ?4, der_ZOV = ?5 WHERE rowid = ?6")
                               .arg(table);

    QElapsedTimer clock;
    clock.start();
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    check(sqlite3_exec(db, "DELETE FROM YUGECICI", nullptr, nullptr, nullptr), db);
    dropIndexes(db, indexes);
    std::unordered_map<QString, sqlite3_int64> rows;
    {
        sqlite3_stmt* s = nullptr;
        check(sqlite3_prepare_v2(db, ("SELECT rowid, E_Grno FROM \"" + table.toStdString() + "\"").c_str(), -1, &s,
                                 nullptr),
              db);
        while (sqlite3_step(s) == SQLITE_ROW)
            rows.emplace(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1))),
                         sqlite3_column_int64(s, 0));
        sqlite3_finalize(s);
    }
    sqlite3_stmt* part = nullptr;
    check(sqlite3_prepare_v2(db, update.toUtf8().constData(), -1, &part, nullptr), db);
    long found = 0;
    readSheetsRaw(db, e, shape, [&](const evaluation::ReadSheet& s, long n) {
        const auto row = rows.find(s.E_GrNO);
        if (row == rows.end()) return;
        bindText(part, 1, kExam);
        bindText(part, 2, s.E_Adi);
        bindText(part, 3, s.E_Tel);
        bindText(part, 4, s.E_GrNO);
        bindText(part, 5, s.E_CevSos);
        for (std::size_t k = 0; k < numbers.size(); ++k)
            sqlite3_bind_double(part, static_cast<int>(k) + 6, static_cast<float>((n * 31 + static_cast<long>(k) * 7) % 97 / 1.3));
        sqlite3_bind_int64(part, static_cast<int>(numbers.size()) + 6, row->second);
        check(sqlite3_step(part), db);
        sqlite3_reset(part);
        ++found;
    });
    sqlite3_finalize(part);
    // Every weighted score once, then every row's score and ranks once.
    std::vector<std::pair<sqlite3_int64, double>> weighted;
    {
        sqlite3_stmt* s = nullptr;
        check(sqlite3_prepare_v2(db, ("SELECT rowid, E_ASP FROM \"" + table.toStdString() + "\"").c_str(), -1, &s,
                                 nullptr),
              db);
        while (sqlite3_step(s) == SQLITE_ROW) weighted.emplace_back(sqlite3_column_int64(s, 0), sqlite3_column_double(s, 1));
        sqlite3_finalize(s);
    }
    sqlite3_stmt* write = nullptr;
    check(sqlite3_prepare_v2(db, scores.toUtf8().constData(), -1, &write, nullptr), db);
    for (std::size_t r = 0; r < weighted.size(); ++r) {
        sqlite3_bind_double(write, 1, weighted[r].second * 1.1);
        for (int k = 0; k < 4; ++k) sqlite3_bind_double(write, k + 2, static_cast<double>((r * (k + 3)) % weighted.size() + 1));
        sqlite3_bind_int64(write, 6, weighted[r].first);
        check(sqlite3_step(write), db);
        sqlite3_reset(write);
    }
    sqlite3_finalize(write);
    return commitRawLimit(db, indexes, clock, found, sheets);
}

struct ZovaTiming {
    double first = 0, firstLimit = 0;
    double second = 0, secondLimit = 0;
    ZovaPhases secondPhases;  // of the best second run
};

// Both runs of a first-mode exam of `sheets` candidates, each beside its limit.
ZovaTiming zovaExam(const QString& folder, long sheets, std::uint32_t seed) {
    const Exam first = prepare(folder, sheets, seed, core::Mode::Zova);
    const Exam second = prepare(folder, sheets, seed, core::Mode::Zova, true);
    ZovaTiming t;
    t.firstLimit = limit(first, sheets);
    const QString copy = databasePath(first, "sinav1.mdb");
    {
        dao::Database database = freshDatabase(first);
        t.first = zovaRun(first, database, kFirstPass, sheets).total();
        database.close();
        removeDatabase(copy);
        if (!QFile::copy(databasePath(first), copy)) std::abort();
    }
    {
        dao::Database database = dao::Database::open(databasePath(first));
        t.secondPhases = zovaRun(second, database, kSecondPass, sheets);
        t.second = t.secondPhases.total();
    }
    t.secondLimit = secondLimit(second, copy, sheets);
    return t;
}

void reportZova(long sheets, const ZovaTiming& t) {
    std::printf("ZOVA evaluation in two runs, %ld candidates\n", sheets);
    std::printf("  first run          %8.3f s  limit %8.3f s  run / limit %5.2f x\n", t.first, t.firstLimit,
                t.first / t.firstLimit);
    std::printf("  second run         %8.3f s  limit %8.3f s  run / limit %5.2f x\n", t.second, t.secondLimit,
                t.second / t.secondLimit);
    const ZovaPhases& p = t.secondPhases;
    const std::pair<const char*, double> phases[] = {{"transfer", p.transfer}, {"sheets", p.sheets},
                                                     {"final scores", p.finalScores},
                                                     {"ranks, commit", p.ranks}};
    for (const auto& [name, seconds] : phases)
        std::printf("    %-16s %8.3f s  %5.1f %%\n", name, seconds, 100 * seconds / p.total());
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


// ---- Course achievement ----------------------------------------------------------------------

struct CourseTiming {
    double reading = 0;  // the file read, split and cut into sheets
    double judging = 0;  // the read sheets replaced, then the first round: every sheet judged, both
                         // ranks worked out
    double storing = 0;  // every result record with both ranks
    double ranks = 0;    // the result indexes built and the commit
    double total() const { return reading + judging + storing + ranks; }
};

CourseTiming evaluateCourse(const Exam& e, long sheets) {
    dao::Database database = freshDatabase(e);
    CourseTiming t;
    QElapsedTimer clock;
    clock.start();
    auto lap = [&] { return clock.nsecsElapsed() / 1e9; };
    const std::optional<evaluation::DersBasariReaderFile> file = evaluation::readDersBasariReaderFile(e.reader);
    if (!file) std::abort();
    t.reading = lap();

    dao::Recordset result = database.openTable(resultTable(e.mode));
    evaluation::DersBasariConstants constants;
    constants.dy = 4;
    constants.coefficient = 2;
    constants.course = QStringLiteral("MATEMATİK");
    evaluation::DersBasariScorer scorer(kExam, constants, e.generated.keys.first);
    // The phases as the run reports them: the first `sheets` steps judge, then each stored record
    // steps once; the ranks' steps come as the indexes that order them are built.
    long steps = 0;
    double storedAt = 0;
    evaluation::RunObserver observer;
    observer.advance = [&](long n) {
        steps += n;
        if (steps == sheets && t.judging == 0) t.judging = lap() - t.reading;
        if (steps == 2 * sheets && storedAt == 0) storedAt = lap();
    };
    evaluation::RunRequest request{database, result, file->sheets, scorer};
    request.observer = observer;
    request.firstInTransaction = [&](dao::Database& d) { evaluation::replaceDersBasariReadSheets(d, file->sheets); };
    const evaluation::RunOutcome r = evaluation::runEvaluation(request);
    const double all = lap();
    if (r.outcome != evaluation::Outcome::Done || r.records != sheets) {
        std::fprintf(stderr, "course evaluation failed: %s\n", qPrintable(r.error));
        std::exit(1);
    }
    t.storing = storedAt - t.reading - t.judging;
    t.ranks = all - storedAt;
    return t;
}

void reportCourse(long sheets, const CourseTiming& run, double raw) {
    const double total = run.total();
    std::printf("Course-achievement evaluation, %ld sheets in 40 groups\n", sheets);
    const std::pair<const char*, double> phases[] = {{"reading the file", run.reading}, {"judging", run.judging},
                                                     {"storing records", run.storing},
                                                     {"indexes, commit", run.ranks}};
    for (const auto& [name, seconds] : phases)
        std::printf("  %-20s %8.3f s  %5.1f %%\n", name, seconds, 100 * seconds / total);
    std::printf("  whole run            %8.3f s  %10.0f sheets/s\n", total, sheets / total);
    std::printf("  limit                %8.3f s  %10.0f sheets/s\n", raw, sheets / raw);
    std::printf("  run / limit          %8.2f x\n", total / raw);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The million-sheet run takes minutes and some 2 GB of disk: only when asked, on its own.
    if (argc > 1 && std::string(argv[1]) == "--large") {
        QTemporaryDir large;
        largeRun(large.path(), argc > 2 ? std::atol(argv[2]) : 1000000);
        return 0;
    }
    const long sheets = argc > 1 ? std::atol(argv[1]) : 100000;
    const long small = std::max(1L, sheets / 10);
    QTemporaryDir dir;

    auto best = [](const Exam& e, long n, Timing& run, double& raw) {
        for (int round = 0; round < 3; ++round) {
            const Timing t = evaluate(e, n);
            if (round == 0 || t.total() < run.total()) run = t;
            const double l = limit(e, n);
            if (round == 0 || l < raw) raw = l;
        }
    };
    auto bestZova = [&](long n, std::uint32_t seed) {
        ZovaTiming b;
        for (int round = 0; round < 3; ++round) {
            const ZovaTiming t = zovaExam(dir.path(), n, seed);
            if (round == 0 || t.first < b.first) b.first = t.first;
            if (round == 0 || t.firstLimit < b.firstLimit) b.firstLimit = t.firstLimit;
            if (round == 0 || t.second < b.second) {
                b.second = t.second;
                b.secondPhases = t.secondPhases;
            }
            if (round == 0 || t.secondLimit < b.secondLimit) b.secondLimit = t.secondLimit;
        }
        return b;
    };
    Timing smallRun, run;
    double smallLimit = 0, raw = 0;
    const Exam smallExam = prepare(dir.path(), small, 11);
    best(smallExam, small, smallRun, smallLimit);
    const Exam exam = prepare(dir.path(), sheets, 12);
    best(exam, sheets, run, raw);
    const ZovaTiming smallZova = bestZova(small, 13);
    const ZovaTiming zova = bestZova(sheets, 14);

    report(small, smallRun, smallLimit);
    report(sheets, run, raw);
    std::printf("%ld / %ld sheets take %.2f times as long (the limit %.2f times)\n", sheets, small,
                run.total() / smallRun.total(), raw / smallLimit);
    reportZova(small, smallZova);
    reportZova(sheets, zova);
    std::printf("%ld / %ld candidates: the first run takes %.2f times as long, the second %.2f times (the limits "
                "%.2f and %.2f times)\n",
                sheets, small, zova.first / smallZova.first, zova.second / smallZova.second,
                zova.firstLimit / smallZova.firstLimit, zova.secondLimit / smallZova.secondLimit);

    auto bestCourse = [](const Exam& e, long n, CourseTiming& run, double& raw) {
        for (int round = 0; round < 3; ++round) {
            const CourseTiming t = evaluateCourse(e, n);
            if (round == 0 || t.total() < run.total()) run = t;
            const double l = limit(e, n);
            if (round == 0 || l < raw) raw = l;
        }
    };
    CourseTiming smallCourse, course;
    double smallCourseLimit = 0, courseRaw = 0;
    bestCourse(prepare(dir.path(), small, 21, core::Mode::DersBasari), small, smallCourse, smallCourseLimit);
    bestCourse(prepare(dir.path(), sheets, 22, core::Mode::DersBasari), sheets, course, courseRaw);
    reportCourse(small, smallCourse, smallCourseLimit);
    reportCourse(sheets, course, courseRaw);
    std::printf("%ld / %ld course sheets take %.2f times as long (the limit %.2f times)\n", sheets, small,
                course.total() / smallCourse.total(), courseRaw / smallCourseLimit);
    return 0;
}

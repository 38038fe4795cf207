// Throughput of a whole ZOVA2 evaluation (transfer of the reader file, scoring, the five rank passes)
// into a real sinav.mdb, beside the engine's raw limit measured in the same run: the same file read,
// the same number of rows of the result table's width inserted through one prepared statement in one
// transaction. Prints sheets per second for both, their ratio, and how the run scales from 10,000 to
// 100,000 sheets.
//
//   bench_evaluation [sheets]     (default 100000; the 10,000 run is made as well)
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
#include "evaluation/SyntheticReader.h"
#include "evaluation/Zova2Scorer.h"

namespace {

struct Timing {
    double transfer = 0;
    double scoring = 0;
    double ranksStart = 0;  // within scoring
    double load = 0;        // within scoring
    double total() const { return transfer + scoring; }
};

evaluation::Zova2Keys keysOf(const evaluation::SyntheticKeys& k) {
    evaluation::Zova2Keys keys;
    for (int b = 0; b < 5; ++b) {
        keys.genelYetenek[b] = k.first[b];
        keys.genelKultur[b] = k.second[b];
    }
    return keys;
}

// The evaluation as the program runs it, without the windows.
Timing evaluate(const QString& folder, long sheets, std::uint32_t seed) {
    const QString dbPath = QDir(folder).filePath(QStringLiteral("sinav.mdb"));
    QFile::remove(dbPath);
    db::makeDatabase(dbPath, db::ShippedDb::Sinav);
    const QString reader = QDir(folder).filePath(QStringLiteral("okuma.dat"));
    const evaluation::SyntheticReader generated = evaluation::generateSyntheticReader({core::Mode::Zova2, sheets, seed});
    {
        QFile f(reader);
        if (!f.open(QIODevice::WriteOnly)) std::abort();
        f.write(generated.bytes);
    }

    dao::Database database = dao::Database::open(dbPath);
    Timing t;
    QElapsedTimer clock;
    clock.start();
    dao::Recordset readSheets = database.openTable(QStringLiteral("ZOGECICI2"));
    const evaluation::TransferResult transferred =
        evaluation::TransferReaderFile(database, readSheets, reader, generated.layout, core::Mode::Zova2);
    t.transfer = clock.nsecsElapsed() / 1e9;

    clock.restart();
    const std::vector<evaluation::ReadSheet>& read = transferred.sheets;
    t.load = clock.nsecsElapsed() / 1e9;
    db::CreateZova2ResultTable(database, QStringLiteral("zo2B1"));
    dao::Recordset result = database.openTable(QStringLiteral("zo2B1"));
    evaluation::Zova2Constants constants;
    constants.dy = 4;
    constants.counts = {37, 34, 4, 37, 23, 15};
    evaluation::RunObserver observer;
    observer.phase = [&](evaluation::RunObserver::Phase p, long) {
        if (p == evaluation::RunObserver::Ranks) t.ranksStart = clock.nsecsElapsed() / 1e9;
    };
    evaluation::Zova2Scorer scorer(QStringLiteral("B1"), constants, keysOf(generated.keys));
    const evaluation::RunOutcome r =
        evaluation::runEvaluation({database, result, read, scorer, evaluation::AddRecords{}, nullptr, observer});
    t.scoring = clock.nsecsElapsed() / 1e9;
    if (r.outcome != evaluation::Outcome::Done || r.records != sheets) {
        std::fprintf(stderr, "evaluation failed: %s\n", qPrintable(r.error));
        std::exit(1);
    }
    return t;
}

void check(int rc, sqlite3* db) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// The raw limit: read the reader file and insert as many rows of the result table's width through
// one prepared statement in one transaction.
double rawLimit(const QString& folder, long sheets, bool withIndexes) {
    const QString dbPath = QDir(folder).filePath(QStringLiteral("raw.db"));
    QFile::remove(dbPath);
    QFile::remove(dbPath + QStringLiteral("-wal"));
    const QString reader = QDir(folder).filePath(QStringLiteral("okuma.dat"));
    const dao::TableDef def = db::zova2ResultTableDef(QStringLiteral("raw"));

    sqlite3* db = nullptr;
    check(sqlite3_open(dbPath.toUtf8().constData(), &db), db);
    QString create = QStringLiteral("CREATE TABLE raw (");
    QString insert = QStringLiteral("INSERT INTO raw VALUES (");
    for (std::size_t i = 0; i < def.fields.size(); ++i) {
        const bool text = def.fields[i].type == dao::FieldType::Text;
        create += (i ? QStringLiteral(", ") : QString()) + QStringLiteral("c%1 ").arg(i) +
                  (text ? QStringLiteral("TEXT") : QStringLiteral("REAL"));
        insert += i ? QStringLiteral(", ?") : QStringLiteral("?");
    }
    check(sqlite3_exec(db, (create + QStringLiteral(")")).toUtf8().constData(), nullptr, nullptr, nullptr), db);
    if (withIndexes) {
        for (const dao::IndexDef& index : def.indexes) {
            int column = 0;
            for (std::size_t i = 0; i < def.fields.size(); ++i)
                if (def.fields[i].name.compare(index.fields.front(), Qt::CaseInsensitive) == 0) column = static_cast<int>(i);
            const QString sql = QStringLiteral("CREATE INDEX \"raw_%1\" ON raw (c%2)").arg(index.name).arg(column);
            check(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), db);
        }
    }

    QElapsedTimer clock;
    clock.start();
    QFile f(reader);
    if (!f.open(QIODevice::ReadOnly)) std::abort();
    QByteArray bytes = f.readAll();
    core::convertOem857ToAnsiBytes(bytes);
    const std::vector<evaluation::ReaderLine> lines = evaluation::splitReaderLines(bytes);
    sqlite3_stmt* stmt = nullptr;
    check(sqlite3_prepare_v2(db, (insert + QStringLiteral(")")).toUtf8().constData(), -1, &stmt, nullptr), db);
    check(sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), db);
    long written = 0;
    for (const evaluation::ReaderLine& line : lines) {
        const QByteArray row = core::decodeCp1254(line.bytes).toUtf8();
        for (std::size_t i = 0; i < def.fields.size(); ++i) {
            const int col = static_cast<int>(i) + 1;
            if (def.fields[i].type == dao::FieldType::Text) {
                const int width = std::min<int>(def.fields[i].size, static_cast<int>(row.size()));
                sqlite3_bind_text(stmt, col, row.constData(), width, SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_double(stmt, col, static_cast<double>(i) * 0.5 + written);
            }
        }
        check(sqlite3_step(stmt), db);
        sqlite3_reset(stmt);
        ++written;
    }
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    sqlite3_finalize(stmt);
    const double seconds = clock.nsecsElapsed() / 1e9;
    sqlite3_close(db);
    if (written != sheets) std::abort();
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const long sheets = argc > 1 ? std::atol(argv[1]) : 100000;
    const long small = std::max(1L, sheets / 10);
    QTemporaryDir dir;

    const Timing smallRun = evaluate(dir.path(), small, 11);
    const double smallRaw = rawLimit(dir.path(), small, false);
    const Timing run = evaluate(dir.path(), sheets, 12);
    const double raw = rawLimit(dir.path(), sheets, false);
    const double rawIndexed = rawLimit(dir.path(), sheets, true);

    std::printf("ZOVA2 evaluation, %ld sheets\n", sheets);
    std::printf("  transfer            %8.3f s\n", run.transfer);
    std::printf("  reading the sheets  %8.3f s\n", run.load);
    std::printf("  scoring             %8.3f s\n", run.ranksStart - run.load);
    std::printf("  rank passes         %8.3f s\n", run.scoring - run.ranksStart);
    std::printf("  whole run           %8.3f s  %10.0f sheets/s\n", run.total(), sheets / run.total());
    std::printf("  raw limit           %8.3f s  %10.0f sheets/s\n", raw, sheets / raw);
    std::printf("  run / raw limit     %8.2f x\n", run.total() / raw);
    std::printf("  raw, result indexes %8.3f s  %10.0f sheets/s  (run / this %.2f x)\n", rawIndexed,
                sheets / rawIndexed, run.total() / rawIndexed);
    std::printf("%ld sheets: run %.3f s (raw %.3f s); %ld / %ld sheets take %.2f times as long\n", small,
                smallRun.total(), smallRaw, sheets, small, run.total() / smallRun.total());
    return 0;
}

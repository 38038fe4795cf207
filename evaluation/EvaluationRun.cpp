#include "evaluation/EvaluationRun.h"

#include <QChar>

#include <cstdint>

#include "core/Answers.h"
#include "core/Booklets.h"
#include "core/SharedValues.h"
#include "db/InUse.h"
#include "evaluation/MemoryRanks.h"
#include "platform/dao/Maintenance.h"

namespace evaluation {

namespace {

// A new or found record of the result table, written through its recordset. Each field of the
// definition the scorer addresses is looked up by its name in the recordset once.
class RecordsetRecord : public ResultRecord {
public:
    RecordsetRecord(dao::Recordset& records, const dao::TableDef& def) : records_(records) {
        places_.reserve(def.fields.size());
        for (const dao::FieldDef& f : def.fields) places_.push_back(records.fieldIndex(f.name));
    }
    void set(int field, const QVariant& value) override { records_.setValue(place(field), value); }
    QVariant value(int field) const override { return records_.value(place(field)); }

private:
    int place(int field) const { return places_[static_cast<std::size_t>(field)]; }
    dao::Recordset& records_;
    std::vector<int> places_;
};

// Each sheet's booklet (0..4), and in `refused` every sheet whose letter names none.
std::vector<std::int8_t> bookletsOf(const std::vector<ReadSheet>& sheets, std::vector<long>& refused) {
    std::vector<std::int8_t> booklets(sheets.size());
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const int b = core::bookletIndex(sheets[i].E_Kit);
        if (b < 0) refused.push_back(static_cast<long>(i));
        booklets[i] = static_cast<std::int8_t>(b);
    }
    return booklets;
}

// Whatever way the run ends, the caller's recordset is open on the table as it then stands.
struct ReopenOnExit {
    dao::Database& database;
    dao::Recordset& recordset;
    const QString& table;
    ~ReopenOnExit() {
        dao::tolerate([&] { recordset = database.openTable(table); });
    }
};

// However the run ends, its transaction is over by the time this goes: the write-ahead log, grown
// as large as everything the run wrote, is moved into the file and cut back to nothing, as far as
// that can be done without waiting for another program that reads the file.
struct CheckpointOnExit {
    dao::Database& database;
    ~CheckpointOnExit() {
        dao::tolerate([&] { dao::foldLogWithoutWaiting(database); });
    }
};

// The table's indexes down for the writes of the sheets, inside the run's transaction.
dao::SuspendedIndexes suspendIndexes(dao::Database& database, const QString& table, const FindRecords* find) {
    // Every index but the one the records are found by is built once after the edits.
    if (find) return dao::SuspendedIndexes(database, table, QStringList{find->index});
    // Earlier results go only together with the new ones: a stop rolls this back as well. The table
    // itself stays as it is, with every field and index it has; only its records are replaced. Its
    // indexes are built once over the finished records.
    database.deleteAllRecords(table);
    return dao::SuspendedIndexes(database, table);
}

// Judges the sheets in order, each against its own booklet, and hands each judged one to `use`. A
// key letter without verdict ends the round: its place goes into `error` and the sheet's index is
// returned; -1 when every sheet was judged.
template <class Use>
long judgeEach(const RunRequest& request, const std::vector<std::int8_t>& booklets, KeyErrorPlace& error, Use&& use) {
    for (std::size_t i = 0; i < request.sheets.size(); ++i) {
        request.observer.step(1);
        if (std::optional<KeyErrorPlace> e = request.scorer.judge(request.sheets[i], booklets[i])) {
            error = *e;
            return static_cast<long>(i);
        }
        use(i);
    }
    return -1;
}

// Seeks the record of the sheet's candidate, asking again for a number that is not there: the number
// it was found by, or an empty text when the sheet is skipped.
QString seekCandidate(dao::Recordset& finder, const FindRecords& find, const ReadSheet& sheet) {
    QString number = sheet.E_GrNO;
    for (;;) {
        finder.seek(QVariant(number));
        if (!finder.noMatch()) return number;
        number = find.askAgain ? find.askAgain(sheet, number) : QString();
        if (number.isEmpty()) return number;
    }
}

// The recordset the candidates' records are sought and edited on, ordered by the number: it never
// moves, so the order that an edit of a number makes stale is never read again. The walks after the
// sheets keep the table's own order.
dao::Recordset candidatesByNumber(dao::Database& database, const QString& table, const FindRecords* find) {
    dao::Recordset finder;
    if (find) {
        finder = database.openTable(table);
        finder.setIndex(find->index);
    }
    return finder;
}

// The round that writes the records: each sheet's own, added to `records` or found by number on
// `finder`, stored once with the ranks worked out from the sheets, and counted in `result.records`.
// Returns the index of the sheet with a key error, or -1.
long writeRecords(const RunRequest& request, const std::vector<std::int8_t>& booklets, const dao::TableDef& def,
                  const RanksFromSheets& early, dao::Recordset& records, dao::Recordset& finder, RunOutcome& result) {
    const FindRecords* find = std::get_if<FindRecords>(&request.policy);
    dao::Recordset& edited = find ? finder : records;
    RecordsetRecord record(edited, def);
    return judgeEach(request, booklets, result.keyError, [&](std::size_t i) {
        const ReadSheet& sheet = request.sheets[i];
        QString number = sheet.E_GrNO;
        if (find) {
            number = seekCandidate(finder, *find, sheet);
            if (number.isEmpty()) return;
            finder.edit();
        } else {
            records.addNew();
        }
        request.scorer.write(sheet, number, record);
        early.write(i, record);
        edited.update();
        ++result.records;
    });
}

// The statistics pass over the finished table, in the order its values depend on, unless it is made
// in the walk of the ranks from the stored keys. False when it refuses the table.
bool makeStatistics(const RunRequest& request, const RanksFromStoredKeys& late, dao::Recordset& records, long total) {
    if (!request.statistics) return true;
    request.observer.start(RunObserver::Statistics, request.statistics->steps(total));
    if (late.makesStatistics()) return true;
    orderForStatistics(records, std::get_if<FindRecords>(&request.policy));
    if (!request.statistics->run(records, [&](long steps) { request.observer.step(steps); })) return false;
    records.setIndex(QString());
    return true;
}

// Every index built again, one at a time so the run can tell that it is still going in between; the
// ranks worked out from the sheets are counted as the index that orders them is built.
void restoreIndexes(dao::SuspendedIndexes& indexes, const dao::TableDef& def, const RanksFromSheets& early,
                    const RunObserver& observer) {
    for (const dao::IndexDef& index : def.indexes) {
        indexes.restore({index.name});
        observer.step(early.stepsOfIndex(index.name));
    }
    indexes.restoreAll();
}

}  // namespace

RunOutcome runEvaluation(const RunRequest& request) {
    RunOutcome result;
    auto stop = [&](Outcome outcome, long sheet) {
        result.outcome = outcome;
        result.sheetIndex = sheet;
        result.records = 0;
        return result;
    };
    auto failed = [&](const QString& error, dao::Error::Code code = dao::Error::Sql) {
        result.error = error;
        result.errorCode = code;
        return stop(Outcome::DatabaseError, -1);
    };
    const RunObserver& observer = request.observer;
    auto advance = [&](long steps) { observer.step(steps); };
    const long count = static_cast<long>(request.sheets.size());

    // Refused before anything is written: a sheet is only ever judged against its own booklet.
    const std::vector<std::int8_t> booklets = bookletsOf(request.sheets, result.refusedSheets);
    if (!result.refusedSheets.empty()) return stop(Outcome::BadBooklet, result.refusedSheets.front());

    dao::Database& database = request.database;
    QString table;
    if (!dao::tolerate([&] { table = request.resultTable.tableName(); }) || table.isEmpty())
        return failed(QStringLiteral("Sonuç tablosu açılamadı."));
    const ReopenOnExit reopen{database, request.resultTable, table};
    const CheckpointOnExit checkpoint{database};

    try {
        const dao::TableDef def = request.resultTable.tableDef();
        request.scorer.prepare(def);
        const std::vector<RankPass> plan = request.scorer.rankPlan();
        const FindRecords* find = std::get_if<FindRecords>(&request.policy);
        const bool sheetsAreTheTable = !find && !request.statistics;

        dao::Transaction transaction(database);
        if (request.firstInTransaction) request.firstInTransaction(database);
        request.resultTable.close();
        dao::SuspendedIndexes indexes = suspendIndexes(database, table, find);
        dao::Recordset records = database.openTable(table);
        dao::Recordset finder = candidatesByNumber(database, table, find);

        // Progress: one step per sheet and round; in the rank phase one step per record and pass,
        // those worked out from the sheets counted as the index that orders them is built.
        RanksFromSheets early(plan, def, sheetsAreTheTable, request.sheets.size());
        observer.start(RunObserver::Sheets, early.passes() > 0 ? 2 * count : count);
        if (early.passes() > 0) {
            const long at = judgeEach(request, booklets, result.keyError,
                                      [&](std::size_t i) { early.keep(i, request.sheets[i], request.scorer); });
            if (at >= 0) return stop(Outcome::KeyError, at);
            early.rank();
        }
        const long at = writeRecords(request, booklets, def, early, records, finder, result);
        if (at >= 0) return stop(Outcome::KeyError, at);

        const long total = records.recordCount();
        const RanksFromStoredKeys late(plan, def, sheetsAreTheTable, request.statistics);
        if (!makeStatistics(request, late, records, total)) return stop(Outcome::Refused, -1);
        // Ranks from the stored keys while the indexes are still down; the rest walk the indexes.
        if (late.passes() > 0 && !late.write(records, find, total, observer)) return stop(Outcome::Refused, -1);
        if (early.passes() > 0) observer.start(RunObserver::Ranks, static_cast<long>(plan.size()) * count);
        restoreIndexes(indexes, def, early, observer);

        const std::size_t inMemory = early.passes() + late.passes();
        const std::span<const RankPass> walked(plan.data() + inMemory, plan.size() - inMemory);
        if (!walked.empty()) {
            if (inMemory == 0) observer.start(RunObserver::Ranks, static_cast<long>(walked.size()) * total);
            writeRanksByWalking(records, walked, advance);
        }
        records.close();
        finder.close();
        transaction.commit();
    } catch (const dao::Error& e) {
        return failed(QString::fromStdString(e.what()), e.code());
    }
    return result;
}

QString badBookletMessage(const std::vector<ReadSheet>& sheets, std::span<const long> refused, core::Mode mode) {
    const QChar cr(13);
    constexpr std::size_t kNamed = 20;
    QString text = refused.size() == 1 ? QStringLiteral("Kitapçık türü hatalı:")
                                       : QStringLiteral("Kitapçık türü hatalı kağıtlar (%1):").arg(refused.size());
    for (std::size_t i = 0; i < refused.size() && i < kNamed; ++i) {
        const ReadSheet& s = sheets[static_cast<std::size_t>(refused[i])];
        const QString number = mode == core::Mode::DersBasari ? QStringLiteral("Öğrenci No ") + s.E_DERNO
                                                               : QStringLiteral("TC Kimlik No ") + s.E_GrNO;
        text += cr + QStringLiteral("Satır ") + QString::number(s.lineNumber) + QStringLiteral(": ") +
                s.E_Adi.trimmed() + QStringLiteral(", ") + number + QStringLiteral(": \"") + s.E_Kit +
                QStringLiteral("\"");
    }
    if (refused.size() > kNamed)
        text += cr + QStringLiteral("ve %1 kağıt daha").arg(refused.size() - kNamed);
    return text + cr +
           QStringLiteral("Kitapçık türü A, B, C, D veya E olmalıdır. Düzelttikten sonra tekrar değerlendirin.");
}

QString failureMessage(const QString& whatFailed, dao::Error::Code code, const QString& engineText) {
    QString reason;
    switch (code) {
    case dao::Error::Busy:
        reason = db::databaseInUseMessage(QStringLiteral("Onu kapattıktan sonra tekrar değerlendirin."));
        break;
    case dao::Error::DiskFull:
        reason = QStringLiteral("Diskte yer kalmadı.") + core::shared::LineBreak +
                 QStringLiteral("Yer açtıktan sonra tekrar değerlendirin.");
        break;
    default:
        reason = engineText;
        break;
    }
    return whatFailed + core::shared::LineBreak + reason;
}

QString failureMessage(const QString& whatFailed, const dao::Error& error) {
    return failureMessage(whatFailed, error.code(), QString::fromStdString(error.what()));
}

QString keyErrorMessage(const KeyErrorPlace& place) {
    const QString character =
        place.character.isEmpty() ? QStringLiteral("(anahtar bu soruya ulaşmıyor)") : place.character;
    return core::keyErrorMessage() + core::shared::LineBreak + QStringLiteral("Kitapçık ") + core::bookletLetter(place.booklet) +
           QStringLiteral(", ") + place.test + QStringLiteral(", soru ") + QString::number(place.question) +
           QStringLiteral(": ") + character;
}

}  // namespace evaluation

#include "evaluation/EvaluationRun.h"

#include <QChar>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/Answers.h"
#include "core/Booklets.h"
#include "platform/dao/Maintenance.h"

namespace evaluation {

namespace {

// A new or found record of the result table, written through its recordset.
class RecordsetRecord : public ResultRecord {
public:
    RecordsetRecord(dao::Recordset& records, const dao::TableDef& def) : records_(records), def_(def) {}
    void set(int field, const QVariant& value) override {
        records_.setValue(def_.fields[static_cast<std::size_t>(field)].name, value);
    }
    QVariant value(int field) const override {
        return records_.value(def_.fields[static_cast<std::size_t>(field)].name);
    }

private:
    dao::Recordset& records_;
    const dao::TableDef& def_;
};

// A value of a key field as the table stores it and its index orders it.
RankKey rankKeyOf(const QVariant& v, dao::FieldType type) {
    bool ok = false;
    double d = v.isNull() ? 0 : v.toDouble(&ok);
    // The engine keeps a number that is not one as Null.
    if (!ok || std::isnan(d)) return RankKey{};
    if (type == dao::FieldType::Single) d = static_cast<float>(d);
    return RankKey{false, d};
}

// Keeps only the keys of the rank passes worked out in memory, as the table would store them.
class KeyCapture : public ResultRecord {
public:
    KeyCapture(const dao::TableDef& def, const std::vector<int>& keyFields) : def_(def), keyFields_(keyFields) {
        values_.resize(def.fields.size());
    }
    void start() {
        for (int f : keyFields_) values_[static_cast<std::size_t>(f)] = QVariant();
    }
    void set(int field, const QVariant& value) override { values_[static_cast<std::size_t>(field)] = value; }
    QVariant value(int field) const override { return values_[static_cast<std::size_t>(field)]; }
    RankKey key(int field) const {
        return rankKeyOf(values_[static_cast<std::size_t>(field)], def_.fields[static_cast<std::size_t>(field)].type);
    }

private:
    const dao::TableDef& def_;
    const std::vector<int>& keyFields_;
    std::vector<QVariant> values_;
};

bool isNumeric(dao::FieldType type) {
    return type == dao::FieldType::Single || type == dao::FieldType::Double || type == dao::FieldType::Long ||
           type == dao::FieldType::Integer;
}

// A rank worked out in memory: from the top over a score the scorer writes, or within the groups of
// a text field the scorer writes, each group ordered by the rank of an earlier such pass.
struct MemoryPass {
    int keyField = 0;     // the score, or the group field
    int orderedBy = -1;   // within groups: the earlier pass whose rank orders each group
};

// The leading passes whose ranks can be worked out before the records are stored: ranks from the
// top over an index of one numeric field that the scorer writes, and ranks within groups over an
// index of the group field and the rank field of such a pass. The rest walk the stored table.
std::size_t passesInMemory(const std::vector<RankPass>& plan, const dao::TableDef& def,
                           std::vector<MemoryPass>& passes) {
    std::size_t n = 0;
    auto rankedBy = [&](const QString& field) {
        for (std::size_t p = 0; p < n; ++p)
            if (plan[p].rankField.compare(field, Qt::CaseInsensitive) == 0) return static_cast<int>(p);
        return -1;
    };
    for (const RankPass& pass : plan) {
        const dao::IndexDef* index = def.index(pass.index);
        if (!index || !def.field(pass.rankField)) break;
        if (pass.groupField.isEmpty()) {
            if (index->fields.size() != 1) break;
            const dao::FieldDef* field = def.field(index->fields.front());
            if (!field || !isNumeric(field->type)) break;
            // A key that an earlier pass ranks is known only once that pass has stored it.
            if (rankedBy(field->name) >= 0) break;
            passes.push_back({fieldIndex(def, field->name), -1});
        } else {
            if (index->fields.size() != 2 || index->fields[0].compare(pass.groupField, Qt::CaseInsensitive) != 0) break;
            const dao::FieldDef* group = def.field(pass.groupField);
            const int orderedBy = rankedBy(index->fields[1]);
            if (!group || group->type != dao::FieldType::Text || orderedBy < 0 || rankedBy(group->name) >= 0) break;
            passes.push_back({fieldIndex(def, group->name), orderedBy});
        }
        ++n;
    }
    return n;
}

// The places of `values` (those of an index's one text field, in the table's order) in the order of
// that index: Null first, then the Turkish order of the index, equal texts in the table's order.
std::vector<std::size_t> orderOfTextIndex(const std::vector<QVariant>& values) {
    std::vector<QString> texts(values.size());
    // 0 Null, 1 ASCII digits alone (which the collation orders as their characters), 2 any other text.
    std::vector<std::uint8_t> kinds(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i].isNull()) continue;
        texts[i] = values[i].toString();
        kinds[i] = std::all_of(texts[i].cbegin(), texts[i].cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }) ? 1 : 2;
    }
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if ((kinds[a] == 0) != (kinds[b] == 0)) return kinds[a] == 0;
        if (kinds[a] == 0) return false;
        if (kinds[a] == 1 && kinds[b] == 1) return texts[a] < texts[b];
        return dao::compareText(texts[a], texts[b]) < 0;
    });
    return order;
}

}  // namespace

bool FieldStatistics::run(dao::Recordset& table, const std::function<void(long)>& advance) {
    // The walks keep the order the table has on entry; the values written do not move it.
    std::vector<dao::Bookmark> marks;
    std::vector<QVariant> inputs;
    if (table.recordCount() > 0) {
        for (table.moveFirst(); !table.eof(); table.moveNext()) {
            marks.push_back(table.bookmark());
            inputs.push_back(table.value(input_));
            if (advance) advance(1);
        }
    }
    const std::optional<std::vector<QVariant>> values = outputs(inputs);
    if (!values) return false;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        table.setBookmark(marks[i]);
        table.edit();
        table.setValue(output_, (*values)[i]);
        table.update();
        if (advance) advance(1);
    }
    return true;
}

int fieldIndex(const dao::TableDef& table, const QString& name) {
    for (std::size_t i = 0; i < table.fields.size(); ++i)
        if (table.fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    throw dao::Error(dao::Error::FieldNotFound,
                     "no field '" + name.toStdString() + "' in '" + table.name.toStdString() + "'");
}

RunOutcome runEvaluation(const RunRequest& request) {
    RunOutcome result;
    const std::vector<ReadSheet>& sheets = request.sheets;
    const RunObserver& observer = request.observer;
    auto phase = [&](RunObserver::Phase p, long steps) { observer.start(p, steps); };
    auto advance = [&](long steps) { observer.step(steps); };
    const long count = static_cast<long>(sheets.size());

    // Refused before anything is written: a sheet is only ever judged against its own booklet.
    std::vector<std::int8_t> booklets(sheets.size());
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const int b = core::bookletIndex(sheets[i].E_Kit);
        if (b < 0) result.refusedSheets.push_back(static_cast<long>(i));
        booklets[i] = static_cast<std::int8_t>(b);
    }
    if (!result.refusedSheets.empty()) {
        result.outcome = Outcome::BadBooklet;
        result.sheetIndex = result.refusedSheets.front();
        return result;
    }

    dao::Database& database = request.database;
    dao::Recordset& resultTable = request.resultTable;
    QString table;
    if (!dao::tolerate([&] { table = resultTable.tableName(); }) || table.isEmpty()) {
        result.outcome = Outcome::DatabaseError;
        result.error = QStringLiteral("Sonuç tablosu açılamadı.");
        return result;
    }
    // Whatever way the run ends, the caller's recordset is open on the table as it then stands.
    struct Reopen {
        dao::Database& database;
        dao::Recordset& recordset;
        const QString& table;
        ~Reopen() {
            dao::tolerate([&] { recordset = database.openTable(table); });
        }
    } reopen{database, resultTable, table};
    // However the run ends, its transaction is over by the time this goes: the write-ahead log,
    // grown as large as everything the run wrote, is moved into the file and cut back to nothing.
    struct Checkpoint {
        dao::Database& database;
        ~Checkpoint() {
            dao::tolerate([&] { dao::checkpoint(database); });
        }
    } checkpoint{database};

    auto stop = [&](Outcome outcome, long sheet) {
        result.outcome = outcome;
        result.sheetIndex = sheet;
        result.records = 0;
        return result;
    };

    try {
        Scorer& scorer = request.scorer;
        const dao::TableDef def = resultTable.tableDef();
        scorer.prepare(def);
        const std::vector<RankPass> plan = scorer.rankPlan();
        const FindRecords* find = std::get_if<FindRecords>(&request.policy);

        dao::Transaction transaction(database);
        if (request.firstInTransaction) request.firstInTransaction(database);
        resultTable.close();
        std::optional<dao::SuspendedIndexes> indexes;
        if (!find) {
            // Earlier results go only together with the new ones: a stop rolls this back as well.
            // The table itself stays as it is, with every field and index it has; only its records
            // are replaced. Its indexes are built once over the finished records.
            database.deleteAllRecords(table);
            indexes.emplace(database, table);
        } else {
            // Every index but the one the records are found by is built once after the edits.
            indexes.emplace(database, table, QStringList{find->index});
        }
        dao::Recordset records = database.openTable(table);

        // Ranks worked out before the records are stored need the keys of every sheet first: a
        // first round judges the sheets and keeps their keys, the second stores each record once,
        // ranks and all. Judging twice costs far less than storing every record twice.
        std::vector<MemoryPass> memoryPasses;
        const std::size_t early = find || request.statistics ? 0 : passesInMemory(plan, def, memoryPasses);
        std::vector<int> keyFields;
        for (const MemoryPass& m : memoryPasses) keyFields.push_back(m.keyField);
        std::vector<std::vector<long>> earlyRanks(early);
        std::vector<int> earlyRankFields;
        for (std::size_t p = 0; p < early; ++p) earlyRankFields.push_back(fieldIndex(def, plan[p].rankField));

        // Progress: one step per sheet and round; in the rank phase one step per record and pass,
        // those worked out in memory counted as the index that orders them is built.
        phase(RunObserver::Sheets, early > 0 ? 2 * count : count);
        if (early > 0) {
            KeyCapture capture(def, keyFields);
            std::vector<std::vector<RankKey>> keys(early);
            std::vector<std::vector<GroupValue>> groups(early);
            for (std::size_t p = 0; p < early; ++p) {
                if (memoryPasses[p].orderedBy < 0) keys[p].resize(sheets.size());
                else groups[p].resize(sheets.size());
            }
            for (std::size_t i = 0; i < sheets.size(); ++i) {
                advance(1);
                if (std::optional<KeyErrorPlace> error = scorer.judge(sheets[i], booklets[i])) {
                    result.keyError = *error;
                    return stop(Outcome::KeyError, static_cast<long>(i));
                }
                capture.start();
                scorer.write(sheets[i], sheets[i].E_GrNO, capture);
                for (std::size_t p = 0; p < early; ++p) {
                    if (memoryPasses[p].orderedBy < 0) {
                        keys[p][i] = capture.key(keyFields[p]);
                    } else {
                        const QVariant g = capture.value(keyFields[p]);
                        groups[p][i] = GroupValue{g.isNull(), g.toString()};
                    }
                }
            }
            for (std::size_t p = 0; p < early; ++p)
                earlyRanks[p] = memoryPasses[p].orderedBy < 0
                                    ? ranksFromTheTop(keys[p])
                                    : ranksWithinGroups(groups[p], earlyRanks[static_cast<std::size_t>(memoryPasses[p].orderedBy)]);
        }

        // The candidate's record is sought and edited on a recordset of its own, ordered by the
        // number: it never moves, so the order that an edit of a number makes stale is never read
        // again. The walks after the sheets keep the table's own order.
        dao::Recordset finder;
        if (find) {
            finder = database.openTable(table);
            finder.setIndex(find->index);
        }
        dao::Recordset& edited = find ? finder : records;
        RecordsetRecord record(edited, def);
        long written = 0;
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            const ReadSheet& sheet = sheets[i];
            advance(1);
            if (std::optional<KeyErrorPlace> error = scorer.judge(sheet, booklets[i])) {
                result.keyError = *error;
                return stop(Outcome::KeyError, static_cast<long>(i));
            }
            QString number = sheet.E_GrNO;
            if (find) {
                for (;;) {
                    finder.seek(QVariant(number));
                    if (!finder.noMatch()) break;
                    number = find->askAgain ? find->askAgain(sheet, number) : QString();
                    if (number.isEmpty()) break;
                }
                if (number.isEmpty()) continue;
                finder.edit();
            } else {
                records.addNew();
            }
            scorer.write(sheet, number, record);
            for (std::size_t p = 0; p < early; ++p) record.set(earlyRankFields[p], static_cast<double>(earlyRanks[p][i]));
            edited.update();
            ++written;
        }

        const long total = records.recordCount();
        // When the table holds more than this run's sheets (records found by number) or values that
        // a statistics pass wrote, the ranks come from the stored keys: one walk reads them all and
        // each record is stored once with its ranks, while the indexes are still down.
        std::vector<MemoryPass> lateMemory;
        std::size_t late = early == 0 ? passesInMemory(plan, def, lateMemory) : 0;
        // Ranks within groups from the top ones only: a group pass after them walks its index.
        for (std::size_t p = 0; p < late; ++p)
            if (lateMemory[p].orderedBy >= 0) late = p;
        std::vector<int> lateKeyFields;
        for (std::size_t p = 0; p < late; ++p) lateKeyFields.push_back(lateMemory[p].keyField);

        // A statistics pass over one field is made in that same walk, its values stored with the ranks.
        FieldStatistics* const alongside = late > 0 ? dynamic_cast<FieldStatistics*>(request.statistics) : nullptr;
        const int output = alongside ? fieldIndex(def, alongside->output()) : -1;
        // The statistics see the records in the order the run found the candidates by, the index of
        // their number, or in the table's own order when each sheet added its record: a sum in
        // single precision depends on it. A table without that index keeps its own order.
        auto statisticsOrder = [&] {
            if (find) dao::tolerate([&] { records.setIndex(find->index); });
        };
        if (request.statistics) {
            phase(RunObserver::Statistics, request.statistics->steps(total));
            if (!alongside) {
                statisticsOrder();
                if (!request.statistics->run(records, advance)) return stop(Outcome::Refused, -1);
                records.setIndex(QString());
            }
        }
        if (late > 0) {
            // The statistics' inputs go in their order; the keys of the ranks and the writes keep the
            // table's own order (that of equal keys in every index). The walk itself goes in the
            // table's order, which reads the file front to back, when the index that found the
            // records is one over a text field: its order is then worked out from that field.
            const dao::IndexDef* foundBy = alongside && find ? def.index(find->index) : nullptr;
            const dao::FieldDef* number =
                foundBy && foundBy->fields.size() == 1 ? def.field(foundBy->fields.front()) : nullptr;
            if (number && number->type != dao::FieldType::Text) number = nullptr;
            if (alongside && !number) statisticsOrder();
            std::vector<dao::Bookmark> marks;
            std::vector<std::vector<RankKey>> keys(late);
            std::vector<QVariant> inputs, numbers;
            marks.reserve(static_cast<std::size_t>(std::max(total, 0L)));
            if (!alongside) phase(RunObserver::Ranks, static_cast<long>(plan.size()) * total);
            for (records.moveFirst(); !records.eof(); records.moveNext()) {
                marks.push_back(records.bookmark());
                for (std::size_t p = 0; p < late; ++p) {
                    // The statistics' output is not read: its keys come from the values worked out.
                    if (lateKeyFields[p] == output) continue;
                    const dao::FieldDef& f = def.fields[static_cast<std::size_t>(lateKeyFields[p])];
                    keys[p].push_back(rankKeyOf(records.value(f.name), f.type));
                }
                if (alongside) inputs.push_back(records.value(alongside->input()));
                if (number) numbers.push_back(records.value(number->name));
                advance(alongside ? 1 : 0);
            }
            records.setIndex(QString());
            // The places of the walk in the table's own order (bookmarks grow with it).
            std::vector<std::size_t> byRow(marks.size());
            std::iota(byRow.begin(), byRow.end(), std::size_t{0});
            if (!std::is_sorted(marks.begin(), marks.end()))
                std::sort(byRow.begin(), byRow.end(), [&](std::size_t a, std::size_t b) { return marks[a] < marks[b]; });
            std::optional<std::vector<QVariant>> values;
            if (alongside && number) {
                const std::vector<std::size_t> order = orderOfTextIndex(numbers);
                std::vector<QVariant> ordered(inputs.size());
                for (std::size_t k = 0; k < order.size(); ++k) ordered[k] = inputs[order[k]];
                std::optional<std::vector<QVariant>> out = alongside->outputs(ordered);
                if (!out) return stop(Outcome::Refused, -1);
                values.emplace(out->size());
                for (std::size_t k = 0; k < order.size(); ++k) (*values)[order[k]] = std::move((*out)[k]);
            } else if (alongside) {
                values = alongside->outputs(inputs);
            }
            if (alongside) {
                if (!values) return stop(Outcome::Refused, -1);
                advance(static_cast<long>(marks.size()));
                const dao::FieldDef& f = def.fields[static_cast<std::size_t>(output)];
                for (std::size_t p = 0; p < late; ++p)
                    if (lateKeyFields[p] == output)
                        for (const QVariant& v : *values) keys[p].push_back(rankKeyOf(v, f.type));
                phase(RunObserver::Ranks, static_cast<long>(plan.size()) * total);
            }
            std::vector<std::vector<long>> ranks(late);
            std::vector<RankKey> rowKeys(marks.size());
            for (std::size_t p = 0; p < late; ++p) {
                for (std::size_t r = 0; r < byRow.size(); ++r) rowKeys[r] = keys[p][byRow[r]];
                ranks[p] = ranksFromTheTop(rowKeys);
            }
            for (std::size_t r = 0; r < byRow.size(); ++r) {
                const std::size_t i = byRow[r];
                records.setBookmark(marks[i]);
                records.edit();
                if (values) records.setValue(alongside->output(), (*values)[i]);
                for (std::size_t p = 0; p < late; ++p) records.setValue(plan[p].rankField, static_cast<double>(ranks[p][r]));
                records.update();
                advance(static_cast<long>(late));
            }
        }

        const std::size_t inMemory = early + late;
        const std::span<const RankPass> walked(plan.data() + inMemory, plan.size() - inMemory);
        if (early > 0) phase(RunObserver::Ranks, static_cast<long>(plan.size()) * count);
        if (indexes) {
            // One index at a time, so the run can tell that it is still going in between.
            for (const dao::IndexDef& index : def.indexes) {
                indexes->restore({index.name});
                long ranked = 0;
                for (std::size_t p = 0; p < early; ++p)
                    if (plan[p].index.compare(index.name, Qt::CaseInsensitive) == 0) ranked += count;
                advance(ranked);
            }
            indexes->restoreAll();
        }
        if (!walked.empty()) {
            if (inMemory == 0) phase(RunObserver::Ranks, static_cast<long>(walked.size()) * total);
            writeRanksByWalking(records, walked, advance);
        }
        records.close();
        finder.close();
        transaction.commit();
        result.records = written;
    } catch (const dao::Error& e) {
        result.outcome = Outcome::DatabaseError;
        result.error = QString::fromStdString(e.what());
        result.records = 0;
        return result;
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

QString keyErrorMessage(const KeyErrorPlace& place) {
    const QString character =
        place.character.isEmpty() ? QStringLiteral("(anahtar bu soruya ulaşmıyor)") : place.character;
    return core::keyErrorMessage() + QChar(13) + QStringLiteral("Kitapçık ") + core::bookletLetter(place.booklet) +
           QStringLiteral(", ") + place.test + QStringLiteral(", soru ") + QString::number(place.question) +
           QStringLiteral(": ") + character;
}

}  // namespace evaluation

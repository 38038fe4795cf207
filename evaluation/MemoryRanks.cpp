#include "evaluation/MemoryRanks.h"

#include <QChar>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <optional>

namespace evaluation {

namespace {

// A value of a key field as the table stores it and its index orders it.
RankKey rankKeyOf(const QVariant& v, dao::FieldType type) {
    bool ok = false;
    double d = v.isNull() ? 0 : v.toDouble(&ok);
    // The engine keeps a number that is not one as Null.
    if (!ok || std::isnan(d)) return RankKey{};
    if (type == dao::FieldType::Single) d = static_cast<float>(d);
    return RankKey{false, d};
}

// Keeps what the scorer writes for one sheet, the keys of the ranks among it, as the table would
// store them. Only the key fields start again from Null for each sheet.
class KeyCapture : public ResultRecord {
public:
    KeyCapture(std::vector<QVariant>& values, const std::vector<int>& keyFields) : values_(values) {
        for (int f : keyFields) values_[static_cast<std::size_t>(f)] = QVariant();
    }
    void set(int field, const QVariant& value) override { values_[static_cast<std::size_t>(field)] = value; }
    QVariant value(int field) const override { return values_[static_cast<std::size_t>(field)]; }

private:
    std::vector<QVariant>& values_;
};

bool isNumeric(dao::FieldType type) {
    return type == dao::FieldType::Single || type == dao::FieldType::Double || type == dao::FieldType::Long ||
           type == dao::FieldType::Integer;
}

// The leading passes that qualify; they end at the first pass that does not.
std::vector<MemoryPass> passesInMemory(const std::vector<RankPass>& plan, const dao::TableDef& def) {
    std::vector<MemoryPass> passes;
    auto rankedBy = [&](const QString& field) {
        for (std::size_t p = 0; p < passes.size(); ++p)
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
    }
    return passes;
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

// The field of the one-field index the records were found by, when it holds text: the order of the
// index is then worked out from it, so the walk can keep the table's order.
const dao::FieldDef* textFoundBy(const dao::TableDef& def, const FindRecords* find) {
    const dao::IndexDef* foundBy = find ? def.index(find->index) : nullptr;
    const dao::FieldDef* number = foundBy && foundBy->fields.size() == 1 ? def.field(foundBy->fields.front()) : nullptr;
    return number && number->type == dao::FieldType::Text ? number : nullptr;
}

}  // namespace

void orderForStatistics(dao::Recordset& records, const FindRecords* find) {
    if (find) dao::tolerate([&] { records.setIndex(find->index); });
}

// ---- From the sheets -----------------------------------------------------------------------------

RanksFromSheets::RanksFromSheets(const std::vector<RankPass>& plan, const dao::TableDef& def, bool sheetsAreTheTable,
                                 std::size_t sheets)
    : plan_(plan), sheets_(static_cast<long>(sheets)) {
    if (!sheetsAreTheTable) return;
    passes_ = passesInMemory(plan, def);
    captured_.resize(def.fields.size());
    keys_.resize(passes_.size());
    groups_.resize(passes_.size());
    ranks_.resize(passes_.size());
    for (std::size_t p = 0; p < passes_.size(); ++p) {
        keyFields_.push_back(passes_[p].keyField);
        keyTypes_.push_back(def.fields[static_cast<std::size_t>(passes_[p].keyField)].type);
        rankFields_.push_back(fieldIndex(def, plan[p].rankField));
        if (passes_[p].orderedBy < 0) keys_[p].resize(sheets);
        else groups_[p].resize(sheets);
    }
}

void RanksFromSheets::keep(std::size_t i, const ReadSheet& sheet, Scorer& scorer) {
    KeyCapture capture(captured_, keyFields_);
    scorer.write(sheet, sheet.E_GrNO, capture);
    for (std::size_t p = 0; p < passes_.size(); ++p) {
        const QVariant& v = captured_[static_cast<std::size_t>(keyFields_[p])];
        if (passes_[p].orderedBy < 0) keys_[p][i] = rankKeyOf(v, keyTypes_[p]);
        else groups_[p][i] = GroupValue{v.isNull(), v.toString()};
    }
}

void RanksFromSheets::rank() {
    for (std::size_t p = 0; p < passes_.size(); ++p)
        ranks_[p] = passes_[p].orderedBy < 0
                        ? ranksFromTheTop(keys_[p])
                        : ranksWithinGroups(groups_[p], ranks_[static_cast<std::size_t>(passes_[p].orderedBy)]);
}

void RanksFromSheets::write(std::size_t i, ResultRecord& record) const {
    for (std::size_t p = 0; p < passes_.size(); ++p) record.set(rankFields_[p], static_cast<double>(ranks_[p][i]));
}

long RanksFromSheets::stepsOfIndex(const QString& index) const {
    long steps = 0;
    for (std::size_t p = 0; p < passes_.size(); ++p)
        if (plan_[p].index.compare(index, Qt::CaseInsensitive) == 0) steps += sheets_;
    return steps;
}

// ---- From the stored keys ------------------------------------------------------------------------

RanksFromStoredKeys::RanksFromStoredKeys(const std::vector<RankPass>& plan, const dao::TableDef& def,
                                         bool sheetsAreTheTable, const StatisticsPass* statistics)
    : plan_(plan), def_(def) {
    if (sheetsAreTheTable) return;
    // Ranks from the top only: a group pass after them walks its index.
    for (const MemoryPass& pass : passesInMemory(plan, def)) {
        if (pass.orderedBy >= 0) break;
        keyFields_.push_back(pass.keyField);
    }
    if (!keyFields_.empty() && statistics) alongside_ = statistics->overOneField();
    if (alongside_) output_ = fieldIndex(def, alongside_->output());
}

bool RanksFromStoredKeys::write(dao::Recordset& records, const FindRecords* find, long total,
                                const RunObserver& observer) const {
    const std::size_t passes = keyFields_.size();
    const long rankSteps = static_cast<long>(plan_.size()) * total;
    // The statistics' inputs go in their order; the keys of the ranks and the writes keep the
    // table's own order (that of equal keys in every index). The walk itself goes in the table's
    // order, which reads the file front to back, when the index that found the records is one over a
    // text field: its order is then worked out from that field.
    const dao::FieldDef* number = alongside_ ? textFoundBy(def_, find) : nullptr;
    if (alongside_ && !number) orderForStatistics(records, find);
    std::vector<dao::Bookmark> marks;
    std::vector<std::vector<RankKey>> keys(passes);
    std::vector<QVariant> inputs, numbers;
    marks.reserve(static_cast<std::size_t>(std::max(total, 0L)));
    if (!alongside_) observer.start(RunObserver::Ranks, rankSteps);
    // One pass over the table reads the keys, the statistics' input and the number of every record.
    // The statistics' output is not read: its keys come from the values worked out.
    QStringList read;
    std::vector<std::size_t> readPass;
    for (std::size_t p = 0; p < passes; ++p) {
        if (keyFields_[p] == output_) continue;
        read << def_.fields[static_cast<std::size_t>(keyFields_[p])].name;
        readPass.push_back(p);
    }
    if (alongside_) read << alongside_->input();
    if (number) read << number->name;
    records.forEachValue(read, [&](dao::Bookmark mark, const std::vector<QVariant>& v) {
        marks.push_back(mark);
        std::size_t k = 0;
        for (; k < readPass.size(); ++k) {
            const std::size_t p = readPass[k];
            keys[p].push_back(rankKeyOf(v[k], def_.fields[static_cast<std::size_t>(keyFields_[p])].type));
        }
        if (alongside_) inputs.push_back(v[k++]);
        if (number) numbers.push_back(v[k]);
        observer.step(alongside_ ? 1 : 0);
    });
    records.setIndex(QString());
    // The places of the walk in the table's own order (bookmarks grow with it).
    std::vector<std::size_t> byRow(marks.size());
    std::iota(byRow.begin(), byRow.end(), std::size_t{0});
    if (!std::is_sorted(marks.begin(), marks.end()))
        std::sort(byRow.begin(), byRow.end(), [&](std::size_t a, std::size_t b) { return marks[a] < marks[b]; });

    std::optional<std::vector<QVariant>> values;
    if (alongside_ && number) {
        const std::vector<std::size_t> order = orderOfTextIndex(numbers);
        std::vector<QVariant> ordered(inputs.size());
        for (std::size_t k = 0; k < order.size(); ++k) ordered[k] = inputs[order[k]];
        std::optional<std::vector<QVariant>> out = alongside_->outputs(ordered);
        if (!out) return false;
        values.emplace(out->size());
        for (std::size_t k = 0; k < order.size(); ++k) (*values)[order[k]] = std::move((*out)[k]);
    } else if (alongside_) {
        values = alongside_->outputs(inputs);
    }
    if (alongside_) {
        if (!values) return false;
        observer.step(static_cast<long>(marks.size()));
        const dao::FieldDef& f = def_.fields[static_cast<std::size_t>(output_)];
        for (std::size_t p = 0; p < passes; ++p)
            if (keyFields_[p] == output_)
                for (const QVariant& v : *values) keys[p].push_back(rankKeyOf(v, f.type));
        observer.start(RunObserver::Ranks, rankSteps);
    }

    std::vector<std::vector<long>> ranks(passes);
    std::vector<RankKey> rowKeys(marks.size());
    for (std::size_t p = 0; p < passes; ++p) {
        for (std::size_t r = 0; r < byRow.size(); ++r) rowKeys[r] = keys[p][byRow[r]];
        ranks[p] = ranksFromTheTop(rowKeys);
    }
    // The fields written, looked up once (the constructor found each in the table's definition).
    const int output = values ? records.fieldIndex(alongside_->output()) : -1;
    std::vector<int> rankFields(passes);
    for (std::size_t p = 0; p < passes; ++p) rankFields[p] = records.fieldIndex(plan_[p].rankField);
    // The table's own order, read once, finds each bookmark below without a query of its own: the
    // fields written order no recordset while the indexes are down.
    records.moveFirst();
    for (std::size_t r = 0; r < byRow.size(); ++r) {
        const std::size_t i = byRow[r];
        records.setBookmark(marks[i]);
        records.edit();
        if (values) records.setValue(output, (*values)[i]);
        for (std::size_t p = 0; p < passes; ++p) records.setValue(rankFields[p], static_cast<double>(ranks[p][r]));
        records.update();
        observer.step(static_cast<long>(passes));
    }
    return true;
}

}  // namespace evaluation

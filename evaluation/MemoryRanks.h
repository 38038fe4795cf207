#pragma once
// The leading rank passes of a run worked out in memory rather than by walking the result table's
// indexes: the same ranks (Ranking.h), but each record is stored once with them, and most of the
// indexes are built only once, over the finished table.
//
// Which passes qualify: ranks from the top over an index of one numeric field that the scorer
// writes, and ranks within groups over an index of a text group field and the rank field of such an
// earlier pass. The passes after the first one that does not qualify walk the table.
//
// Two ways, by what the run knows when its sheets are judged:
//  - the sheets are the whole table (every record replaced, no statistics pass): their keys are taken
//    in a first round over the judged sheets, and the second round stores every record with its
//    ranks (RanksFromSheets);
//  - the table holds more than the sheets (records found by number) or values a statistics pass
//    writes: one walk after the sheets reads the keys of the ranks from the top in every record, and
//    a statistics pass over one field is made in that same walk (RanksFromStoredKeys).
#include <QString>
#include <QVariant>

#include <cstddef>
#include <vector>

#include "evaluation/Ranking.h"
#include "evaluation/ReadSheet.h"
#include "evaluation/RunInterfaces.h"
#include "evaluation/RunObserver.h"
#include "platform/dao/Dao.h"

namespace evaluation {

// A rank worked out in memory: from the top over a score the scorer writes, or within the groups of
// a text field the scorer writes, each group ordered by the rank of an earlier such pass.
struct MemoryPass {
    int keyField = 0;    // the score, or the group field
    int orderedBy = -1;  // within groups: the earlier pass whose rank orders each group
};

// The ranks of the leading passes from the keys of the sheets themselves.
class RanksFromSheets {
public:
    // No pass unless the run's sheets are the whole finished table (`sheetsAreTheTable`).
    RanksFromSheets(const std::vector<RankPass>& plan, const dao::TableDef& def, bool sheetsAreTheTable,
                    std::size_t sheets);
    std::size_t passes() const { return passes_.size(); }

    // The first round: the keys that the scorer writes for the judged sheet `i`.
    void keep(std::size_t i, const ReadSheet& sheet, Scorer& scorer);
    // Once every sheet is kept.
    void rank();
    // The second round: the ranks of sheet `i` on its record.
    void write(std::size_t i, ResultRecord& record) const;
    // The progress of these passes, counted as the index that orders them is built.
    long stepsOfIndex(const QString& index) const;

private:
    const std::vector<RankPass>& plan_;
    std::vector<MemoryPass> passes_;
    std::vector<int> keyFields_, rankFields_;
    std::vector<dao::FieldType> keyTypes_;
    std::vector<std::vector<RankKey>> keys_;
    std::vector<std::vector<GroupValue>> groups_;
    std::vector<std::vector<long>> ranks_;
    std::vector<QVariant> captured_;
    long sheets_ = 0;
};

// The ranks from the top of the leading passes from the keys of the stored records, in one walk
// over the table that stores each record once with its ranks (and the statistics' value).
class RanksFromStoredKeys {
public:
    // No pass when the sheets are the whole table (RanksFromSheets ranks them then). `statistics`
    // is made in the walk when it reads one field alone and some pass is made here.
    RanksFromStoredKeys(const std::vector<RankPass>& plan, const dao::TableDef& def, bool sheetsAreTheTable,
                        const StatisticsPass* statistics);
    std::size_t passes() const { return keyFields_.size(); }
    // Whether the statistics pass is made in the walk (its phase is then the walk's first part).
    bool makesStatistics() const { return alongside_ != nullptr; }

    // The walk over the `total` records of the table, whose records `find` found (null: added);
    // false when the statistics made with it refuse the table.
    bool write(dao::Recordset& records, const FindRecords* find, long total, const RunObserver& observer) const;

private:
    const std::vector<RankPass>& plan_;
    const dao::TableDef& def_;
    std::vector<int> keyFields_;
    const FieldStatistics* alongside_ = nullptr;
    int output_ = -1;
};

// The statistics see the records in the order the run found the candidates by, the index of their
// number, or in the table's own order when each sheet added its record: a sum in single precision
// depends on it. A table without that index keeps its own order.
void orderForStatistics(dao::Recordset& records, const FindRecords* find);

}  // namespace evaluation

#pragma once
// Ranks as the walks over a result table's own indexes give them.
//
// From the top: the index is walked from its last record back to its first, 1 for the highest
// value, then 2, 3 and so on, no rank shared; of two equal values the record that comes later in the
// index (the later one added) gets the smaller rank.
// Within groups: the index is walked from its first record on; the counter starts at 1 and starts
// again at 1 wherever a new group begins (core/GroupRanks.h): where the group field, read as a whole
// number, changes, and at a group that reads as no number wherever its text changes.
//
// The run works the ranks out in memory where it holds every key (ranksFromTheTop), and walks the
// table where it does not (writeRanksByWalking); both give the same ranks.
#include <QString>

#include <functional>
#include <span>
#include <vector>

#include "platform/dao/Dao.h"

namespace evaluation {

struct RankPass {
    QString index;       // the index that orders the walk
    QString rankField;   // the field that receives the rank
    QString groupField;  // empty: ranks from the top; else ranks within the groups of this field
};

// A key as the table keeps it: Null sorts before every number.
struct RankKey {
    bool null = true;
    double value = 0;
};

// The rank of every record, given its key in the order the records were added (which is the order
// of equal keys in the index).
std::vector<long> ranksFromTheTop(std::span<const RankKey> keys);

// A group field's value as the table keeps it: Null sorts before every text.
struct GroupValue {
    bool null = true;
    QString text;
};

// The rank within groups of every record, given its group and its rank in the pass whose rank field
// orders each group in the index (group, then that rank), in the order the records were added: the
// ranks the walk of that index from its first record gives, with the groups in the index's text order
// (dao::compareText).
std::vector<long> ranksWithinGroups(std::span<const GroupValue> groups, std::span<const long> orderRanks);

// The passes one after the other on the table: a pass whose index the table lacks walks the order
// the recordset had before it. Each record is stored once per group of passes whose indexes do not
// hold a rank field of the same group. `advance(1)` once per record and pass. Returns the number of
// records ranked.
long writeRanksByWalking(dao::Recordset& table, std::span<const RankPass> passes,
                         const std::function<void(long)>& advance = {});

}  // namespace evaluation

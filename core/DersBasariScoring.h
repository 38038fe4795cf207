#pragma once
// The course-achievement maths: one answer string of 100 positions judged against its booklet's key
// (the shared rule of core/Answers.h, one range over every position), its net and score, and the
// rule that tells where a group begins when ranks are counted within groups.
#include <QString>
#include <QStringView>

#include <optional>

#include "core/Answers.h"

namespace core {

inline constexpr int kDersBasariPositions = 100;

// A booklet's key prepared for judging all 100 positions, whatever the exam's question count.
PreparedKey dersBasariKey(QStringView key);

struct DersBasariScore {
    int right = 0;     // E_SD
    int wrong = 0;     // E_SY
    double net = 0;    // E_SN: Net(right, wrong, dy)
    double score = 0;  // E_SOSPUAN: E_SN × SOZ_SAP, in double precision
};

// The counts, net and score of an answer string judged by PreparedKey::judge with the exam's dy.
DersBasariScore dersBasariScore(const SheetTally& judged, double sozSap);

// The value of a group text that reads as a whole number: blanks around an optional sign and digits
// ("01", " 1", "1 " all give 1). Anything else ("A", "1A", "1.5", blanks alone) reads as none.
std::optional<long long> groupNumber(QStringView group);

// Whether two group texts name one group: as numbers when both read as whole numbers ("01" and "1"
// are one group), else by their text without regard to case, as the group index orders them; a
// whole number and a text never name one group.
bool sameGroup(QStringView a, QStringView b);

// Ranks within groups, fed the group text of each record in the order of the group index (group,
// then overall rank): 1 for the first record of a group, then 2, 3 and so on; every record whose group
// is not the previous record's starts again at 1.
class GroupRankCounter {
public:
    int next(QStringView group);

private:
    QString current_;
    int rank_ = 0;
};

}  // namespace core

#pragma once
// Where a group begins when ranks are counted within groups: the walk over an index ordered by the
// group field, then by the overall rank, starts counting again at every new group.
#include <QString>
#include <QStringView>

#include <optional>

namespace core {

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

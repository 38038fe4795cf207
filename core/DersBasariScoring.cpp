#include "core/DersBasariScoring.h"

namespace core {

PreparedKey dersBasariKey(QStringView key) { return PreparedKey::wholeString(key, kDersBasariPositions); }

DersBasariScore dersBasariScore(const SheetTally& judged, double sozSap) {
    DersBasariScore s;
    const SubjectTally t = judged.total();
    s.right = t.right;
    s.wrong = t.wrong;
    s.net = Net(t.right, t.wrong, judged.dy);
    s.score = s.net * sozSap;
    return s;
}

}  // namespace core

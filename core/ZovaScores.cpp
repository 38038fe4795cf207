#include "core/ZovaScores.h"

#include <cmath>

namespace core {

namespace {

SubjectTally sumOf(const ZovaCounts& counts, int first, int last) {
    SubjectTally t;
    for (int s = first; s <= last; ++s) {
        t.right += counts.subjects[static_cast<std::size_t>(s)].right;
        t.wrong += counts.subjects[static_cast<std::size_t>(s)].wrong;
    }
    return t;
}

double netOf(const SubjectTally& t, int dy) { return Net(t.right, t.wrong, dy); }

}  // namespace

bool isZovaPass(int pass) { return pass >= 0 && pass <= 3; }

ZovaPart zovaPassPart(int pass) {
    return pass == 0 || pass == 3 ? ZovaPart::EgitimBilimleri : ZovaPart::GenelYetenekKultur;
}

bool isSecondZovaRun(int pass) { return pass == 2 || pass == 3; }

void ZovaCounts::setPart(ZovaPart part, const SheetTally& tally) {
    const int first = firstZovaSubject(part);
    for (int s = 0; s < kZovaSubjectsPerPart; ++s)
        subjects[static_cast<std::size_t>(first + s)] = tally.subjects[static_cast<std::size_t>(s)];
}

SubjectTally ZovaCounts::genelYetenek() const { return sumOf(*this, TUR, MAT); }
SubjectTally ZovaCounts::genelKultur() const { return sumOf(*this, ITA, TYU); }
SubjectTally ZovaCounts::egitimBilimleri() const { return sumOf(*this, GEL, OLC); }

ZovaNets zovaNets(const ZovaCounts& counts, int dy) {
    ZovaNets n;
    for (std::size_t s = 0; s < n.subjects.size(); ++s) n.subjects[s] = netOf(counts.subjects[s], dy);
    n.genelYetenek = netOf(counts.genelYetenek(), dy);
    n.genelKultur = netOf(counts.genelKultur(), dy);
    n.egitimBilimleri = netOf(counts.egitimBilimleri(), dy);
    return n;
}

double zovaWeightedScore(double egitimBilimleri, double genelKultur, double genelYetenek) {
    return (0.4 * egitimBilimleri + 0.3 * genelKultur) + 0.3 * genelYetenek;
}

double zovaPassWeightedScore(int pass, const ZovaNets& nets, const ZovaStoredScores& stored) {
    switch (pass) {
    case 0: return zovaWeightedScore(nets.egitimBilimleri, 0, 0);
    case 1:
        return zovaWeightedScore(nets.egitimBilimleri, static_cast<float>(nets.genelKultur),
                                 static_cast<float>(nets.genelYetenek));
    case 2: return zovaWeightedScore(stored.egitimBilimleri, nets.genelKultur, nets.genelYetenek);
    case 3: return zovaWeightedScore(nets.egitimBilimleri, stored.genelKultur, stored.genelYetenek);
    default: break;
    }
    return 0;
}

void ZovaScoreStatistics::add(float weightedScore) {
    sum = sum + weightedScore;
    const double w = weightedScore;
    sumOfSquares += w * w;
    ++count;
}

float ZovaScoreStatistics::mean() const { return count > 0 ? sum / static_cast<float>(count) : 0.0f; }

double ZovaScoreStatistics::deviation() const {
    if (count < 2) return 0;
    const double n = static_cast<double>(count);
    const double s = sum;
    const double variance = (n * sumOfSquares - s * s) / (n * (n - 1));
    return variance > 0 ? std::sqrt(variance) : 0;
}

ZovaScoreScale::ZovaScoreScale(const ZovaScoreStatistics& statistics, double highestWeightedScore)
    : mean_(statistics.mean()), deviation_(statistics.deviation()) {
    divisor_ = 2 * (highestWeightedScore - static_cast<double>(mean_)) - deviation_;
}

double ZovaScoreScale::score(float weightedScore) const {
    const float difference = weightedScore - mean_;
    const double a = 2 * static_cast<double>(difference) - deviation_;
    return 70 + 30 * a / divisor_;
}

double ZovaScoreScale::finalScore(float weightedScore) const { return cutToHundredths(score(weightedScore)); }

double cutToHundredths(double x) { return std::floor(100 * x) / 100; }

}  // namespace core

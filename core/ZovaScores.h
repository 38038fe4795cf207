#pragma once
// The arithmetic of a first-mode exam, which is sat and evaluated in two parts: the counts and nets
// of one sheet, its weighted score, and the final score that rescales the weighted scores of the
// whole exam. Plain data in, plain numbers out; the order of every operation is kept because the
// stored single-precision values, and the ranks built on them, depend on it.
#include <array>
#include <cstdint>

#include "core/Answers.h"

namespace core {

// ---- Parts and passes -------------------------------------------------------------------------

// The two parts of an exam: Genel Yetenek and Genel Kültür (the first answer string, keys sozel_),
// and Eğitim Bilimleri (the second answer string, keys sayisal_).
enum class ZovaPart { GenelYetenekKultur, EgitimBilimleri };

// The pass selector of a run: 0 EB first, 1 GY-GK first, 2 GY-GK after EB, 3 EB after GY-GK.
// Any other value is no pass (5: none chosen).
constexpr int kNoZovaPass = 5;
bool isZovaPass(int pass);
ZovaPart zovaPassPart(int pass);
// A second run fills its part into the records of the first and then has the final scores made.
bool isSecondZovaRun(int pass);

// ---- One sheet ---------------------------------------------------------------------------------

// The twelve subjects, six per part, in the order they follow each other on a sheet.
enum ZovaSubject {
    TUR, MAT, ITA, COG, TKU, TYU,  // GY-GK: TUR MAT are Genel Yetenek, the other four Genel Kültür
    GEL, OGR, REH, PRO, OGY, OLC,  // EB
    kZovaSubjectCount
};
constexpr int kZovaSubjectsPerPart = 6;
constexpr int kZovaPositions = 120;

// The first subject of a part.
constexpr int firstZovaSubject(ZovaPart part) { return part == ZovaPart::EgitimBilimleri ? GEL : TUR; }

// The 24 counters of one sheet: right and wrong of every subject; the part that a run does not
// judge stays 0.
struct ZovaCounts {
    std::array<SubjectTally, kZovaSubjectCount> subjects{};

    // Takes the six subjects of `part` from the tally of that part's answer string.
    void setPart(ZovaPart part, const SheetTally& tally);

    // The test sums: GY = TUR + MAT, GK = ITA + COG + TKU + TYU, EB = the six EB subjects.
    SubjectTally genelYetenek() const;
    SubjectTally genelKultur() const;
    SubjectTally egitimBilimleri() const;
};

// The fifteen nets: every subject's from its own counters, then each test's from its summed
// counters (not the sum of its subjects' nets).
struct ZovaNets {
    std::array<double, kZovaSubjectCount> subjects{};
    double genelYetenek = 0;
    double genelKultur = 0;
    double egitimBilimleri = 0;
};
ZovaNets zovaNets(const ZovaCounts& counts, int dy);

// The three test scores as a result record holds them (single precision, Null read as 0).
struct ZovaStoredScores {
    float genelYetenek = 0;  // E_GYPUAN
    float genelKultur = 0;   // E_GKPUAN
    float egitimBilimleri = 0;  // E_EBPUAN
};

// 0.3 × GY + 0.3 × GK + 0.4 × EB, worked out in double as (0.4 × EB + 0.3 × GK) + 0.3 × GY.
double zovaWeightedScore(double egitimBilimleri, double genelKultur, double genelYetenek);

// E_ASP of a sheet in `pass`: the part judged now enters with the nets of this sheet, unrounded;
// the other part with the scores that `stored` holds (a first run writes the other part as 0
// before, so it enters as 0). In pass 1 the GY and GK nets enter as their fields hold them, since
// the record is written before the weighted score is made.
double zovaPassWeightedScore(int pass, const ZovaNets& nets, const ZovaStoredScores& stored);

// ---- The final score of the whole exam ---------------------------------------------------------

// Sums over the weighted scores of every record of the exam, in the precisions the old run kept:
// the sum in single precision (every addition rounded), the sum of squares in double.
struct ZovaScoreStatistics {
    long count = 0;
    float sum = 0;
    double sumOfSquares = 0;

    void add(float weightedScore);
    // S / n in single precision; 0 for no record.
    float mean() const;
    // The sample deviation sqrt((nQ - S²) / (n(n - 1))); 0 for fewer than two records or a
    // variance at or below 0 through rounding.
    double deviation() const;
};

// The linear scale on which the mean plus half the deviation maps to 70 and the exam's highest
// weighted score to 100.
class ZovaScoreScale {
public:
    ZovaScoreScale(const ZovaScoreStatistics& statistics, double highestWeightedScore);

    float mean() const { return mean_; }
    double deviation() const { return deviation_; }
    // 2 × (highest − m) − SD.
    double divisor() const { return divisor_; }
    // The highest weighted score must lie above m + SD/2: at it the scale has no slope (every
    // score would be 70 + 30 × a), below it the scale runs backwards (the best candidate gets the
    // lowest score). Such an exam gets no final scores until its constants are corrected.
    bool usable() const { return divisor_ > 0; }

    // 70 + 30 × a / b with a = 2 × (E_ASP − m) − SD (the difference in single precision), before
    // it is cut. Only meaningful when usable().
    double score(float weightedScore) const;
    // The stored final score: score() cut to two decimals.
    double finalScore(float weightedScore) const;

private:
    float mean_;
    double deviation_;
    double divisor_;
};

// Int(100 × x) / 100: cut, not rounded, to two decimals, towards minus infinity (−0.001 → −0.01).
double cutToHundredths(double x);

}  // namespace core

#include "core/StandardScores.h"

namespace core {

namespace {

// The built-in mean and deviation pairs, chosen by whether N is 75 and whether the department is
// "A".
struct MeanAndDeviation {
    double m;
    double s;
};
constexpr MeanAndDeviation kFullTestA{34.77905045, 17.59647571};
constexpr MeanAndDeviation kFullTestOther{29.67789027, 12.66354085};
constexpr MeanAndDeviation kShortTestA{27.82324036, 14.077180568};
constexpr MeanAndDeviation kShortTestOther{23.742312216, 10.13083268};

constexpr std::array<double, 3> kGenelYetenekWeights{0.7, 0.6, 0.5};
constexpr std::array<double, 3> kGenelKulturWeights{0.3, 0.4, 0.5};

}  // namespace

std::array<double, 3> zova2StandardScores(double genelYetenekNet, double genelKulturNet, double questionTotal,
                                          QStringView department) {
    const bool fullTest = questionTotal == 75;
    const bool departmentA = department == u"A";
    const MeanAndDeviation row = fullTest ? (departmentA ? kFullTestA : kFullTestOther)
                                          : (departmentA ? kShortTestA : kShortTestOther);
    const double b = 2 * (questionTotal - row.m) - row.s;
    std::array<double, 3> scores{};
    for (std::size_t k = 0; k < 3; ++k) {
        const double p = kGenelYetenekWeights[k] * genelYetenekNet + kGenelKulturWeights[k] * genelKulturNet;
        const double a = 2 * (p - row.m) - row.s;
        scores[k] = 70 + (30 * a) / b;
    }
    return scores;
}

}  // namespace core

#include "core/ZovaScores.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using core::ZovaCounts;
using core::ZovaScoreScale;
using core::ZovaScoreStatistics;

ZovaScoreStatistics statisticsOf(const std::vector<float>& scores) {
    ZovaScoreStatistics s;
    for (float w : scores) s.add(w);
    return s;
}

// ---- One sheet -----------------------------------------------------------------------------------

TEST(ZovaNets, SubjectNetsFromTheirOwnCountsTestNetsFromTheSums) {
    struct Case {
        int matRight;
        double matNet, gyNet;
    } cases[] = {
        {5, 2, 20},   // here the test net equals the sum of the subject nets
        {1, 0, 16},   // a subject net cut at 0 does not cut the test net: 21 - 20 / 4
    };
    for (const Case& c : cases) {
        ZovaCounts counts;
        counts.subjects[core::TUR] = {20, 8};
        counts.subjects[core::MAT] = {c.matRight, 12};
        const core::ZovaNets nets = core::zovaNets(counts, 4);
        EXPECT_EQ(nets.subjects[core::TUR], 18);
        EXPECT_EQ(nets.subjects[core::MAT], c.matNet);
        EXPECT_EQ(nets.genelYetenek, c.gyNet) << c.matRight;
        EXPECT_EQ(nets.genelKultur, 0);
        EXPECT_EQ(nets.egitimBilimleri, 0);
    }
}

TEST(ZovaCounts, EachPartFillsItsOwnSixSubjectsAndTests) {
    core::SheetTally gyGk;
    core::SheetTally eb;
    for (int s = 0; s < 6; ++s) {
        gyGk.subjects[static_cast<std::size_t>(s)] = {s + 1, 10 * (s + 1)};
        eb.subjects[static_cast<std::size_t>(s)] = {100 + s, 0};
    }
    ZovaCounts counts;
    counts.setPart(core::ZovaPart::GenelYetenekKultur, gyGk);
    EXPECT_EQ(counts.genelYetenek().right, 1 + 2);
    EXPECT_EQ(counts.genelYetenek().wrong, 10 + 20);
    EXPECT_EQ(counts.genelKultur().right, 3 + 4 + 5 + 6);
    EXPECT_EQ(counts.genelKultur().wrong, 30 + 40 + 50 + 60);
    EXPECT_EQ(counts.egitimBilimleri().right, 0);

    counts.setPart(core::ZovaPart::EgitimBilimleri, eb);
    EXPECT_EQ(counts.subjects[core::GEL].right, 100);
    EXPECT_EQ(counts.subjects[core::OLC].right, 105);
    EXPECT_EQ(counts.egitimBilimleri().right, 100 + 101 + 102 + 103 + 104 + 105);
    EXPECT_EQ(counts.genelYetenek().right, 3) << "the other part stays as it was";
}

TEST(ZovaPasses, PartAndRunOfEveryPass) {
    struct Case {
        int pass;
        core::ZovaPart part;
        bool second;
    } cases[] = {
        {0, core::ZovaPart::EgitimBilimleri, false},
        {1, core::ZovaPart::GenelYetenekKultur, false},
        {2, core::ZovaPart::GenelYetenekKultur, true},
        {3, core::ZovaPart::EgitimBilimleri, true},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(core::isZovaPass(c.pass));
        EXPECT_EQ(core::zovaPassPart(c.pass), c.part) << c.pass;
        EXPECT_EQ(core::isSecondZovaRun(c.pass), c.second) << c.pass;
    }
    for (int notAPass : {-1, 4, core::kNoZovaPass}) EXPECT_FALSE(core::isZovaPass(notAPass));
}

// Which values enter E_ASP in each pass. The stored scores are values no net of this sheet has, so
// a pass that reads the wrong one shows.
TEST(ZovaWeightedScore, EachPassTakesTheJudgedPartFromTheSheetAndTheOtherFromTheRecord) {
    const double third = 1.0 / 3;
    core::ZovaNets sheet;
    sheet.genelYetenek = 20 - third;
    sheet.genelKultur = 10 - third;
    sheet.egitimBilimleri = 30 - 2 * third;
    const core::ZovaStoredScores stored{7.5f, 12.25f, 41.5f};
    auto f = [](double v) { return static_cast<double>(static_cast<float>(v)); };
    struct Case {
        int pass;
        double expected;
    } cases[] = {
        // First runs: the part not judged is written as 0 before the score is made.
        {0, 0.4 * sheet.egitimBilimleri},
        // The GY and GK nets come back from their single-precision fields.
        {1, (0.4 * sheet.egitimBilimleri + 0.3 * f(sheet.genelKultur)) + 0.3 * f(sheet.genelYetenek)},
        {2, (0.4 * 41.5 + 0.3 * sheet.genelKultur) + 0.3 * sheet.genelYetenek},
        {3, (0.4 * sheet.egitimBilimleri + 0.3 * 12.25) + 0.3 * 7.5},
    };
    for (const Case& c : cases) EXPECT_EQ(core::zovaPassWeightedScore(c.pass, sheet, stored), c.expected) << c.pass;
    // In pass 1 the unrounded nets would give another value.
    EXPECT_NE(core::zovaPassWeightedScore(1, sheet, stored),
              (0.4 * sheet.egitimBilimleri + 0.3 * sheet.genelKultur) + 0.3 * sheet.genelYetenek);
}

TEST(ZovaWeightedScore, AddsTheEbAndGkTermsFirst) {
    const double eb = 3 - 7.0 / 3, gk = 2 - 5.0 / 3, gy = 30 - 2.0 / 3;
    EXPECT_EQ(core::zovaWeightedScore(eb, gk, gy), 9.1666666666666661);
    EXPECT_NE(core::zovaWeightedScore(eb, gk, gy), 0.4 * eb + (0.3 * gk + 0.3 * gy));
}

// ---- Final scores -------------------------------------------------------------------------------

TEST(ZovaFinalScore, WorkedExamples) {
    struct Case {
        const char* what;
        std::vector<float> scores;
        double highest;
        double mean, deviation;
        std::vector<double> uncut;  // NaN: not checked
        std::vector<double> stored;
    } cases[] = {
        {"three candidates", {40, 60, 50}, 80, 50, 10, {52, 76, 64}, {52, 76, 64}},
        {"two candidates, SD of the square root of 200", {40, 60}, 80, 50, std::sqrt(200.0),
         {47.664374853836975, 73.8321874269185}, {47.66, 73.83}},
        {"one candidate", {37.5f}, 80, 37.5, 0, {70}, {70}},
        {"equal scores", {50, 50, 50}, 80, 50, 0, {70, 70, 70}, {70, 70, 70}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ZovaScoreScale scale(statisticsOf(c.scores), c.highest);
        EXPECT_FLOAT_EQ(scale.mean(), c.mean);
        EXPECT_NEAR(scale.deviation(), c.deviation, 1e-12);
        ASSERT_TRUE(scale.usable());
        for (std::size_t i = 0; i < c.scores.size(); ++i) {
            EXPECT_NEAR(scale.score(c.scores[i]), c.uncut[i], 1e-8) << i;
            EXPECT_NEAR(scale.finalScore(c.scores[i]), c.stored[i], 1e-9) << i;
        }
    }
    // The highest weighted score maps to 100, one above it beyond.
    const ZovaScoreScale scale(statisticsOf({40, 60, 50}), 80);
    EXPECT_EQ(scale.divisor(), 50);
    EXPECT_EQ(scale.finalScore(80), 100);
    EXPECT_EQ(scale.finalScore(90), 112);
}

TEST(ZovaFinalScore, AHighestScoreNotAboveMeanPlusHalfTheDeviationIsRefused) {
    struct Case {
        const char* what;
        std::vector<float> scores;
        double highest;
        double divisor;
    } cases[] = {
        {"exactly at m + SD/2", {30, 50, 70}, 60, 0},
        {"below it: the scale would run backwards", {10, 50, 90}, 60, -20},
        {"a highest score of 0", {10, 50, 90}, 0, -140},
    };
    for (const Case& c : cases) {
        const ZovaScoreScale scale(statisticsOf(c.scores), c.highest);
        EXPECT_EQ(scale.divisor(), c.divisor) << c.what;
        EXPECT_FALSE(scale.usable()) << c.what;
    }
    // Just above the limit the scale is steep but usable.
    EXPECT_TRUE(ZovaScoreScale(statisticsOf({30, 50, 70}), 60.001).usable());
}

TEST(ZovaFinalScore, CutDownwardsToTwoDecimals) {
    struct {
        double x, cut;
    } cases[] = {{83.4567, 83.45}, {-0.001, -0.01}, {-12.345, -12.35}, {76, 76}, {99.999, 99.99}, {0, 0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(core::cutToHundredths(c.x), c.cut) << c.x;
}

TEST(ZovaScoreStatistics, SumsInSinglePrecisionSquaresInDouble) {
    // 2^24 + 1 is not a single: the running sum keeps 2^24, as the old single-precision sum did.
    const ZovaScoreStatistics s = statisticsOf({16777216.0f, 1.0f});
    EXPECT_EQ(s.sum, 16777216.0f);
    EXPECT_EQ(s.sumOfSquares, 16777216.0 * 16777216.0 + 1);
    EXPECT_EQ(s.mean(), 8388608.0f);

    const ZovaScoreStatistics none;
    EXPECT_EQ(none.mean(), 0);
    EXPECT_EQ(none.deviation(), 0);
    // Equal scores whose single-precision sum makes the variance come out below 0 give no deviation
    // (the square root of a negative number would give every candidate a NaN).
    EXPECT_EQ(statisticsOf({0.07f, 0.07f, 0.07f}).deviation(), 0);
    EXPECT_EQ(ZovaScoreScale(statisticsOf({0.07f, 0.07f, 0.07f}), 80).finalScore(0.07f), 70);
}

}  // namespace

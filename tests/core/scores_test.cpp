// The second mode's standard scores and the booklet letters.
#include <QString>
#include <gtest/gtest.h>

#include "core/Booklets.h"
#include "core/StandardScores.h"

using namespace core;

namespace {

QString digits16(double v) { return QString::number(v, 'g', 16); }
float single(double v) { return static_cast<float>(v); }

}  // namespace

TEST(Zova2StandardScores, GivenScoresToTheLastDigit) {
    struct Case {
        const char* what;
        double gy, gk, total;
        const char* department;
        const char* p1;
        const char* p2;
        const char* p3;
    } cases[] = {
        {"row one", 60, 50, 75, "A", "82.81497773834951", "81.86025427936893", "80.90553082038835"},
        {"row two, department B", 60, 50, 75, "B", "86.15041547148701", "85.38099410879184", "84.61157274609667"},
        {"row two, blank department", 60, 50, 75, " ", "86.15041547148701", "85.38099410879184", "84.61157274609667"},
        {"row two, lower-case a", 60, 50, 75, "a", "86.15041547148701", "85.38099410879184", "84.61157274609667"},
        {"no lower bound", 0, 0, 75, "A", "28.39574057645633", "28.39574057645633", "28.39574057645633"},
        {"full marks, A", 75, 75, 75, "A", "100", "100", "100"},
        {"full marks, B", 75, 75, 75, "B", "100", "100", "100"},
    };
    for (const Case& c : cases) {
        const auto s = zova2StandardScores(c.gy, c.gk, c.total, QString::fromLatin1(c.department));
        EXPECT_EQ(digits16(s[0]), QString::fromLatin1(c.p1)) << c.what;
        EXPECT_EQ(digits16(s[1]), QString::fromLatin1(c.p2)) << c.what;
        EXPECT_EQ(digits16(s[2]), QString::fromLatin1(c.p3)) << c.what;
    }
    // As the single-precision fields keep them.
    const auto s = zova2StandardScores(60, 50, 75, u"A");
    EXPECT_EQ(single(s[0]), 82.81498f);
    EXPECT_EQ(single(s[1]), 81.86025f);
    EXPECT_EQ(single(s[2]), 80.90553f);
}

TEST(Zova2StandardScores, ShortTestBelowTheFixedPointReversesTheScale) {
    // Question total 28, row four: b = 2 × (28 − 23.742312216) − 10.13083268 = −1.615457112.
    const auto low = zova2StandardScores(10, 5, 28, u"B");
    const auto high = zova2StandardScores(20, 5, 28, u"B");
    EXPECT_EQ(digits16(low[0]), QStringLiteral("824.253210629341"));
    EXPECT_GT(low[0], high[0]);
    EXPECT_GT(low[2], high[2]);
    // Row three: a total other than 75 with department A.
    const auto rowThree = zova2StandardScores(40, 30, 60, u"A");
    const double m = 27.82324036, sd = 14.077180568;
    EXPECT_DOUBLE_EQ(rowThree[0], 70 + 30 * (2 * (0.7 * 40 + 0.3 * 30 - m) - sd) / (2 * (60 - m) - sd));
}

TEST(Booklets, BlankCountsAsALowerCaseAsUpperAnythingElseHasNoKey) {
    struct Case {
        const char* letter;
        int index;
    } cases[] = {{"A", 0}, {"E", 4}, {"c", 2}, {" ", 0}, {"", 0}, {"F", -1}, {"X", -1}, {"1", -1}, {"*", -1}, {"AB", -1}};
    for (const Case& c : cases) EXPECT_EQ(bookletIndex(QString::fromLatin1(c.letter)), c.index) << c.letter;
}

TEST(Booklets, AsWrittenOnlyTheCapitalsAToENameABooklet) {
    struct Case {
        const char* letter;
        int index;
    } cases[] = {{"A", 0}, {"E", 4}, {"c", -1}, {" ", -1}, {"", -1}, {"F", -1}, {"@", -1}, {"AB", -1}};
    for (const Case& c : cases) EXPECT_EQ(exactBookletIndex(QString::fromLatin1(c.letter)), c.index) << c.letter;
}

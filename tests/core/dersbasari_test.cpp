// The course-achievement rules that need no database: the reader line's columns and NUL lines, the
// judging of 100 positions into counts, net and score, and where a group begins for group ranks.
#include "core/DersBasariLine.h"
#include "core/DersBasariScoring.h"
#include "core/GroupRanks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

QString nuls(int n) { return QString(n, QChar(0)); }

// name 20, group 3, student number 5, booklet 1, answers 100.
QString line(const QString& name, const QString& group, const QString& number, const QString& booklet,
             const QString& answers) {
    return name.leftJustified(20, ' ', true) + group.leftJustified(3, ' ', true) +
           number.leftJustified(5, ' ', true) + booklet.leftJustified(1, ' ', true) +
           answers.leftJustified(100, ' ', true);
}

TEST(DersBasariLine, FieldsAreCutAtTheirColumnsUnchanged) {
    const QString answers = QStringLiteral(" aBc*") + QString(94, 'E') + QStringLiteral("Z");
    const core::DersBasariLineFields f =
        core::cutDersBasariLine(line(QStringLiteral("  şule çağrı"), QStringLiteral(" 07"), QStringLiteral("00123"),
                                     QStringLiteral("b"), answers) +
                                QStringLiteral("FAZLA"));
    EXPECT_EQ(f.E_Adi, QStringLiteral("  şule çağrı        "));
    EXPECT_EQ(f.E_GrNO, QStringLiteral(" 07"));
    EXPECT_EQ(f.E_DERNO, QStringLiteral("00123"));
    EXPECT_EQ(f.E_Kt, QStringLiteral("b"));
    EXPECT_EQ(f.E_CevSos, answers);  // what lies after column 129 is dropped
}

TEST(DersBasariLine, AShortLineGivesShortAndEmptyFields) {
    struct Case {
        int length;
        int name, group, number, booklet, answers;
    } cases[] = {
        {0, 0, 0, 0, 0, 0},   {12, 12, 0, 0, 0, 0}, {22, 20, 2, 0, 0, 0}, {25, 20, 3, 2, 0, 0},
        {29, 20, 3, 5, 1, 0}, {40, 20, 3, 5, 1, 11}, {129, 20, 3, 5, 1, 100},
    };
    const QString full = line(QStringLiteral("ADI SOYADI"), QStringLiteral("123"), QStringLiteral("45678"),
                              QStringLiteral("A"), QString(100, 'C'));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const core::DersBasariLineFields f = core::cutDersBasariLine(QStringView(full).left(c.length));
        EXPECT_EQ(f.E_Adi.size(), c.name);
        EXPECT_EQ(f.E_GrNO.size(), c.group);
        EXPECT_EQ(f.E_DERNO.size(), c.number);
        EXPECT_EQ(f.E_Kt.size(), c.booklet);
        EXPECT_EQ(f.E_CevSos.size(), c.answers);
    }
}

TEST(DersBasariLine, OnlyBothRunsOfNulsMakeANulLine) {
    const QString answers(100, 'A');
    struct Case {
        const char* what;
        QString text;
        bool nul;
    } cases[] = {
        {"both runs", nuls(20) + QStringLiteral("001") + nuls(5) + QStringLiteral("A") + answers, true},
        {"both runs, line ends after them", nuls(20) + QStringLiteral("   ") + nuls(5), true},
        {"name only", nuls(20) + QStringLiteral("00112345A") + answers, false},
        {"student number only", QString(20, 'X') + QStringLiteral("001") + nuls(5) + QStringLiteral("A"), false},
        {"name, then the line ends", nuls(20), false},
        {"one NUL short", nuls(19) + QStringLiteral(" 001") + nuls(5), false},
        {"empty line", QString(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(core::isDersBasariNulLine(c.text), c.nul) << c.what;
}

core::DersBasariScore score(const QString& key, const QString& answers, int dy, double sozSap,
                            core::SheetTally& tally) {
    EXPECT_TRUE(core::dersBasariKey(key).judge(answers, dy, tally));
    return core::dersBasariScore(tally, sozSap);
}

TEST(DersBasariScoring, TheWorkedExampleOfSixPositions) {
    core::SheetTally tally;
    const QString key = QStringLiteral("AFX CB").leftJustified(100, ' ');
    const QString answers = QStringLiteral("ABDE C").leftJustified(100, ' ');
    const core::DersBasariScore s = score(key, answers, 4, 2, tally);
    EXPECT_EQ(s.right, 3);
    EXPECT_EQ(s.wrong, 1);
    // Positions 7 to 100 are cancelled and unanswered: a blank each.
    EXPECT_EQ(tally.graded, QStringLiteral("ABDe c").leftJustified(100, ' '));
}

TEST(DersBasariScoring, NetAndScoreFromTheCounts) {
    struct Case {
        int right, wrong, dy;
        double sozSap, net, score;
    } cases[] = {
        {30, 10, 4, 2, 27.5, 55},  // the worked example
        {5, 25, 4, 2, 0, 0},       // a net below 0 becomes 0, and so does the score
        {10, 40, 0, 1.5, 10, 15},  // dy 0: wrong answers cost nothing
        {7, 3, 3, 0.25, 6, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.right << " right, " << c.wrong << " wrong, dy " << c.dy);
        // Key A throughout; the right answers first, then the wrong ones, the rest unmarked.
        const QString answers = (QString(c.right, 'A') + QString(c.wrong, 'B')).leftJustified(100, ' ');
        core::SheetTally tally;
        const core::DersBasariScore s = score(QString(100, 'A'), answers, c.dy, c.sozSap, tally);
        EXPECT_EQ(s.right, c.right);
        EXPECT_EQ(s.wrong, c.wrong);
        EXPECT_DOUBLE_EQ(s.net, c.net);
        EXPECT_DOUBLE_EQ(s.score, c.score);
    }
}

TEST(DersBasariScoring, PositionsAShortLineLacksAreUnansweredNeverRight) {
    core::SheetTally tally;
    // Ten answers, all right; the other 90 positions hold no character.
    const core::DersBasariScore s = score(QString(98, 'A') + QStringLiteral("XX"), QString(10, 'A'), 4, 1, tally);
    EXPECT_EQ(s.right, 12);  // the ten, and the two questions that count for everyone
    EXPECT_EQ(s.wrong, 0);
    EXPECT_EQ(tally.graded, QString(10, 'A'));
    // An empty line: only the "X" questions count.
    EXPECT_EQ(score(QString(98, 'A') + QStringLiteral("XX"), QString(), 4, 1, tally).right, 2);
}

TEST(DersBasariScoring, AKeyLetterWithoutEntryStopsOnlyWhereAnswered) {
    core::SheetTally tally;
    for (const char* letter : {"P", "Z", "a"}) {
        SCOPED_TRACE(letter);
        const QString key = QStringLiteral("AB") + QString::fromLatin1(letter) + QString(97, 'A');
        EXPECT_FALSE(core::dersBasariKey(key).judge(QStringLiteral("ABC"), 4, tally));
        EXPECT_EQ(tally.keyErrorPosition, 3);
        EXPECT_TRUE(core::dersBasariKey(key).judge(QStringLiteral("AB D"), 4, tally));
    }
    // "J" accepts B and C.
    EXPECT_EQ(score(QStringLiteral("JJJ").leftJustified(100, 'A'), QStringLiteral("BCA"), 4, 1, tally).right, 2);
    EXPECT_EQ(tally.graded, QStringLiteral("BCa"));
}

TEST(GroupRanks, RestartAtEveryNewGroupInIndexOrder) {
    struct Case {
        const char* what;
        std::vector<QString> groups;
        std::vector<int> ranks;
    } cases[] = {
        {"groups in order", {"01", "01", "02", "02", "02"}, {1, 2, 1, 2, 3}},
        {"leading zeros and blanks continue the group", {"01", "1", " 1", "1 ", "2"}, {1, 2, 3, 4, 1}},
        {"the same number apart is a new group", {"01", "02", "1"}, {1, 1, 1}},
        {"a non-numeric group ranks its own candidates", {"1", "A", "A", "a", "B"}, {1, 1, 2, 3, 1}},
        {"blank groups are one group", {"   ", "   ", "5"}, {1, 2, 1}},
        {"a number with letters is text", {"1", "1A", "1A", "1"}, {1, 1, 2, 1}},
        {"Turkish letters by their case", {"Şİ", "şi", "ŞI"}, {1, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::GroupRankCounter counter;
        std::vector<int> ranks;
        for (const QString& g : c.groups) ranks.push_back(counter.next(g));
        EXPECT_EQ(ranks, c.ranks);
    }
}

TEST(GroupRanks, WhatReadsAsAWholeNumber) {
    EXPECT_EQ(core::groupNumber(u" 07"), 7);
    EXPECT_EQ(core::groupNumber(u"-1"), -1);
    EXPECT_EQ(core::groupNumber(u"+01"), 1);
    for (const char16_t* text : {u"", u"   ", u"A", u"1.5", u"1 2", u"-", u"٣"})
        EXPECT_FALSE(core::groupNumber(text).has_value()) << QString::fromUtf16(text).toStdString();
}

}  // namespace

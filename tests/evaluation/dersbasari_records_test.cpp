// The course-achievement exam's constants and keys as the evaluation reads them: missing and
// unusable constants told apart, empty keys read as cancelled questions.
#include <gtest/gtest.h>

#include "db/Files.h"
#include "db/DersBasariResultTable.h"
#include "evaluation/DersBasariScorer.h"
#include "evaluation/Ranking.h"
#include "support/ExamRecords.h"
#include "support/ZozDatabaseTest.h"

using evaluation::ConstantsLookup;

namespace {

// Tests the lookups of exam constants and answer keys on a fresh exam database, then the group
// ranks. Rows go into "sabit" or "Cevap" through one recordset, and the lookups report by their
// result whether the exam's row is there and, for constants, whether it can be used. The last test
// puts the same 200 candidates into a table and into two vectors, ranks them once by walking an
// index and once in memory, and compares the results record by record.
class DersBasariRecords : public testing_support::ZozDatabaseTest {
protected:
    // The three values are QVariants so that a test can leave one of them Null by passing
    // QVariant().
    void addConstants(const QString& no, const QVariant& dy, const QVariant& coefficient, const QVariant& course) {
        dao::Recordset rs = zoz.openTable("sabit");
        rs.addNew();
        rs.setValue("s_no", no);
        rs.setValue("dy", dy);
        rs.setValue("SOZ_SAP", coefficient);
        rs.setValue("Ders1", course);
        rs.update();
    }

    ConstantsLookup lookUp(const QString& no, evaluation::DersBasariConstants& out) {
        dao::Recordset rs = zoz.openTable("sabit");
        return evaluation::lookUpDersBasariConstants(rs, no, out);
    }
};

}  // namespace

TEST_F(DersBasariRecords, ConstantsAreMissingUnusableOrFound) {
    evaluation::DersBasariConstants c;
    // An empty table gives NoRecords; once other exams have rows, an absent number such as "9"
    // gives NotFound instead.
    EXPECT_EQ(lookUp("1", c), ConstantsLookup::NoRecords);

    {
        dao::Recordset rs = zoz.openTable("sabit");
        testing_support::addExamRecord(rs, "1");  // what the constants window leaves when closed unsaved
    }
    addConstants("2", QVariant(), 2, "MATEMATİK");
    addConstants("3", 4, QVariant(), "MATEMATİK");
    addConstants("4", 4, 2, QVariant());
    addConstants("5", 4, 2, QString());
    // Row 6 has all three values, so the size of dy alone makes it Unusable.
    addConstants("6", 40000, 2, "MATEMATİK");
    addConstants("7", 4, 2.5, "TÜRKÇE");
    // Zeros and a course of one blank still count as given, whereas the empty course of row 5 does
    // not.
    addConstants("8", 0, 0, " ");
    const struct {
        const char* no;
        ConstantsLookup expected;
    } cases[] = {
        {"9", ConstantsLookup::NotFound},   {"1", ConstantsLookup::Unusable},
        {"2", ConstantsLookup::Unusable},   {"3", ConstantsLookup::Unusable},
        {"4", ConstantsLookup::Unusable},   {"5", ConstantsLookup::Unusable},
        {"6", ConstantsLookup::Unusable},   {"7", ConstantsLookup::Found},
        {"8", ConstantsLookup::Found},
    };
    for (const auto& k : cases) EXPECT_EQ(lookUp(k.no, c), k.expected) << k.no;

    // The loop left c as row 8 filled it, so row 7 is looked up again before its values are
    // checked.
    ASSERT_EQ(lookUp("7", c), ConstantsLookup::Found);
    EXPECT_EQ(c.dy, 4);
    EXPECT_DOUBLE_EQ(c.coefficient, 2.5);
    EXPECT_EQ(c.course, QStringLiteral("TÜRKÇE"));
}

TEST_F(DersBasariRecords, KeysOfTheExamWithEmptyBookletsAsCancelledQuestions) {
    std::array<QString, 5> keys;
    {
        dao::Recordset cevap = zoz.openTable("Cevap");
        EXPECT_FALSE(evaluation::lookUpDersBasariKeys(cevap, "3", keys));
        cevap.addNew();
        cevap.setValue("s_no", "3");
        cevap.setValue("sozel_a", QString(100, 'A'));
        cevap.setValue("sozel_c", QStringLiteral("ABX"));  // as stored, not padded
        cevap.update();
        // The table now holds exam "3", so this miss comes from the number and not from an empty
        // table.
        EXPECT_FALSE(evaluation::lookUpDersBasariKeys(cevap, "4", keys));
    }
    dao::Recordset cevap = zoz.openTable("Cevap");
    ASSERT_TRUE(evaluation::lookUpDersBasariKeys(cevap, "3", keys));
    EXPECT_EQ(keys[0], QString(100, 'A'));
    // Booklets without a stored key come back as 100 blanks, one cancelled question each, while
    // the three letters of sozel_c keep their length.
    EXPECT_EQ(keys[1], QString(100, ' '));
    EXPECT_EQ(keys[2], QStringLiteral("ABX"));
    EXPECT_EQ(keys[4], QString(100, ' '));
}

// The group ranks worked out in memory must be the ranks of the walk over the group index, whatever
// the group texts: case, Turkish letters, blanks, leading zeros, Null and the empty text.
TEST_F(DersBasariRecords, GroupRanksInMemoryEqualTheWalkOfTheGroupIndex) {
    db::CreateDersBasariResultTable(zoz, "yux5");
    const QVariant groups[] = {QString("ş"),  QString("Ş"),  QString("i"),  QString("İ"), QString("ı"),
                               QString("I"),  QString("01"), QString("1"),  QString(" 1"), QString("1 "),
                               QString("A"),  QString("a"),  QString("B1"), QString(""),  QVariant(),
                               QString("ç"),  QString("C"),  QString("10"), QString("2"), QString("Ç")};
    std::vector<evaluation::GroupValue> values;
    std::vector<long> overall;
    {
        dao::Recordset rs = zoz.openTable("yux5");
        for (int i = 0; i < 200; ++i) {
            // 7 and 20 share no factor, so the 20 group texts take turns and each gets 10 of the
            // 200 rows.
            const QVariant& g = groups[(i * 7) % std::size(groups)];
            const long rank = (i * 37) % 200 + 1;  // every rank once, in no order
            rs.addNew();
            rs.setValue("E_Grno", g);
            rs.setValue("der_sos", static_cast<double>(rank));
            rs.update();
            // Null and the empty text both give an empty string here; the flag alone keeps them
            // apart.
            values.push_back({g.isNull(), g.toString()});
            overall.push_back(rank);
        }
    }
    const std::vector<long> inMemory = evaluation::ranksWithinGroups(values, overall);
    dao::Recordset rs = zoz.openTable("yux5");
    const evaluation::RankPass pass{"GrupSos", "gder_sos", "E_Grno"};
    ASSERT_EQ(evaluation::writeRanksByWalking(rs, std::span<const evaluation::RankPass>(&pass, 1)), 200);
    // inMemory follows the order in which the rows were added, so the ranks must be read back in
    // that order and not in that of the group index.
    rs.setIndex(QString());
    std::vector<long> walked;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) walked.push_back(static_cast<long>(rs.number("gder_sos")));
    EXPECT_EQ(inMemory, walked);
}

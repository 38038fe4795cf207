// A first-mode exam's constants and booklet keys as the evaluation reads them.
#include <gtest/gtest.h>

#include <functional>

#include "evaluation/ZovaConstants.h"
#include "support/InstallFolder.h"

namespace {

using evaluation::ConstantsLookup;

// The order matters: entry i is stored as 5 + i and expected back in counts[i]. The first six
// belong to GenelYetenekKultur, the last six to EgitimBilimleri.
const char* const kCountFields[] = {"turss", "matss", "itass", "cogss", "tkuss", "tyuss",
                                    "gelss", "ogrss", "rehss", "pross", "ogyss", "olcss"};

class ZovaConstantsTest : public testing_support::InstallFolderTest {
protected:
    void SetUp() override {
        InstallFolderTest::SetUp();
        db = dao::Database::open(path(QStringLiteral("sinav.mdb")));
    }
    void TearDown() override {
        // Closed before the base class tears down, the reverse of the order in SetUp.
        db.close();
        InstallFolderTest::TearDown();
    }

    // A complete record of exam 7; `change` may empty or alter a field before it is stored.
    void addConstants(const std::function<void(dao::Recordset&)>& change = {}) {
        dao::Recordset rs = db.openTable(QStringLiteral("sabit"));
        rs.addNew();
        rs.setValue(QStringLiteral("s_no"), QStringLiteral("7"));
        rs.setValue(QStringLiteral("dy"), 4.5);
        rs.setValue(QStringLiteral("aoobp"), 82.5);
        // Runs from 5 in turss to 16 in olcss, so no two counts are equal and a swapped pair of
        // fields shows up as a mismatch.
        for (int i = 0; i < 12; ++i) rs.setValue(QString::fromLatin1(kCountFields[i]), 5 + i);
        // Comes after the defaults, so whatever it sets replaces them.
        if (change) change(rs);
        rs.update();
    }

    // Opens the table anew on each call, so no position is carried over from an earlier lookup or
    // from the recordset that added the record.
    ConstantsLookup lookUp(evaluation::ZovaConstants& out, const QString& exam = QStringLiteral("7")) {
        dao::Recordset rs = db.openTable(QStringLiteral("sabit"));
        return evaluation::lookUpZovaConstants(rs, exam, out);
    }

    dao::Database db;
};

TEST_F(ZovaConstantsTest, ReadsTheHighestScoreDyAndTheTwelveCounts) {
    addConstants();
    evaluation::ZovaConstants c;
    ASSERT_EQ(lookUp(c), ConstantsLookup::Found);
    EXPECT_EQ(c.highestWeightedScore, 82.5);
    // 4.5 was stored; rounding halves up would give 5.
    EXPECT_EQ(c.dy, 4) << "a half goes to the even neighbour";
    for (int i = 0; i < 12; ++i) EXPECT_EQ(c.counts[static_cast<std::size_t>(i)], 5 + i);
    // The two checks meet at the split between the parts: index 6 of all counts holds 5 + 6 = 11
    // and is the first of this part, index 5 holds 10 and is the last of the other.
    EXPECT_EQ(c.partCounts(core::ZovaPart::EgitimBilimleri)[0], 11);
    EXPECT_EQ(c.partCounts(core::ZovaPart::GenelYetenekKultur)[5], 10);
}

TEST_F(ZovaConstantsTest, MissingAndUnusableRecords) {
    evaluation::ZovaConstants c;
    // Must run before addConstants: an empty table gives NoRecords, while a table without the
    // wanted exam gives NotFound.
    EXPECT_EQ(lookUp(c), ConstantsLookup::NoRecords);
    EXPECT_EQ(evaluation::constantsMessage(ConstantsLookup::NoRecords),
              QStringLiteral("Bu sınava ait sabit değerler girilmemiş\rBilgileri girdikten sonra tekrar değerlendirin."));
    addConstants();
    EXPECT_EQ(lookUp(c, QStringLiteral("8")), ConstantsLookup::NotFound);
    EXPECT_EQ(lookUp(c, QString()), ConstantsLookup::NotFound) << "no current exam";
    // Differs from the NoRecords text only by the full stop before \r, so the two cannot share one
    // literal.
    EXPECT_EQ(evaluation::constantsMessage(ConstantsLookup::NotFound),
              QStringLiteral("Bu sınava ait sabit değerler girilmemiş.\rBilgileri girdikten sonra tekrar değerlendirin."));

    // Each case spoils one field of an otherwise complete record. An unusable aoobp has its own
    // result, but an empty dy or count is reported as if the exam had no record.
    struct Case {
        const char* what;
        const char* field;
        QVariant value;
        ConstantsLookup expected;
    } cases[] = {
        {"aoobp empty", "aoobp", QVariant(), ConstantsLookup::NoHighestScore},
        {"aoobp 0", "aoobp", 0.0, ConstantsLookup::NoHighestScore},
        {"aoobp below 0", "aoobp", -3.0, ConstantsLookup::NoHighestScore},
        {"dy empty", "dy", QVariant(), ConstantsLookup::NotFound},
        {"dy beyond a whole number", "dy", 1e12, ConstantsLookup::NotFound},
        {"a count empty", "olcss", QVariant(), ConstantsLookup::NotFound},
        {"dy 0 is no penalty", "dy", 0.0, ConstantsLookup::Found},
    };
    for (const Case& k : cases) {
        // Without this the complete record added above would stay in the table beside the altered
        // one, and both carry exam number 7.
        db.deleteAllRecords(QStringLiteral("sabit"));
        addConstants([&](dao::Recordset& rs) { rs.setValue(QString::fromLatin1(k.field), k.value); });
        EXPECT_EQ(lookUp(c), k.expected) << k.what;
    }
    EXPECT_EQ(evaluation::constantsMessage(ConstantsLookup::NoHighestScore),
              QStringLiteral("En Yüksek ASP değerini kontrol edin!\rDeğeri girdikten sonra tekrar değerlendirin."));
}

TEST_F(ZovaConstantsTest, KeysOfOnePartWithAnEmptyKeyAsBlanks) {
    evaluation::ZovaPartKeys keys;
    dao::Recordset cevap = db.openTable(QStringLiteral("Cevap"));
    EXPECT_FALSE(evaluation::lookUpZovaKeys(cevap, QStringLiteral("7"), core::ZovaPart::EgitimBilimleri, keys));
    cevap.addNew();
    cevap.setValue(QStringLiteral("s_no"), QStringLiteral("7"));
    // Different letters in the two columns show which one a part reads: sozel_b serves
    // GenelYetenekKultur, sayisal_b EgitimBilimleri, and the b booklet lands at index 1.
    cevap.setValue(QStringLiteral("sozel_b"), QString(120, QLatin1Char('B')));
    cevap.setValue(QStringLiteral("sayisal_b"), QString(120, QLatin1Char('C')));
    cevap.update();
    EXPECT_FALSE(evaluation::lookUpZovaKeys(cevap, QStringLiteral("8"), core::ZovaPart::EgitimBilimleri, keys));

    // The same recordset has just failed to find exam 8, so a lookup must not depend on where the
    // last one ended.
    ASSERT_TRUE(evaluation::lookUpZovaKeys(cevap, QStringLiteral("7"), core::ZovaPart::EgitimBilimleri, keys));
    EXPECT_EQ(keys[1], QString(120, QLatin1Char('C')));
    // A key never entered does not fail the lookup; it becomes 120 blanks, the full key length.
    EXPECT_EQ(keys[0], QString(120, QLatin1Char(' ')));
    // Reuses the filled array, so keys[1] must change from C to B.
    ASSERT_TRUE(evaluation::lookUpZovaKeys(cevap, QStringLiteral("7"), core::ZovaPart::GenelYetenekKultur, keys));
    EXPECT_EQ(keys[1], QString(120, QLatin1Char('B')));
    EXPECT_EQ(keys[4], QString(120, QLatin1Char(' ')));
}

}  // namespace

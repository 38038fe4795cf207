// An exam's records: finding them by number on table and query recordsets alike, adding the record
// of a new exam, reading and writing booklet keys and the working copy, and each mode's constants.
#include "core/Modes.h"
#include "db/ExamRecords.h"
#include "support/ExamRecords.h"
#include "support/InstallFolder.h"

#include <QDate>

namespace {

using core::Mode;

class ExamRecordsTest : public testing_support::InstallFolderTest {
protected:
    void SetUp() override {
        InstallFolderTest::SetUp();
        sinav = dao::Database::open(QStringLiteral("sinav.mdb"));
        zoz = dao::Database::open(QStringLiteral("zoz.mdb"));
    }
    dao::Database& database(Mode m) {
        return QLatin1String(core::modeFacts(m).databaseFile) == QLatin1String("zoz.mdb") ? zoz : sinav;
    }
    dao::Recordset keys(Mode m) { return database(m).openTable(QLatin1String(core::modeFacts(m).keyTable)); }
    dao::Recordset working(Mode m) {
        return database(m).openTable(QLatin1String(core::modeFacts(m).workingKeyTable));
    }
    static long count(dao::Recordset& rs) { return rs.recordCount(); }

    dao::Database sinav;
    dao::Database zoz;
};

// The facts name tables the shipped databases hold, with key fields as wide as the mode's key.
TEST_F(ExamRecordsTest, EachModesTablesAreInItsDatabaseWithKeysOfItsLength) {
    for (Mode m : core::kModes) {
        const core::ModeFacts& f = core::modeFacts(m);
        dao::Database& db = database(m);
        for (const char* table : {f.constantsTable, f.keyTable, f.workingKeyTable, f.readSheetTable})
            EXPECT_TRUE(db.hasTable(QLatin1String(table))) << f.databaseFile << " " << table;
        const dao::TableDef def = *db.tableDef(QLatin1String(f.keyTable));
        for (int b = 0; b < core::kBookletCount; ++b) {
            for (int s = 0; s < 2; ++s) {
                const dao::FieldDef* field = def.field(core::keyFieldName(s, b));
                if (s < f.keyStrings) {
                    ASSERT_NE(field, nullptr) << f.keyTable << " " << core::keyFieldName(s, b).toStdString();
                    EXPECT_EQ(field->size, f.keyLength);
                } else {
                    EXPECT_EQ(field, nullptr);
                }
            }
        }
    }
}

struct LookupCase {
    const char* stored;
    const char* sought;
    bool found;
};

// Table recordsets are sought on their index, the data controls' query recordsets searched: both
// must find exactly the same records.
TEST_F(ExamRecordsTest, TableAndQueryRecordsetsFindTheSameRecord) {
    const LookupCase cases[] = {
        {"7", "7", true},       {"7", " 7", false},     {"7", "07", false},   {"12A", "12a", true},
        {"1'2", "1'2", true},   {"12", "1", false},     {"1", "12", false},
    };
    for (Mode m : core::kModes) {
        for (const LookupCase& c : cases) {
            database(m).deleteAllRecords(QLatin1String(core::modeFacts(m).keyTable));
            {
                dao::Recordset rs = keys(m);
                testing_support::addExamRecord(rs, QStringLiteral("99"));
                testing_support::addExamRecord(rs, QString::fromUtf8(c.stored));
            }
            for (bool query : {false, true}) {
                const QString table = QLatin1String(core::modeFacts(m).keyTable);
                dao::Recordset rs = query ? database(m).openQuery(table) : database(m).openTable(table);
                const db::ExamLookup r = db::lookUpExam(rs, QString::fromUtf8(c.sought));
                EXPECT_EQ(r == db::ExamLookup::Found, c.found) << c.stored << " / " << c.sought << " query " << query;
                if (c.found) {
                    EXPECT_EQ(rs.text(QStringLiteral("s_no")), QString::fromUtf8(c.stored));
                }
            }
        }
    }
}

TEST_F(ExamRecordsTest, EmptyTableIsToldApartFromAMissingExam) {
    dao::Recordset rs = keys(Mode::Zova);
    EXPECT_EQ(db::lookUpExam(rs, QStringLiteral("5")), db::ExamLookup::NoRecords);
    EXPECT_FALSE(db::findExamRecord(&rs, QStringLiteral("5")));
    EXPECT_FALSE(db::findExamRecord(nullptr, QStringLiteral("5")));
    testing_support::addExamRecord(rs, QStringLiteral("6"));
    EXPECT_EQ(db::lookUpExam(rs, QStringLiteral("5")), db::ExamLookup::NotFound);
}

TEST_F(ExamRecordsTest, ClosedRecordsetThrowsButTheTolerantLookupFindsNothing) {
    dao::Recordset rs = keys(Mode::Zova);
    testing_support::addExamRecord(rs, QStringLiteral("5"));
    rs.close();
    EXPECT_THROW(db::lookUpExam(rs, QStringLiteral("5")), dao::Error);
    EXPECT_FALSE(db::findExamRecord(&rs, QStringLiteral("5")));
}

TEST_F(ExamRecordsTest, NewExamGetsARecordHoldingItsNumberAloneWhichBecomesCurrent) {
    dao::Recordset rs = sinav.openQuery(QStringLiteral("Cevap"));
    testing_support::addExamRecord(rs, QStringLiteral("1"));
    testing_support::addExamRecord(rs, QStringLiteral("2"));
    rs.moveFirst();

    db::findOrAddExamRecord(rs, QStringLiteral("3"));
    EXPECT_EQ(count(rs), 3);
    EXPECT_EQ(rs.text(QStringLiteral("s_no")), QStringLiteral("3"));
    EXPECT_TRUE(rs.isNull(QStringLiteral("sozel_a")));
    EXPECT_TRUE(rs.isNull(QStringLiteral("sayisal_e")));

    db::findOrAddExamRecord(rs, QStringLiteral("1"));
    EXPECT_EQ(count(rs), 3);
    EXPECT_EQ(rs.text(QStringLiteral("s_no")), QStringLiteral("1"));
}

TEST_F(ExamRecordsTest, NumberTheFieldCannotHoldAddsNothing) {
    dao::Recordset rs = keys(Mode::Zova2);
    EXPECT_THROW(db::findOrAddExamRecord(rs, QStringLiteral("12345")), dao::Error);
    EXPECT_EQ(count(rs), 0);
    EXPECT_FALSE(rs.editing());
    // The recordset is still usable afterwards.
    db::findOrAddExamRecord(rs, QStringLiteral("1234"));
    EXPECT_EQ(count(rs), 1);
}

TEST_F(ExamRecordsTest, BookletKeyRoundTripTouchesOnlyThatBooklet) {
    for (Mode m : core::kModes) {
        const core::ModeFacts& f = core::modeFacts(m);
        dao::Recordset rs = database(m).openQuery(QLatin1String(f.keyTable));
        db::findOrAddExamRecord(rs, QStringLiteral("8"));
        db::BookletKey a;
        a.strings[0] = QStringLiteral("AB");
        db::writeBookletKey(rs, m, 0, a);

        db::BookletKey c;
        c.strings[0] = QString(f.keyLength, QLatin1Char('C'));
        if (f.keyStrings == 2)
            c.strings[1] = QStringLiteral("D  E");
        db::writeBookletKey(rs, m, 2, c);

        dao::Recordset fresh = database(m).openTable(QLatin1String(f.keyTable));
        ASSERT_TRUE(db::findExamRecord(&fresh, QStringLiteral("8")));
        EXPECT_EQ(db::readBookletKey(fresh, m, 2), c) << f.captionPrefix;
        EXPECT_EQ(db::readBookletKey(fresh, m, 0), a) << f.captionPrefix;
        EXPECT_TRUE(fresh.isNull(core::keyFieldName(0, 1)));
        EXPECT_EQ(fresh.text(QStringLiteral("s_no")), QStringLiteral("8"));
    }
}

TEST_F(ExamRecordsTest, KeyThatCannotBeStoredLeavesTheRecordAsItWas) {
    dao::Recordset rs = keys(Mode::Zova2);
    db::findOrAddExamRecord(rs, QStringLiteral("4"));
    db::BookletKey stored;
    stored.strings = {QStringLiteral("A"), QStringLiteral("B")};
    db::writeBookletKey(rs, Mode::Zova2, 1, stored);

    db::BookletKey tooLong;
    tooLong.strings = {QStringLiteral("C"), QString(76, QLatin1Char('D'))};
    EXPECT_THROW(db::writeBookletKey(rs, Mode::Zova2, 1, tooLong), dao::Error);
    EXPECT_FALSE(rs.editing());
    ASSERT_TRUE(db::findExamRecord(&rs, QStringLiteral("4")));
    EXPECT_EQ(db::readBookletKey(rs, Mode::Zova2, 1), stored);
}

TEST_F(ExamRecordsTest, WorkingCopyWritesTheBookletIntoTheOneRecordWithoutAddingAny) {
    dao::Recordset rs = working(Mode::Zova);
    ASSERT_EQ(count(rs), 1);
    db::BookletKey key;
    key.strings = {QStringLiteral("ABC"), QStringLiteral("DEF")};
    db::writeWorkingBookletKey(rs, Mode::Zova, 3, key);
    rs.moveFirst();
    EXPECT_EQ(db::readBookletKey(rs, Mode::Zova, 3), key);
    EXPECT_TRUE(rs.isNull(core::keyFieldName(0, 0)));
    EXPECT_TRUE(rs.isNull(QStringLiteral("s_no")));
    EXPECT_EQ(count(rs), 1);

    sinav.deleteAllRecords(QStringLiteral("gecicicevap"));
    dao::Recordset empty = working(Mode::Zova);
    EXPECT_THROW(db::writeWorkingBookletKey(empty, Mode::Zova, 0, key), dao::Error);
    EXPECT_EQ(count(empty), 0);
}

TEST_F(ExamRecordsTest, ConstantsOfEachModeAreReadFromTheirOwnFields) {
    {
        dao::Recordset rs = sinav.openTable(QStringLiteral("sabit"));
        rs.addNew();
        rs.setValue(QStringLiteral("s_no"), QStringLiteral("1"));
        rs.setValue(QStringLiteral("der_adi"), QStringLiteral("Kurum"));
        rs.setValue(QStringLiteral("tarih"), QDate(2024, 5, 6));
        rs.setValue(QStringLiteral("dy"), 4);
        rs.setValue(QStringLiteral("aoobp"), 84);
        rs.setValue(QStringLiteral("turss"), 30);
        rs.setValue(QStringLiteral("olcss"), 18);
        rs.update();
        ASSERT_TRUE(db::findExamRecord(&rs, QStringLiteral("1")));
        const db::ExamConstants c = db::readExamConstants(Mode::Zova, rs);
        EXPECT_EQ(c.institution, QStringLiteral("Kurum"));
        EXPECT_EQ(c.date.toDate(), QDate(2024, 5, 6));
        EXPECT_EQ(c.dy.numberText(), QStringLiteral(" 4"));
        EXPECT_EQ(c.highestScore.numberText(), QStringLiteral(" 84"));
        ASSERT_EQ(c.questionCounts.size(), 12u);
        EXPECT_EQ(c.questionCounts.front().numberText(), QStringLiteral(" 30"));
        EXPECT_EQ(c.questionCounts.back().numberText(), QStringLiteral(" 18"));
        EXPECT_FALSE(c.questionCounts[1].value.isValid());
        // The shipped layout has no per-string counts: they read as Null.
        ASSERT_EQ(c.analysisCounts.size(), 2u);
        EXPECT_FALSE(c.analysisCounts[0].value.isValid());
        EXPECT_FALSE(c.coefficient.value.isValid());
    }
    {
        dao::Recordset rs = sinav.openTable(QStringLiteral("sabit2"));
        rs.addNew();
        rs.setValue(QStringLiteral("S_NO"), QStringLiteral("2"));
        rs.setValue(QStringLiteral("GEOSS"), 4);
        rs.setValue(QStringLiteral("VATSS"), 15);
        rs.update();
        ASSERT_TRUE(db::findExamRecord(&rs, QStringLiteral("2")));
        const db::ExamConstants c = db::readExamConstants(Mode::Zova2, rs);
        ASSERT_EQ(c.questionCounts.size(), 6u);
        EXPECT_EQ(c.questionCounts[2].value.toDouble(), 4);
        EXPECT_EQ(c.questionCounts[5].value.toDouble(), 15);
        EXPECT_TRUE(c.analysisCounts.empty());
    }
    {
        dao::Recordset rs = zoz.openQuery(QStringLiteral("sabit"));
        rs.addNew();
        rs.setValue(QStringLiteral("s_no"), QStringLiteral("3"));
        rs.setValue(QStringLiteral("Ders1"), QStringLiteral("Fizik"));
        rs.setValue(QStringLiteral("sosss"), 40);
        rs.setValue(QStringLiteral("SOZ_SAP"), 2.5);
        rs.update();
        ASSERT_TRUE(db::findExamRecord(&rs, QStringLiteral("3")));
        const db::ExamConstants c = db::readExamConstants(Mode::DersBasari, rs);
        EXPECT_EQ(c.course, QStringLiteral("Fizik"));
        EXPECT_EQ(c.coefficient.numberText(), QStringLiteral(" 2.5"));
        ASSERT_EQ(c.questionCounts.size(), 1u);
        EXPECT_EQ(c.questionCounts[0].numberText(), QStringLiteral(" 40"));
        EXPECT_EQ(c.analysisCounts[0].numberText(), QStringLiteral(" 40"));
        EXPECT_FALSE(c.highestScore.value.isValid());
    }
}

}  // namespace

// Recordsets: order, seek, navigation, editing and finding.
#include "DaoFixture.h"

#include <QDate>
#include <QDateTime>

#include <ctime>
#include <functional>

using namespace dao_test;
using dao::Error;
using dao::FieldType;

namespace {

class RecordsetTest : public DaoTest {
protected:
    void SetUp() override {
        DaoTest::SetUp();
        makePeople();
        rs = db.openTable("people");
    }
    dao::Recordset rs;
};

TEST_F(RecordsetTest, NavigationInNaturalOrder) {
    EXPECT_TRUE(rs.bof());
    EXPECT_TRUE(rs.eof());
    expectError(Error::NoCurrentRecord, [&] { rs.moveNext(); });
    expectError(Error::NoCurrentRecord, [&] { rs.value("E_Adi"); });
    for (const char* name : {"Ali", "Veli", "Ayşe"})
        addPerson(rs, "1", name);
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(walk(rs, "E_Adi"), QStringList({"Ali", "Veli", "Ayşe"}));
    EXPECT_TRUE(rs.eof());
    EXPECT_FALSE(rs.bof());
    expectError(Error::NoCurrentRecord, [&] { rs.moveNext(); });
    EXPECT_EQ(rs.absolutePosition(), -1);
    rs.movePrevious();
    EXPECT_EQ(rs.text("E_Adi"), "Ayşe");
    EXPECT_EQ(walkBack(rs, "E_Adi"), QStringList({"Ayşe", "Veli", "Ali"}));
    EXPECT_TRUE(rs.bof());
    expectError(Error::NoCurrentRecord, [&] { rs.movePrevious(); });
    rs.moveNext();
    EXPECT_EQ(rs.text("E_Adi"), "Ali");

    rs.setAbsolutePosition(1);
    EXPECT_EQ(rs.text("E_Adi"), "Veli");
    EXPECT_EQ(rs.absolutePosition(), 1);
    expectError(Error::NoCurrentRecord, [&] { rs.setAbsolutePosition(3); });

    // A recordset opens on its first record.
    dao::Recordset fresh = db.openTable("people");
    EXPECT_FALSE(fresh.bof());
    EXPECT_EQ(fresh.text("E_Adi"), "Ali");
    EXPECT_EQ(fresh.absolutePosition(), 0);
}

TEST_F(RecordsetTest, TextIndexesSortInTurkishOrderWithoutRegardToCase) {
    const QStringList names = {"zeki", "Şule", "ılgın", "İpek", "Irmak", "ipek", "Çağla", "cem", "Ödül", "oya",
                               "Ümit", "uğur", "ğ", "Gül", "hasan", "ş", "Sevgi", "Can", "Ceren", "  boşluk", "ÇAĞLA"};
    for (const QString& n : names)
        addPerson(rs, "1", n);
    rs.setIndex("E_Adi");
    // Equal keys ("İpek"/"ipek", "Çağla"/"ÇAĞLA") keep their insertion order.
    // I and ı are one letter, before İ and i; a word sorts before the longer words it begins.
    const QStringList expected = {"  boşluk", "Can", "cem", "Ceren", "Çağla", "ÇAĞLA", "Gül", "ğ", "hasan", "ılgın",
                                  "Irmak", "İpek", "ipek", "oya", "Ödül", "Sevgi", "ş", "Şule", "uğur", "Ümit", "zeki"};
    EXPECT_EQ(walk(rs, "E_Adi"), expected);
    QStringList reversed(expected.rbegin(), expected.rend());
    EXPECT_EQ(walkBack(rs, "E_Adi"), reversed);

    rs.seek(QVariant("IPEK"));  // I is the capital of ı, not of i
    EXPECT_TRUE(rs.noMatch());
    rs.seek(QVariant("İPEK"));
    ASSERT_FALSE(rs.noMatch());
    EXPECT_EQ(rs.text("E_Adi"), "İpek");
    rs.seek(QVariant("IRMAK"));
    EXPECT_FALSE(rs.noMatch());
    rs.seek(QVariant("ILGIN"));
    ASSERT_FALSE(rs.noMatch());
    EXPECT_EQ(rs.text("E_Adi"), "ılgın");
}

TEST_F(RecordsetTest, EqualKeysKeepInsertionOrderBothWays) {
    // Ranks walk a score index from the last record back; ties must come out in reverse insertion order.
    const std::vector<double> scores = {50, 70, 50, 90, 70, 50};
    for (size_t i = 0; i < scores.size(); ++i)
        addPerson(rs, QString::number(i), QStringLiteral("p%1").arg(i), scores[i]);
    rs.setIndex("Puan");
    EXPECT_EQ(walk(rs, "E_Adi"), QStringList({"p0", "p2", "p5", "p1", "p4", "p3"}));
    EXPECT_EQ(walkBack(rs, "E_Adi"), QStringList({"p3", "p4", "p1", "p5", "p2", "p0"}));
}

TEST_F(RecordsetTest, NullKeysSortFirst) {
    addPerson(rs, "1", "a", 3.0);
    addPerson(rs, "2", "b", QVariant());
    addPerson(rs, "3", "c", -1.0);
    rs.setIndex("Puan");
    EXPECT_EQ(walk(rs, "E_Adi"), QStringList({"b", "c", "a"}));
    rs.seek(QVariant());
    ASSERT_FALSE(rs.noMatch());
    EXPECT_EQ(rs.text("E_Adi"), "b");
}

TEST_F(RecordsetTest, SeekComparesBlanksAndLeadingZerosExactly) {
    // Control and format characters (a stray byte of a reader file) are no blanks either.
    const QString nul7 = QString(QChar(0)) + "7", ctl7 = QString(QChar(1)) + "7", zw7 = QString(QChar(0x200B)) + "7",
                  bom7 = QString(QChar(0xFEFF)) + "7";
    for (const QString& no : {QString(" 7"), QString("07"), QString("7"), QString("7 "), QString("70"), ctl7})
        addPerson(rs, no, QStringLiteral("no[%1]").arg(no));
    rs.setIndex("S_NO");
    struct Case {
        QString key;
        const char* found;  // nullptr: no match
    };
    for (const Case& c : {Case{"7", "no[7]"}, Case{" 7", "no[ 7]"}, Case{"07", "no[07]"}, Case{"7 ", "no[7 ]"},
                          Case{"007", nullptr}, Case{"", nullptr}, Case{"7a", nullptr}, Case{nul7, nullptr},
                          Case{zw7, nullptr}, Case{bom7, nullptr}, Case{ctl7, "no[\x01" "7]"}}) {
        SCOPED_TRACE(c.key.toStdString());
        rs.seek(QVariant(c.key));
        if (!c.found) {
            EXPECT_TRUE(rs.noMatch());
            expectError(Error::NoCurrentRecord, [&] { rs.value("E_Adi"); });
        } else {
            ASSERT_FALSE(rs.noMatch());
            EXPECT_EQ(rs.text("E_Adi"), QString::fromUtf8(c.found));
        }
    }
}

TEST_F(RecordsetTest, SeekFindsTheFirstMatchAndMovesOnFromThere) {
    addPerson(rs, "1", "b");
    addPerson(rs, "2", "a");
    addPerson(rs, "1", "a");
    addPerson(rs, "1", "c");
    rs.setIndex("S_NO");
    rs.seek(QVariant("1"));
    ASSERT_FALSE(rs.noMatch());
    EXPECT_EQ(rs.text("E_Adi"), "b");
    rs.moveNext();
    EXPECT_EQ(rs.text("E_Adi"), "a");
    EXPECT_EQ(rs.absolutePosition(), 1);

    expectError(Error::IndexNotFound, [&] { db.openTable("people").seek(QVariant("1")); });
    expectError(Error::Sql, [&] { rs.seek(std::vector<QVariant>{"1", "a"}); });
}

TEST_F(RecordsetTest, SeekOnSeveralFieldsUsesLeadingKeys) {
    db.createTable({"Frekans",
                    {text("Kitap", 1), text("sozelsayisal", 20), field("soruno", FieldType::Long),
                     field("a", FieldType::Long)},
                    {{"Kitap", {"Kitap", "sozelsayisal", "soruno"}}}});
    dao::Recordset f = db.openTable("frekans");
    for (const char* book : {"A", "B"})
        for (const char* part : {"Sözel", "Sayısal"})
            for (int q = 1; q <= 3; ++q) {
                f.addNew();
                f.setValue("Kitap", book);
                f.setValue("sozelsayisal", part);
                f.setValue("soruno", q);
                f.setValue("a", q * 10);
                f.update();
            }
    f.setIndex("kitap");
    f.seek({QVariant("b"), QVariant("SAYİSAL"), QVariant(2)});
    EXPECT_TRUE(f.noMatch());  // İ is the capital of i, not of ı
    f.seek({QVariant("b"), QVariant("SAYISAL"), QVariant(2)});
    ASSERT_FALSE(f.noMatch());
    EXPECT_EQ(f.text("Kitap"), "B");
    EXPECT_EQ(f.value("a").toLongLong(), 20);
    f.seek({QVariant("A"), QVariant("Sözel"), QVariant("3")});  // a numeric text converts
    ASSERT_FALSE(f.noMatch());
    EXPECT_EQ(f.value("a").toLongLong(), 30);
    f.seek({QVariant("A")});
    ASSERT_FALSE(f.noMatch());
    EXPECT_EQ(f.text("sozelsayisal"), "Sayısal");  // "Sayısal" sorts before "Sözel"
    EXPECT_EQ(f.value("soruno").toLongLong(), 1);
    expectError(Error::TypeMismatch, [&] { f.seek({QVariant("A"), QVariant("Sözel"), QVariant("üç")}); });
}

TEST_F(RecordsetTest, TooLongTextIsAnErrorAndStoresNothing) {
    rs.addNew();
    rs.setValue("S_NO", "1234");
    expectError(Error::TextTooLong, [&] { rs.setValue("S_NO", "12345"); });
    EXPECT_EQ(rs.text("S_NO"), "1234");
    rs.update();
    rs.moveFirst();
    EXPECT_EQ(rs.text("S_NO"), "1234");
    rs.edit();
    expectError(Error::TextTooLong, [&] { rs.setValue("E_Adi", QString(21, QChar(u'ş'))); });
    rs.setValue("E_Adi", QString(20, QChar(u'ş')));  // characters, not bytes
    rs.update();
    EXPECT_EQ(rs.text("E_Adi"), QString(20, QChar(u'ş')));
    EXPECT_EQ(rs.recordCount(), 1);
}

TEST_F(RecordsetTest, NullIsNotTheEmptyText) {
    rs.addNew();
    rs.setValue("S_NO", "");
    rs.update();
    rs.addNew();
    rs.setValue("S_NO", QVariant());
    rs.update();
    rs.moveFirst();
    EXPECT_FALSE(rs.isNull("S_NO"));
    EXPECT_EQ(rs.value("S_NO"), QVariant(QString()));
    EXPECT_TRUE(rs.isNull("E_Adi"));  // never set
    rs.moveNext();
    EXPECT_TRUE(rs.isNull("S_NO"));
    EXPECT_EQ(rs.text("S_NO"), "");
    EXPECT_EQ(rs.number("Puan"), 0.0);
    rs.setIndex("S_NO");
    rs.seek(QVariant(QString("")));
    ASSERT_FALSE(rs.noMatch());
    EXPECT_EQ(rs.absolutePosition(), 1);  // Null sorts first
}

// What a value becomes in each kind of field.
TEST_F(RecordsetTest, ValuesConvertToTheirFieldType) {
    db.createTable({"kinds",
                    {text("t", 10), field("s", FieldType::Single), field("d", FieldType::Double),
                     field("l", FieldType::Long), field("i", FieldType::Integer), field("dt", FieldType::DateTime),
                     field("b", FieldType::Boolean), field("m", FieldType::Memo)},
                    {}});
    dao::Recordset k = db.openTable("kinds");
    struct Case {
        const char* field;
        QVariant in;
        QVariant out;  // invalid: TypeMismatch expected
    };
    const std::vector<Case> cases = {
        {"s", 82.81497773834951, static_cast<double>(static_cast<float>(82.81497773834951))},
        {"s", QString(" 12.5 "), 12.5},
        {"s", QString("12,5"), 12.5},
        {"s", 1e39, QVariant()},
        {"d", 82.81497773834951, 82.81497773834951},
        {"d", QString("abc"), QVariant()},
        {"d", QString(""), QVariant()},
        {"d", true, -1.0},
        {"l", 2.5, qlonglong(2)},
        {"l", 3.5, qlonglong(4)},
        {"l", QString("42"), qlonglong(42)},
        {"l", 3e9, QVariant()},
        {"i", 40000, QVariant()},
        {"i", -7, -7},
        {"i", 2.5, 2},
        {"d", 7, 7.0},
        {"s", qlonglong(5), 5.0},
        {"l", qlonglong(-9), qlonglong(-9)},
        {"t", 12, QString("12")},
        {"t", 0.5, QString("0.5")},
        {"m", QString("007"), QString("007")},
        {"m", QString(300, 'x'), QString(300, 'x')},
        {"m", QString(QChar(0xFEFF)) + "007", QString(QChar(0xFEFF)) + "007"},  // not taken for a byte-order mark
        {"t", QString("a") + QChar(0) + "b'\"", QString("a") + QChar(0) + "b'\""},
        {"dt", QDate(2024, 3, 1), QDate(2024, 3, 1)},
        {"dt", QString("01.03.2024"), QDate(2024, 3, 1)},
        {"dt", QDateTime(QDate(2024, 3, 1), QTime(14, 5, 6)), QDateTime(QDate(2024, 3, 1), QTime(14, 5, 6))},
        {"dt", QString("yarın"), QVariant()},
        {"b", true, true},
        {"b", 0, false},
        {"b", QString("x"), QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.in.toString().toStdString());
        k.addNew();
        if (!c.out.isValid()) {
            expectError(Error::TypeMismatch, [&] { k.setValue(c.field, c.in); });
            k.cancelUpdate();
            continue;
        }
        k.setValue(c.field, c.in);
        k.update();
        k.moveLast();
        const QVariant got = k.value(c.field);
        EXPECT_EQ(got.typeId(), c.out.typeId());
        EXPECT_EQ(got, c.out);
    }
}

TEST_F(RecordsetTest, DateIndexesSortByDateAndSeekADate) {
    db.createTable({"sabit", {text("s_no", 4), field("tarih", FieldType::DateTime)}, {{"TARIH", {"tarih"}}}});
    dao::Recordset t = db.openTable("sabit");
    const std::vector<std::pair<const char*, QVariant>> rows = {
        {"1", QDate(2024, 11, 2)}, {"2", QString("05.01.2025")}, {"3", QDate(999, 1, 1)}, {"4", QDate(2024, 2, 29)},
        {"5", QDateTime(QDate(2024, 11, 2), QTime(9, 30))}};
    for (const auto& [no, date] : rows) {
        t.addNew();
        t.setValue("s_no", no);
        t.setValue("tarih", date);
        t.update();
    }
    t.setIndex("tarih");
    EXPECT_EQ(walk(t, "s_no"), QStringList({"3", "4", "1", "5", "2"}));
    t.seek(QVariant(QDate(2025, 1, 5)));
    ASSERT_FALSE(t.noMatch());
    EXPECT_EQ(t.text("s_no"), "2");
    EXPECT_EQ(t.text("tarih"), "05.01.2025");
    t.seek(QVariant(QString("2.11.2024")));
    ASSERT_FALSE(t.noMatch());
    EXPECT_EQ(t.text("s_no"), "1");
}

// Turkish clocks once jumped from 00:00 to 01:00 (15 July 1962, among others): a date of such a
// day has no local midnight, and must still be stored, read and found as that date.
TEST_F(RecordsetTest, ADateKeepsItsDayWhereLocalMidnightNeverHappened) {
    const QByteArray oldTz = qgetenv("TZ");
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "Europe/Istanbul");
    tzset();
    struct RestoreTz {
        QByteArray tz;
        bool had;
        ~RestoreTz() {
            if (had)
                qputenv("TZ", tz);
            else
                qunsetenv("TZ");
            tzset();
        }
    } restore{oldTz, hadTz};

    const QDate day(1962, 7, 15);
    db.createTable({"sabit", {text("s_no", 4), field("tarih", FieldType::DateTime)}, {{"tarih", {"tarih"}}}});
    dao::Recordset t = db.openTable("sabit");
    const std::vector<QVariant> ways = {day, QString("15.07.1962"), double(QDate(1899, 12, 30).daysTo(day))};
    for (const QVariant& way : ways) {
        SCOPED_TRACE(way.toString().toStdString());
        t.addNew();
        t.setValue("tarih", way);
        t.update();
        t.setBookmark(t.lastModified());
        EXPECT_EQ(t.value("tarih"), QVariant(day));
        EXPECT_EQ(t.text("tarih"), "15.07.1962");
    }
    t.addNew();
    t.setValue("tarih", QString("15.07.1962 00:30"));  // a time the local clock never showed
    t.update();
    t.setBookmark(t.lastModified());
    EXPECT_EQ(t.value("tarih").toDateTime().date(), day);
    EXPECT_EQ(t.value("tarih").toDateTime().time(), QTime(0, 30));
    EXPECT_EQ(t.text("tarih"), "15.07.1962 00:30:00");

    t.setIndex("tarih");
    t.seek(QVariant(day));
    ASSERT_FALSE(t.noMatch());
    EXPECT_EQ(t.absolutePosition(), 0);
}

TEST_F(RecordsetTest, NumberAndTextReadFieldsTheWayTheyPrint) {
    addPerson(rs, " 12 ", "abc", 0.1);
    addPerson(rs, "", "  ", QVariant());
    rs.moveFirst();
    EXPECT_EQ(rs.number("S_NO"), 12.0);
    expectError(Error::TypeMismatch, [&] { rs.number("E_Adi"); });
    EXPECT_EQ(rs.text("Puan"), "0.1");
    rs.moveNext();
    EXPECT_EQ(rs.number("S_NO"), 0.0);
    EXPECT_EQ(rs.number("E_Adi"), 0.0);
    EXPECT_EQ(rs.number("Puan"), 0.0);
    EXPECT_EQ(rs.text("Puan"), "");
}

TEST_F(RecordsetTest, SingleFieldsHoldFloatPrecision) {
    addPerson(rs, "1", "a", 82.81497773834951);
    rs.moveFirst();
    EXPECT_EQ(rs.number("Puan"), static_cast<double>(82.81497773834951f));
    EXPECT_EQ(rs.text("Puan"), "82.81498");
    // Two doubles that differ below float precision are equal keys once stored.
    addPerson(rs, "2", "b", 82.814977);
    rs.setIndex("Puan");
    rs.seek(QVariant(82.81497773834951));
    ASSERT_FALSE(rs.noMatch());
    EXPECT_EQ(rs.text("E_Adi"), "a");
    rs.moveNext();
    EXPECT_EQ(rs.text("E_Adi"), "b");
}

TEST_F(RecordsetTest, AddNewKeepsTheCurrentRecordAndUpdatesLastModified) {
    addPerson(rs, "1", "Ali");
    addPerson(rs, "2", "Veli");
    rs.moveFirst();
    rs.addNew();
    rs.setValue("E_Adi", "Can");
    EXPECT_EQ(rs.text("E_Adi"), "Can");
    EXPECT_TRUE(rs.isNull("S_NO"));  // a new record starts empty
    EXPECT_TRUE(rs.editing());
    rs.update();
    EXPECT_FALSE(rs.editing());
    EXPECT_EQ(rs.text("E_Adi"), "Ali");
    rs.setBookmark(rs.lastModified());
    EXPECT_EQ(rs.text("E_Adi"), "Can");
    EXPECT_EQ(rs.absolutePosition(), 2);

    rs.addNew();
    rs.setValue("E_Adi", "Yok");
    rs.cancelUpdate();
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.text("E_Adi"), "Can");
    expectError(Error::NoCurrentRecord, [&] { rs.update(); });
    expectError(Error::NoCurrentRecord, [&] { rs.setValue("E_Adi", "x"); });
    expectError(Error::FieldNotFound, [&] { rs.value("E_Soyadi"); });
}

TEST_F(RecordsetTest, EditChangesOnlyTheFieldsSetAndCanBeCancelled) {
    addPerson(rs, "1", "Ali", 10.0);
    rs.moveFirst();
    const dao::Bookmark mark = rs.bookmark();
    rs.edit();
    rs.setValue("Puan", 20.0);
    EXPECT_EQ(rs.number("Puan"), 20.0);
    EXPECT_EQ(rs.text("E_Adi"), "Ali");
    rs.update();
    EXPECT_EQ(rs.lastModified(), mark);
    EXPECT_EQ(rs.number("Puan"), 20.0);
    rs.edit();
    rs.setValue("E_Adi", "Veli");
    rs.cancelUpdate();
    EXPECT_EQ(rs.text("E_Adi"), "Ali");
    rs.edit();
    rs.setValue("E_Adi", "Veli");
    rs.moveFirst();  // moving drops the edit
    EXPECT_FALSE(rs.editing());
    EXPECT_EQ(rs.text("E_Adi"), "Ali");
}

// Each record stores the fields it set, however the set changes from one write to the next.
TEST_F(RecordsetTest, WritesThatSetOtherFieldsInTurnStoreWhatEachSet) {
    for (int i = 0; i < 6; ++i) {
        rs.addNew();
        rs.setValue("S_NO", QString::number(i));
        if (i % 2 == 0)
            rs.setValue("E_Adi", QStringLiteral("p%1").arg(i));
        else
            rs.setValue("Puan", i * 10.0);
        rs.update();
    }
    int i = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++i) {
        rs.edit();
        if (i % 3 == 0)
            rs.setValue("Puan", -1.0);
        else
            rs.setValue("E_Adi", QStringLiteral("e%1").arg(i));
        rs.update();
    }
    const QStringList names = {"p0", "e1", "e2", "", "e4", "e5"};
    const QStringList scores = {"-1", "10", "", "-1", "", "50"};
    EXPECT_EQ(walk(rs, "E_Adi"), names);
    EXPECT_EQ(walk(rs, "Puan"), scores);
}

// A pass over the records reads what moving through them and reading text() or value() reads, in
// the same order (with each record's bookmark), and leaves the current record where it was.
TEST_F(RecordsetTest, ForEachRecordAndForEachValueReadWhatAWalkReads) {
    db.createTable({"kinds",
                    {text("t", 10), field("s", FieldType::Single), field("l", FieldType::Long),
                     field("dt", FieldType::DateTime), field("m", FieldType::Memo)},
                    {{"T", {"t"}}}});
    dao::Recordset k = db.openTable("kinds");
    const QStringList fields = {"m", "t", "dt", "s", "l"};
    const std::vector<std::vector<QVariant>> records = {
        {QString("uzun"), QString("b"), QDate(2024, 3, 1), 82.81497773834951, 7},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        {QString(""), QString("A"), QDateTime(QDate(2024, 3, 1), QTime(14, 5, 6)), 0.5, -3},
        {QString(QChar(0xFEFF)) + "007", QString(""), QVariant(), 1e10, 2147483647},
    };
    for (const auto& values : records) {
        k.addNew();
        for (qsizetype f = 0; f < fields.size(); ++f)
            k.setValue(fields[f], values[static_cast<size_t>(f)]);
        k.update();
    }
    for (const QString& index : {QString(), QString("T")}) {
        SCOPED_TRACE(index.isEmpty() ? "natural order" : "index order");
        k.setIndex(index);
        std::vector<QStringList> walked;
        std::vector<std::pair<dao::Bookmark, std::vector<QVariant>>> walkedValues;
        for (k.moveFirst(); !k.eof(); k.moveNext()) {
            QStringList texts;
            std::vector<QVariant> values;
            for (const QString& f : fields) {
                texts << k.text(f);
                values.push_back(k.value(f));
            }
            walked.push_back(texts);
            walkedValues.emplace_back(k.bookmark(), values);
        }
        k.moveFirst();
        k.moveNext();
        const QString current = k.text("t");
        std::vector<QStringList> passed;
        k.forEachRecord(fields, [&](const QStringList& texts) {
            passed.push_back(texts);
            EXPECT_EQ(k.text("t"), current);  // the visitor may read the table
        });
        EXPECT_EQ(passed, walked);
        std::vector<std::pair<dao::Bookmark, std::vector<QVariant>>> passedValues;
        k.forEachValue(fields, [&](dao::Bookmark mark, const std::vector<QVariant>& values) {
            passedValues.emplace_back(mark, values);
            EXPECT_EQ(k.text("t"), current);
        });
        EXPECT_EQ(passedValues, walkedValues);
        EXPECT_EQ(k.absolutePosition(), 1);
    }
    expectError(Error::FieldNotFound, [&] { k.forEachRecord({"t", "yok"}, [](const QStringList&) { ADD_FAILURE(); }); });
    expectError(Error::FieldNotFound, [&] {
        k.forEachValue({"t", "yok"}, [](dao::Bookmark, const std::vector<QVariant>&) { ADD_FAILURE(); });
    });
    db.deleteAllRecords("kinds");
    k.forEachRecord(fields, [](const QStringList&) { ADD_FAILURE(); });
    k.forEachValue(fields, [](dao::Bookmark, const std::vector<QVariant>&) { ADD_FAILURE(); });
}

// A field reached by its place is the field of that name: what one sets the other reads, in an edit
// and once stored; a place the table does not have is FieldNotFound, like an unknown name.
TEST_F(RecordsetTest, FieldsByPlaceAreTheFieldsByName) {
    addPerson(rs, "1", "ALİ", 10);
    const int name = rs.fieldIndex("e_adi");
    const int score = rs.fieldIndex("Puan");
    EXPECT_EQ(rs.tableDef().fields[static_cast<size_t>(name)].name, "E_Adi");
    rs.moveFirst();
    EXPECT_EQ(rs.value(name), rs.value("E_Adi"));
    rs.edit();
    rs.setValue(score, 12.5);
    EXPECT_EQ(rs.value("Puan"), QVariant(12.5));
    rs.setValue("E_Adi", QString("yeni"));
    EXPECT_EQ(rs.value(name), QVariant(QString("yeni")));
    rs.update();
    EXPECT_EQ(rs.value(score), QVariant(12.5));
    EXPECT_EQ(rs.value("E_Adi"), QVariant(QString("yeni")));
    const int outside = static_cast<int>(rs.tableDef().fields.size());
    expectError(Error::FieldNotFound, [&] { rs.fieldIndex("yok"); });
    expectError(Error::FieldNotFound, [&] { rs.value(outside); });
    expectError(Error::FieldNotFound, [&] { rs.value(-1); });
    rs.edit();
    expectError(Error::FieldNotFound, [&] { rs.setValue(outside, 1); });
    rs.cancelUpdate();
    expectError(Error::NoCurrentRecord, [&] { rs.setValue(score, 1); });
}

TEST_F(RecordsetTest, RecordAppenderAddsWhatAddNewSetValueAndUpdateAdd) {
    rs.setIndex("E_Adi");
    dao::RecordAppender appender(rs, {"E_Adi", "S_NO"});
    appender.add({QString("Veli"), QString("2")});
    appender.add({QString("ali"), QVariant()});
    EXPECT_EQ(walk(rs, "E_Adi"), QStringList({"ali", "Veli"}));
    rs.setBookmark(rs.lastModified());
    EXPECT_EQ(rs.text("E_Adi"), "ali");
    EXPECT_TRUE(rs.isNull("S_NO"));
    EXPECT_TRUE(rs.isNull("Puan"));  // not listed
    expectError(Error::TextTooLong, [&] { appender.add({QString("Can"), QString("12345")}); });
    expectError(Error::TypeMismatch, [&] { dao::RecordAppender(rs, {"Puan"}).add({QString("çok")}); });
    expectError(Error::Sql, [&] { appender.add({QString("Can")}); });
    expectError(Error::FieldNotFound, [&] { dao::RecordAppender(rs, {"E_Adi", "E_Soyadi"}); });
    EXPECT_EQ(rs.recordCount(), 2);

    // A record that is gone never passes its place to one added after it.
    rs.moveLast();
    const dao::Bookmark gone = rs.bookmark();
    db.deleteAllRecords("people");
    appender.add({QString("Ayşe"), QString("3")});
    EXPECT_NE(rs.lastModified(), gone);
    expectError(Error::NoCurrentRecord, [&] { rs.setBookmark(gone); });
    EXPECT_EQ(walk(rs, "S_NO"), QStringList({"3"}));
}

TEST_F(RecordsetTest, EditingAKeyOfTheCurrentIndexMovesTheRecord) {
    for (int i = 1; i <= 4; ++i)
        addPerson(rs, QString::number(i), QStringLiteral("p%1").arg(i), i * 10.0);
    rs.setIndex("Puan");
    rs.moveFirst();  // p1 (10)
    rs.edit();
    rs.setValue("Puan", 35.0);
    rs.update();
    EXPECT_EQ(rs.text("E_Adi"), "p1");
    EXPECT_EQ(rs.absolutePosition(), 2);
    rs.moveNext();
    EXPECT_EQ(rs.text("E_Adi"), "p4");
    EXPECT_EQ(walk(rs, "E_Adi"), QStringList({"p2", "p3", "p1", "p4"}));
}

TEST_F(RecordsetTest, RankWalkWritesEveryRecordOnceFromTheTop) {
    const std::vector<double> scores = {55, 80, 55, 92.5, 10, 80};
    for (size_t i = 0; i < scores.size(); ++i)
        addPerson(rs, QString::number(i), QStringLiteral("p%1").arg(i), scores[i]);
    db.createTable({"ranked", {text("E_Adi", 20), field("puan", FieldType::Single), field("der", FieldType::Single)},
                    {{"puan", {"puan"}}, {"der", {"der"}}}});
    dao::Recordset t = db.openTable("ranked");
    for (size_t i = 0; i < scores.size(); ++i) {
        t.addNew();
        t.setValue("E_Adi", QStringLiteral("p%1").arg(i));
        t.setValue("puan", scores[i]);
        t.update();
    }
    t.setIndex("puan");
    double rank = 1;
    for (t.moveLast(); !t.bof(); t.movePrevious()) {
        t.edit();
        t.setValue("der", rank++);
        t.update();
    }
    t.setIndex("der");
    EXPECT_EQ(walk(t, "E_Adi"), QStringList({"p3", "p5", "p1", "p2", "p0", "p4"}));
}

TEST_F(RecordsetTest, RemovedRecordStaysCurrentUntilTheNextMove) {
    for (const char* n : {"a", "b", "c", "d"})
        addPerson(rs, "1", n);
    rs.setAbsolutePosition(1);
    rs.remove();
    expectError(Error::NoCurrentRecord, [&] { rs.value("E_Adi"); });
    expectError(Error::NoCurrentRecord, [&] { rs.edit(); });
    expectError(Error::NoCurrentRecord, [&] { rs.remove(); });
    EXPECT_EQ(rs.absolutePosition(), -1);
    EXPECT_EQ(rs.recordCount(), 3);
    rs.moveNext();
    EXPECT_EQ(rs.text("E_Adi"), "c");
    rs.remove();
    rs.movePrevious();
    EXPECT_EQ(rs.text("E_Adi"), "a");
    rs.moveLast();
    rs.remove();
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(walk(rs, "E_Adi"), QStringList({"a"}));

    // Deleting every record from the first one on, the way a table is emptied by hand.
    for (int i = 0; i < 5; ++i)
        addPerson(rs, "2", QString::number(i));
    rs.moveFirst();
    while (!rs.eof()) {
        rs.remove();
        rs.moveNext();
    }
    EXPECT_EQ(rs.recordCount(), 0);
}

// The engine numbers a new record from the highest rowid, so a record that goes from the top would
// hand its rowid on: a position or bookmark still holding it must not land on the newcomer.
TEST_F(RecordsetTest, ARecordThatIsGoneNeverPassesItsPlaceToANewOne) {
    struct Case {
        const char* name;
        // Makes a record go while `held` stands on it.
        std::function<void(dao::Database&, dao::Recordset& writer, dao::Recordset& held)> kill;
    };
    const std::vector<Case> cases = {
        {"removed through another recordset",
         [](dao::Database&, dao::Recordset& writer, dao::Recordset& held) {
             held.moveLast();
             writer.moveLast();
             writer.remove();
         }},
        {"added in a transaction that was rolled back",
         [this](dao::Database& d, dao::Recordset& writer, dao::Recordset& held) {
             writer.moveLast();
             writer.remove();  // "b" goes, to come back inside the transaction
             d.begin();
             addPerson(writer, "2", "b");
             held.setBookmark(writer.lastModified());
             d.rollback();
         }},
        {"emptied with the whole table",
         [](dao::Database& d, dao::Recordset&, dao::Recordset& held) {
             held.moveFirst();
             d.deleteAllRecords("people");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.deleteAllRecords("people");
        addPerson(rs, "1", "a");
        addPerson(rs, "2", "b");
        dao::Recordset held = db.openTable("people");
        c.kill(db, rs, held);
        const dao::Bookmark gone = held.bookmark();
        addPerson(rs, "3", "c");
        EXPECT_NE(rs.lastModified(), gone);
        expectError(Error::NoCurrentRecord, [&] { held.value("E_Adi"); });
        expectError(Error::NoCurrentRecord, [&] {
            held.edit();
            held.setValue("E_Adi", "x");
            held.update();
        });
        expectError(Error::NoCurrentRecord, [&] { rs.setBookmark(gone); });
        rs.setBookmark(rs.lastModified());
        EXPECT_EQ(rs.text("E_Adi"), "c");
    }
}

TEST_F(RecordsetTest, AFailedSetIndexKeepsTheOrderItHad) {
    addPerson(rs, "2", "b");
    addPerson(rs, "1", "a");
    rs.setIndex("S_NO");
    rs.moveFirst();
    expectError(Error::IndexNotFound, [&] { rs.setIndex("Numara"); });
    EXPECT_EQ(rs.index(), "S_NO");
    EXPECT_EQ(rs.text("S_NO"), "1");
    addPerson(rs, "0", "c");  // the order is read again at the next move
    EXPECT_EQ(walk(rs, "S_NO"), QStringList({"0", "1", "2"}));
    rs.seek(QVariant("2"));
    ASSERT_FALSE(rs.noMatch());
    EXPECT_EQ(rs.text("E_Adi"), "b");
}

TEST_F(RecordsetTest, BookmarksSurviveOtherRecordsChanging) {
    for (const char* n : {"a", "b", "c"})
        addPerson(rs, "1", n);
    rs.setAbsolutePosition(2);
    const dao::Bookmark c = rs.bookmark();
    rs.moveFirst();
    rs.remove();
    rs.setBookmark(c);
    EXPECT_EQ(rs.text("E_Adi"), "c");
    EXPECT_EQ(rs.absolutePosition(), 1);
    rs.remove();
    expectError(Error::NoCurrentRecord, [&] { rs.setBookmark(c); });
}

TEST_F(RecordsetTest, FindFirstAndFindNextWithTypedCriteria) {
    const char* names[] = {"Ahmet", "ayşe", "Mehmet", "AHMET", "Ali", "Ahmet Can"};
    for (int i = 0; i < 6; ++i)
        addPerson(rs, QString::number(i), names[i], i * 1.0);
    rs.setIndex("E_Adi");
    const dao::Criterion equals{"e_adi", dao::Criterion::Equals, QString("ahmet")};
    rs.findFirst(equals);
    ASSERT_FALSE(rs.noMatch());
    EXPECT_EQ(rs.text("E_Adi"), "Ahmet");
    rs.findNext(equals);
    ASSERT_FALSE(rs.noMatch());
    EXPECT_EQ(rs.text("E_Adi"), "AHMET");
    rs.findNext(equals);
    EXPECT_TRUE(rs.noMatch());
    EXPECT_EQ(rs.text("E_Adi"), "AHMET");  // the current record stays

    const dao::Criterion begins{"E_Adi", dao::Criterion::BeginsWith, QString("a")};
    QStringList found;
    for (rs.findFirst(begins); !rs.noMatch(); rs.findNext(begins))
        found << rs.text("E_Adi");
    EXPECT_EQ(found, QStringList({"Ahmet", "AHMET", "Ahmet Can", "Ali", "ayşe"}));

    rs.findFirst({"Puan", dao::Criterion::Equals, 4});
    ASSERT_FALSE(rs.noMatch());
    EXPECT_EQ(rs.text("E_Adi"), "Ali");
    // A criterion value is a value, never SQL.
    rs.findFirst({"E_Adi", dao::Criterion::Equals, QString("x' OR '1'='1")});
    EXPECT_TRUE(rs.noMatch());
    rs.findFirst({"E_Adi", dao::Criterion::BeginsWith, QString("%")});
    EXPECT_TRUE(rs.noMatch());
    expectError(Error::FieldNotFound, [&] { rs.findFirst({"yok", dao::Criterion::Equals, 1}); });
    expectError(Error::TypeMismatch, [&] { rs.findFirst({"Puan", dao::Criterion::Equals, QString("dört")}); });
}

// Matches next to each other and matches hundreds of records apart, walked in an index's order.
TEST_F(RecordsetTest, FindNextWalksEveryMatchNearOrFar) {
    QStringList expected;
    db.begin();
    for (int i = 0; i < 400; ++i) {
        const bool match = i % 150 == 0 || i == 7 || i == 8 || i == 399;
        addPerson(rs, QString::number(i), match ? "Hedef" : "x", -i);
    }
    db.commit();
    for (int i = 399; i >= 0; --i)
        if (i % 150 == 0 || i == 7 || i == 8 || i == 399)
            expected << QString::number(i);
    rs.setIndex("Puan");
    const dao::Criterion c{"E_Adi", dao::Criterion::Equals, QString("HEDEF")};
    QStringList found;
    for (rs.findFirst(c); !rs.noMatch(); rs.findNext(c))
        found << rs.text("S_NO");
    EXPECT_EQ(found, expected);
    EXPECT_EQ(rs.text("S_NO"), "0");  // the last match stays current

    rs.findFirst(c);
    rs.findNext(c);  // 300
    rs.remove();
    rs.findNext(c);  // from the gap it left
    ASSERT_FALSE(rs.noMatch());
    EXPECT_EQ(rs.text("S_NO"), "150");
}

TEST_F(RecordsetTest, TwoRecordsetsOfOneConnectionSeeEachOthersWrites) {
    dao::Recordset other = db.openTable("people");
    other.setIndex("E_Adi");
    addPerson(rs, "1", "Zehra");
    addPerson(rs, "2", "Ayla");
    other.moveFirst();
    EXPECT_EQ(other.text("E_Adi"), "Ayla");
    rs.moveFirst();
    rs.edit();
    rs.setValue("E_Adi", "Aaa");
    rs.update();
    EXPECT_EQ(other.text("E_Adi"), "Ayla");
    other.moveFirst();
    EXPECT_EQ(other.text("E_Adi"), "Aaa");
    rs.remove();
    expectError(Error::NoCurrentRecord, [&] { other.value("E_Adi"); });
    other.moveNext();
    EXPECT_EQ(other.text("E_Adi"), "Ayla");
    EXPECT_EQ(other.recordCount(), 1);
}

TEST_F(RecordsetTest, QueryRecordsetWalksTheTableInNaturalOrder) {
    for (const char* n : {"c", "a", "b"})
        addPerson(rs, "1", n);
    dao::Recordset q = db.openQuery("PEOPLE");
    EXPECT_EQ(walk(q, "E_Adi"), QStringList({"c", "a", "b"}));
    expectError(Error::IndexNotFound, [&] { q.setIndex("E_Adi"); });
    q.moveFirst();
    q.edit();
    q.setValue("E_Adi", "d");
    q.update();
    rs.moveFirst();
    EXPECT_EQ(rs.text("E_Adi"), "d");
    expectError(Error::TableNotFound, [&] { db.openQuery("nobody"); });
}

// A record is read only as far as it is asked for: whatever fields a walk reads, in whatever order,
// on however many records, each read gives that record's value of that field as it now stands.
TEST_F(DaoTest, FieldsAreReadRightHoweverFewOrManyAWalkAsksFor) {
    dao::TableDef def{"wide", {text("k", 3)}, {{"k", {"k"}}}};
    for (int f = 0; f < 12; ++f)
        def.fields.push_back(field(QStringLiteral("f%1").arg(f), FieldType::Long));
    db.createTable(def);
    dao::Recordset rs = db.openTable("wide");
    auto expected = [](int record, int f) { return QVariant(qlonglong(100 * record + f)); };
    for (int r = 0; r < 4; ++r) {
        rs.addNew();
        rs.setValue("k", QString::number(r));
        for (int f = 0; f < 12; ++f)
            rs.setValue(QStringLiteral("f%1").arg(f), expected(r, f));
        rs.update();
    }
    // One field, then more, then past a few, each walk in its own order of the fields.
    const std::vector<std::vector<int>> walks = {{3}, {7, 3}, {3, 7, 0}, {11, 0, 5, 1, 2, 4, 6, 8, 9, 10, 3, 7}, {2}};
    for (const std::vector<int>& fields : walks) {
        int r = 0;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++r)
            for (int f : fields)
                EXPECT_EQ(rs.value(QStringLiteral("f%1").arg(f)), expected(r, f)) << "record " << r << " f" << f;
    }
    // A field read after another recordset wrote the record, and after the table gained a field.
    dao::Recordset other = db.openTable("wide");
    rs.moveFirst();
    EXPECT_EQ(rs.value("f1"), expected(0, 1));
    other.moveFirst();
    other.edit();
    other.setValue("f4", 7);
    other.setValue("f1", 8);
    other.update();
    EXPECT_EQ(rs.value("f4"), QVariant(qlonglong(7)));
    EXPECT_EQ(rs.value("f1"), QVariant(qlonglong(8)));
    db.appendField("wide", text("extra", 5));
    rs.moveNext();
    EXPECT_EQ(rs.value("extra"), QVariant());
    EXPECT_EQ(rs.value("f9"), expected(1, 9));
}

// Inside a transaction an edit leaves out a key set to the value the record holds; it must still
// store every key that differs in any way, and every other field it sets.
TEST_F(RecordsetTest, AKeyWrittenBackStaysAndAKeyThatDiffersInAnyWayIsStored) {
    addPerson(rs, "ab", "Ali", 1.0);
    addPerson(rs, "7", "Can", 2.0);
    dao::Recordset byNumber = db.openTable("people");
    byNumber.setIndex("S_NO");
    dao::Recordset ordered = db.openTable("people");
    ordered.setIndex("S_NO");
    ordered.moveFirst();
    struct Case {
        const char* what;
        QString sought, written;
    } cases[] = {
        {"another key", "7", "0"},
        {"the other key back again", "0", "7"},
        {"written back as it is, once the key is read with the record", "7", "7"},
        {"the same key but for case", "AB", "AB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db.begin();
        byNumber.seek(QVariant(c.sought));
        ASSERT_FALSE(byNumber.noMatch());
        const QString name = byNumber.text("E_Adi");  // the record is read before it is edited
        byNumber.edit();
        byNumber.setValue("S_NO", c.written);
        byNumber.setValue("Puan", byNumber.number("Puan") + 10);
        byNumber.update();
        db.commit();
        dao::Recordset check = db.openTable("people");
        check.setIndex("S_NO");
        check.seek(QVariant(c.written));
        ASSERT_FALSE(check.noMatch());
        EXPECT_EQ(check.text("S_NO"), c.written);
        EXPECT_EQ(check.text("E_Adi"), name);
        EXPECT_EQ(walk(ordered, "S_NO"), walk(check, "S_NO"));
    }
    rs.setIndex("E_Adi");
    EXPECT_EQ(walk(rs, "Puan"), QStringList({"11", "32"}));
}

// A record read before another connection changed its key: the key written back is the one set.
TEST_F(RecordsetTest, AKeyReadBeforeAnotherConnectionChangedItIsWrittenAsSet) {
    addPerson(rs, "5", "Ali");
    rs.moveFirst();
    ASSERT_EQ(rs.text("S_NO"), "5");
    {
        dao::Database other = dao::Database::open(path("test.mdb"));
        dao::Recordset theirs = other.openTable("people");
        theirs.moveFirst();
        theirs.edit();
        theirs.setValue("S_NO", "6");
        theirs.update();
    }
    db.begin();
    rs.edit();
    rs.setValue("S_NO", "5");
    rs.setValue("E_Adi", "Veli");
    rs.update();
    db.commit();
    dao::Recordset check = db.openTable("people");
    EXPECT_EQ(check.text("S_NO"), "5");
    EXPECT_EQ(check.text("E_Adi"), "Veli");
}

// A bookmark into a natural order that the recordset holds is still checked against the table.
TEST_F(RecordsetTest, ABookmarkOfARecordDeletedElsewhereFailsThoughTheOrderIsHeld) {
    for (const char* n : {"a", "b", "c"})
        addPerson(rs, "1", n);
    std::vector<dao::Bookmark> marks;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        marks.push_back(rs.bookmark());
    dao::Recordset same = db.openTable("people");
    same.setBookmark(marks[1]);
    same.remove();
    expectError(Error::NoCurrentRecord, [&] { rs.setBookmark(marks[1]); });
    rs.moveLast();  // the order is held again
    {
        dao::Database other = dao::Database::open(path("test.mdb"));
        dao::Recordset theirs = other.openTable("people");
        theirs.setBookmark(marks[2]);
        theirs.remove();
    }
    expectError(Error::NoCurrentRecord, [&] { rs.setBookmark(marks[2]); });
    rs.moveLast();
    expectError(Error::NoCurrentRecord, [&] { rs.setBookmark(marks[2] + 100); });
    rs.setBookmark(marks[0]);
    EXPECT_EQ(rs.text("E_Adi"), "a");
}

}  // namespace

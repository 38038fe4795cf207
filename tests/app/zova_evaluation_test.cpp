// The first mode's evaluation end to end: the command, the pass panel, the two runs of an exam with
// their file dialogs, column-layout windows and input boxes, through the real windows on the
// offscreen platform with scripted dialogs.
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <optional>

#include "EvaluationFixture.h"
#include "core/ZovaScores.h"
#include "db/Schema.h"
#include "evaluation/ReaderLayout.h"
#include "evaluation/ZovaPassPanel.h"

namespace {

// The exam number is part of the result table's name here: exam 5 is looked for in "yux5". The two
// constants belong together, so a change of one needs a change of the other.
const QString kExam = QStringLiteral("5");
const QString kTable = QStringLiteral("yux5");

using app_tests::blanks;
using app_tests::control;
using app_tests::padded;

// name 1-20, number 21-31, booklet 32, GY-GK answers 33-152, EB answers 153-272, telephone 273-282.
QByteArray readerLine(const QByteArray& name, const QByteArray& number, char booklet, const QByteArray& gyGk,
                      const QByteArray& eb, const QByteArray& tel = "5321112233") {
    // The widths add up to 20 + 11 + 1 + 120 + 120 + 10 = 282, the last column named in
    // zovaLayout(). A width changed here without the layout shifts the fields behind it, and the
    // answers would then be read from the wrong columns.
    return padded(name, 20) + padded(number, 11) + booklet + padded(gyGk, 120) + padded(eb, 120) + padded(tel, 10) +
           "\r\n";
}

// Columns count from 1 and both ends belong to the field: 21 to 31 are the 11 digits of the
// number. Surname and department get 0, 0 because readerLine() writes neither of them.
evaluation::ReaderColumnLayout zovaLayout() {
    evaluation::ReaderColumnLayout l;
    l.setColumns(evaluation::NameField, 1, 20);
    l.setColumns(evaluation::SurnameField, 0, 0);
    l.setColumns(evaluation::NumberField, 21, 31);
    l.setColumns(evaluation::BookletField, 32, 32);
    l.setColumns(evaluation::DepartmentField, 0, 0);
    l.setColumns(evaluation::FirstAnswersField, 33, 152);
    l.setColumns(evaluation::SecondAnswersField, 153, 272);
    l.setColumns(evaluation::TelephoneField, 273, 282);
    return l;
}

// With the keys of addKeys(), n letters 'A' in a GY-GK block or n letters 'B' in an EB block are n
// right answers, counted from the first question of the block where they stand.
QByteArray rights(char letter, int n) { return QByteArray(n, letter); }

// Every record of the result table, field by field, in the order the records were added.
std::vector<std::vector<QVariant>> snapshot(dao::Database& db, const QString& table) {
    std::vector<std::vector<QVariant>> out;
    // A missing table and an empty one give the same empty result. A test that compares two
    // snapshots therefore proves something only when the first is known to hold records, which is
    // why some tests assert its size beforehand.
    if (!db.hasTable(table)) return out;
    dao::Recordset rs = db.openTable(table);
    // The field list comes from the table itself, so a field added to the result table is compared
    // too, with no change here.
    const dao::TableDef def = rs.tableDef();
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        std::vector<QVariant> row;
        for (const dao::FieldDef& f : def.fields) row.push_back(rs.value(f.name));
        out.push_back(row);
    }
    return out;
}

// Holds what the tests share: an exam shown in the first mode, builders for constants, keys and
// reader files, and runPass(), which drives one whole run. Constants and keys are not added in
// SetUp(), because some tests check what happens without them or with others.
class ZovaEvaluation : public app_tests::EvaluationTest {
protected:
    void SetUp() override {
        // The base fixture must be set up first, as the main window and the test's folder come
        // from it. The layout file is written before any run, so that the layout window has
        // columns that fit readerLine().
        EvaluationTest::SetUp();
        Ana& a = showFirstModeExam(kExam);
        ASSERT_EQ(a.checkedMode(), core::Mode::Zova);
        ASSERT_TRUE(evaluation::writeLayoutFile(path(QStringLiteral("Degzova.ini")), zovaLayout()));
    }


    // dy 0 unless given, the highest weighted score 80, and the counts of the worked ranges: TUR 30,
    // MAT 30, ITA 25, COG 20, TKU 5, TYU 10; GEL 12, OGR 30, REH 18, PRO 12, OGY 30, OLC 18.
    void addConstants(const QVariant& dy = 0, const QVariant& highest = 80) {
        // The question counts fill the answer blocks exactly: 30 + 30 = 60 for GY, 25 + 20 + 5 +
        // 10 = 60 for GK, and 12 + 30 + 18 + 12 + 30 + 18 = 120 for EB. The worked results of the
        // tests rest on these ranges, in this order.
        app_tests::addZovaConstants(sinav(), kExam, dy, highest);
    }
    // Changes the first record of the constants, so addConstants() must have run before. An empty
    // QVariant empties the field, which the tests use for a constant not filled in.
    void setConstant(const char* field, const QVariant& value) {
        dao::Recordset rs = sinav().openTable(QStringLiteral("sabit"));
        rs.moveFirst();
        rs.edit();
        rs.setValue(QString::fromLatin1(field), value);
        rs.update();
    }

    // Booklets A and B: GY-GK all "A", EB all "B"; `sozelA` replaces booklet A's GY-GK key.
    void addKeys(const QString& sozelA = QString(120, QLatin1Char('A'))) {
        // One record holds the keys of both booklets for both parts. Booklets A and B have the
        // same letters unless `sozelA` says otherwise, so a candidate's score does not depend on
        // which of the two is used. A booklet such as G has no key at all.
        dao::Recordset rs = sinav().openTable(QStringLiteral("Cevap"));
        rs.addNew();
        rs.setValue(QStringLiteral("s_no"), kExam);
        rs.setValue(QStringLiteral("sozel_a"), sozelA);
        rs.setValue(QStringLiteral("sozel_b"), QString(120, QLatin1Char('A')));
        rs.setValue(QStringLiteral("sayisal_a"), QString(120, QLatin1Char('B')));
        rs.setValue(QStringLiteral("sayisal_b"), QString(120, QLatin1Char('B')));
        rs.update();
    }

    // Looked up by object name at each call; findChild gives null when there is no such panel, so
    // runPass() asserts it before use.
    evaluation::ZovaPassPanel* panel() { return ana().findChild<evaluation::ZovaPassPanel*>(QStringLiteral("Frame6")); }

    // The command, then the pass panel's option and "Tamam": the run goes on inside the click.
    void runPass(int pass, const QString& reader, const char* layoutButton = "Command2",
                 std::function<void()> atLayoutWindow = {}) {
        // The file name and the button for the layout window are laid ready before "Tamam" is
        // clicked, because the run does not give control back to the test until it has ended.
        // `atLayoutWindow` lets a test act while that window is open.
        dlg().fileAnswers.push_back(reader);
        pressInLayoutWindow(layoutButton, std::move(atLayoutWindow));
        ana().degerlendirme_Click();
        // A failed ASSERT leaves this helper but not the test that called it; the test goes on
        // with its next line.
        ASSERT_NE(panel(), nullptr);
        ASSERT_TRUE(panel()->isVisible());
        // Options 0 and 1 are first runs, 2 and 3 second runs. Options 0 and 3 are given EB
        // sheets, 1 and 2 GY-GK sheets, so a full evaluation is 0 then 2, or 1 then 3.
        QTest::mouseClick(panel()->Option1[static_cast<std::size_t>(pass)], Qt::LeftButton);
        QTest::mouseClick(panel()->Command12, Qt::LeftButton);
    }

    // The first part: three candidates whose weighted scores come to 40, 60 and 50 once both parts
    // are in, with the second part's sheets in another order.
    QByteArray firstPartEb() {
        // The byte 9E is read as "Ş". The literal is cut in two after it because "E" is a hex
        // digit too and would be taken into the escape. The three booklet marks differ on purpose:
        // a capital, a small letter and a blank.
        return readerLine("AY\x9E" "E", "11111111111", 'A', "", rights('B', 40)) +
               readerLine("MEHMET", "22222222222", 'b', "", rights('B', 60)) +
               readerLine("ZEYNEP", "33333333333", ' ', "", rights('B', 50));
    }
    // GY is the first 60 answers and GK the next 60, so the blanks fill up the first half: 40
    // letters and 20 blanks, then 40 letters, give 40 right in each. Mehmet's sheet says booklet A
    // here although his first one said b, which lets a test see that the second run leaves the
    // stored booklet alone.
    QByteArray secondPartGyGk() {
        // GY 40 = TUR 30 + MAT 10, GK 40 = ITA 25 + COG 15, and so on.
        return readerLine("ZEYNEP", "33333333333", 'A', rights('A', 50) + blanks(10).toLatin1() + rights('A', 50), "") +
               readerLine("AY\x9E" "E", "11111111111", 'A', rights('A', 40) + blanks(20).toLatin1() + rights('A', 40), "") +
               readerLine("MEHMET", "22222222222", 'A', rights('A', 120), "");
    }

    // Holds for refused and abandoned runs as well as finished ones. A panel left disabled would
    // swallow the clicks of the next runPass().
    void expectEndOfRun() {
        expectCommonEnd();
        EXPECT_FALSE(panel()->isVisible());
        EXPECT_TRUE(panel()->isEnabled()) << "barred only while a run goes on";
    }
};

TEST_F(ZovaEvaluation, TwoRunsGiveHandWorkedRecordsFinalScoresAndRanks) {
    addConstants();
    addKeys();
    runPass(0, writeReader(firstPartEb(), QStringLiteral("eb.dat")));
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(dlg().messages().empty()) << dlg().messages().front().toStdString();
    expectEndOfRun();

    dao::Recordset rs = sinav().openTable(kTable);
    ASSERT_EQ(rs.recordCount(), 3);
    rs.moveFirst();
    EXPECT_EQ(rs.text(QStringLiteral("E_Adi")), QStringLiteral("AYŞE") + blanks(16));
    EXPECT_EQ(rs.text(QStringLiteral("E_Grno")), QStringLiteral("11111111111"));
    EXPECT_EQ(rs.text(QStringLiteral("E_Kit")), QStringLiteral("A"));
    // Forty right answers from the first EB question on fill GEL's 12 and leave 28 for OGR, whose
    // range holds 30. With dy 0 the score equals the count, 40.
    EXPECT_EQ(rs.number(QStringLiteral("E_GELD")), 12);
    EXPECT_EQ(rs.number(QStringLiteral("E_OGRD")), 28);
    EXPECT_EQ(rs.number(QStringLiteral("E_EBD")), 40);
    EXPECT_EQ(rs.number(QStringLiteral("E_EBPUAN")), 40);
    EXPECT_EQ(rs.number(QStringLiteral("E_GYPUAN")), 0);
    EXPECT_EQ(rs.number(QStringLiteral("E_TURD")), 0);
    // A part not yet read is stored as a single blank, while a part that was read keeps its full
    // 120 characters, blanks included.
    EXPECT_EQ(rs.text(QStringLiteral("E_CEVSOS")), QStringLiteral(" "));
    EXPECT_EQ(rs.text(QStringLiteral("E_CEVFEN")), QString(40, QLatin1Char('B')) + blanks(80));
    // The weights are 0.4 for EB and 0.3 each for GY and GK. With EB alone this is 0.4 × 40 = 16.
    EXPECT_FLOAT_EQ(rs.number(QStringLiteral("E_ASP")), 16);
    EXPECT_TRUE(rs.isNull(QStringLiteral("E_ZOPUAN"))) << "a first run makes no final score";
    EXPECT_TRUE(rs.isNull(QStringLiteral("der_ZOV")));
    rs.moveNext();
    EXPECT_EQ(rs.text(QStringLiteral("E_Kit")), QStringLiteral("B")) << "lower case is its capital";
    rs.moveNext();
    EXPECT_EQ(rs.text(QStringLiteral("E_Kit")), QStringLiteral("A")) << "a blank booklet is A";

    runPass(2, writeReader(secondPartGyGk(), QStringLiteral("gygk.dat")));
    EXPECT_TRUE(dlg().messages().empty()) << dlg().messages().front().toStdString();
    expectEndOfRun();
    // Opened anew, so that the checks below read the table as the second run left it.
    rs = sinav().openTable(kTable);
    ASSERT_EQ(rs.recordCount(), 3);
    // The weighted scores 40, 60 and 50 have mean 50 and standard deviation 10. With the highest
    // score 80 the final score is 70 + 30 × (2 × (score − 50) − 10) / (2 × (80 − 50) − 10). For 40
    // that is 70 + 30 × (−30) / 50 = 52, for 60 it is 76 and for 50 it is 64. Rank 1 goes to the
    // highest.
    struct Expected {
        const char* name;
        double gy, gk, eb, asp, zopuan;
        double derGye, derZov;
        const char* kit;
    } expected[] = {
        {"AYŞE", 40, 40, 40, 40, 52, 3, 3, "A"},
        {"MEHMET", 60, 60, 60, 60, 76, 1, 1, "B"},
        {"ZEYNEP", 50, 50, 50, 50, 64, 2, 2, "A"},
    };
    rs.moveFirst();
    // The records stand in the order of the first run's file, although the second file began with
    // Zeynep.
    for (const Expected& e : expected) {
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.text(QStringLiteral("E_Adi")).trimmed(), QString::fromUtf8(e.name));
        EXPECT_EQ(rs.number(QStringLiteral("E_GYPUAN")), e.gy) << e.name;
        EXPECT_EQ(rs.number(QStringLiteral("E_GKPUAN")), e.gk) << e.name;
        EXPECT_EQ(rs.number(QStringLiteral("E_EBPUAN")), e.eb) << e.name << ": kept from the first run";
        EXPECT_FLOAT_EQ(rs.number(QStringLiteral("E_ASP")), e.asp) << e.name;
        EXPECT_FLOAT_EQ(rs.number(QStringLiteral("E_ZOPUAN")), e.zopuan) << e.name;
        EXPECT_EQ(rs.number(QStringLiteral("der_GYE")), e.derGye) << e.name;
        // Each candidate has the same score in all three parts, so the EB rank can be checked
        // against the GY one.
        EXPECT_EQ(rs.number(QStringLiteral("der_EBI")), e.derGye) << e.name;
        EXPECT_EQ(rs.number(QStringLiteral("der_ZOV")), e.derZov) << e.name;
        EXPECT_EQ(rs.text(QStringLiteral("E_Kit")), QString::fromLatin1(e.kit)) << e.name << ": the second run leaves it";
        rs.moveNext();
    }
    rs.moveFirst();
    EXPECT_EQ(rs.number(QStringLiteral("E_TURD")), 30);
    EXPECT_EQ(rs.number(QStringLiteral("E_MATD")), 10);
    EXPECT_EQ(rs.number(QStringLiteral("E_ITAD")), 25);
    EXPECT_EQ(rs.number(QStringLiteral("E_COGD")), 15);
    EXPECT_EQ(rs.text(QStringLiteral("E_CEVSOS")), QString(40, QLatin1Char('A')) + blanks(20) + QString(40, QLatin1Char('A')) + blanks(20));
    EXPECT_EQ(rs.text(QStringLiteral("E_CEVFEN")), QString(40, QLatin1Char('B')) + blanks(80));
    // This is the highest score entered with the constants, not the best of the three candidates,
    // which is 60.
    EXPECT_EQ(ana().job().MaxAsp, 80);
}

// Mehmet's sheet needs three answers, two unknown numbers and then the right one; Zeynep's gets an
// empty answer, which gives the sheet up. The scripted answers are used in that order, so a prompt
// more or less would shift them to the wrong candidate.
TEST_F(ZovaEvaluation, ASecondRunAsksForANumberItCannotFindAndSkipsASheetLeftWithout) {
    addConstants();
    addKeys();
    runPass(0, writeReader(firstPartEb(), QStringLiteral("eb.dat")));
    ASSERT_TRUE(dlg().messages().empty());

    // Mehmet's number misread; Zeynep's number unknown and given up on.
    const QByteArray second = readerLine("MEHMET", "22222222299", 'A', rights('A', 120), "") +
                              readerLine("AY\x9E" "E", "11111111111", 'A', rights('A', 40), "") +
                              readerLine("ZEYNEP", "99999999999", 'A', rights('A', 100), "");
    // A number too long for the field is a number nobody has, too.
    dlg().inputAnswers = {QStringLiteral("2222"), QStringLiteral("222222222222"), QStringLiteral("22222222222"),
                          QString()};
    // While the input box is up the run goes on: the pass panel is on screen but takes nothing.
    int barredChecks = 0;
    // Called for each dialog, hence the filter for input boxes. The two clicks and Esc are the
    // ways a user could start or leave a run from here; a disabled panel must ignore them.
    dlg().onAsk = [&](const testing_support::Asked& asked) {
        if (asked.kind != testing_support::Asked::Input) return;
        EXPECT_TRUE(panel()->isVisible());
        EXPECT_FALSE(panel()->isEnabled());
        QTest::mouseClick(panel()->Command12, Qt::LeftButton);
        QTest::mouseClick(panel()->Command11, Qt::LeftButton);
        QTest::keyClick(&ana(), Qt::Key_Escape);
        EXPECT_TRUE(ana().menusLocked()) << "nothing released the lock from under the run";
        ++barredChecks;
    };
    // The list of dialogs still holds those of the first run, so the input boxes are collected
    // from this position on.
    const std::size_t before = dlg().asked.size();
    runPass(2, writeReader(second, QStringLiteral("gygk.dat")));
    // Taken off again so that later dialogs do not run the checks, which refer to variables of
    // this test.
    dlg().onAsk = nullptr;
    EXPECT_TRUE(dlg().messages().empty()) << dlg().messages().front().toStdString();
    // One check for each input box: three for Mehmet, one for Zeynep. Ayşe's number is found at
    // once and asks nothing.
    EXPECT_EQ(barredChecks, 4);
    expectEndOfRun();

    std::vector<testing_support::Asked> inputs;
    for (std::size_t i = before; i < dlg().asked.size(); ++i)
        if (dlg().asked[i].kind == testing_support::Asked::Input) inputs.push_back(dlg().asked[i]);
    ASSERT_EQ(inputs.size(), 4u);
    // The prompt shows the name at its full width of 20, blanks included. From the second question
    // on it shows the number typed last, not the one on the sheet.
    const QString mehmet = QStringLiteral("MEHMET") + blanks(14);
    EXPECT_EQ(inputs[0].text, mehmet + QStringLiteral(" 22222222299\rLütfen doğru numarayı giriniz"));
    EXPECT_EQ(inputs[1].text, mehmet + QStringLiteral(" 2222\rLütfen doğru numarayı giriniz")) << "asked again";
    EXPECT_EQ(inputs[2].text, mehmet + QStringLiteral(" 222222222222\rLütfen doğru numarayı giriniz"));
    EXPECT_EQ(inputs[3].text, QStringLiteral("ZEYNEP") + blanks(14) + QStringLiteral(" 99999999999\rLütfen doğru numarayı giriniz"));
    EXPECT_TRUE(inputs[0].title.isEmpty());
    EXPECT_TRUE(inputs[0].defaultText.isEmpty());

    dao::Recordset rs = sinav().openTable(kTable);
    // seek() searches by the current index, so the index must be chosen before the first search.
    rs.setIndex(QStringLiteral("Numara"));
    rs.seek(QVariant(QStringLiteral("22222222222")));
    ASSERT_FALSE(rs.noMatch()) << "the typed number is the one stored";
    EXPECT_EQ(rs.number(QStringLiteral("E_GYPUAN")), 60);
    EXPECT_FLOAT_EQ(rs.number(QStringLiteral("E_ASP")), 60);
    rs.seek(QVariant(QStringLiteral("33333333333")));
    ASSERT_FALSE(rs.noMatch());
    EXPECT_EQ(rs.number(QStringLiteral("E_GYPUAN")), 0) << "skipped: the first part only";
    EXPECT_EQ(rs.text(QStringLiteral("E_CEVSOS")), QStringLiteral(" "));
    // Zeynep keeps EB alone: 0.4 × 50 = 20.
    EXPECT_FLOAT_EQ(rs.number(QStringLiteral("E_ASP")), 20);
    EXPECT_FALSE(rs.isNull(QStringLiteral("E_ZOPUAN"))) << "but scored over the whole table";
    EXPECT_EQ(sinav().openTable(kTable).recordCount(), 3) << "a second run adds no record";
}

TEST_F(ZovaEvaluation, AFailureInEitherRunLeavesThePreviousTable) {
    addConstants();
    addKeys();
    runPass(0, writeReader(firstPartEb(), QStringLiteral("eb.dat")));
    runPass(2, writeReader(secondPartGyGk(), QStringLiteral("gygk.dat")));
    ASSERT_TRUE(dlg().messages().empty());
    // Each case below starts from this finished table and must leave it equal field by field, so
    // no case depends on another for the results.
    const auto evaluated = snapshot(sinav(), kTable);
    ASSERT_EQ(evaluated.size(), 3u);

    // Stands for the other program. It is made inside the layout window of one case and released
    // right after that run, so it cannot disturb the snapshot or the next case.
    std::optional<app_tests::OutsideWriter> outside;
    // The sheet with booklet G comes after three good ones and carries a number the table knows.
    // The run thus fails on the booklet, with earlier sheets already accepted, and even their
    // changes must not show.
    struct Case {
        const char* what;
        int pass;
        QByteArray file;
        const char* layoutButton;
        std::function<void()> before;
        const char* messageStart;  // nullptr: no message
        std::function<void()> atLayoutWindow = {};
    } cases[] = {
        {"a key letter without verdict in a first run", 1, secondPartGyGk(), "Command2",
         [&] {
             // The key stays 120 long: 45 letters, a Q for question 46, and 74 more. The change is
             // not taken back, so the cases that follow must end for their own reason without
             // needing booklet A's GY-GK key; mind this when adding or moving a case.
             dao::Recordset k = sinav().openTable(QStringLiteral("Cevap"));
             k.moveFirst();
             k.edit();
             k.setValue(QStringLiteral("sozel_a"), QString(45, QLatin1Char('A')) + QLatin1Char('Q') + QString(74, QLatin1Char('A')));
             k.update();
         },
         "Cevap anahtarında hatalı giriş."},
        {"a booklet without key in a second run", 3,
         firstPartEb() + readerLine("SON", "11111111111", 'G', "", rights('B', 5)), "Command2", [] {},
         "Kitapçık türü hatalı"},
        {"a first run left in the layout window", 0, firstPartEb(), "Command3", [] {}, nullptr},
        {"a first run whose layout window is closed", 1, secondPartGyGk(), "close", [] {}, nullptr},
        {"a second run left with Esc", 3, firstPartEb(), "escape", [] {}, nullptr},
        {"another program takes the write lock while the layout window of a second run is open", 2, secondPartGyGk(),
         "Command2", [] {},
         "Okunan kağıtlar aktarılamadı.\rVeritabanı başka bir program tarafından kullanımda.\r"
         "Onu kapattıktan sonra tekrar değerlendirin.",
         [&] { outside.emplace(path(QStringLiteral("sinav.mdb"))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        // Cleared for each case, so that messages() below holds what this run showed and nothing
        // older.
        dlg().asked.clear();
        runPass(c.pass, writeReader(c.file), c.layoutButton, c.atLayoutWindow);
        outside.reset();
        // A first run over the finished results asks first; answered with OK.
        std::vector<QString> shown = dlg().messages();
        // The question is taken off the list here, so that what remains can be compared with the
        // case's own message.
        if (!core::isSecondZovaRun(c.pass)) {
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.front(), app_tests::kEvaluatedBefore);
            shown.erase(shown.begin());
        }
        if (c.messageStart) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_TRUE(shown[0].startsWith(QString::fromUtf8(c.messageStart))) << shown[0].toStdString();
        } else {
            EXPECT_TRUE(shown.empty());
            // A run left in the layout window is no failure: there is no message, and the status
            // line shows its usual closing text.
            EXPECT_EQ(ana().status(), QStringLiteral("Tamamlandı."));
        }
        EXPECT_EQ(snapshot(sinav(), kTable), evaluated);
        expectEndOfRun();
    }
}

TEST_F(ZovaEvaluation, AFirstRunOverFinishedResultsAsksFirstAndCancelChangesNothing) {
    addConstants();
    addKeys();
    runPass(0, writeReader(firstPartEb(), QStringLiteral("eb.dat")));
    runPass(2, writeReader(secondPartGyGk(), QStringLiteral("gygk.dat")));
    ASSERT_TRUE(dlg().messages().empty()) << "neither a new exam nor a second run asks";
    const auto evaluated = snapshot(sinav(), kTable);
    // The sheets read last are kept in this table. It is compared as well, because a run that
    // emptied it before asking would already have lost something when the user cancels.
    const auto readSheets = snapshot(sinav(), QStringLiteral("YUGECICI"));
    ASSERT_EQ(readSheets.size(), 3u);

    const int layoutWindows = layoutWindowsSeen;
    for (int pass : {0, 1}) {
        SCOPED_TRACE(pass);
        dlg().asked.clear();
        dlg().messageAnswers.push_back(forms::MsgResult::Cancel);
        // The layout window should not come up at all. "Command3" would leave it if it did, so
        // that a failure shows in the count below instead of a window that goes on waiting.
        runPass(pass, writeReader(firstPartEb(), QStringLiteral("yeni.dat")), "Command3");
        // The press that runPass() laid ready was never used and has to be withdrawn before the
        // next run.
        stopPressingInLayoutWindow();
        // Two dialogs in this order: the file is chosen first, then the question about the
        // finished results is asked.
        ASSERT_EQ(dlg().asked.size(), 2u);
        EXPECT_EQ(dlg().asked[0].kind, testing_support::Asked::File);
        EXPECT_EQ(dlg().asked[1].text, app_tests::kEvaluatedBefore);
        EXPECT_EQ(dlg().asked[1].buttons, forms::MsgButtons::OkCancel);
        EXPECT_EQ(layoutWindowsSeen, layoutWindows) << "asked before the read sheets are emptied";
        EXPECT_EQ(snapshot(sinav(), kTable), evaluated);
        EXPECT_EQ(snapshot(sinav(), QStringLiteral("YUGECICI")), readSheets);
        EXPECT_EQ(ana().status(), QStringLiteral("Tamamlandı."));
        expectEndOfRun();
    }

    // OK: the first run starts the exam afresh.
    dlg().asked.clear();
    // No answer is queued this time, since each Cancel above was used up by its own run; the
    // question is answered with OK.
    runPass(1, writeReader(secondPartGyGk(), QStringLiteral("gygk.dat")));
    EXPECT_EQ(dlg().messages(), std::vector<QString>{app_tests::kEvaluatedBefore});
    dao::Recordset rs = sinav().openTable(kTable);
    ASSERT_EQ(rs.recordCount(), 3);
    rs.moveFirst();
    // Zeynep comes first in the GY-GK file, so the records were made anew in that file's order and
    // not kept from the earlier run.
    EXPECT_EQ(rs.text(QStringLiteral("E_Adi")).trimmed(), QStringLiteral("ZEYNEP"));
    EXPECT_EQ(rs.number(QStringLiteral("E_EBPUAN")), 0) << "the other part written as zero";
    EXPECT_TRUE(rs.isNull(QStringLiteral("E_ZOPUAN")));
    expectEndOfRun();
}

// The final score sums the weighted scores in single precision, each addition rounded, in the order
// the second run found the candidates by: that of their numbers. These four added in the other order
// give a mean one bit larger, and Mehmet 56.47 in place of 56.46.
TEST_F(ZovaEvaluation, TheFinalScoresSumTheWeightedScoresInTheOrderOfTheNumbers) {
    // The scores 61.9, 41.7, 51.6 and 37.3 have mean 48.125 and a deviation of about 10.959.
    // Mehmet's final score then lies a hair under 56.47, so one bit more or less in the mean
    // decides the last digit. The expected values are cut to two decimals, not rounded: Ayşe's
    // 79.428 is 79.42 and Ali's 51.469 is 51.46.
    addConstants();
    addKeys();
    struct Candidate {
        const char* name;
        const char* number;
        int gy, gk, eb;  // nets, with dy 0 the right answers
        double zopuan;
    } candidates[] = {
        // In the file's order, the numbers falling.
        {"AYŞE", "44444444444", 28, 33, 109, 79.42},
        {"MEHMET", "33333333333", 37, 2, 75, 56.46},
        {"ZEYNEP", "22222222222", 12, 60, 75, 67.72},
        {"ALİ", "11111111111", 28, 31, 49, 51.46},
    };
    // Both files are built from the same table in the same falling order, so it is not the file
    // that puts the numbers in rising order. The blanks fill GY up to 60, so `gy` must not be
    // above 60.
    QByteArray eb, gyGk;
    for (const Candidate& c : candidates) {
        eb += readerLine(c.name, c.number, 'A', "", rights('B', c.eb));
        gyGk += readerLine(c.name, c.number, 'A',
                           rights('A', c.gy) + blanks(60 - c.gy).toLatin1() + rights('A', c.gk), "");
    }
    runPass(0, writeReader(eb, QStringLiteral("eb.dat")));
    runPass(2, writeReader(gyGk, QStringLiteral("gygk.dat")));
    ASSERT_TRUE(dlg().messages().empty()) << dlg().messages().front().toStdString();
    dao::Recordset rs = sinav().openTable(kTable);
    rs.setIndex(QStringLiteral("Numara"));
    for (const Candidate& c : candidates) {
        SCOPED_TRACE(c.number);
        rs.seek(QVariant(QString::fromLatin1(c.number)));
        ASSERT_FALSE(rs.noMatch());
        EXPECT_FLOAT_EQ(rs.number(QStringLiteral("E_ASP")), (0.4 * c.eb + 0.3 * c.gk) + 0.3 * c.gy);
        // Compared exactly, in single precision on both sides: the double 56.46 would not equal
        // the stored single-precision value without the cast.
        EXPECT_EQ(static_cast<float>(rs.number(QStringLiteral("E_ZOPUAN"))), static_cast<float>(c.zopuan));
    }
}

TEST_F(ZovaEvaluation, AMissingKeyInASecondRunChangesNothing) {
    addConstants();
    addKeys();
    runPass(0, writeReader(firstPartEb(), QStringLiteral("eb.dat")));
    const auto firstRun = snapshot(sinav(), kTable);
    // The keys go between the two runs, so the first run is complete and the second finds nothing
    // to judge its sheets by.
    sinav().deleteAllRecords(QStringLiteral("Cevap"));
    runPass(2, writeReader(secondPartGyGk(), QStringLiteral("gygk.dat")));
    EXPECT_EQ(dlg().messages(), std::vector<QString>{QStringLiteral("Cevap anahtarlarını kontrol edin. Tekrar değerlendirin.")});
    EXPECT_EQ(snapshot(sinav(), kTable), firstRun)
        << "no final scores over the records as they stand";
    expectEndOfRun();
}

TEST_F(ZovaEvaluation, AHighestScoreNotAboveMeanPlusHalfTheDeviationRefusesTheSecondRun) {
    // The weighted scores 40, 60, 50 have m + SD/2 = 55.
    addConstants(0, 55);
    addKeys();
    runPass(0, writeReader(firstPartEb(), QStringLiteral("eb.dat")));
    const auto firstRun = snapshot(sinav(), kTable);
    runPass(2, writeReader(secondPartGyGk(), QStringLiteral("gygk.dat")));
    EXPECT_EQ(dlg().messages(), std::vector<QString>{QStringLiteral(
                                    "En Yüksek ASP değerini kontrol edin!\rDeğeri girdikten sonra tekrar değerlendirin.")});
    EXPECT_EQ(snapshot(sinav(), kTable), firstRun) << "not even the second part's counts";
    // The refusal leads to the window for the constants, which must be left before the end of the
    // run can be checked. The 1 is the number of constants records.
    leaveConstantsWindow(QStringLiteral("frmSABITLER"), 1);
    expectEndOfRun();

    dlg().asked.clear();
    // Just above the boundary the divisor is 2 × 5.5 − 10 = 1, so the same second run now goes
    // through. It also shows that the refused run left the first run's records fit for another
    // try.
    setConstant("aoobp", 55.5);
    runPass(2, writeReader(secondPartGyGk(), QStringLiteral("gygk.dat")));
    EXPECT_TRUE(dlg().messages().empty());
    dao::Recordset rs = sinav().openTable(kTable);
    rs.moveFirst();
    // 70 + 30 × (2 × (40 − 50) − 10) / (2 × (55.5 − 50) − 10) = 70 − 900
    EXPECT_FLOAT_EQ(rs.number(QStringLiteral("E_ZOPUAN")), -830);
}

// The cases build on each other: each mends what the one before left wrong, then adds its own
// fault. The second adds the constants for exam 5 while exam 6 is current, the fourth goes back to
// exam 5, the fifth fills dy and the sixth fills olcss. They cannot be reordered or run singly.
TEST_F(ZovaEvaluation, MissingOrUnusableConstantsEndTheRunBeforeTheFileDialog) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        const char* message;
    } cases[] = {
        {"no constants at all", [] {}, "Bu sınava ait sabit değerler girilmemiş\rBilgileri girdikten sonra tekrar değerlendirin."},
        {"no record of the exam", [&] { core::examContext().ZovaExamNo = QStringLiteral("6"); addConstants(); },
         "Bu sınava ait sabit değerler girilmemiş.\rBilgileri girdikten sonra tekrar değerlendirin."},
        {"no current exam", [&] { core::examContext().ZovaExamNo.clear(); },
         "Bu sınava ait sabit değerler girilmemiş.\rBilgileri girdikten sonra tekrar değerlendirin."},
        {"an empty dy", [&] { core::examContext().ZovaExamNo = kExam; setConstant("dy", QVariant()); },
         "Bu sınava ait sabit değerler girilmemiş.\rBilgileri girdikten sonra tekrar değerlendirin."},
        {"an empty question count", [&] { setConstant("dy", 4); setConstant("olcss", QVariant()); },
         "Bu sınava ait sabit değerler girilmemiş.\rBilgileri girdikten sonra tekrar değerlendirin."},
        {"a highest score of 0", [&] { setConstant("olcss", 18); setConstant("aoobp", 0); },
         "En Yüksek ASP değerini kontrol edin!\rDeğeri girdikten sonra tekrar değerlendirin."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        dlg().asked.clear();
        // Counted after the case is prepared, because the first case has no record and the later
        // ones have one.
        const long records = sinav().openTable(QStringLiteral("sabit")).recordCount();
        ana().degerlendirme_Click();
        // Clicked by hand rather than with runPass(), which would queue a file name and a layout
        // button that no dialog here would use up.
        QTest::mouseClick(panel()->Option1[1], Qt::LeftButton);
        QTest::mouseClick(panel()->Command12, Qt::LeftButton);
        ASSERT_EQ(dlg().asked.size(), 1u) << "no file dialog";
        EXPECT_EQ(dlg().asked[0].text, QString::fromUtf8(c.message));
        // Without a current exam there is no window to enter the constants in.
        if (!core::examContext().ZovaExamNo.isEmpty())
            leaveConstantsWindow(QStringLiteral("frmSABITLER"), records);
        expectEndOfRun();
    }
    EXPECT_FALSE(sinav().hasTable(kTable)) << "nothing made before the file is known";
}

TEST_F(ZovaEvaluation, ThePassPanelOpensInTheFirstModeOnlyAndGivesTheLockBack) {
    ana().degerlendirme_Click();
    ASSERT_TRUE(panel()->isVisible());
    EXPECT_TRUE(ana().menusLocked());
    EXPECT_TRUE(control<QFrame>(ana(), "Frame5")->isVisible());
    EXPECT_EQ(panel()->pos(), QPoint(4, 56));
    // "Tamam" without a choice: asked to choose, the panel stays, the lock is held.
    QTest::mouseClick(panel()->Command12, Qt::LeftButton);
    EXPECT_EQ(dlg().messages(), std::vector<QString>{QStringLiteral("Lütfen seçeneklerden birini seçiniz")});
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_TRUE(ana().menusLocked());
    // Esc presses "İptal": both panels hidden, the lock released, no run.
    QTest::mouseClick(panel()->Option1[2], Qt::LeftButton);
    QTest::keyClick(panel()->Option1[2], Qt::Key_Escape);
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_FALSE(control<QFrame>(ana(), "Frame5")->isVisible());
    EXPECT_FALSE(ana().menusLocked());
    EXPECT_EQ(endCalls(), 0) << "Esc on the panel does not end the program";
    // Still the one message about choosing an option; Esc asked nothing and opened no file dialog.
    EXPECT_EQ(dlg().asked.size(), 1u);
    // Opened again, no option is chosen.
    ana().degerlendirme_Click();
    for (QRadioButton* option : panel()->Option1) EXPECT_FALSE(option->isChecked());
    QTest::mouseClick(panel()->Command11, Qt::LeftButton);
    EXPECT_FALSE(ana().menusLocked());

    ana().zova2_Click();
    ana().degerlendirme_Click();
    EXPECT_FALSE(panel()->isVisible()) << "the second mode runs at once";
}

TEST_F(ZovaEvaluation, StatusLineAndProgressOfASecondRun) {
    addConstants();
    addKeys();
    runPass(0, writeReader(firstPartEb(), QStringLiteral("eb.dat")));
    // Made after the first run, so that it records the texts of the second run alone.
    app_tests::StatusRecorder recorder(ana());
    // EB sheets again after an EB first run: the numbers are all known, so no input box breaks the
    // sequence of texts, and the run goes through all its phases.
    runPass(3, writeReader(firstPartEb(), QStringLiteral("eb2.dat")));
    ASSERT_TRUE(dlg().messages().empty()) << dlg().messages().front().toStdString();
    EXPECT_EQ(recorder.texts().toStdString(),
              "|Okunan kağıtlar transfer ediliyor...|Değerlendiriliyor....|Hesaplama yapılıyor...|"
              "Sıralama yapılıyor...|Değerlendirme işlemi tamamlandı. ");
    // The rank phase counts six steps a sheet and makes four.
    EXPECT_EQ(ana().job().SheetCount, 3);
    // Three sheets at six steps make 18 and at four steps 12, so the progress ends at two thirds
    // of its total. A change in the steps of a phase must be followed here.
    EXPECT_EQ(ana().job().ProgressTotal, 18);
    EXPECT_EQ(ana().job().ProgressDone, 12);
    expectEndOfRun();
}

}  // namespace

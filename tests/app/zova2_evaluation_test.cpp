// The second mode's evaluation end to end: the command, the file dialog, the column-layout window
// and the scoring, through the real windows on the offscreen platform with scripted dialogs.
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "EvaluationFixture.h"
#include "db/ResultTables.h"
#include "platform/dao/Maintenance.h"
#include "app/EvaluationRunner.h"
#include "evaluation/ReaderLayout.h"
#include "evaluation/Zova2Scorer.h"
#include "tools/SyntheticReader.h"
#include "core/StandardScores.h"
#include "evaluation/transferY.h"
#include "setup/ConstantsWindow.h"

namespace {

using app_tests::blanks;
using app_tests::control;
using app_tests::EvaluationTest;
using app_tests::kEvaluatedBefore;
using app_tests::padded;
using app_tests::StatusRecorder;

// The table's name contains the exam number, so kExam and kTable must be changed together.
const QString kExam = QStringLiteral("5");
const QString kTable = QStringLiteral("zo25");

// name 1-19, number 20-30, booklet 31, department 32, answers 33-107 and 108-182, telephone 183-192.
QByteArray readerLine(const QByteArray& name, const QByteArray& number, char booklet, char department,
                      const QByteArray& gy, const QByteArray& gk, const QByteArray& tel) {
    // The widths add up to 19 + 11 + 1 + 1 + 75 + 75 + 10 = 192 columns and have to agree with
    // zova2Layout(), which tells the program where to find each field.
    return padded(name, 19) + padded(number, 11) + booklet + department + padded(gy, 75) + padded(gk, 75) +
           padded(tel, 10);
}

// Columns count from 1 and both ends belong to the field: 20 to 30 is 11 columns and 33 to 107 is
// 75. The surname gets 0, 0 because the name field holds the whole name.
evaluation::ReaderColumnLayout zova2Layout() {
    evaluation::ReaderColumnLayout l;
    l.setColumns(evaluation::NameField, 1, 19);
    l.setColumns(evaluation::SurnameField, 0, 0);
    l.setColumns(evaluation::NumberField, 20, 30);
    l.setColumns(evaluation::BookletField, 31, 31);
    l.setColumns(evaluation::DepartmentField, 32, 32);
    l.setColumns(evaluation::FirstAnswersField, 33, 107);
    l.setColumns(evaluation::SecondAnswersField, 108, 182);
    l.setColumns(evaluation::TelephoneField, 183, 192);
    return l;
}

class Zova2Evaluation : public EvaluationTest {
protected:
    void SetUp() override {
        EvaluationTest::SetUp();
        Ana& a = shown();
        // The number is set before zova2_Click, because a mode without an exam opens the chooser
        // when it is switched to.
        core::examContext().Zova2ExamNo = kExam;
        // As after the exam chooser confirmed a number: the main window's next activation (when a
        // dialog of the run closes) must not apply the start mode and leave the second mode.
        a.setFirstPass(false);
        a.zova2_Click();
        ASSERT_EQ(a.checkedMode(), core::Mode::Zova2);
        ASSERT_TRUE(evaluation::writeLayoutFile(path(QStringLiteral("Degzova2.ini")), zova2Layout()));
    }


    // `dy` is how many wrong answers cancel one right one; the run hands it on as WrongsPerRight.
    // It is a QVariant so that a test can store something other than a number.
    void addConstants(const QVariant& dy = 4) {
        dao::Recordset rs = sinav().openTable(QStringLiteral("sabit2"));
        rs.addNew();
        rs.setValue(QStringLiteral("S_NO"), kExam);
        rs.setValue(QStringLiteral("DY"), dy);
        // Questions in each subject. The first three add up to 37 + 34 + 4 = 75 and the last three
        // to 37 + 23 + 15 = 75, the length of the two answer blocks.
        const double counts[] = {37, 34, 4, 37, 23, 15};
        const char* fields[] = {"TURSS", "MATSS", "GEOSS", "TARSS", "COGSS", "VATSS"};
        for (int i = 0; i < 6; ++i) rs.setValue(QString::fromLatin1(fields[i]), counts[i]);
        rs.update();
    }

    // Booklet A: Genel Yetenek "ABCDE" over and over, Genel Kültür all "C"; booklet B: Genel
    // Yetenek all "A", Genel Kültür "X", a cancelled question, then "A".
    void addKeys(const QString& sozelA = QStringLiteral("ABCDE").repeated(15)) {
        // Only booklets A and B get a key. Tests that need a booklet without one rely on this.
        dao::Recordset rs = sinav().openTable(QStringLiteral("cevap2"));
        rs.addNew();
        rs.setValue(QStringLiteral("S_No"), kExam);
        rs.setValue(QStringLiteral("Sozel_A"), sozelA);
        rs.setValue(QStringLiteral("Sayisal_A"), QString(75, QLatin1Char('C')));
        rs.setValue(QStringLiteral("Sozel_B"), QString(75, QLatin1Char('A')));
        // Two marks and 73 letters make the 75 characters of a full key.
        rs.setValue(QStringLiteral("Sayisal_B"), QStringLiteral("X ") + QString(73, QLatin1Char('A')));
        rs.update();
    }

    // A result of an earlier evaluation.
    void addEarlierResult() {
        // The table is made here because a test calls this before any run has had reason to create
        // it. It must not exist yet.
        db::CreateZova2ResultTable(sinav(), kTable);
        dao::Recordset rs = sinav().openTable(kTable);
        rs.addNew();
        rs.setValue(QStringLiteral("s_no"), kExam);
        rs.setValue(QStringLiteral("E_Adi"), QStringLiteral("ESKİ SONUÇ"));
        rs.setValue(QStringLiteral("der_ZOV1"), 1);
        rs.update();
    }
    // One read sheet of an earlier run, which a run that stops before its transfer must leave alone.
    void addEarlierReadSheet() {
        dao::Recordset sheets = sinav().openTable(QStringLiteral("ZOGECICI2"));
        sheets.addNew();
        sheets.setValue(QStringLiteral("E_Adi"), QStringLiteral("ESKİ KAĞIT"));
        sheets.update();
    }
    void expectEarlierReadSheetOnly() {
        dao::Recordset sheets = sinav().openTable(QStringLiteral("ZOGECICI2"));
        // The ASSERT returns from this helper only, so the calling test goes on to its next check
        // even after a failure here.
        ASSERT_EQ(sheets.recordCount(), 1);
        sheets.moveFirst();
        EXPECT_EQ(sheets.text(QStringLiteral("E_Adi")).trimmed(), QStringLiteral("ESKİ KAĞIT"));
    }

    QByteArray threeSheets() {
        // The first literal is split after \x9E because a hex escape swallows every hex digit that
        // follows, and the next letter is an E. The name comes out as "AYŞE ÖZTÜRÇ" in the result
        // table.
        return readerLine("AY\x9E" "E \x99ZT\x9AR\x80", "12345678901", 'A', 'A', QByteArray("ABCDE").repeated(12),
                          QByteArray(50, 'C') + QByteArray(20, 'D'), "5321112233") +
               "\r\n" +
               readerLine("MEHMET KAYA", "23456789012", 'b', 'B', QByteArray(10, 'A') + QByteArray(10, 'B'), "  A",
                          "5334445566") +
               "\r\n" + readerLine("BO\x9E KA\x80IT", "34567890123", ' ', ' ', "", "", "") + "\r\n";
    }

    // Runs the command with the file dialog answered by `reader`.
    void evaluate(const QString& reader, const char* layoutButton = "Command2") {
        // Both answers are prepared before the command is given, as degerlendirme_Click returns
        // only after the file dialog and the layout window have been dealt with. "Command2"
        // carries on with the transfer; "Command3", "close" and "escape" leave the window without
        // it.
        dlg().fileAnswers.push_back(reader);
        pressInLayoutWindow(layoutButton);
        ana().degerlendirme_Click();
    }

    // Looks a result record up by the start of its name.
    bool findResult(dao::Recordset& rs, const QString& name) {
        // On success the recordset stays on the record found, and callers read its fields from
        // there. The start of the name is compared because the stored name is filled up with
        // blanks.
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            if (rs.text(QStringLiteral("E_Adi")).startsWith(name)) return true;
        return false;
    }

    void expectEarlierResultOnly() {
        dao::Recordset rs = sinav().openTable(kTable);
        ASSERT_EQ(rs.recordCount(), 1);
        rs.moveFirst();
        EXPECT_EQ(rs.text(QStringLiteral("E_Adi")).trimmed(), QStringLiteral("ESKİ SONUÇ"));
        // The rank shows that the old record itself is intact, not merely that one record of some
        // kind is there.
        EXPECT_EQ(rs.number(QStringLiteral("der_ZOV1")), 1);
    }

    // The exam's constants, the keys and layout of a generated reader file of `sheets` sheets, and
    // the file itself.
    QString generatedExam(long sheets) {
        addConstants();
        // The generator returns the answer keys, the column layout and the file's bytes together.
        // All three have to be put in place, since the sheets make sense only with their own keys
        // and layout.
        const tools::SyntheticReader reader = tools::generateSyntheticReader({core::Mode::Zova2, sheets, 9});
        dao::Recordset rs = sinav().openTable(QStringLiteral("cevap2"));
        rs.addNew();
        rs.setValue(QStringLiteral("S_No"), kExam);
        // b runs from 0 to 4 and becomes the last letter of the field name, giving Sozel_A to
        // Sozel_E and the same for Sayisal.
        for (int b = 0; b < 5; ++b) {
            const QString letter = QString(QChar(u'A' + b));
            rs.setValue(QStringLiteral("Sozel_") + letter, reader.keys.first[b]);
            rs.setValue(QStringLiteral("Sayisal_") + letter, reader.keys.second[b]);
        }
        rs.update();
        // Replaces the layout written in SetUp. EXPECT is used because the ASSERT macros need a
        // function returning void, and this one returns the path.
        EXPECT_TRUE(evaluation::writeLayoutFile(path(QStringLiteral("Degzova2.ini")), reader.layout));
        return writeReader(reader.bytes);
    }
};

TEST_F(Zova2Evaluation, ThreeSheetsGiveHandWorkedRecordsAndRanks) {
    addConstants();
    addKeys();
    addEarlierResult();
    evaluate(writeReader(threeSheets()));
    // One layout window, and later one question about the earlier result: the run asks for each
    // thing once.
    EXPECT_EQ(layoutWindowsSeen, 1);
    EXPECT_EQ(statusWithLayoutWindow, QStringLiteral("Okunan kağıtlar transfer ediliyor..."));
    EXPECT_FALSE(pointerWithLayoutWindow) << "the window gives the default pointer back";
    EXPECT_EQ(dlg().messages(), std::vector<QString>{kEvaluatedBefore}) << "answered with OK";
    ASSERT_FALSE(dlg().asked.empty());
    EXPECT_EQ(dlg().asked[0].kind, testing_support::Asked::File);
    EXPECT_EQ(dlg().asked[0].text, QStringLiteral("Dosya Aç"));
    expectCommonEnd();
    EXPECT_EQ(ana().job().WrongsPerRight, 4);
    EXPECT_EQ(ana().job().SheetCount, 3);

    dao::Recordset rs = sinav().openTable(kTable);
    ASSERT_EQ(rs.recordCount(), 3) << "the earlier result is gone";

    // Ayşe, booklet A: Genel Yetenek 60 right (Türkçe 37, Matematik 23), the rest unanswered;
    // Genel Kültür 50 right (Tarih 37, Coğrafya 13) and 20 wrong (Coğrafya 10, Vatandaşlık 10).
    ASSERT_TRUE(findResult(rs, QStringLiteral("AYŞE ÖZTÜRÇ")));
    EXPECT_EQ(rs.text(QStringLiteral("s_no")), kExam);
    // The name has 11 letters and the column layout gives it 19 columns, so 8 blanks are kept at
    // the end.
    EXPECT_EQ(rs.text(QStringLiteral("E_Adi")), QStringLiteral("AYŞE ÖZTÜRÇ") + blanks(8));
    EXPECT_EQ(rs.text(QStringLiteral("E_Grno")), QStringLiteral("12345678901"));
    EXPECT_EQ(rs.text(QStringLiteral("E_Tel")), QStringLiteral("5321112233"));
    EXPECT_EQ(rs.text(QStringLiteral("E_Tur")), QStringLiteral("A"));
    // A net is right minus wrong / 4 and never below zero. Coğrafya is 13 - 10 / 4 = 10.5, and
    // Vatandaşlık would be -2.5 but is kept at 0. The net of the whole block comes from its own
    // totals, 50 - 20 / 4 = 45, and not from the subject nets, which would add up to 47.5.
    const std::pair<const char*, double> ayse[] = {
        {"E_TURD", 37}, {"E_TURY", 0},  {"E_TURN", 37},   {"E_MATD", 23}, {"E_MATY", 0},   {"E_MATN", 23},
        {"E_GEOD", 0},  {"E_GEOY", 0},  {"E_GEON", 0},    {"E_TARD", 37}, {"E_TARY", 0},   {"E_TARN", 37},
        {"E_COGD", 13}, {"E_COGY", 10}, {"E_COGN", 10.5}, {"E_VATD", 0},  {"E_VATY", 10},  {"E_VATN", 0},
        {"E_GYD", 60},  {"E_GYY", 0},   {"E_GYN", 60},    {"E_GKD", 50},  {"E_GKY", 20},   {"E_GKN", 45},
        {"E_GYPUAN", 60}, {"E_GKPUAN", 45}, {"der_GYE", 1}, {"der_GKU", 1}, {"der_ZOV1", 1}, {"der_ZOV2", 1},
        {"der_ZOV3", 1},
    };
    for (const auto& [field, value] : ayse) EXPECT_EQ(rs.number(QString::fromLatin1(field)), value) << field;
    // The stored answers show how each was judged: right ones stay capital, wrong ones become
    // lower case and unanswered ones stay blank. The 20 wrong D answers in the next check are
    // therefore "d".
    EXPECT_EQ(rs.text(QStringLiteral("E_CevSos")), QStringLiteral("ABCDE").repeated(12) + blanks(15));
    EXPECT_EQ(rs.text(QStringLiteral("E_CevFen")), QString(50, QLatin1Char('C')) + QString(20, QLatin1Char('d')) + blanks(5));
    // P1 = 0.7 × 60 + 0.3 × 45 = 55.5 on row one: 70 + 30 × (2 × (55.5 − m) − s) / (2 × (75 − m) − s).
    const double m = 34.77905045, s = 17.59647571;
    // The divisor scales the score so that a full 75 gives 70 + 30 = 100. A raw value of m + s /
    // 2, about 43.58, makes the numerator zero and gives 70.
    const double b = 2 * (75 - m) - s;
    // Both sides are narrowed to float, so digits beyond single precision do not decide the
    // comparison.
    EXPECT_EQ(static_cast<float>(rs.number(QStringLiteral("E_ZOPUAN1"))),
              static_cast<float>(70 + 30 * (2 * (55.5 - m) - s) / b));
    // The third score weighs both blocks equally: (60 + 45) / 2 = 52.5.
    EXPECT_EQ(static_cast<float>(rs.number(QStringLiteral("E_ZOPUAN3"))),
              static_cast<float>(70 + 30 * (2 * (52.5 - m) - s) / b));
    EXPECT_EQ(rs.text(QStringLiteral("E_Kit")), QStringLiteral("A"));  // the booklet judged, for the card

    // Mehmet, booklet "b" taken as B: Türkçe 10 right 10 wrong; Genel Kültür "X" right although
    // blank, a cancelled question, and one right.
    ASSERT_TRUE(findResult(rs, QStringLiteral("MEHMET KAYA")));
    // Ten right and ten wrong give 10 - 10 / 4 = 7.5. In Genel Kültür the sheet has "  A" against
    // the key "X A": the X counts as right, the cancelled question counts for nothing and the A is
    // right, which makes 2.
    const std::pair<const char*, double> mehmet[] = {
        {"E_TURD", 10}, {"E_TURY", 10}, {"E_TURN", 7.5}, {"E_GYN", 7.5}, {"E_TARD", 2}, {"E_GKN", 2},
        {"der_GYE", 2}, {"der_GKU", 2}, {"der_ZOV1", 2},
    };
    for (const auto& [field, value] : mehmet) EXPECT_EQ(rs.number(QString::fromLatin1(field)), value) << field;
    EXPECT_EQ(rs.text(QStringLiteral("E_CevSos")), QString(10, QLatin1Char('A')) + QString(10, QLatin1Char('b')) + blanks(55));
    // The answers are stored as read. The first stays blank although the X in the key made it
    // count as right.
    EXPECT_EQ(rs.text(QStringLiteral("E_CevFen")), QStringLiteral("  A") + blanks(72));
    // The expected scores come from the same core function, given the nets 7.5 and 2, the 75
    // questions and department "B". Index 1 is the second of the scores.
    const auto mehmetScores = core::zova2StandardScores(7.5, 2, 75, u"B");
    EXPECT_EQ(static_cast<float>(rs.number(QStringLiteral("E_ZOPUAN2"))), static_cast<float>(mehmetScores[1]));

    // A blank booklet is booklet A; nothing answered, blank department: row two at 28.39...
    ASSERT_TRUE(findResult(rs, QStringLiteral("BOŞ KAÇIT")));
    EXPECT_EQ(rs.number(QStringLiteral("E_GYD")), 0);
    EXPECT_EQ(rs.text(QStringLiteral("E_CevSos")), blanks(75));
    EXPECT_EQ(rs.text(QStringLiteral("E_Tel")), blanks(10));
    // With nothing answered this sheet comes third of three, so an empty sheet is ranked like the
    // others and not left out.
    EXPECT_EQ(rs.number(QStringLiteral("der_ZOV3")), 3);
    EXPECT_EQ(static_cast<float>(rs.number(QStringLiteral("E_ZOPUAN1"))),
              static_cast<float>(core::zova2StandardScores(0, 0, 75, u" ")[0]));
}

TEST_F(Zova2Evaluation, StatusLineAndProgressFollowThePhasesOfTheRun) {
    addConstants();
    addKeys();
    // The recorder has to be in place before the command, because the texts it collects are set
    // and replaced while the run is going on.
    StatusRecorder recorder(ana());
    evaluate(writeReader(threeSheets()));
    // GoogleTest evaluates the streamed part only when the assertion fails, and then the list is
    // not empty, so front() has an element to return.
    ASSERT_TRUE(dlg().messages().empty()) << dlg().messages().front().toStdString();
    // Each text is drawn at once when it is set; "Tamamlandı." is set last, without a repaint of
    // its own.
    for (const auto& [text, progressShown] : recorder.shown) {
        if (text == QStringLiteral("Sıralama yapılıyor...")) {
            EXPECT_TRUE(progressShown) << "shown again for the ranks";
        }
    }
    EXPECT_EQ(recorder.texts().toStdString(),
              "|Okunan kağıtlar transfer ediliyor...|Değerlendiriliyor....|Sıralama yapılıyor...|"
              "Değerlendirme işlemi tamamlandı. ");
    EXPECT_EQ(ana().status(), QStringLiteral("Tamamlandı."));
    // The rank phase counts six steps a sheet and makes five: 15 of 18 steps show 83.
    EXPECT_EQ(ana().job().ProgressTotal, 18);
    // The digits are read after the run: 15 / 18 is 83.3 percent, shown as 8 and 3. They keep
    // their last value although the panel is hidden.
    EXPECT_EQ(ana().job().ProgressDone, 15);
    EXPECT_EQ(ana().progressTensDigit(), 8);
    EXPECT_EQ(ana().progressUnitsDigit(), 3);
    EXPECT_FALSE(control<QFrame>(ana(), "Frame5")->isVisible());
}

TEST_F(Zova2Evaluation, AKeyErrorLeavesThePreviousResults) {
    addConstants();
    // Six letters and 69 more keep the key at 75, so the "Q" is the only thing wrong with it.
    // Unlike the "X" and the blank in booklet B, it is not an accepted mark.
    addKeys(QStringLiteral("ABCDEQ") + QString(69, QLatin1Char('A')));  // "Q" at position 6, inside Türkçe
    addEarlierResult();
    evaluate(writeReader(threeSheets()));
    // The question about the earlier result comes first and is answered with OK. The run therefore
    // has leave to replace the result when the key stops it.
    EXPECT_EQ(dlg().messages(), (std::vector<QString>{kEvaluatedBefore, QStringLiteral("Cevap anahtarında hatalı giriş.\r"
                                                                    "Lütfen cevap anahtarlarını kontrol edin. Tekrar "
                                                                    "değerlendirin.\r"
                                                                    "Kitapçık A, Genel Yetenek, soru 6: Q")}));
    expectEarlierResultOnly();
    expectCommonEnd();
}

TEST_F(Zova2Evaluation, ABookletWithoutKeyRefusesTheRunNamingTheSheet) {
    addConstants();
    addKeys();
    addEarlierResult();
    const QByteArray bytes = threeSheets() + "\r\n" +
                             readerLine("SON KAYIT", "45678901234", 'G', 'A', "A", "A", "5001112233") + "\r\n";
    evaluate(writeReader(bytes));
    ASSERT_EQ(dlg().messages().size(), 2u);
    EXPECT_EQ(dlg().messages()[0], kEvaluatedBefore);
    const QString message = dlg().messages()[1];
    // The letter is quoted in the message, and G has no key because addKeys() fills only A and B.
    EXPECT_TRUE(message.contains(QStringLiteral("\"G\""))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Satır 5: SON KAYIT, TC Kimlik No 45678901234"))) << message.toStdString();
    expectEarlierResultOnly();
    expectCommonEnd();
}

TEST_F(Zova2Evaluation, ACancelledTransferWritesNothing) {
    addConstants();
    addKeys();
    addEarlierResult();
    const QString reader = writeReader(threeSheets());
    for (const char* how : {"Command3", "close", "escape"}) {
        // The record of questions is emptied in each round, so the comparison below sees one
        // round's messages and not the sum of them.
        dlg().asked.clear();
        evaluate(reader, how);
        EXPECT_EQ(endCalls(), 0) << how << ": only the window closes";
        EXPECT_EQ(dlg().messages(), std::vector<QString>{kEvaluatedBefore}) << how;
        expectEarlierResultOnly();
        expectCommonEnd();
        // The sheets are not transferred until the layout window is confirmed, so all three ways
        // of leaving it end with an empty table.
        EXPECT_EQ(sinav().openTable(QStringLiteral("ZOGECICI2")).recordCount(), 0) << how;
    }
    // The count runs on through the loop: one window for each of the three ways.
    EXPECT_EQ(layoutWindowsSeen, 3);
}

TEST_F(Zova2Evaluation, ARunOverFinishedResultsAsksFirstAndCancelChangesNothing) {
    addConstants();
    addKeys();
    addEarlierResult();
    addEarlierReadSheet();
    const QString reader = writeReader(threeSheets());
    dlg().messageAnswers.push_back(forms::MsgResult::Cancel);
    evaluate(reader, "Command3");
    // The layout window never opened, so the press prepared for it is still waiting. It is called
    // off here so that it cannot act on the window of the next run.
    stopPressingInLayoutWindow();
    // The file dialog is asked first and the question comes second, which the two indexes below
    // rely on.
    ASSERT_EQ(dlg().asked.size(), 2u);
    EXPECT_EQ(dlg().asked[0].kind, testing_support::Asked::File);
    EXPECT_EQ(dlg().asked[1].text, kEvaluatedBefore);
    EXPECT_EQ(dlg().asked[1].buttons, forms::MsgButtons::OkCancel);
    EXPECT_EQ(layoutWindowsSeen, 0) << "asked before the read sheets are emptied";
    expectEarlierResultOnly();
    expectEarlierReadSheetOnly();
    expectCommonEnd();

    // A table without records holds nothing to lose: no question.
    sinav().deleteAllRecords(kTable);
    dlg().asked.clear();
    // This run goes through, so the old read sheet that survived the cancel is replaced and the
    // three new sheets give three results.
    evaluate(reader);
    EXPECT_TRUE(dlg().messages().empty()) << dlg().messages().front().toStdString();
    EXPECT_EQ(sinav().openTable(kTable).recordCount(), 3);
    expectCommonEnd();
}

TEST_F(Zova2Evaluation, MissingConstantsOpenTheConstantsWindowWhichKeepsTheLockUntilItCloses) {
    // The run ends as always, but the lock is the constants window's until that window closes.
    auto endsInConstantsWindow = [&](const QString& examNo) {
        EXPECT_EQ(ana().status(), QStringLiteral("Tamamlandı."));
        EXPECT_FALSE(control<QFrame>(ana(), "Frame5")->isVisible());
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* c = qobject_cast<setup::ConstantsWindow*>(w); c && c->isVisible()) {
                EXPECT_EQ(c->box(15)->text(), examNo);
            }
        }
        // The window is left before the next command, since it holds the menu lock for as long as
        // it is open.
        leaveConstantsWindow(QStringLiteral("frmSABIT2"), 1000);
    };
    // No constants at all, then constants of another exam only, then a record with an empty dy.
    ana().degerlendirme_Click();
    // This text has no full stop after "girilmemiş", while the two further down have one. The
    // first belongs to an empty constants table, the others to a table that lacks a usable record
    // for the exam.
    EXPECT_EQ(dlg().messages().back(),
              QStringLiteral("Bu sınava ait sabit değerler girilmemiş\rBilgileri girdikten sonra tekrar değerlendirin."));
    endsInConstantsWindow(kExam);
    core::examContext().Zova2ExamNo = QStringLiteral("6");
    ana().degerlendirme_Click();
    EXPECT_EQ(dlg().messages().back(),
              QStringLiteral("Bu sınava ait sabit değerler girilmemiş.\rBilgileri girdikten sonra tekrar değerlendirin."));
    endsInConstantsWindow(QStringLiteral("6"));
    core::examContext().Zova2ExamNo = QStringLiteral("7");
    {
        // The block closes the recordset before the command reads the same table. DY is not set,
        // so a record for the exam exists but cannot be used for scoring.
        dao::Recordset rs = sinav().openTable(QStringLiteral("sabit2"));
        rs.addNew();
        rs.setValue(QStringLiteral("S_NO"), QStringLiteral("7"));
        rs.setValue(QStringLiteral("TURSS"), 37);
        rs.update();
    }
    ana().degerlendirme_Click();
    EXPECT_EQ(dlg().messages().back(),
              QStringLiteral("Bu sınava ait sabit değerler girilmemiş.\rBilgileri girdikten sonra tekrar değerlendirin."));
    // Three runs and three entries in all. Each run asked one thing, its message, and stopped
    // before the file dialog.
    EXPECT_EQ(dlg().asked.size(), 3u) << "no file dialog was shown";
    endsInConstantsWindow(QStringLiteral("7"));
}

TEST_F(Zova2Evaluation, ACancelledOrMissingFileOrAMissingKeyEndTheRunWithTheirMessages) {
    addConstants();
    // Constants there: a cancelled file dialog ends without a message, a missing file with one.
    ana().degerlendirme_Click();
    // No file answer was queued, so the scripted dialog counts as cancelled.
    EXPECT_TRUE(dlg().messages().empty());
    expectCommonEnd();
    // Nothing was ever written to this path, so the dialog returns a name for which there is no
    // file.
    dlg().fileAnswers.push_back(path(QStringLiteral("yok.dat")));
    ana().degerlendirme_Click();
    EXPECT_EQ(dlg().messages().back(), path(QStringLiteral("yok.dat")) + QStringLiteral(" isimli dosya bulunamadı"));
    EXPECT_FALSE(sinav().hasTable(kTable)) << "nothing made before the file is known";

    // No key record: the result table is made, its records stay.
    evaluate(writeReader(threeSheets()));
    EXPECT_EQ(dlg().messages().back(), QStringLiteral("Cevap anahtarlarını kontrol edin. Tekrar değerlendirin."));
    EXPECT_TRUE(sinav().hasTable(kTable));
    EXPECT_EQ(sinav().openTable(kTable).recordCount(), 0);
    // The three sheets are in the table although no key exists, so the transfer comes before the
    // keys are looked at.
    EXPECT_EQ(sinav().openTable(QStringLiteral("ZOGECICI2")).recordCount(), 3);
    expectCommonEnd();
}

TEST_F(Zova2Evaluation, AGeneratedFileIsEvaluatedWhole) {
    evaluate(generatedExam(200));
    EXPECT_TRUE(dlg().messages().empty());
    dao::Recordset rs = sinav().openTable(kTable);
    ASSERT_EQ(rs.recordCount(), 200);
    // Every rank from 1 to 200 once per rank field, ordered as the scores.
    for (const char* field : {"der_GYE", "der_ZOV1", "der_ZOV3"}) {
        // 201 places let a rank be its own index, with place 0 unused. 200 records and 200 places
        // holding exactly 1 mean that no rank is missing or given twice.
        std::vector<int> seen(201, 0);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) ++seen[static_cast<int>(rs.number(QString::fromLatin1(field)))];
        EXPECT_EQ(std::count(seen.begin() + 1, seen.end(), 1), 200) << field;
    }
    // With this index the records come in the order of their rank, so the scores read one after
    // another must never rise. Equal scores are allowed.
    rs.setIndex(QStringLiteral("der_ZOV1"));
    double previous = 1e9;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const double score = rs.number(QStringLiteral("E_ZOPUAN1"));
        EXPECT_LE(score, previous);
        previous = score;
    }
}

TEST_F(Zova2Evaluation, EventsGetThroughAndTheProgressMovesInEveryPhase) {
    // A large file keeps each phase going long enough for the display to change several times.
    const QString reader = generatedExam(30000);
    // Each time the run lets events through: the phase (by its status text) and the percentage shown.
    std::map<QString, std::set<int>> shown;
    QTimer sampler;
    // A timer with interval 0 fires whenever events are handled, so it takes a sample each time
    // the run lets them through and none while it does not.
    sampler.setInterval(0);
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        if (!control<QFrame>(ana(), "Frame5")->isVisible()) return;
        shown[ana().status()].insert(10 * ana().progressTensDigit() + ana().progressUnitsDigit());
    });
    sampler.start();
    evaluate(reader);
    sampler.stop();
    ASSERT_TRUE(dlg().messages().empty()) << dlg().messages().front().toStdString();
    ASSERT_EQ(sinav().openTable(kTable).recordCount(), 30000);
    for (const char* phase : {"Okunan kağıtlar transfer ediliyor...", "Değerlendiriliyor....", "Sıralama yapılıyor..."}) {
        // Asking the map for a phase that was never sampled creates an empty set, so a phase that
        // let no events through fails the size check below.
        const std::set<int>& percentages = shown[QString::fromUtf8(phase)];
        EXPECT_GE(percentages.size(), 2u) << phase << ": the display moved while events got through";
    }
}

// ---- Another program's lock, and what a run leaves behind ----------------------------------------

TEST_F(Zova2Evaluation, AWriteLockOfAnotherProgramIsToldAsInUseAfterTheShortWaitAndNothingIsWritten) {
    addConstants();
    addKeys();
    addEarlierResult();
    addEarlierReadSheet();
    const QString reader = writeReader(threeSheets());
    // The waits the engine makes for the lock, each with the wait then in effect.
    int longestWait = 0;
    {
        // The wait recorder is created first and so outlives the outside writer. Its result is
        // copied out before the block ends, and the writer's lock is given back there too.
        const app_tests::LongestLockWait wait;
        const app_tests::OutsideWriter outside(path(QStringLiteral("sinav.mdb")));
        evaluate(reader);
        longestWait = wait.longest;
    }
    // The earlier result is asked about first, and answered with OK.
    ASSERT_EQ(dlg().messages().size(), 2u);
    EXPECT_EQ(dlg().messages()[0], kEvaluatedBefore);
    EXPECT_EQ(dlg().messages()[1], QStringLiteral("Veritabanı başka bir program tarafından kullanımda.\r"
                                                  "Onu kapattıktan sonra tekrar değerlendirin."));
    // Equality checks two things at once: the engine did wait for the lock, and it did so for the
    // short time and not the usual one.
    EXPECT_EQ(longestWait, dao::kShortLockWaitMs) << "the engine waited, and only as briefly as start-up";
    // The lock is noticed before the layout window opens, so the user is not asked to confirm a
    // transfer that cannot be made.
    EXPECT_EQ(layoutWindowsSeen, 0);
    expectEarlierResultOnly();
    expectEarlierReadSheetOnly();
    expectCommonEnd();
    EXPECT_EQ(dao::busyWait(), 10000) << "the usual wait is back";

    // Once the other program is done, the same command evaluates.
    dlg().asked.clear();
    // The same file and the same command are used, so the only difference from the refused run is
    // that the lock is gone.
    evaluate(reader);
    EXPECT_EQ(dlg().messages(), std::vector<QString>{kEvaluatedBefore});
    EXPECT_EQ(sinav().openTable(kTable).recordCount(), 3);
}

TEST_F(Zova2Evaluation, AFailedTransferOrWriteSaysWhyInTheUsersWordsAndKeepsTheEarlierResult) {
    const QString reader = generatedExam(2000);
    addEarlierResult();
    using app_tests::kTransferFailed;
    using app_tests::kWriteFailed;
    // Declared outside the loop because the functions in the table capture it by reference and run
    // later, inside the evaluation.
    app_tests::RunFailures failures;
    // Each case gives one of two moments at which the trouble starts, the layout window or the
    // rank phase, and leaves the other function empty. Trouble in the transfer and trouble in the
    // ranks have different opening words in the message.
    const struct {
        const char* name;
        std::function<void()> atLayoutWindow;
        std::function<void()> atRanks;
        QString message;
    } cases[] = {
        {"another program takes the write lock while the layout window is open",
         [&] { failures.lockOut(path(QStringLiteral("sinav.mdb"))); }, {}, kTransferFailed + app_tests::kInUseEvaluateAgain},
        {"the disk fills up in the transfer", [&] { failures.fillDisk(sinav()); }, {},
         kTransferFailed + app_tests::kDiskFullEvaluateAgain},
        {"the disk fills up in the ranks", {}, [&] { failures.fillDisk(sinav()); },
         kWriteFailed + app_tests::kDiskFullEvaluateAgain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dlg().asked.clear();
        {
            // The hook lives only in this block, so it is gone before the results are checked and
            // cannot act on the next case.
            const app_tests::WhenStatusShows ranks(ana(), QStringLiteral("Sıralama yapılıyor..."), c.atRanks);
            dlg().fileAnswers.push_back(reader);
            pressInLayoutWindow("Command2", c.atLayoutWindow);
            ana().degerlendirme_Click();
        }
        // The lock or the full disk is ended before the tables are read and before the next case
        // begins.
        failures.endCase();
        ASSERT_EQ(dlg().messages().size(), 2u);
        EXPECT_EQ(dlg().messages()[0], kEvaluatedBefore);
        EXPECT_EQ(dlg().messages()[1], c.message) << dlg().messages()[1].toStdString();
        EXPECT_LE(failures.longestWait(), dao::kShortLockWaitMs) << "no wait beyond the short one";
        // This has to hold for the failure in the ranks as well, when the sheets have already been
        // scored. The old result is given up only if the whole run succeeds.
        expectEarlierResultOnly();
        expectCommonEnd();
    }

    dlg().asked.clear();
    evaluate(reader);
    EXPECT_EQ(dlg().messages(), std::vector<QString>{kEvaluatedBefore});
    EXPECT_EQ(sinav().openTable(kTable).recordCount(), 2000);
}

// A table step of a plan that fails.
void failingStep(dao::Database&, const QString& table) {
    // Throws the database layer's own error type, so the step fails the way a real change to a
    // table would.
    throw dao::Error(dao::Error::Sql, "cannot change " + table.toStdString());
}

TEST_F(Zova2Evaluation, ATableStepLeftEmptyOrFailingIsSkippedAndATableThatCannotBeHadEndsTheRunFirst) {
    addConstants();
    addKeys();
    const QString reader = writeReader(threeSheets());
    using Step = evaluation::EvaluationPlan::TableStep;
    // A run can go on when the result table is there, whatever happens to the preparation or the
    // upgrade. Without the table it depends on createTable, and the last two cases have either
    // none or one that throws.
    const struct {
        const char* name;
        bool tableThere;
        Step prepare, create, upgrade;
        bool evaluates;
    } cases[] = {
        {"no upgrade for a table that is there", true, nullptr, db::CreateZova2ResultTable, nullptr, true},
        {"an upgrade that fails", true, nullptr, db::CreateZova2ResultTable, failingStep, true},
        {"a preparation that fails", true, failingStep, db::CreateZova2ResultTable, db::UpgradeZova2ResultTable, true},
        {"nothing to make a missing table with", false, nullptr, nullptr, db::UpgradeZova2ResultTable, false},
        {"a making that fails", false, nullptr, failingStep, db::UpgradeZova2ResultTable, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dlg().asked.clear();
        layoutWindowsSeen = 0;
        // The window's own recordset on the result table is closed before the table is deleted, so
        // that nothing still refers to it.
        ana().databases().resultTable(core::Mode::Zova2).close();
        if (sinav().hasTable(kTable)) sinav().deleteTable(kTable);
        if (c.tableThere) addEarlierResult();
        // Each case starts with exactly one old sheet, whatever the case before it left in the
        // table.
        sinav().deleteAllRecords(QStringLiteral("ZOGECICI2"));
        addEarlierReadSheet();

        evaluation::Zova2Plan plan(kExam);
        plan.prepareTable = c.prepare;
        plan.createTable = c.create;
        plan.upgradeTable = c.upgrade;
        dlg().fileAnswers.push_back(reader);
        pressInLayoutWindow("Command2");
        // The plan is run directly instead of through the menu command, because the command would
        // not use the steps replaced here.
        runEvaluationPlan(ana(), plan);
        if (c.evaluates) {
            // In each case that evaluates, an earlier result was added, so the question about it
            // is expected every time.
            EXPECT_EQ(dlg().messages(), std::vector<QString>{kEvaluatedBefore});
            EXPECT_EQ(sinav().openTable(kTable).recordCount(), 3);
        } else {
            // No layout window came, so the press prepared for it is withdrawn before the next
            // case.
            stopPressingInLayoutWindow();
            EXPECT_EQ(dlg().messages(), std::vector<QString>{QStringLiteral("zo25 sonuç tablosu açılamadı ve oluşturulamadı.")});
            EXPECT_EQ(layoutWindowsSeen, 0) << "the run ended before the read sheets were touched";
            EXPECT_FALSE(sinav().hasTable(kTable));
            expectEarlierReadSheetOnly();
        }
        expectCommonEnd();
    }
}

TEST_F(Zova2Evaluation, AnotherProgramReadingTheFileCostsTheRunsEndNoWait) {
    const QString reader = generatedExam(500);
    int waits = 0;
    dao::setWhileWaiting([&] { ++waits; });
    {
        // The reader keeps the file open for the whole run, its end included, and lets go only at
        // the closing brace.
        app_tests::OutsideReader outside(path(QStringLiteral("sinav.mdb")));
        evaluate(reader);
    }
    // The callback refers to the local counter, so it is removed before the counter goes out of
    // scope.
    dao::setWhileWaiting({});
    EXPECT_TRUE(dlg().messages().empty());
    EXPECT_EQ(sinav().openTable(kTable).recordCount(), 500);
    EXPECT_EQ(waits, 0) << "the end of the run waited for the reader";
    expectCommonEnd();
}

TEST_F(Zova2Evaluation, ARunLeavesNoWriteAheadLogTheSizeOfItsWrites) {
    evaluate(generatedExam(3000));
    ASSERT_TRUE(dlg().messages().empty());
    ASSERT_EQ(sinav().openTable(kTable).recordCount(), 3000);
    // SQLite keeps the write-ahead log beside the database under the same name with "-wal" added.
    const QFileInfo wal(path(QStringLiteral("sinav.mdb-wal")));
    // No file and an empty file are both accepted. A checkpoint alone does not shrink the log, so
    // a size of zero means it was also truncated.
    EXPECT_TRUE(!wal.exists() || wal.size() == 0) << wal.size() << " bytes";
}

}  // namespace

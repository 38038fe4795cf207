// The course-achievement evaluation end to end: the command, the input box, the re-evaluation
// question, the transfer into YUGECICI and the scoring with both ranks, through the real main window
// on the offscreen platform with scripted dialogs.
#include <QLabel>

#include <functional>
#include <map>
#include <optional>

#include "EvaluationFixture.h"
#include "app/EvaluationRunner.h"
#include "evaluation/DersBasariScorer.h"
#include "platform/dao/Maintenance.h"
#include "db/DersBasariResultTable.h"
#include "support/ExamRecords.h"
#include "tools/SyntheticReader.h"

namespace {

using app_tests::AnaTest;
using app_tests::control;

const QString kExam = QStringLiteral("12");
const QString kTable = QStringLiteral("yux12");

// name 20, group 3, student number 5, booklet 1, answers 100.
QByteArray line(const QByteArray& name, const QByteArray& group, const QByteArray& number, char booklet,
                const QByteArray& answers) {
    return name.leftJustified(20, ' ', true) + group.leftJustified(3, ' ', true) +
           number.leftJustified(5, ' ', true) + booklet + answers.leftJustified(100, ' ', true);
}

// Answers against a key of "A" throughout: `right` A's, then `wrong` B's, the rest unmarked.
QByteArray answers(int right, int wrong) { return QByteArray(right, 'A') + QByteArray(wrong, 'B'); }

class DersBasariEvaluation : public AnaTest {
protected:
    void SetUp() override {
        AnaTest::SetUp();
        Ana& a = shown();
        core::examContext().DersBasariExamNo = kExam;
        // As after the exam chooser confirmed a number: the main window's next activation (when a
        // dialog of the run closes) must not apply the start mode.
        a.setFirstPass(false);
        a.zoz_Click();
        ASSERT_EQ(a.checkedMode(), core::Mode::DersBasari);
    }

    dao::Database& zoz() { return ana().databases().database(core::Mode::DersBasari); }

    void addConstants(const QVariant& dy = 4, const QVariant& coefficient = 2,
                      const QVariant& course = QStringLiteral("MATEMATİK")) {
        dao::Recordset rs = zoz().openTable(QStringLiteral("sabit"));
        rs.addNew();
        rs.setValue(QStringLiteral("s_no"), kExam);
        rs.setValue(QStringLiteral("dy"), dy);
        rs.setValue(QStringLiteral("SOZ_SAP"), coefficient);
        rs.setValue(QStringLiteral("Ders1"), course);
        rs.update();
    }

    // Booklet A: "A" throughout; booklet B: the worked example's six positions, then "A".
    void addKeys(const QString& keyA = QString(100, QLatin1Char('A'))) {
        dao::Recordset rs = zoz().openTable(QStringLiteral("Cevap"));
        rs.addNew();
        rs.setValue(QStringLiteral("s_no"), kExam);
        rs.setValue(QStringLiteral("sozel_a"), keyA);
        rs.setValue(QStringLiteral("sozel_b"), QStringLiteral("AFX CB") + QString(94, QLatin1Char('A')));
        rs.update();
    }

    // An earlier evaluation's result and read sheet.
    void addEarlierEvaluation() {
        db::CreateDersBasariResultTable(zoz(), kTable);
        dao::Recordset rs = zoz().openTable(kTable);
        rs.addNew();
        rs.setValue(QStringLiteral("s_no"), kExam);
        rs.setValue(QStringLiteral("E_Adi"), QStringLiteral("ESKİ SONUÇ"));
        rs.setValue(QStringLiteral("der_sos"), 1);
        rs.update();
        dao::Recordset sheets = zoz().openTable(QStringLiteral("YUGECICI"));
        sheets.addNew();
        sheets.setValue(QStringLiteral("E_Adi"), QStringLiteral("ESKİ KAĞIT"));
        sheets.update();
    }

    void expectEarlierEvaluationOnly() {
        dao::Recordset rs = zoz().openTable(kTable);
        ASSERT_EQ(rs.recordCount(), 1);
        rs.moveFirst();
        EXPECT_EQ(rs.text(QStringLiteral("E_Adi")), QStringLiteral("ESKİ SONUÇ"));
        dao::Recordset sheets = zoz().openTable(QStringLiteral("YUGECICI"));
        ASSERT_EQ(sheets.recordCount(), 1);
        sheets.moveFirst();
        EXPECT_EQ(sheets.text(QStringLiteral("E_Adi")), QStringLiteral("ESKİ KAĞIT"));
    }

    void writeReader(const QByteArray& bytes, const QString& name = QStringLiteral("ZOZ.dat")) {
        app_tests::writeFile(path(name), bytes);
    }

    // A generated reader file of `sheets` sheets and the keys it was drawn against.
    void writeGeneratedExam(long sheets) {
        const tools::SyntheticReader generated = tools::generateSyntheticReader({core::Mode::DersBasari, sheets, 5});
        dao::Recordset rs = zoz().openTable(QStringLiteral("Cevap"));
        rs.addNew();
        rs.setValue(QStringLiteral("s_no"), kExam);
        for (int b = 0; b < 5; ++b)
            rs.setValue(QStringLiteral("sozel_") + QChar(u'a' + b), generated.keys.first[static_cast<std::size_t>(b)]);
        rs.update();
        writeReader(generated.bytes);
    }

    // Runs the command; the input box is answered with `name`, the re-evaluation question with
    // `again`.
    void evaluate(const QString& name = QStringLiteral("ZOZ"), forms::MsgResult again = forms::MsgResult::Ok) {
        dlg().inputAnswers.push_back(name);
        dlg().messageAnswers.push_back(again);
        ana().degerlendirme_Click();
    }

    // The common end of this mode keeps the status text it was given.
    void expectCommonEnd() {
        EXPECT_FALSE(ana().menusLocked());
        EXPECT_FALSE(control<QFrame>(ana(), "Frame5")->isVisible());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    // Looks a result record up by its student number.
    bool findStudent(dao::Recordset& rs, const QString& number) {
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            if (rs.text(QStringLiteral("E_DERNO")) == number) return true;
        return false;
    }

    // The fields of the record with the student number, as texts ("Null" for Null).
    std::map<std::string, std::string> resultOf(const QString& number) {
        std::map<std::string, std::string> out;
        dao::Recordset rs = zoz().openTable(kTable);
        if (!findStudent(rs, number)) return out;
        for (const dao::FieldDef& f : rs.tableDef().fields)
            out[f.name.toStdString()] = rs.isNull(f.name) ? "Null" : rs.text(f.name).toStdString();
        return out;
    }
};

const QByteArray kNulLine = QByteArray(20, '\0') + "003" + QByteArray(5, '\0') + "A";

TEST_F(DersBasariEvaluation, SheetsAreScoredAndRankedOverallAndWithinGroups) {
    addConstants();
    addKeys();
    // Lines ended by line feeds alone. Scores: 55, 40, 40, 5.5, 0, 40; groups "01 " and "1  " follow
    // each other in the group order and are one group; "A  " is a group that reads as no number.
    writeReader(line("AY\xDE" "E", "01", "00017", 'A', answers(30, 10)) + "\n" +
                line("BORA", "1", "00018", 'a', answers(20, 0)) + "\n" + kNulLine + "\n" +
                line("CEM", "A", "00019", ' ', answers(20, 0)) + "\n" +
                line("DEN\xDDZ", "A", "00020", 'B', "ABDE C") + "\n" +
                line("EFE", "2", "00021", 'A', answers(5, 25)) + "\n" +
                line("F\xDDL\xDDZ", "A", "00022", 'A', answers(20, 0)) + "\n");
    evaluate();

    ASSERT_EQ(dlg().asked.size(), 1u) << dlg().asked.back().text.toStdString();
    EXPECT_EQ(dlg().asked[0].kind, testing_support::Asked::Input);
    EXPECT_EQ(dlg().asked[0].text, QStringLiteral("Transfer edilecek dosya adı"));
    EXPECT_EQ(dlg().asked[0].defaultText, QStringLiteral("ZOZ"));
    EXPECT_TRUE(dlg().asked[0].title.isEmpty());
    EXPECT_EQ(Module1::ReaderFilePath, QStringLiteral("ZOZ.dat"));
    EXPECT_EQ(ana().status(), QStringLiteral("Değerlendirme işlemi tamamlandı. "));
    expectCommonEnd();
    EXPECT_EQ(ana().job().WrongsPerRight, 4);
    EXPECT_EQ(core::examContext().DersBasariCourse, QStringLiteral("MATEMATİK"));
    EXPECT_EQ(ana().job().SheetCount, 8) << "1 plus the seven lines, the NUL line among them";
    EXPECT_EQ(ana().job().ProgressTotal, 16);
    EXPECT_EQ(ana().job().ProgressDone, 12) << "one step per record in each of the two rank walks";

    dao::Recordset sheets = zoz().openTable(QStringLiteral("YUGECICI"));
    ASSERT_EQ(sheets.recordCount(), 6);
    sheets.moveFirst();
    EXPECT_EQ(sheets.text(QStringLiteral("E_Adi")), QStringLiteral("AYŞE").leftJustified(20, ' '));
    EXPECT_EQ(sheets.text(QStringLiteral("E_GrNO")), QStringLiteral("01 "));

    using Fields = std::map<std::string, std::string>;
    const Fields ayse = resultOf(QStringLiteral("00017"));
    ASSERT_EQ(ayse.size(), 53u);
    const Fields expected = {
        {"s_no", "12"},       {"E_Adi", "AYŞE                "}, {"E_Grno", "01 "},   {"E_DERNO", "00017"},
        {"E_KT", "A"},        {"E_SD", "30"},    {"E_SY", "10"},      {"E_SN", "27.5"},   {"E_SOSPUAN", "55"},
        {"der_sos", "1"},     {"gder_sos", "1"},
        {"E_CEVSOS", (QString(30, 'A') + QString(10, 'b') + QString(60, ' ')).toStdString()},
    };
    for (const auto& [field, value] : ayse) {
        const auto e = expected.find(field);
        EXPECT_EQ(value, e == expected.end() ? "Null" : e->second) << field;
    }

    // "number: booklet judged, score, overall rank, group rank"
    const struct {
        const char* number;
        const char* booklet;
        const char* score;
        const char* overall;
        const char* group;
    } ranked[] = {
        {"00018", "A", "40", "4", "2"},   // read "a"; group 1 goes on after "01"
        {"00019", "A", "40", "3", "2"},   // read blank; of the three 40s the later record ranks first
        {"00020", "B", "5.5", "5", "3"},
        {"00021", "A", "0", "6", "1"},    // a net below 0 is 0
        {"00022", "A", "40", "2", "1"},
    };
    for (const auto& r : ranked) {
        SCOPED_TRACE(r.number);
        const Fields f = resultOf(QString::fromLatin1(r.number));
        EXPECT_EQ(f.at("E_KT"), r.booklet);
        EXPECT_EQ(f.at("E_SOSPUAN"), r.score);
        EXPECT_EQ(f.at("der_sos"), r.overall);
        EXPECT_EQ(f.at("gder_sos"), r.group);
    }
    // The worked example on booklet B: right, right (F), right (X), cancelled, unmarked, wrong.
    const Fields deniz = resultOf(QStringLiteral("00020"));
    EXPECT_EQ(deniz.at("E_CEVSOS"), "ABDe c" + std::string(94, ' '));
    EXPECT_EQ(deniz.at("E_SD"), "3");
    EXPECT_EQ(deniz.at("E_SY"), "1");
    EXPECT_EQ(deniz.at("E_SN"), "2.75");
}

TEST_F(DersBasariEvaluation, CancelOnTheReEvaluationQuestionChangesNothing) {
    addConstants();
    addKeys();
    addEarlierEvaluation();
    writeReader(line("YEN\xDD", "1", "1", 'A', answers(10, 0)) + "\r\n");
    evaluate(QStringLiteral("ZOZ"), forms::MsgResult::Cancel);
    ASSERT_EQ(dlg().asked.size(), 2u);
    EXPECT_EQ(dlg().asked[1].text, QStringLiteral("Bu sınav daha önceden değerlendirilmiş.\rTekrar değerlendirmek "
                                                  "için Tamam'ı vazgeçmek için İptal'i tıklatın."));
    EXPECT_EQ(dlg().asked[1].buttons, forms::MsgButtons::OkCancel);
    expectEarlierEvaluationOnly();
    EXPECT_EQ(ana().status(), QString());
    expectCommonEnd();

    // OK: a file of NUL lines alone empties both tables and ranks nothing.
    writeReader(kNulLine + "\r\n" + kNulLine + "\r\n");
    evaluate();
    EXPECT_EQ(dlg().messages().size(), 2u) << "the question, asked again, and nothing else";
    EXPECT_EQ(zoz().openTable(kTable).recordCount(), 0);
    EXPECT_EQ(zoz().openTable(QStringLiteral("YUGECICI")).recordCount(), 0);
    EXPECT_EQ(ana().job().SheetCount, 3);
    EXPECT_EQ(ana().status(), QStringLiteral("Değerlendirme işlemi tamamlandı. "));
    expectCommonEnd();
}

TEST_F(DersBasariEvaluation, AStoppedRunLeavesThePreviousResultsAndTheNewFilesReadSheets) {
    addConstants();
    addEarlierEvaluation();
    const QByteArray file = line("B\xDDR", "1", "1", 'A', answers(10, 0)) + "\r\n" +
                            line("\xDDK\xDD", "1", "2", 'A', answers(10, 0)) + "\r\n" +
                            line("\xDC\xC7", "1", "3", 'A', answers(50, 0)) + "\r\n";
    auto expectPreviousResultsAndReadSheets = [&](const std::vector<QString>& names) {
        dao::Recordset rs = zoz().openTable(kTable);
        ASSERT_EQ(rs.recordCount(), 1);
        rs.moveFirst();
        EXPECT_EQ(rs.text(QStringLiteral("E_Adi")), QStringLiteral("ESKİ SONUÇ"));
        std::vector<QString> stored;
        dao::Recordset sheets = zoz().openTable(QStringLiteral("YUGECICI"));
        for (sheets.moveFirst(); !sheets.eof(); sheets.moveNext()) stored.push_back(sheets.text(QStringLiteral("E_Adi")).trimmed());
        EXPECT_EQ(stored, names) << "the check window finds the sheets of the file just read";
    };
    const std::vector<QString> names = {QStringLiteral("BİR"), QStringLiteral("İKİ"), QStringLiteral("ÜÇ")};
    writeReader(file);

    // No key record.
    evaluate();
    EXPECT_EQ(dlg().messages().back(), QStringLiteral("Cevap anahtarlarını kontrol edin. Tekrar değerlendirin."));
    expectPreviousResultsAndReadSheets(names);
    EXPECT_EQ(ana().status(), QStringLiteral("Değerlendiriliyor...."));
    expectCommonEnd();

    // A key letter without entry at question 40, which only the third sheet answers.
    addKeys(QString(39, 'A') + QStringLiteral("P") + QString(60, 'A'));
    evaluate();
    EXPECT_TRUE(dlg().messages().back().startsWith(QStringLiteral(
        "Cevap anahtarında hatalı giriş.\rLütfen cevap anahtarlarını kontrol edin. Tekrar değerlendirin.")))
        << dlg().messages().back().toStdString();
    expectPreviousResultsAndReadSheets(names);
    expectCommonEnd();

    // A booklet letter that names no key refuses the run before any result is written, naming the sheet.
    writeReader(file + line("SON", "1", "00018", 'G', "A") + "\r\n");
    evaluate();
    const QString refusal = dlg().messages().back();
    EXPECT_TRUE(refusal.contains(QStringLiteral("Satır 4: SON, Öğrenci No 00018: \"G\""))) << refusal.toStdString();
    std::vector<QString> withLast = names;
    withLast.push_back(QStringLiteral("SON"));
    expectPreviousResultsAndReadSheets(withLast);
    expectCommonEnd();
}

// The reader leaves out the trailing blanks of a line: the answers it does not reach were not
// marked, and the graded string holds a blank for each, as long as a full line's.
TEST_F(DersBasariEvaluation, ALineThatEndsInsideTheAnswersIsGradedAsAFullOne) {
    addConstants(0);
    // "X" at the last question: right for everyone, blank or not.
    addKeys(QString(50, 'A') + QString(49, ' ') + QStringLiteral("X"));
    const QByteArray head = line("KISA", "1", "00001", 'A', "").left(29);
    writeReader(head + "AAB" + "\r\n" +                              // ends at question 3
                line("BOS", "1", "00002", 'A', "").left(29) + "\r\n" +  // ends at the booklet
                line("YOK", "1", "00003", 'A', "").left(25) + "\r\n" +  // ends in the student number
                line("TAM", "1", "00004", 'A', "AAB") + "\r\n");       // the same answers, in full
    evaluate();
    ASSERT_EQ(ana().status(), QStringLiteral("Değerlendirme işlemi tamamlandı. ")) << dlg().messages().back().toStdString();
    const std::string fullLine = "AAb" + std::string(97, ' ');
    const struct {
        const char* number;
        std::string graded;
        const char* right;
        const char* wrong;
    } cases[] = {
        {"00001", fullLine, "3", "1"},
        {"00002", std::string(100, ' '), "1", "0"},
        {"00", std::string(100, ' '), "1", "0"},
        {"00004", fullLine, "3", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const auto f = resultOf(QString::fromLatin1(c.number));
        ASSERT_FALSE(f.empty());
        EXPECT_EQ(f.at("E_CEVSOS"), c.graded);
        EXPECT_EQ(f.at("E_SD"), c.right);
        EXPECT_EQ(f.at("E_SY"), c.wrong);
        EXPECT_EQ(f.at("E_KT"), "A");
    }
}

TEST_F(DersBasariEvaluation, MissingConstantsEndTheRunBeforeTheInputBox) {
    const QString noRecords = QStringLiteral("Bu sınava ait sabit değerler girilmemiş\rBilgileri girdikten sonra tekrar değerlendirin.");
    const QString noRecord = QStringLiteral("Bu sınava ait sabit değerler girilmemiş.\rBilgileri girdikten sonra tekrar değerlendirin.");
    ana().degerlendirme_Click();
    EXPECT_EQ(dlg().messages().back(), noRecords);
    leaveConstantsWindow(QStringLiteral("frmSABITd"), 0);
    expectCommonEnd();

    // A record with the exam number alone, then ones that each lack one of the three values.
    {
        dao::Recordset rs = zoz().openTable(QStringLiteral("sabit"));
        testing_support::addExamRecord(rs, kExam);
    }
    for (int lacking = 0; lacking < 4; ++lacking) {
        SCOPED_TRACE(lacking);
        if (lacking > 0) {
            zoz().deleteAllRecords(QStringLiteral("sabit"));
            addConstants(lacking == 1 ? QVariant() : QVariant(4), lacking == 2 ? QVariant() : QVariant(2),
                         lacking == 3 ? QVariant() : QVariant(QStringLiteral("FİZİK")));
        }
        ana().degerlendirme_Click();
        EXPECT_EQ(dlg().messages().back(), noRecord);
        leaveConstantsWindow(QStringLiteral("frmSABITd"), 1);
        expectCommonEnd();
    }
    for (const testing_support::Asked& a : dlg().asked) EXPECT_NE(a.kind, testing_support::Asked::Input);
    EXPECT_FALSE(zoz().hasTable(kTable));
}

TEST_F(DersBasariEvaluation, TheTypedNameAlwaysGetsDatAppended) {
    addConstants();
    addKeys();
    // Cancel: nothing asked after, nothing made.
    evaluate(QString());
    EXPECT_EQ(dlg().asked.size(), 1u);
    EXPECT_TRUE(Module1::ReaderFilePath.isEmpty());
    EXPECT_FALSE(zoz().hasTable(kTable));
    expectCommonEnd();

    writeReader(line("A", "1", "1", 'A', "A") + "\r\n", QStringLiteral("okuma.dat"));
    evaluate(QStringLiteral("okuma.dat"));
    EXPECT_EQ(dlg().messages().back(), QStringLiteral("okuma.dat.dat isimli dosya bulunamadı"));
    EXPECT_FALSE(zoz().hasTable(kTable));
    expectCommonEnd();

    evaluate(QStringLiteral("okuma"));
    EXPECT_EQ(dlg().messages().size(), 1u);
    EXPECT_EQ(zoz().openTable(kTable).recordCount(), 1);
}

// More lines than twice a 16-bit count holds: the progress totals still count every line plus one,
// so the display never reaches 100 and stops moving.
TEST_F(DersBasariEvaluation, AFileBeyondSixteenBitsKeepsTheProgressMoving) {
    addConstants();
    writeGeneratedExam(20000);
    evaluate();
    ASSERT_EQ(ana().status(), QStringLiteral("Değerlendirme işlemi tamamlandı. "));
    EXPECT_EQ(ana().job().SheetCount, 20001);
    EXPECT_EQ(ana().job().ProgressDone, 40000);
    EXPECT_EQ(ana().job().ProgressTotal, 40002);
    EXPECT_EQ(ana().progressTensDigit() * 10 + ana().progressUnitsDigit(), 99);
    EXPECT_EQ(zoz().openTable(kTable).recordCount(), 20000);
}

TEST_F(DersBasariEvaluation, APlanWithNothingToMakeItsResultTableWithEndsTheRunBeforeTheTransfer) {
    addConstants();
    addKeys();
    writeReader(line("BORA", "1", "00018", 'A', answers(20, 0)) + "\r\n");
    evaluation::DersBasariPlan plan(kExam);
    plan.createTable = nullptr;
    dlg().inputAnswers.push_back(QStringLiteral("ZOZ"));
    runEvaluationPlan(ana(), plan);
    EXPECT_EQ(dlg().messages(), std::vector<QString>{QStringLiteral("yux12 sonuç tablosu açılamadı ve oluşturulamadı.")});
    EXPECT_FALSE(zoz().hasTable(kTable));
    EXPECT_EQ(zoz().openTable(QStringLiteral("YUGECICI")).recordCount(), 0);
    expectCommonEnd();
}

TEST_F(DersBasariEvaluation, AFailedTransferOrWriteSaysWhyInTheUsersWordsAndKeepsTheEarlierResults) {
    addConstants();
    addEarlierEvaluation();
    writeGeneratedExam(2000);
    using app_tests::kTransferFailed;
    using app_tests::kWriteFailed;
    app_tests::RunFailures failures;
    const struct {
        const char* name;
        std::function<void()> atQuestion;  // once the run has asked about the earlier results
        std::function<void()> atRanks;
        QString message;
        bool newReadSheets;
    } cases[] = {
        {"another program takes the write lock", [&] { failures.lockOut(path(QStringLiteral("zoz.mdb"))); }, {},
         kTransferFailed + app_tests::kInUseEvaluateAgain, false},
        {"the disk fills up in the transfer", [&] { failures.fillDisk(zoz()); }, {},
         kTransferFailed + app_tests::kDiskFullEvaluateAgain, false},
        {"the disk fills up in the ranks", {}, [&] { failures.fillDisk(zoz()); },
         kWriteFailed + app_tests::kDiskFullEvaluateAgain, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dlg().asked.clear();
        dlg().onAsk = [&](const testing_support::Asked& asked) {
            if (asked.text == app_tests::kEvaluatedBefore && c.atQuestion) c.atQuestion();
        };
        {
            const app_tests::WhenStatusShows ranks(ana(), QStringLiteral("Sıralama yapılıyor..."), c.atRanks);
            evaluate();
        }
        dlg().onAsk = {};
        failures.endCase();
        ASSERT_EQ(dlg().messages().size(), 2u);
        EXPECT_EQ(dlg().messages()[1], c.message) << dlg().messages()[1].toStdString();
        EXPECT_LE(failures.longestWait(), dao::kShortLockWaitMs) << "no wait beyond the short one";
        dao::Recordset rs = zoz().openTable(kTable);
        ASSERT_EQ(rs.recordCount(), 1);
        rs.moveFirst();
        EXPECT_EQ(rs.text(QStringLiteral("E_Adi")), QStringLiteral("ESKİ SONUÇ"));
        EXPECT_EQ(zoz().openTable(QStringLiteral("YUGECICI")).recordCount(), c.newReadSheets ? 2000 : 1);
        expectCommonEnd();
    }
}

}  // namespace

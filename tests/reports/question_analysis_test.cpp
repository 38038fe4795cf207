// The question analysis behind fre1 and fre2 in the main window: the question and its answers per
// mode, the rows it leaves in Frekans and Frekans1, the question counts of the first mode, and the
// runs that stop (no exam, an exam not evaluated, rows that cannot be written) leaving the last
// analysis as it was.
#include "app/Ana.h"
#include "reports/QuestionAnalysis.h"
#include "support/MainWindowTest.h"

#include <QApplication>
#include <QFrame>
#include <QDate>

#include <map>
#include <tuple>

namespace {

using core::Mode;
using forms::MsgResult;

// One candidate's record for makeResultTable. The strings are read as UTF-8, and sayisal defaults
// to empty so that course tests can list just the single answer string they need.
struct Result {
    const char* booklet;
    const char* group;
    const char* sozel;
    const char* sayisal = "";
};

// Fixture around the main window. A test picks mode and exam with chooseExam, builds the matching
// result table with makeResultTable, presses the command through run, and reads the outcome back
// with rows or rowCount. Mode and exam number must agree in the first two steps, because the
// number is part of the table's name.
class QuestionAnalysisTest : public testing_support::MainWindowTest {
protected:
    // Zova has a database to itself; the second mode and the course mode both land in ZozDb.
    dao::Database& db(Mode mode) { return mode == Mode::Zova ? ana->databases().SinavDb : ana->databases().ZozDb; }

    // The exam's result table with only what the analysis reads.
    void makeResultTable(Mode mode, const QString& no, const std::vector<Result>& records) {
        const bool zova = mode == Mode::Zova;
        // The booklet field is named differently per mode, so it is kept as the first field and
        // later addressed through def.fields[0] instead of by a fixed name.
        dao::TableDef def{"yux" + no,
                          {{zova ? "E_Kit" : "E_KT", dao::FieldType::Text, 1},
                           {"E_Grno", dao::FieldType::Text, 11},
                           {"E_CEVSOS", dao::FieldType::Text, 120},
                           {"E_CEVFEN", dao::FieldType::Text, 120}},
                          {}};
        db(mode).createTable(def);
        dao::Recordset rs = db(mode).openTable(def.name);
        for (const Result& r : records) {
            rs.addNew();
            // A null booklet leaves the field unset, which is a different case from storing an
            // empty or blank text.
            if (r.booklet)
                rs.setValue(def.fields[0].name, QString::fromUtf8(r.booklet));
            rs.setValue("E_Grno", QString::fromUtf8(r.group));
            rs.setValue("E_CEVSOS", QString::fromUtf8(r.sozel));
            rs.setValue("E_CEVFEN", QString::fromUtf8(r.sayisal));
            rs.update();
        }
    }

    // The number goes into the shared exam context and stays there until it is overwritten. No
    // table is created here, so an exam chosen without makeResultTable counts as not evaluated.
    void chooseExam(Mode mode, const QString& no) {
        switchTo(mode);
        core::examContext().examNo(mode) = no;
    }

    // The rows of a frequency table by (booklet, group, part, question): the key character and the
    // counts a, b, bos, gecersiz with the share of b.
    struct Row {
        QString dogru;
        QVariant a, b, bos, gecersiz, yuzdeB;
    };
    using RowKey = std::tuple<QString, QString, QString, int>;
    // Reads the table of the given mode into a map, with an empty group in the key for the
    // whole-exam table. Two rows with the same key would collapse into one here, while rowCount
    // counts them both.
    std::map<RowKey, Row> rows(Mode mode, bool byGroup) {
        std::map<RowKey, Row> out;
        dao::Recordset rs = db(mode).openTable(byGroup ? "Frekans1" : "Frekans");
        // The recordCount test keeps the body from reading fields when the table is empty.
        for (rs.moveFirst(); rs.recordCount() > 0 && !rs.eof(); rs.moveNext())
            out[{rs.text("Kitap"), byGroup ? rs.text("grup") : QString(), rs.text("sozelsayisal"),
                 int(rs.number("soruno"))}] = {rs.text("dogru"), rs.value("a"), rs.value("b"), rs.value("bos"),
                                              rs.value("gecersiz"), rs.value("yuzdeB")};
        return out;
    }
    long rowCount(Mode mode, const char* table) { return db(mode).openTable(table).recordCount(); }

    // Runs the command with the answer to its question.
    void run(bool byGroup, MsgResult answer) {
        // The answer has to be queued before the click, since the command puts its question while
        // the click is still running.
        dlg().messageAnswers.push_back(answer);
        byGroup ? ana->fre2_Click() : ana->fre1_Click();
    }

    // Plants a row standing for an earlier analysis. Booklet Z and part "eski" occur in no exam of
    // these tests, so finding the row afterwards means the run left the table alone, and missing
    // it means the rows were replaced.
    void addFrequencyRow(Mode mode, const char* table) {
        dao::Recordset rs = db(mode).openTable(table);
        rs.addNew();
        rs.setValue("Kitap", "Z");
        rs.setValue("sozelsayisal", "eski");
        rs.setValue("soruno", 1);
        rs.update();
    }
};

TEST_F(QuestionAnalysisTest, FirstModeCountsBothPartsOverTheConstantsQuestionCounts) {
    chooseExam(Mode::Zova, "7");
    auto& ctx = core::examContext();
    // Index 0 holds the key of booklet A. The X is no answer letter, which shows that the key
    // character is carried into the row as it stands.
    ctx.AnswerKeySozel[0] = "ABX";
    ctx.AnswerKeySayisal[0] = "C";
    {
        // Sözel subjects 2 + 1 (the rest empty or 0), the Sayısal subjects without counts: 120.
        dao::Recordset sabit = ana->databases().SinavDb.openTable("sabit");
        // s_no ties this row of question counts to the exam number chosen above. The Sözel part
        // then gets 2 + 1 + 0 = 3 questions.
        sabit.addNew();
        sabit.setValue("s_no", "7");
        sabit.setValue("turss", 2);
        sabit.setValue("matss", 1);
        sabit.setValue("itass", 0);
        sabit.update();
    }
    // At Sözel position 3 the four strings give b, a blank, an invalid mark and nothing, as the
    // last string ends after position 1. Each of the three columns therefore holds 1, and b has 1
    // of 4 candidates, 25 percent.
    makeResultTable(Mode::Zova, "7",
                    {{"A", "1", "ABb", "C"}, {"A", "2", "AB ", "c"}, {"A", "3", "AB*", " "}, {"A", "4", " ", " "}});
    run(false, MsgResult::Yes);

    EXPECT_EQ(dlg().messages(), std::vector<QString>{"Hesaplanacak mı?"});
    EXPECT_EQ(ana->status(), "Soru Analizi yapıldı.");
    EXPECT_TRUE(ana->analysisDone());
    EXPECT_FALSE(ana->menusLocked());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(ana->databases().ResultRs.isOpen());
    // One progress step per result record, the progress panel hidden at the end.
    EXPECT_EQ(ana->job().ProgressTotal, 4);
    EXPECT_EQ(ana->job().ProgressDone, 4.0);
    EXPECT_FALSE(testing_support::control<QFrame>(*ana, "Frame5")->isVisible());

    const auto r = rows(Mode::Zova, false);
    // All records have booklet A, so there is one row per question of each part and none for
    // another booklet.
    EXPECT_EQ(r.size(), 3u + 120u);
    const Row& s3 = r.at({"A", "", "Sözel", 3});
    EXPECT_EQ(s3.dogru, "X");
    EXPECT_EQ(s3.b.toInt(), 1);
    EXPECT_EQ(s3.bos.toInt(), 1);
    EXPECT_EQ(s3.gecersiz.toInt(), 1);
    EXPECT_DOUBLE_EQ(s3.yuzdeB.toDouble(), 25.0);  // over all four of booklet A
    // A column nobody marked stays null; it is not written as 0.
    EXPECT_TRUE(s3.a.isNull());
    // The empty-answer candidate's single blank counts as a blank at position 1.
    EXPECT_EQ(r.at({"A", "", "Sözel", 1}).bos.toInt(), 1);
    const Row& f1 = r.at({"A", "", "Sayısal", 1});
    EXPECT_EQ(f1.dogru, "C");
    // The row exists although no answer string reaches position 120. A position past the end of a
    // string is not counted as a blank.
    EXPECT_TRUE(r.at({"A", "", "Sayısal", 120}).bos.isNull());
    EXPECT_EQ(r.count({"A", "", "Sözel", 4}), 0u);
}

TEST_F(QuestionAnalysisTest, CourseAchievementByGroupUsesTheCourseAndItsQuestionCount) {
    chooseExam(Mode::DersBasari, "3");
    auto& ctx = core::examContext();
    ctx.DersBasariCourse = "Kimya";
    // The count is text with a leading space and must still be read as 2, which the four rows
    // below depend on.
    ctx.DersBasariQuestionCount = " 2";
    // Index 1 is the key of booklet B, so question 1 has the key D and question 2 the key E.
    ctx.DersBasariKey[1] = "DE";
    makeResultTable(Mode::DersBasari, "3",
                    {{"B", "101", "DA"}, {"B", "101", "d"}, {"B", "101", ""}, {"B", "102", "E"}, {" ", "101", "D"}});
    run(true, MsgResult::Yes);

    EXPECT_EQ(ana->status(), "Soru Analizi yapıldı.");
    const auto r = rows(Mode::DersBasari, true);
    // Groups 101 and 102 with two questions each. The record with the blank booklet adds no row,
    // and it stays out of group 101's base too: its D would otherwise make the share 3 of 4.
    EXPECT_EQ(r.size(), 4u);
    const Row& g101 = r.at({"B", "101", "Kimya", 1});
    EXPECT_EQ(g101.dogru, "D");
    // Row does not carry the d columns, so this row is looked up in the table itself.
    dao::Recordset rs = ana->databases().ZozDb.openTable("Frekans1");
    // The index must be set before the seek, and the seek values follow its order: booklet, group,
    // part, question.
    rs.setIndex("Kitap");
    rs.seek({QVariant("B"), QVariant("101"), QVariant("Kimya"), QVariant(1)});
    ASSERT_FALSE(rs.noMatch());
    EXPECT_EQ(rs.number("d"), 2);
    EXPECT_DOUBLE_EQ(rs.number("yuzdeD"), 200.0 / 3.0);  // two of three, the empty string among them
    // A run by group writes to Frekans1 of its own mode's database; the whole-exam table and the
    // other database stay empty.
    EXPECT_EQ(rowCount(Mode::DersBasari, "Frekans"), 0);
    EXPECT_EQ(rowCount(Mode::Zova, "Frekans1"), 0);
}

// One press of a command; runs tells whether it gets past its question.
struct AnswerCase {
    const char* name;
    Mode mode;
    bool byGroup;
    MsgResult answer;
    bool runs;
};

TEST_F(QuestionAnalysisTest, OnlyYesInTheFirstOrTheCourseModeRuns) {
    const AnswerCase cases[] = {
        {"first mode, whole exam, No", Mode::Zova, false, MsgResult::No, false},
        {"first mode, by group, Cancel", Mode::Zova, true, MsgResult::Cancel, false},
        {"course, whole exam, No", Mode::DersBasari, false, MsgResult::No, false},
        {"second mode, whole exam, Yes", Mode::Zova2, false, MsgResult::Yes, false},
        {"second mode, by group, Yes", Mode::Zova2, true, MsgResult::Yes, false},
        {"course, by group, Yes", Mode::DersBasari, true, MsgResult::Yes, true},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        const char* table = c.byGroup ? "Frekans1" : "Frekans";
        // Both databases get a marker row, so a run that wrote to the wrong mode's table would
        // show up as well.
        for (Mode m : {Mode::Zova, Mode::DersBasari}) {
            db(m).deleteAllRecords(table);
            addFrequencyRow(m, table);
        }
        // Messages and status are reset for each case, otherwise those of the previous case would
        // be compared.
        dlg().asked.clear();
        ana->setStatus("önce");
        chooseExam(c.mode, "");  // no exam: a run would say so and leave the rows
        // The first mode's number is cleared for every case, whichever mode the case itself uses.
        core::examContext().ZovaExamNo.clear();
        run(c.byGroup, c.answer);
        // The second message is the proof that the command went on after the question; a refused
        // one stops after the first.
        const QStringList expected = c.runs ? QStringList{"Hesaplanacak mı?", "Sınav no girilmedi"}
                                            : QStringList{"Hesaplanacak mı?"};
        // Kept in a local so that begin and end belong to the same vector.
        const std::vector<QString> shown = dlg().messages();
        EXPECT_EQ(QStringList(shown.begin(), shown.end()), expected);
        EXPECT_EQ(rowCount(Mode::Zova, table), 1);
        EXPECT_EQ(rowCount(Mode::DersBasari, table), 1);
        // A run that starts clears the status even when it then stops for want of an exam, while a
        // refused one leaves the text set before.
        EXPECT_EQ(ana->status(), c.runs ? QString() : QString("önce"));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_FALSE(ana->menusLocked());
    }
}

// No table yux9 is created, and that absence is what makes the exam count as not evaluated. Each
// pass plants its marker in a different table, so one row is expected both times.
TEST_F(QuestionAnalysisTest, AnExamNotEvaluatedLeavesTheLastAnalysis) {
    for (bool byGroup : {false, true}) {
        SCOPED_TRACE(byGroup ? "by group" : "whole exam");
        const char* table = byGroup ? "Frekans1" : "Frekans";
        addFrequencyRow(Mode::Zova, table);
        chooseExam(Mode::Zova, "9");
        dlg().asked.clear();
        run(byGroup, MsgResult::Yes);
        EXPECT_EQ(dlg().messages(), (std::vector<QString>{"Hesaplanacak mı?", "Bu sınav değerlendirilmemiş"}));
        EXPECT_FALSE(ana->analysisDone());
        EXPECT_EQ(ana->status(), QString());
        EXPECT_EQ(rowCount(Mode::Zova, table), 1);
    }
}

TEST_F(QuestionAnalysisTest, RowsThatCannotBeWrittenLeaveTheLastAnalysisAndSaySo) {
    chooseExam(Mode::DersBasari, "4");
    // The fault is provoked through the data: the course name becomes the part name of the rows,
    // and 60 characters do not fit the field.
    core::examContext().DersBasariCourse = QString(60, u'K');  // wider than the part-name field
    core::examContext().DersBasariQuestionCount = "5";
    makeResultTable(Mode::DersBasari, "4", {{"A", "1", "ABCDE"}});
    addFrequencyRow(Mode::DersBasari, "Frekans");
    run(false, MsgResult::Yes);
    // Asserted, not just expected, because the next line indexes the second message.
    ASSERT_EQ(dlg().messages().size(), 2u);
    EXPECT_TRUE(dlg().messages()[1].startsWith("Soru analizi yazılamadı; önceki analiz olduğu gibi duruyor."));
    EXPECT_FALSE(ana->analysisDone());
    const auto r = rows(Mode::DersBasari, false);
    ASSERT_EQ(r.size(), 1u);
    // The surviving row must be the planted one, since a count of 1 alone could also be a new row.
    EXPECT_EQ(r.begin()->first, (RowKey{"Z", "", "eski", 1}));
}

TEST_F(QuestionAnalysisTest, AnEvaluatedExamWithoutRecordsEndsDoneWithNoRows) {
    chooseExam(Mode::Zova, "5");
    // The table exists but is empty, so the exam counts as evaluated. The run completes and the
    // earlier rows go, unlike with a missing table, where they stay.
    makeResultTable(Mode::Zova, "5", {});
    addFrequencyRow(Mode::Zova, "Frekans");
    run(false, MsgResult::Yes);
    EXPECT_EQ(ana->status(), "Soru Analizi yapıldı.");
    EXPECT_EQ(rowCount(Mode::Zova, "Frekans"), 0);
}

TEST_F(QuestionAnalysisTest, TheRunTellsItsRecordsAndOnlyTheWholeExamTellsItsPercentages) {
    chooseExam(Mode::DersBasari, "6");
    core::examContext().DersBasariQuestionCount = "1";
    // With one question, the whole exam gives a row for A and one for B. By group the keys are
    // A/1, A/2 and B/1, hence three rows.
    makeResultTable(Mode::DersBasari, "6", {{"A", "1", "A"}, {"A", "2", "B"}, {"B", "1", "C"}});
    for (bool byGroup : {false, true}) {
        SCOPED_TRACE(byGroup ? "by group" : "whole exam");
        QStringList statuses;
        // Starting at -1 keeps a start callback that never came apart from one that reported 0
        // records.
        long started = -1, records = 0;
        reports::AnalysisObserver observer;
        observer.status = [&](const QString& t) { statuses << t; };
        observer.start = [&](long n) { started = n; };
        observer.record = [&] { ++records; };
        // Called directly, without the window's command, so no question is asked and the
        // observer's calls can be recorded. The frequency recordset has to match byGroup.
        const reports::AnalysisResult r = reports::runQuestionAnalysis(
            {.mode = Mode::DersBasari,
             .byGroup = byGroup,
             .database = ana->databases().ZozDb,
             .resultTable = ana->databases().ResultRs,
             .frequencies = byGroup ? ana->databases().ZozFrekans1Rs : ana->databases().ZozFrekansRs,
             .context = core::examContext(),
             .observer = observer});
        EXPECT_EQ(r.outcome, reports::AnalysisOutcome::Done);
        EXPECT_EQ(started, 3);
        EXPECT_EQ(records, 3);
        EXPECT_EQ(r.rows, byGroup ? 3 : 2);
        EXPECT_EQ(statuses, byGroup ? QStringList{} : QStringList{"Yüzdeler hesaplanıyor..."});
    }
}

// A result table without a field the analysis reads counts that field as empty: without the group
// every candidate stands in the empty group, without the booklet no row is written. The table is
// left past its last record either way.
TEST_F(QuestionAnalysisTest, AFieldTheResultTableLacksReadsAsEmpty) {
    chooseExam(Mode::DersBasari, "8");
    core::examContext().DersBasariCourse = "Fizik";
    core::examContext().DersBasariQuestionCount = "1";
    core::examContext().DersBasariKey[0] = "B";
    struct Case {
        const char* name;
        std::vector<dao::FieldDef> fields;
        long rows;
    };
    // Without the group both candidates share booklet A and the empty group, giving one row for
    // the single question. Without the booklet there is no key to write under.
    const Case cases[] = {
        {"no group", {{"E_KT", dao::FieldType::Text, 1}, {"E_CEVSOS", dao::FieldType::Text, 100}}, 1},
        {"no booklet", {{"E_Grno", dao::FieldType::Text, 3}, {"E_CEVSOS", dao::FieldType::Text, 100}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dao::Database& zoz = ana->databases().ZozDb;
        // The second case needs yux8 with other fields, so the table of the first has to go. On
        // the first pass there may be nothing to delete, and that failure is tolerated.
        dao::tolerate([&] { zoz.deleteTable("yux8"); });
        zoz.createTable({"yux8", c.fields, {}});
        dao::Recordset rs = zoz.openTable("yux8");
        for (const char* answer : {"B", "c"}) {
            rs.addNew();
            // The first field is the one the case does have: the booklet in the first case, the
            // group in the second.
            rs.setValue(c.fields[0].name, c.fields[0].name == "E_KT" ? "A" : "101");
            rs.setValue("E_CEVSOS", answer);
            rs.update();
        }
        const reports::AnalysisResult r =
            reports::runQuestionAnalysis({.mode = Mode::DersBasari,
                                          .byGroup = true,
                                          .database = zoz,
                                          .resultTable = ana->databases().ResultRs,
                                          .frequencies = ana->databases().ZozFrekans1Rs,
                                          .context = core::examContext()});
        EXPECT_EQ(r.outcome, reports::AnalysisOutcome::Done);
        // Both records are read and counted even in the case that writes no rows.
        EXPECT_EQ(r.records, 2);
        EXPECT_EQ(r.rows, c.rows);
        EXPECT_TRUE(ana->databases().ResultRs.eof());
        const auto written = rows(Mode::DersBasari, true);
        // Asserted so that the lookup below is not tried on a map without the row.
        ASSERT_EQ(written.size(), static_cast<std::size_t>(c.rows));
        if (c.rows) {
            const Row& row = written.at({"A", "", "Fizik", 1});
            EXPECT_EQ(row.dogru, "B");
            EXPECT_EQ(row.b.toInt(), 1);
            EXPECT_DOUBLE_EQ(row.yuzdeB.toDouble(), 50.0);  // one of the two in the empty group
        }
    }
}

// The definition is fetched after the call, so it shows the table with its new fields. A second
// call throws instead of skipping fields already there, so callers must add them once per
// database.
TEST_F(QuestionAnalysisTest, ItemAnalysisFieldsAreAppendedOnceToFrekansF) {
    ana->AddItemAnalysisFields();
    const dao::TableDef def = *ana->databases().SinavDb.tableDef("frekansF");
    const std::pair<const char*, dao::FieldType> expected[] = {
        {"UstD", dao::FieldType::Integer},  {"AltD", dao::FieldType::Integer}, {"UstYuzde", dao::FieldType::Single},
        {"AltYuzde", dao::FieldType::Single}, {"Gucluk", dao::FieldType::Single}, {"Ayirt", dao::FieldType::Single},
        {"Yorum", dao::FieldType::Text}};
    for (const auto& [name, type] : expected) {
        SCOPED_TRACE(name);
        const dao::FieldDef* f = def.field(name);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->type, type);
    }
    EXPECT_EQ(def.field("Yorum")->size, 30);
    EXPECT_THROW(ana->AddItemAnalysisFields(), dao::Error);
}

}  // namespace

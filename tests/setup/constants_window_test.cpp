// The exam-constants windows of the three modes: loading, defaults, the enabling rule, the checks
// before a save, what a save stores and gives the exam context, and every way out.
#include "core/Modes.h"
#include "db/ExamRecords.h"
#include "setup/ConstantsWindow.h"
#include "support/InstallFolder.h"
#include "support/Typing.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <map>
#include <memory>

namespace {

using core::Mode;
using setup::ConstantsWindow;

// Each test opens a real window on the fixture's own exam context, works it through numbered boxes
// and named buttons, then reads the table back through a separate database object. Stored values,
// context fields, dialog messages and the count of closings are therefore checked independently of
// what the window shows.
class ConstantsWindowTest : public testing_support::InstallFolderTest {
protected:
    // Opens the mode's window on exam "7" (or the given number).
    ConstantsWindow& open(Mode mode, const QString& examNo = QStringLiteral("7"), const QString& proposal = {}) {
        // The number has to be in the context before the window is constructed, because the
        // constructor receives no exam number of its own and the window shows this one.
        context.examNo(mode) = examNo;
        ConstantsWindow::Options o;
        o.mode = mode;
        o.institutionProposal = proposal;
        // The callback captures the fixture, so the window must not outlive it. The counter runs
        // on over several windows in one test: two opened and closed give 2.
        o.onClosed = [this] { ++closedCalls; };
        window = new ConstantsWindow(context, std::move(o));
        window->show();
        return *window;
    }

    QLineEdit* box(int i) { return window->box(i); }
    // Gives null when the window has no button of that name. Course achievement has no "Command3",
    // so callers test the mode or the pointer before clicking.
    QPushButton* button(const char* name) { return window->findChild<QPushButton*>(QString::fromLatin1(name)); }
    // Sends key events after clearing, so the text passes through the box's keyboard handling,
    // such as upper-casing. Tests that need a text to arrive exactly as written call setText()
    // instead.
    void type(int i, const QString& text) {
        box(i)->clear();
        testing_support::typeText(box(i), text);
    }

    dao::Database database(Mode mode) { return dao::Database::open(QString::fromLatin1(core::modeFacts(mode).databaseFile)); }
    // The stored record of exam "7" as texts, by field.
    std::map<QString, QVariant> stored(Mode mode, const QString& examNo = QStringLiteral("7")) {
        dao::Database db = database(mode);
        dao::Recordset rs = db.openTable(QString::fromLatin1(core::modeFacts(mode).constantsTable));
        std::map<QString, QVariant> values;
        // The lookup also moves the recordset to the record found, which the value() calls below
        // rely on. An empty map means "no such exam", unlike a record whose fields are all Null.
        if (db::lookUpExam(rs, examNo) != db::ExamLookup::Found)
            return values;
        for (const dao::FieldDef& f : rs.tableDef().fields)
            values[f.name.toLower()] = rs.value(f.name);
        return values;
    }
    long recordCount(Mode mode) {
        dao::Database db = database(mode);
        return db.openTable(QString::fromLatin1(core::modeFacts(mode).constantsTable)).recordCount();
    }

    void TearDown() override {
        // The window goes first, while the context and the counter it uses still exist. If it was
        // already destroyed, the QPointer is null and the delete does nothing.
        delete window.data();
        InstallFolderTest::TearDown();
    }

    // The window works on this very object, so what a save hands over can be read here afterwards,
    // even once the window is gone.
    core::ExamContext context;
    QPointer<ConstantsWindow> window;
    int closedCalls = 0;
};

// What differs between the modes' windows. Box indexes are not shared: the date is box 14 in the
// first two modes but 13 in course achievement, so tests run for all modes take them from here.
struct WindowCase {
    Mode mode;
    const char* objectName;
    int examBox, dateBox, institutionBox;
    bool saveEnabledAtOpening;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.objectName; }

class OpeningTest : public ConstantsWindowTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(OpeningTest, ANewExamGetsARecordHoldingItsNumberAloneThatStaysWhenLeftUnsaved) {
    const WindowCase& c = GetParam();
    // All three modes get the same proposal, so the institution check below also proves that the
    // first two ignore it.
    ConstantsWindow& w = open(c.mode, QStringLiteral("7"), QStringLiteral("ZİVODE"));
    EXPECT_EQ(w.objectName(), QString::fromLatin1(c.objectName));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Sabitlerin Girilmesi"));
    EXPECT_EQ(box(c.examBox)->text(), QStringLiteral("7"));
    EXPECT_FALSE(box(c.examBox)->isEnabled());
    EXPECT_TRUE(box(c.dateBox)->text().isEmpty());
    // Only course achievement proposes an institution for a new record.
    EXPECT_EQ(box(c.institutionBox)->text(), c.mode == Mode::DersBasari ? QStringLiteral("ZİVODE") : QString());
    EXPECT_EQ(button("Command1")->isEnabled(), c.saveEnabledAtOpening);
    EXPECT_EQ(button("Command3") != nullptr, c.mode != Mode::DersBasari);

    // Read while the window is still open: the record is added at opening, not at saving. A
    // proposed institution is so far just text in its box, and its field is still Null.
    std::map<QString, QVariant> r = stored(c.mode);
    // Stops here when there is no record, since the loop over an empty map would pass without
    // checking anything.
    ASSERT_FALSE(r.empty());
    for (const auto& [field, value] : r) {
        if (field != QStringLiteral("s_no")) {
            EXPECT_TRUE(value.isNull()) << field.toStdString();
        }
    }

    button("Command2")->click();
    EXPECT_EQ(closedCalls, 1);
    EXPECT_EQ(recordCount(c.mode), 1);
    // The next opening finds the record and shows the empty values of its fields.
    open(c.mode);
    EXPECT_EQ(recordCount(c.mode), 1);
    EXPECT_EQ(box(c.institutionBox)->text(), QString());
    // This is the box for how many wrong answers cancel a right one, 10 or 12 by mode. Its field
    // is still Null, and a Null number is shown as "0", while a Null text is shown as empty.
    EXPECT_EQ(box(c.mode == Mode::DersBasari ? 10 : 12)->text(), QStringLiteral("0"));
}

INSTANTIATE_TEST_SUITE_P(Modes, OpeningTest,
                         ::testing::Values(WindowCase{Mode::Zova, "frmSABITLER", 15, 14, 13, false},
                                           WindowCase{Mode::Zova2, "frmSABIT2", 15, 14, 13, false},
                                           WindowCase{Mode::DersBasari, "frmSABITd", 14, 13, 12, true}));

TEST_F(ConstantsWindowTest, FirstModeDefaultsThenADateEnableSavingAndTheSaveStoresEveryBox) {
    open(Mode::Zova);
    // Typed before the defaults are filled in. The stored KÜLTÜR further down shows that
    // "Command3" leaves the institution alone.
    type(13, QStringLiteral("kültür"));
    EXPECT_EQ(box(13)->text(), QStringLiteral("KÜLTÜR"));  // typed letters are upper-cased
    button("Command3")->click();
    EXPECT_FALSE(button("Command1")->isEnabled()) << "no date yet";
    type(14, QStringLiteral("12.05.2024"));
    ASSERT_TRUE(button("Command1")->isEnabled());
    QTest::keyClick(box(14), Qt::Key_Return);  // Enter saves through the default button

    EXPECT_EQ(closedCalls, 1);
    std::map<QString, QVariant> r = stored(Mode::Zova);
    // The text is read as day.month.year and stored as a date, so 12.05.2024 is 12 May.
    EXPECT_EQ(r["tarih"].toDate(), QDate(2024, 5, 12));
    EXPECT_EQ(r["der_adi"].toString(), QStringLiteral("KÜLTÜR"));
    EXPECT_EQ(r["dy"].toDouble(), 0);
    EXPECT_EQ(r["aoobp"].toDouble(), 84);
    const char* counts[] = {"turss", "matss", "itass", "cogss", "tkuss", "tyuss",
                            "gelss", "ogrss", "rehss", "pross", "ogyss", "olcss"};
    // Paired with the field names above by position; a change to one array needs the same change
    // in the other.
    const double values[] = {30, 30, 25, 20, 5, 10, 12, 30, 18, 12, 30, 18};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(r[QString::fromLatin1(counts[i])].toDouble(), values[i]) << counts[i];
    EXPECT_EQ(context.ZovaInstitution, QStringLiteral("KÜLTÜR"));
    EXPECT_EQ(context.ZovaExamDate, QStringLiteral("12.05.2024"));
    EXPECT_EQ(context.SozelQuestionCount, QStringLiteral("10"));
    EXPECT_EQ(context.SayisalQuestionCount, QStringLiteral("30"));
}

TEST_F(ConstantsWindowTest, SecondModeKeepsItsHighestScoreHiddenButSavesItAndEmptyCountsAsZero) {
    open(Mode::Zova2);
    // The window itself is shown, so this means that the box is hidden. The 84 expected in aoobp
    // below is its value, filled in by the defaults and saved although the user can't see it.
    EXPECT_FALSE(box(16)->isVisible());
    button("Command3")->click();
    type(14, QStringLiteral("1.6.2024"));
    box(5)->clear();  // an empty count is saved as 0
    button("Command1")->click();
    std::map<QString, QVariant> r = stored(Mode::Zova2);
    EXPECT_EQ(r["dy"].toDouble(), 4);
    EXPECT_EQ(r["turss"].toDouble(), 37);
    EXPECT_EQ(r["vatss"].toDouble(), 0);
    EXPECT_EQ(r["aoobp"].toDouble(), 84);
    // An empty institution stays empty: it is no number box.
    EXPECT_EQ(r["der_adi"].toString(), QString());
    EXPECT_EQ(context.Zova2Institution, QString());
    // The context gets the date as it was typed, without padding it to 01.06.2024.
    EXPECT_EQ(context.Zova2ExamDate, QStringLiteral("1.6.2024"));
}

TEST_F(ConstantsWindowTest, SavingStaysDisabledWithoutCountsOrWithoutARealDate) {
    open(Mode::Zova);
    // Saving needs a real calendar date and at least one count above zero. The rule is looser than
    // the check made on saving: "3A" enables the button here, while a text like "2O" is refused
    // once the button is pressed.
    struct Case {
        const char* date;
        const char* firstCount;
        bool enabled;
    } cases[] = {
        {"12.05.2024", "0", false}, {"31.02.2024", "30", false}, {"ABC", "30", false},
        {"12.05.2024", "3A", true},  // a count that begins with a number counts
        {"2024-05-12", "1", true},
    };
    // With counts 1 to 11 at zero, box 0 alone decides whether there is any count.
    for (int i = 1; i < 12; ++i)
        box(i)->setText(QStringLiteral("0"));
    for (const Case& c : cases) {
        // setText() sends no key events, so the button has to follow each change of the text,
        // however it came about.
        box(14)->setText(QString::fromLatin1(c.date));
        box(0)->setText(QString::fromLatin1(c.firstCount));
        EXPECT_EQ(button("Command1")->isEnabled(), c.enabled) << c.date << " " << c.firstCount;
    }
    // Enter while saving is disabled stores nothing.
    box(0)->setText(QStringLiteral("0"));
    QTest::keyClick(box(14), Qt::Key_Return);
    // A successful save closes the window, so a count of 0 shows that Enter did not save.
    EXPECT_EQ(closedCalls, 0);
}

// One box with a text that the save must refuse, and the label that the message has to quote for
// it.
struct RefusedCase {
    Mode mode;
    int boxIndex;
    const char* text;
    const char* label;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.label << " = " << c.text; }

class RefusedSaveTest : public ConstantsWindowTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedSaveTest, ABadBoxIsNamedFocusedAndNothingIsStored) {
    const RefusedCase& c = GetParam();
    open(c.mode);
    if (c.mode != Mode::DersBasari)
        button("Command3")->click();
    // Defaults and a valid date come first, so that the save button is enabled and the text set
    // next is the one bad entry. In the course date case that text replaces this date.
    type(c.mode == Mode::DersBasari ? 13 : 14, QStringLiteral("12.05.2024"));
    box(c.boxIndex)->setText(QString::fromUtf8(c.text));
    // Taken after the typing and just before the click, so the comparison below also notices a
    // single field written before the bad box was found.
    const std::map<QString, QVariant> before = stored(c.mode);
    button("Command1")->click();

    ASSERT_EQ(dlg().messages().size(), 1u);
    EXPECT_TRUE(dlg().messages()[0].startsWith(QStringLiteral("\"") + QString::fromUtf8(c.label) + QStringLiteral("\"")))
        << dlg().messages()[0].toStdString();
    EXPECT_TRUE(window->isVisible());
    // focusWidget() names the child that last took the focus within this window, so the check does
    // not depend on the window being the active one.
    EXPECT_EQ(window->focusWidget(), box(c.boxIndex));
    EXPECT_EQ(stored(c.mode), before);
    EXPECT_EQ(closedCalls, 0);
    EXPECT_TRUE(context.ZovaInstitution.isEmpty() && context.DersBasariCourse.isEmpty());
}

// A box must be a number as a whole: "2O" ends in a letter and fails. Negative numbers are refused
// in these boxes. The bad date is tried in course achievement because there the button is enabled
// whatever the date; in the other modes it would be disabled.
INSTANTIATE_TEST_SUITE_P(Boxes, RefusedSaveTest,
                         ::testing::Values(RefusedCase{Mode::Zova, 3, "2O", "CoğrafyaSoru Sayısı"},
                                           RefusedCase{Mode::Zova, 12, "-", "Kaç Yanlış 1 Doğruyu Götürsün?"},
                                           RefusedCase{Mode::Zova, 16, "-8", "En Yüksek ASP"},
                                           RefusedCase{Mode::Zova2, 1, "X4", "Matematik Soru Sayısı"},
                                           RefusedCase{Mode::DersBasari, 15, "İKİ", "Katsayı"},
                                           RefusedCase{Mode::DersBasari, 13, "32.01.2024", "Tarih"},
                                           RefusedCase{Mode::DersBasari, 10, "-1", "Kaç Yanlış 1 Doğruyu Götürsün?"}));

TEST_F(ConstantsWindowTest, CourseQuestionCountIsKeptWithinZeroToHundredAndEmptyBoxesLeaveTheirFields) {
    // The rounds share one record, so their order matters: the empty text of the last round leaves
    // the 50 stored by the round before. Out-of-range counts are moved to the nearest limit, not
    // refused: 150 becomes 100 and -5 becomes 0.
    struct Case {
        const char* typed;
        QVariant stored;
    } cases[] = {{"150", 100.0}, {"999", 100.0}, {"-5", 0.0}, {"50", 50.0}, {"", 50.0} /* unchanged */};
    for (const Case& c : cases) {
        open(Mode::DersBasari);
        box(5)->setText(QString::fromLatin1(c.typed));
        // Upper-casing follows Turkish rules: i becomes İ, not I.
        type(0, QStringLiteral("fizik"));
        // A comma is accepted as the decimal sign, so this is stored as 2.5.
        type(15, QStringLiteral("2,5"));
        // No date is typed in any round; course achievement saves without one.
        button("Command1")->click();
        std::map<QString, QVariant> r = stored(Mode::DersBasari);
        EXPECT_EQ(r["sosss"], c.stored) << c.typed;
        EXPECT_EQ(r["soz_sap"].toDouble(), 2.5);
        EXPECT_EQ(r["ders1"].toString(), QStringLiteral("FİZİK"));
        EXPECT_EQ(r["dy"].toDouble(), 0);  // Null at first, then loaded as "0" and saved
        // The context keeps the text of the box, not the limited number: "150" here beside 100 in
        // the table.
        EXPECT_EQ(context.DersBasariQuestionCount, QString::fromLatin1(c.typed));
        EXPECT_EQ(context.DersBasariCourse, QStringLiteral("FİZİK"));
    }
}

TEST_F(ConstantsWindowTest, AFailedStoreSaysSoKeepsTheWindowAndChangesNoContext) {
    open(Mode::Zova2);
    button("Command3")->click();
    type(14, QStringLiteral("12.05.2024"));
    type(13, QStringLiteral("KURUM"));
    // Another program takes a field away from the table while the window is open.
    database(Mode::Zova2).deleteField(QStringLiteral("sabit2"), QStringLiteral("VATSS"));
    button("Command1")->click();
    ASSERT_EQ(dlg().messages().size(), 1u);
    EXPECT_TRUE(dlg().messages()[0].startsWith(QStringLiteral("Sabit bilgiler kaydedilemedi")));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(box(13)->text(), QStringLiteral("KURUM"));
    EXPECT_TRUE(context.Zova2Institution.isEmpty());
    // The institution has a valid text and its field still exists, yet it stays Null: a failed
    // save leaves no part of the record written.
    EXPECT_TRUE(stored(Mode::Zova2)["der_adi"].isNull());
    EXPECT_EQ(closedCalls, 0);
}

TEST_F(ConstantsWindowTest, ARecordDeletedWhileOpenIsNotStoredAndTheWindowSaysSoAndKeepsTheText) {
    open(Mode::Zova);
    button("Command3")->click();
    type(14, QStringLiteral("12.05.2024"));
    type(13, QStringLiteral("KURUM"));
    {
        dao::Database db = database(Mode::Zova);
        dao::Recordset rs = db.openTable(QStringLiteral("sabit"));
        // Besides proving that the record exists, this makes it the current one, which is the
        // record that remove() deletes. The block ends the second connection before the window
        // saves.
        ASSERT_EQ(db::lookUpExam(rs, QStringLiteral("7")), db::ExamLookup::Found);
        rs.remove();
    }
    button("Command1")->click();
    ASSERT_EQ(dlg().messages().size(), 1u);
    EXPECT_TRUE(dlg().messages()[0].startsWith(QStringLiteral("Sabit bilgiler kaydedilemedi")));
    EXPECT_TRUE(dlg().messages()[0].contains(QStringLiteral("kaydı bulunamadı")));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(box(14)->text(), QStringLiteral("12.05.2024"));
    EXPECT_EQ(box(13)->text(), QStringLiteral("KURUM"));
    EXPECT_EQ(closedCalls, 0);
    // The save does not add the missing record again; it reports the failure instead.
    EXPECT_EQ(recordCount(Mode::Zova), 0);
    EXPECT_TRUE(context.ZovaExamDate.isEmpty());
}

// A record the table cannot take (here a number longer than s_no holds) is not added in silence:
// the window says so when it opens, and "Kaydet" then keeps the window and what was typed.
class UnaddableRecordTest : public ConstantsWindowTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(UnaddableRecordTest, SaysSoAtOpeningAndKaydetKeepsTheWindowAndItsText) {
    const WindowCase& c = GetParam();
    // Five characters are more than s_no takes, so adding the record fails while the window is
    // being opened.
    open(c.mode, QStringLiteral("00012"));
    ASSERT_EQ(dlg().messages().size(), 1u);
    EXPECT_TRUE(dlg().messages()[0].startsWith(QStringLiteral("Bu sınavın sabit bilgiler kaydı oluşturulamadı.")))
        << dlg().messages()[0].toStdString();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(recordCount(c.mode), 0);

    if (QPushButton* defaults = button("Command3"))
        defaults->click();
    type(c.dateBox, QStringLiteral("12.05.2024"));
    type(c.institutionBox, QStringLiteral("KURUM"));
    // The enabling rule looks at the boxes alone, so the button is enabled even though there is no
    // record to save into.
    ASSERT_TRUE(button("Command1")->isEnabled());
    button("Command1")->click();
    // Messages add up over the test: the first came at opening, the second from this save.
    ASSERT_EQ(dlg().messages().size(), 2u);
    EXPECT_TRUE(dlg().messages()[1].startsWith(QStringLiteral("Sabit bilgiler kaydedilemedi")));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(box(c.dateBox)->text(), QStringLiteral("12.05.2024"));
    EXPECT_EQ(box(c.institutionBox)->text(), QStringLiteral("KURUM"));
    EXPECT_EQ(closedCalls, 0);
    EXPECT_EQ(recordCount(c.mode), 0);
    // The exam number stays in the context even though it has no record.
    EXPECT_EQ(context.examNo(c.mode), QStringLiteral("00012"));
    EXPECT_TRUE(c.mode == Mode::DersBasari ? context.DersBasariInstitution.isEmpty()
                                           : c.mode == Mode::Zova2 ? context.Zova2Institution.isEmpty()
                                                                   : context.ZovaInstitution.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Modes, UnaddableRecordTest,
                         ::testing::Values(WindowCase{Mode::Zova, "frmSABITLER", 15, 14, 13, false},
                                           WindowCase{Mode::Zova2, "frmSABIT2", 15, 14, 13, false},
                                           WindowCase{Mode::DersBasari, "frmSABITd", 14, 13, 12, true}));

TEST_F(ConstantsWindowTest, AStoredRecordIsLoadedAndTypingSurvivesLeavingTheWindow) {
    {
        dao::Database db = database(Mode::Zova);
        dao::Recordset rs = db.openTable(QStringLiteral("sabit"));
        rs.addNew();
        rs.setValue(QStringLiteral("s_no"), QStringLiteral("7"));
        rs.setValue(QStringLiteral("tarih"), QDate(2024, 3, 9));
        rs.setValue(QStringLiteral("der_adi"), QStringLiteral("ZİVODE"));
        // The other counts are left Null on purpose: box 1 must then show "0", and this single
        // count with the date is enough to enable saving without the defaults.
        rs.setValue(QStringLiteral("turss"), 30);
        rs.update();
    }
    open(Mode::Zova);
    EXPECT_EQ(box(14)->text(), QStringLiteral("09.03.2024"));
    EXPECT_EQ(box(13)->text(), QStringLiteral("ZİVODE"));
    EXPECT_EQ(box(0)->text(), QStringLiteral("30"));
    EXPECT_EQ(box(1)->text(), QStringLiteral("0"));
    EXPECT_TRUE(button("Command1")->isEnabled());

    type(13, QStringLiteral("YENİ"));
    QWidget other;
    other.show();
    // Taking the activation away and giving it back must not load the record again, which would
    // replace YENİ with the stored ZİVODE.
    QApplication::setActiveWindow(&other);
    QApplication::setActiveWindow(window);
    EXPECT_EQ(box(13)->text(), QStringLiteral("YENİ"));
}

TEST_F(ConstantsWindowTest, EscAndTheTitleBarCloseWithoutSavingAndReleaseOnce) {
    open(Mode::DersBasari);
    type(0, QStringLiteral("KİMYA"));
    QTest::keyClick(box(0), Qt::Key_Escape);
    EXPECT_EQ(closedCalls, 1);
    EXPECT_EQ(endCalls(), 0) << "Esc closes this window; it does not end the program";
    // The record added at opening is still there, but the typed course never reached it.
    EXPECT_TRUE(stored(Mode::DersBasari)["ders1"].isNull());

    open(Mode::DersBasari);
    // close() sends the same close event as the title bar's button. The total rises from 1 to 2,
    // so each window reports its closing exactly once.
    window->close();
    EXPECT_EQ(closedCalls, 2);
}

}  // namespace

// The exam chooser: its list, the confirmation of a typed or picked text, and what a confirmed
// exam loads into the exam context and the working-key record.
#include "app/Ana.h"
#include "app/ExamChooser.h"
#include "platform/forms/Twips.h"
#include "db/Files.h"
#include "reports/ReportChoices.h"
#include "support/MainWindowTest.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <utility>

namespace {

using core::Mode;
using Values = std::initializer_list<std::pair<const char*, QVariant>>;

// Adds one record. Fields not named are left unset, which some cases use to get a Null. Field
// names are read as Latin-1, while plain string values become QString from UTF-8, so Turkish
// letters in values are kept.
void put(dao::Recordset& rs, Values values) {
    rs.addNew();
    for (const auto& [field, value] : values)
        rs.setValue(QLatin1String(field), value);
    rs.update();
}

// Drives the real main window through its widgets and checks the shared exam context, the title
// and the tables. A case that switches no mode works in the first one, which is why such cases
// read ZovaExamNo.
class ChooserTest : public testing_support::MainWindowTest {
protected:
    QComboBox* combo() { return ana->findChild<QComboBox*>(QStringLiteral("Combo12")); }
    QWidget* frame() { return ana->findChild<QWidget*>(QStringLiteral("Frame13")); }

    // Opens the chooser of the checked mode, types the text and clicks "Tamam".
    void confirm(const QString& text) {
        ana->sinavdegis_Click();
        // Cleared and then typed key by key, so whatever the box does to typed text, such as
        // completing it, happens here as it would for a user.
        QLineEdit* edit = combo()->lineEdit();
        edit->clear();
        QTest::keyClicks(edit, text);
        // Catches a box that altered the text while it was typed. A failed ASSERT leaves only this
        // helper, so the click is not made but the calling case goes on.
        ASSERT_EQ(combo()->currentText(), text);
        QTest::mouseClick(ana->findChild<QPushButton*>(QStringLiteral("Command44")), Qt::LeftButton);
    }

    // Returns the window's own recordset, not a second one on the same table, so records are added
    // through the object the program itself uses.
    dao::Recordset& constants(Mode m) {
        db::OpenDatabases& d = ana->databases();
        return m == Mode::Zova ? d.SabitRs : m == Mode::Zova2 ? d.Sabit2Rs : d.ZozSabitRs;
    }
    dao::Recordset& keys(Mode m) {
        db::OpenDatabases& d = ana->databases();
        return m == Mode::Zova ? d.CevapRs : m == Mode::Zova2 ? d.Cevap2Rs : d.ZozCevapRs;
    }
    // The two ZOVA modes share one working record; the course mode has its own in the other
    // database object. SecondModeReplacesTheSharedKeysAndWorkingRecord depends on this sharing.
    dao::Recordset& working(Mode m) {
        db::OpenDatabases& d = ana->databases();
        return m == Mode::DersBasari ? d.ZozGeciciCevapRs : d.GeciciCevapRs;
    }

    // Reads the first record of the working table, and leaves the window's own recordset standing
    // there.
    QString workingKey(Mode m, const char* field) {
        dao::Recordset& rs = working(m);
        rs.moveFirst();
        return rs.text(QLatin1String(field));
    }

};

// ---- What a confirmed text does ------------------------------------------------------------------

struct TextCase {
    // Becomes the suffix of the test's name, so it may hold just letters and digits, without
    // blanks or signs.
    const char* name;
    const char* text;
    bool accepted;
};
// GoogleTest finds this by argument type and prints the case's name on a failure instead of the
// raw bytes of the struct.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class ConfirmedTextTest : public ChooserTest, public ::testing::WithParamInterface<TextCase> {};

// Both outcomes close the panel without a message. They differ in the exam number, the first-pass
// flag and the title, so all three are checked on each side.
TEST_P(ConfirmedTextTest, AcceptsTheTextAsTypedOrDropsItSilently) {
    const TextCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    confirm(text);

    EXPECT_FALSE(frame()->isVisible());
    EXPECT_TRUE(dlg().asked.empty());
    if (c.accepted) {
        EXPECT_EQ(core::examContext().ZovaExamNo, text);
        EXPECT_FALSE(ana->firstPass());
        EXPECT_EQ(ana->windowTitle(), QStringLiteral("ZOVA  Sınav no: ") + text);
    } else {
        EXPECT_TRUE(core::examContext().ZovaExamNo.isEmpty());
        EXPECT_TRUE(ana->firstPass());
        EXPECT_EQ(ana->windowTitle(), QStringLiteral("ZOVA  Sınav no girilmedi"));
    }
}

// The number a text begins with must lie between 0 and 9999, and a text without one, such as abc,
// passes like 0. So 9999.5 and 10000 are too high, -1 is too low, and 1E400 is beyond what a
// double can hold. The last three rows are also longer than four characters yet are dropped
// without a message, so the range is judged before the length.
INSTANTIATE_TEST_SUITE_P(Texts, ConfirmedTextTest,
                         ::testing::Values(TextCase{"TrailingLetter", "12a", true},
                                           TextCase{"LeadingBlank", " 7", true},
                                           TextCase{"LeadingZeros", "0012", true},
                                           TextCase{"Letters", "abc", true},
                                           TextCase{"Zero", "0", true},
                                           TextCase{"Highest", "9999", true},
                                           TextCase{"Negative", "-1", false},
                                           TextCase{"Fraction", "9999.5", false},
                                           TextCase{"TooHigh", "10000", false},
                                           TextCase{"TooLargeToHold", "1E400", false}),
                         [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// A number its records cannot hold (s_no is a text of 4) is refused with a message, and the chooser
// stays open with the text so that it can be shortened; a number out of range is still dropped
// without one.
TEST_F(ChooserTest, TextLongerThanTheRecordsHoldIsRefusedAndTheChooserStaysOpen) {
    // Each text has five characters, but its number (12, 12 and 7) is in range, so the length
    // alone can be the reason for refusing it.
    for (const char* typed : {"00012", "12abc", "  7  "}) {
        SCOPED_TRACE(typed);
        // Emptied in each round, so the count of one below belongs to this text alone.
        dlg().asked.clear();
        const QString text = QString::fromLatin1(typed);
        confirm(text);
        ASSERT_EQ(dlg().messages().size(), 1u);
        EXPECT_TRUE(dlg().messages()[0].contains(QStringLiteral("en çok 4 karakter"))) << dlg().messages()[0].toStdString();
        EXPECT_TRUE(frame()->isVisible());
        EXPECT_EQ(combo()->currentText(), text);
        EXPECT_TRUE(ana->firstPass());
        EXPECT_TRUE(core::examContext().ZovaExamNo.isEmpty());
        EXPECT_EQ(ana->windowTitle(), QStringLiteral("ZOVA  Sınav no girilmedi"));
    }

    // Shortened, the same chooser accepts it.
    QLineEdit* edit = combo()->lineEdit();
    // Typed straight into the panel that is still open, without calling confirm(), which would
    // open it again.
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("0012"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(frame()->isVisible());
    EXPECT_EQ(core::examContext().ZovaExamNo, QStringLiteral("0012"));
    // Still the one message of the last refused text: accepting the shortened one adds none.
    EXPECT_EQ(dlg().messages().size(), 1u);
}

TEST_F(ChooserTest, TextIsSoughtExactlyAsTyped) {
    // Records 7 and 12 equal the texts typed below as numbers, so a search that compared numbers
    // would find them and fill the institution.
    put(ana->databases().SabitRs, {{"s_no", "7"}, {"der_adi", "Yedi"}});
    put(ana->databases().SabitRs, {{"s_no", "12"}, {"der_adi", "On iki"}});
    put(ana->databases().CevapRs, {{"s_no", "7"}, {"sozel_a", "ABCDE"}});

    for (const char* typed : {" 7", "0012", "12a"}) {
        SCOPED_TRACE(typed);
        confirm(QString::fromLatin1(typed));
        // A number without a record is still accepted as the current exam; it just brings no
        // institution and no keys.
        EXPECT_EQ(core::examContext().ZovaExamNo, QString::fromLatin1(typed));
        EXPECT_TRUE(core::examContext().ZovaInstitution.isEmpty());
        EXPECT_TRUE(core::examContext().AnswerKeySozel[0].isEmpty());
    }
    // The control: typed exactly as stored, the same record is found, so the empty values above
    // come from the spelling and not from a record that cannot be read.
    confirm(QStringLiteral("7"));
    EXPECT_EQ(core::examContext().ZovaInstitution, QStringLiteral("Yedi"));
    EXPECT_EQ(core::examContext().AnswerKeySozel[0], QStringLiteral("ABCDE"));
}

TEST_F(ChooserTest, EmptyTextOnlyClearsTheFirstPassFlag) {
    put(ana->databases().SabitRs, {{"s_no", "3"}, {"der_adi", "Kurum"}, {"tarih", QDate(2024, 3, 9)}});
    confirm(QStringLiteral("3"));
    // A copy, not a reference, because the second confirmation works on the same shared context.
    const core::ExamContext before = core::examContext();
    const QString caption = ana->windowTitle();
    // The first confirmation cleared the flag, so it is set again to see the empty text clear it.
    ana->setFirstPass(true);
    // A normal confirmation resets this choice to another text, so its survival shows that the
    // empty text skipped that step.
    reports::setPickText(ana->findChild<reports::ReportChoices*>()->Combo2, QStringLiteral("Adı Soyadı"));

    confirm(QString());
    EXPECT_FALSE(ana->firstPass());
    EXPECT_EQ(core::examContext().ZovaExamNo, before.ZovaExamNo);
    EXPECT_EQ(core::examContext().ZovaInstitution, before.ZovaInstitution);
    EXPECT_EQ(core::examContext().ZovaExamDate, QStringLiteral("09.03.2024"));
    EXPECT_EQ(ana->windowTitle(), caption);
    EXPECT_EQ(ana->findChild<reports::ReportChoices*>()->Combo2->currentText(), QStringLiteral("Adı Soyadı"));
}

TEST_F(ChooserTest, CancelOnlyHidesTheChooser) {
    ana->sinavdegis_Click();
    // A number that Tamam would accept, so nothing but the cancelling keeps it out of the context.
    QTest::keyClicks(combo()->lineEdit(), QStringLiteral("5"));
    QTest::mouseClick(ana->findChild<QPushButton*>(QStringLiteral("Command45")), Qt::LeftButton);
    EXPECT_FALSE(frame()->isVisible());
    EXPECT_TRUE(ana->firstPass());
    EXPECT_TRUE(core::examContext().ZovaExamNo.isEmpty());
}

TEST_F(ChooserTest, EnterInTheBoxConfirms) {
    ana->sinavdegis_Click();
    QTest::keyClicks(combo()->lineEdit(), QStringLiteral("41"));
    QTest::keyClick(combo()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(core::examContext().ZovaExamNo, QStringLiteral("41"));
    EXPECT_FALSE(frame()->isVisible());
    // An editable combo box adds the entered text to its list on Enter unless told otherwise. The
    // table is empty here, so that would show as a count of 1.
    EXPECT_EQ(combo()->count(), 0);  // the typed text is not added to the list
}

TEST_F(ChooserTest, TypedTextIsNotCompletedFromTheList) {
    // Both records are bait for a combo box's usual completion, which ignores letter case: typing
    // 1 could turn into 10, and 12a into 12A.
    put(ana->databases().SabitRs, {{"s_no", "10"}});
    put(ana->databases().SabitRs, {{"s_no", "12A"}});

    ana->sinavdegis_Click();
    QTest::keyClicks(combo()->lineEdit(), QStringLiteral("1"));
    QTest::keyClick(combo()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(core::examContext().ZovaExamNo, QStringLiteral("1"));

    ana->sinavdegis_Click();
    QTest::keyClicks(combo()->lineEdit(), QStringLiteral("12a"));
    QTest::mouseClick(ana->findChild<QPushButton*>(QStringLiteral("Command44")), Qt::LeftButton);
    EXPECT_EQ(core::examContext().ZovaExamNo, QStringLiteral("12a"));
    EXPECT_EQ(ana->windowTitle(), QStringLiteral("ZOVA  Sınav no: 12a"));
}

TEST_F(ChooserTest, PanelStandsAsDesignedWithItsCaptionInYellow) {
    // Switching the mode opens the chooser by itself, so no click on the menu entry is needed.
    ana->zoz_Click();
    ASSERT_TRUE(frame()->isVisible());
    EXPECT_EQ(frame()->geometry(), forms::twipsRect(60, 840, 3855, 2655));
    EXPECT_EQ(combo()->geometry(), forms::twipsRect(840, 720, 2175, 315));
    auto* ok = ana->findChild<QPushButton*>(QStringLiteral("Command44"));
    auto* cancel = ana->findChild<QPushButton*>(QStringLiteral("Command45"));
    EXPECT_EQ(ok->text(), QStringLiteral("Tamam"));
    EXPECT_EQ(cancel->text(), QStringLiteral("İptal"));
    EXPECT_EQ(ok->geometry(), forms::twipsRect(2040, 1560, 1095, 495));
    EXPECT_EQ(cancel->geometry(), forms::twipsRect(480, 1560, 1095, 495));
    EXPECT_TRUE(ok->isDefault());

    // The caption is drawn in yellow on the mode's colour; what is typed in the box is not.
    QTest::keyClicks(combo()->lineEdit(), QStringLiteral("8888"));
    const QImage shot = frame()->grab().toImage();
    // Counts the yellow pixels of an area. The limits are loose because smoothed letter edges are
    // not pure yellow; each pixel that passes adds 1.
    auto yellowIn = [&](const QRect& area) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                n += c.red() > 200 && c.green() > 200 && c.blue() < 90;
            }
        return n;
    };
    EXPECT_EQ(static_cast<QGroupBox*>(frame())->title(), QStringLiteral("Sınav Numarası"));
    // The caption stands in the top 20 pixel rows. More than ten yellow pixels prove it was drawn
    // in that colour without depending on the font's exact shapes.
    EXPECT_GT(yellowIn(QRect(0, 0, shot.width(), 20)), 10);
    // The digits typed above put ink into the box, so a yellow text colour inherited from the
    // panel would be counted here.
    EXPECT_EQ(yellowIn(combo()->geometry()), 0);
    // The style may shade a group box's ground a little.
    const QColor ground = shot.pixelColor(20, 160), mode = forms::modeColor(Mode::DersBasari);
    // Adds up the differences of red, green and blue. Differences of 4, 4 and 4 still pass; a
    // different mode colour should not.
    EXPECT_LE(std::abs(ground.red() - mode.red()) + std::abs(ground.green() - mode.green()) +
                  std::abs(ground.blue() - mode.blue()),
              12);
}

TEST_F(ChooserTest, ChooserThatCannotReadItsExamsSaysSoInTurkishAndTheProgramGoesOn) {
    // Closing the window's recordset makes the reading of the exam list fail.
    ana->databases().SabitRs.close();
    // From the menu and from a mode switch alike.
    ana->sinavdegis_Click();
    ana->YUX_Click();
    // The error must be reported without ending the program.
    EXPECT_EQ(endCalls(), 0);
    EXPECT_FALSE(frame()->isVisible());
    // One message for each of the two tries, so neither way in stays silent or reports twice.
    ASSERT_EQ(dlg().messages().size(), 2u);
    for (const QString& m : dlg().messages()) {
        // The message has two parts joined by a carriage return: the Turkish sentence, then the
        // reason.
        const QStringList lines = m.split(QChar('\r'));
        ASSERT_EQ(lines.size(), 2) << m.toStdString();
        EXPECT_TRUE(lines[0].contains(QStringLiteral("okunamadı"))) << m.toStdString();
        EXPECT_FALSE(lines[1].isEmpty());  // the engine's own words, after the sentence
    }
    // A chooser that failed to open must not leave the menus locked, or the user could not go on.
    EXPECT_FALSE(ana->menusLocked());
    // Once the table is there again the chooser opens.
    ana->databases().SabitRs = ana->databases().SinavDb.openTable(QStringLiteral("sabit"));
    ana->sinavdegis_Click();
    EXPECT_TRUE(frame()->isVisible());
    // The count is unchanged from the two failures, so this opening gave no message.
    EXPECT_EQ(dlg().messages().size(), 2u);
}

// ---- The list ------------------------------------------------------------------------------------

TEST_F(ChooserTest, ListsEveryNumberedRecordInDateOrder) {
    // Stored out of order on purpose. Storage order would list 30, 10, 20, 10 and number order 10,
    // 10, 20, 30, so the expected list can come from the dates alone.
    put(ana->databases().Sabit2Rs, {{"S_NO", "30"}, {"TARIH", QDate(2024, 5, 1)}});
    put(ana->databases().Sabit2Rs, {{"S_NO", "10"}, {"TARIH", QDate(2023, 1, 1)}});
    put(ana->databases().Sabit2Rs, {{"TARIH", QDate(2023, 6, 1)}});  // no number: not listed
    put(ana->databases().Sabit2Rs, {{"S_NO", "20"}, {"TARIH", QDate(2024, 1, 1)}});
    put(ana->databases().Sabit2Rs, {{"S_NO", "10"}, {"TARIH", QDate(2025, 1, 1)}});  // stored twice: listed twice

    ana->zova2_Click();
    ASSERT_TRUE(frame()->isVisible());
    QStringList listed;
    for (int i = 0; i < combo()->count(); ++i)
        listed << combo()->itemText(i);
    EXPECT_EQ(listed, (QStringList{"10", "20", "30", "10"}));
    // Nothing is preselected, so confirming at once counts as an empty text.
    EXPECT_TRUE(combo()->currentText().isEmpty());
    EXPECT_EQ(frame()->palette().color(QPalette::Window), forms::modeColor(Mode::Zova2));

    // Picking an entry confirms that text.
    combo()->setCurrentIndex(2);
    QTest::mouseClick(ana->findChild<QPushButton*>(QStringLiteral("Command44")), Qt::LeftButton);
    EXPECT_EQ(core::examContext().Zova2ExamNo, QStringLiteral("30"));
    EXPECT_EQ(ana->windowTitle(), QStringLiteral("ZOVA2  Sınav no: 30"));
}

// ---- The context -------------------------------------------------------------------------------

TEST_F(ChooserTest, MissingConstantsKeepThePreviousOnesButNotTheKeys) {
    // Exam 1 exists in the course mode and in the first mode with different institutions, so
    // values taken from the wrong mode would show.
    put(ana->databases().ZozSabitRs,
        {{"s_no", "1"}, {"der_adi", "Okul"}, {"Ders1", "Fizik"}, {"tarih", QDate(2024, 2, 1)}, {"sosss", 40.0}});
    put(ana->databases().ZozCevapRs, {{"s_no", "1"}, {"sozel_a", "ABCD"}});
    put(ana->databases().SabitRs, {{"s_no", "1"}, {"der_adi", "ZOVA kurumu"}});
    ana->YUX_Click();
    confirm(QStringLiteral("1"));
    // Makes sure the first mode's institution is filled, since the check that it is emptied would
    // otherwise prove nothing.
    ASSERT_EQ(core::examContext().ZovaInstitution, QStringLiteral("ZOVA kurumu"));

    ana->zoz_Click();
    confirm(QStringLiteral("1"));
    // A reference to the shared context, so the checks after the next confirmation see the new
    // values through it.
    const core::ExamContext& c = core::examContext();
    EXPECT_TRUE(c.ZovaInstitution.isEmpty());  // emptied whatever the mode
    EXPECT_EQ(c.DersBasariInstitution, QStringLiteral("Okul"));
    EXPECT_EQ(c.DersBasariCourse, QStringLiteral("Fizik"));
    EXPECT_EQ(c.DersBasariExamDate, QStringLiteral("01.02.2024"));
    // The stored 40.0 becomes a number text with a leading blank and no decimals.
    EXPECT_EQ(c.DersBasariQuestionCount, QStringLiteral(" 40"));
    EXPECT_EQ(c.DersBasariKey[0], QStringLiteral("ABCD"));
    EXPECT_EQ(workingKey(Mode::DersBasari, "sozel_a"), QStringLiteral("ABCD"));

    // Exam 2 has no records. The institution and course of exam 1 stay, while the keys are emptied
    // so that no sheet is marked with another exam's answers.
    confirm(QStringLiteral("2"));  // no constants, no keys
    EXPECT_EQ(c.DersBasariExamNo, QStringLiteral("2"));
    EXPECT_EQ(c.DersBasariInstitution, QStringLiteral("Okul"));
    EXPECT_EQ(c.DersBasariCourse, QStringLiteral("Fizik"));
    for (const QString& k : c.DersBasariKey)
        EXPECT_TRUE(k.isEmpty());
    // Empty here because there is no key record at all. A key record with an empty field gives
    // blanks instead, as KeyFieldTest checks.
    EXPECT_TRUE(workingKey(Mode::DersBasari, "sozel_a").isEmpty());
}

struct KeyCase {
    const char* name;
    Mode mode;
    // How many blanks stand for an empty key in this mode.
    int length;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyFieldTest : public ChooserTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyFieldTest, ShortKeysStayAsStoredAndEmptyOnesBecomeBlanks) {
    const KeyCase& c = GetParam();
    // Also used for the second mode's table, which other cases here write with S_NO: field names
    // match in either letter case.
    put(constants(c.mode), {{"s_no", "4"}});
    // Sets up three states at once: sozel_a is shorter than the full length, sozel_b is not given
    // and so is Null, and sozel_c is an empty text.
    put(keys(c.mode), {{"s_no", "4"}, {"sozel_a", "AB"}, {"sozel_c", ""}});
    switchTo(c.mode);
    confirm(QStringLiteral("4"));

    const core::ExamContext& ctx = core::examContext();
    // The two ZOVA modes load into the same arrays; the course mode has its own.
    const auto& sozel = c.mode == Mode::DersBasari ? ctx.DersBasariKey : ctx.AnswerKeySozel;
    const QString blanks(c.length, QLatin1Char(' '));
    // Stays two characters long: a short key is not filled up to the full length, although an
    // empty one is.
    EXPECT_EQ(sozel[0], QStringLiteral("AB"));
    EXPECT_EQ(sozel[1], blanks);  // Null
    EXPECT_EQ(sozel[2], blanks);
    EXPECT_EQ(workingKey(c.mode, "sozel_a"), QStringLiteral("AB"));
    EXPECT_EQ(workingKey(c.mode, "sozel_b"), blanks);
    // The sayisal keys are checked for the ZOVA modes alone. Index 4 is the last letter, e, which
    // the record above never set.
    if (c.mode != Mode::DersBasari) {
        EXPECT_EQ(ctx.AnswerKeySayisal[4], blanks);
        EXPECT_EQ(workingKey(c.mode, "sayisal_e"), blanks);
    }
}

// The lengths differ between the modes (120, 75 and 100), so one fixed length used for all of them
// would fail two of the three cases.
INSTANTIATE_TEST_SUITE_P(Modes, KeyFieldTest,
                         ::testing::Values(KeyCase{"Zova", Mode::Zova, 120}, KeyCase{"Zova2", Mode::Zova2, 75},
                                           KeyCase{"DersBasari", Mode::DersBasari, 100}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(ChooserTest, SecondModeReplacesTheSharedKeysAndWorkingRecord) {
    // Both modes hold an exam numbered 1, so after the switch only the table that was read can
    // explain which values appear.
    put(ana->databases().SabitRs, {{"s_no", "1"}, {"der_adi", "Birinci"}, {"tarih", QDate(2024, 1, 5)}});
    put(ana->databases().CevapRs, {{"s_no", "1"}, {"sozel_a", "AAAA"}, {"sayisal_a", "BBBB"}});
    put(ana->databases().Sabit2Rs, {{"S_NO", "1"}, {"DER_ADI", "İkinci"}, {"TARIH", QDate(2024, 6, 7)}});
    put(ana->databases().Cevap2Rs, {{"S_No", "1"}, {"Sozel_A", "CCCC"}, {"Sayisal_A", "DDDD"}});
    // Gives the shared working record a number of its own, so the last check can tell whether a
    // confirmation writes more than the keys.
    ana->databases().GeciciCevapRs.moveFirst();
    ana->databases().GeciciCevapRs.edit();
    ana->databases().GeciciCevapRs.setValue(QStringLiteral("s_no"), QStringLiteral("99"));
    ana->databases().GeciciCevapRs.update();

    confirm(QStringLiteral("1"));
    // Checked before the switch, so the CCCC found later is known to have replaced a key that was
    // really there.
    EXPECT_EQ(workingKey(Mode::Zova, "sozel_a"), QStringLiteral("AAAA"));
    ana->zova2_Click();
    confirm(QStringLiteral("1"));

    const core::ExamContext& c = core::examContext();
    EXPECT_EQ(c.AnswerKeySozel[0], QStringLiteral("CCCC"));
    EXPECT_EQ(c.AnswerKeySayisal[0], QStringLiteral("DDDD"));
    EXPECT_EQ(c.Zova2Institution, QStringLiteral("İkinci"));
    EXPECT_EQ(c.Zova2ExamDate, QStringLiteral("07.06.2024"));
    EXPECT_EQ(c.ZovaExamDate, QStringLiteral("05.01.2024"));  // the first mode's own values stay
    // The first mode keeps its date but not its institution, which a confirmation in another mode
    // empties.
    EXPECT_TRUE(c.ZovaInstitution.isEmpty());
    EXPECT_EQ(workingKey(Mode::Zova, "sozel_a"), QStringLiteral("CCCC"));
    EXPECT_EQ(workingKey(Mode::Zova, "sayisal_a"), QStringLiteral("DDDD"));
    // Two confirmations of exam 1 have gone by and the number is still 99: the keys are replaced
    // and s_no is left alone.
    EXPECT_EQ(workingKey(Mode::Zova, "s_no"), QStringLiteral("99"));
}

TEST_F(ChooserTest, QuestionCountsOfAnOlderLayoutAreNumberTexts) {
    // Closed while the table gets its two extra fields, then opened again below so that the
    // recordset knows them.
    ana->databases().SabitRs.close();
    ana->databases().SinavDb.appendField(QStringLiteral("sabit"), {QStringLiteral("sosss"), dao::FieldType::Double, 0});
    ana->databases().SinavDb.appendField(QStringLiteral("sabit"), {QStringLiteral("fbss"), dao::FieldType::Text, 10});
    ana->databases().SabitRs = ana->databases().SinavDb.openTable(QStringLiteral("sabit"));
    put(ana->databases().SabitRs, {{"s_no", "1"}, {"sosss", 60.0}, {"fbss", "120"}});
    // A fraction, and a text that is no number, for the second confirmation.
    put(ana->databases().SabitRs, {{"s_no", "2"}, {"sosss", 2.5}, {"fbss", "yok"}});

    confirm(QStringLiteral("1"));
    EXPECT_EQ(core::examContext().SozelQuestionCount, QStringLiteral(" 60"));
    // A count stored as text gets the same form as one stored as a number: 120 becomes a blank
    // followed by 120.
    EXPECT_EQ(core::examContext().SayisalQuestionCount, QStringLiteral(" 120"));
    confirm(QStringLiteral("2"));
    EXPECT_EQ(core::examContext().SozelQuestionCount, QStringLiteral(" 2.5"));
    // The text yok gives an empty count, not 0 and not the 120 left from exam 1.
    EXPECT_TRUE(core::examContext().SayisalQuestionCount.isEmpty());
}

TEST_F(ChooserTest, ConfirmationResetsTheSortChoicesAndTheMultiExamSelection) {
    reports::ReportChoices& rc = *ana->findChild<reports::ReportChoices*>();
    EXPECT_TRUE(rc.Combo2->currentText().isEmpty());
    EXPECT_FALSE(rc.Combo2->isEditable());
    // None of the three choices is the one a confirmation sets, so each reset can be seen.
    reports::setPickText(rc.Combo2, QStringLiteral("Adı Soyadı"));
    reports::setPickText(rc.Combo4, QStringLiteral("TC Kimlik No"));
    reports::setPickText(rc.Combo6, QStringLiteral("Grup No"));
    rc.List1->addItem(QStringLiteral("   7  01.01.2024"));
    rc.List2->addItem(QStringLiteral("   8  02.01.2024"));
    // Five different values in five slots, so the check below can tell exactly which slots were
    // emptied.
    rc.PickedExamNos = {"0", "8", "9", "10", "4"};
    rc.PickedExamCount = 3;

    ana->zoz_Click();  // whatever the mode
    confirm(QStringLiteral("5"));
    EXPECT_EQ(rc.Combo2->currentText(), QStringLiteral("ZOVA Puanı"));
    EXPECT_EQ(rc.Combo4->currentText(), QStringLiteral("ZOVA1 Puanı"));
    EXPECT_EQ(rc.Combo6->currentText(), QStringLiteral("Adı Soyadı"));
    EXPECT_EQ(rc.List1->count(), 0);
    EXPECT_EQ(rc.List2->count(), 0);
    // Slots 1 to 3 hold the picked exams and are emptied; slots 0 and 4 keep their values.
    EXPECT_EQ(rc.PickedExamNos, (std::array<QString, 5>{"0", "", "", "", "4"}));
    EXPECT_EQ(rc.PickedExamCount, 0);
}

TEST_F(ChooserTest, ConfirmationUpgradesTheResultTableOfTheZovaModes) {
    // A first-mode result table of an older layout: no index Numara, no field E_Tel.
    ana->databases().SinavDb.createTable({QStringLiteral("yux6"),
                              {{QStringLiteral("s_no"), dao::FieldType::Text, 4},
                               {QStringLiteral("E_Grno"), dao::FieldType::Text, 11}},
                              {}});
    // The second mode's result table for the same exam number, also without E_Tel, to show which
    // table each mode changes.
    ana->databases().SinavDb.createTable({QStringLiteral("zo26"),
                              {{QStringLiteral("s_no"), dao::FieldType::Text, 4},
                               {QStringLiteral("der_ZOV3"), dao::FieldType::Single, 0}},
                              {}});
    confirm(QStringLiteral("6"));
    auto yux = ana->databases().SinavDb.tableDef(QStringLiteral("yux6"));
    // Stops the case here when the table is missing, before the pointer is used.
    ASSERT_TRUE(yux);
    EXPECT_TRUE(yux->index(QStringLiteral("Numara")));
    EXPECT_TRUE(yux->field(QStringLiteral("E_Tel")));
    // A confirmation in the first mode leaves the second mode's table as it was.
    EXPECT_FALSE(ana->databases().SinavDb.tableDef(QStringLiteral("zo26"))->field(QStringLiteral("E_Tel")));

    ana->zova2_Click();
    confirm(QStringLiteral("6"));
    auto zo2 = ana->databases().SinavDb.tableDef(QStringLiteral("zo26"));
    EXPECT_TRUE(zo2->field(QStringLiteral("E_Tel")));
    // The second mode's table gets an index on der_ZOV3, where the first mode's got Numara.
    EXPECT_TRUE(zo2->index(QStringLiteral("der_ZOV3")));

    // An exam never evaluated gets no table.
    const QStringList before = ana->databases().SinavDb.tableNames();
    // Still in the second mode here; the course mode follows. Exam 77 has no result table in
    // either, and confirming it must not create one.
    confirm(QStringLiteral("77"));
    ana->zoz_Click();
    confirm(QStringLiteral("77"));
    EXPECT_EQ(ana->databases().SinavDb.tableNames(), before);
    // The course mode keeps its tables in another database, so that one needs its own check.
    EXPECT_FALSE(ana->databases().ZozDb.hasTable(QStringLiteral("yux77")));
}

}  // namespace

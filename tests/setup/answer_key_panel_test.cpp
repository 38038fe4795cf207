// The answer-key panels of the three modes inside the main window: the opening and its lock, the
// booklet selector and the loader, the save into the key record and the working copy, the failures
// that must not lose a key in silence, the key filter, and the rulers over their columns.
#include "app/Ana.h"
#include "core/AnswerKeyBoxes.h"
#include "platform/forms/Twips.h"
#include "db/ExamRecords.h"
#include "setup/AnswerKeyPanel.h"
#include "support/MainWindowTest.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QRegularExpression>
#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <sqlite3.h>

#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using core::Mode;

struct PanelCase {
    const char* name;
    Mode mode;
    const char* frame;
    const char* combo;
    const char* save;
    const char* exit;
    const char* file;   // the key table's database
    const char* table;  // the key table
    int strings;        // key strings per booklet: sozel_x, and sayisal_x
    // The boxes of each key string, first half then second half, with the halves' widths.
    std::array<std::array<int, 2>, 2> boxes;
    std::array<int, 2> widths;
};

const PanelCase kPanels[] = {
    {"first mode", Mode::Zova, "Frame1", "Combo1", "Command1", "Command2", "sinav.mdb", "Cevap", 2,
     {{{0, 2}, {1, 3}}}, {60, 60}},
    {"second mode", Mode::Zova2, "Frame7", "Combo3", "Command15", "Command16", "sinav.mdb", "cevap2", 2,
     {{{6, 7}, {4, 5}}}, {40, 35}},
    {"course achievement", Mode::DersBasari, "Frame8", "Combo5", "Command18", "Command19", "zoz.mdb", "Cevap", 1,
     {{{10, 11}, {-1, -1}}}, {50, 50}},
};

const QString kNotSaved = QStringLiteral("Cevap anahtarı kaydedilemedi. Yazdıklarınız kutularda duruyor.");
const QString kNoRecord = QStringLiteral("Bu sınavın cevap anahtarı kaydı oluşturulamadı.");

const std::string kAllSinavWorkingFields =
    "s_no sayisal_a sayisal_b sayisal_c sayisal_d sayisal_e sozel_a sozel_b sozel_c sozel_d sozel_e";

QString field(int keyString, int booklet) { return core::keyFieldName(keyString, booklet); }

// A key string of the given length whose characters tell booklet, string and position apart.
QString keyOfLength(int length, int booklet, int keyString) {
    QString s;
    for (int i = 0; i < length; ++i)
        s += i % 9 == 4 ? QChar(u' ') : QChar(u'A' + (i + booklet * 3 + keyString * 5) % 15);
    return s;
}

class AnswerKeyPanelTest : public testing_support::MainWindowTest {
protected:
    using Values = std::initializer_list<std::pair<QString, QVariant>>;

    QWidget* frame(const PanelCase& c) { return ana->findChild<QWidget*>(QLatin1String(c.frame)); }
    bool panelOpen(const PanelCase& c) { return frame(c) && frame(c)->isVisible(); }
    QComboBox* combo(const PanelCase& c) { return ana->findChild<QComboBox*>(QLatin1String(c.combo)); }
    QLineEdit* box(int index) { return ana->findChild<QLineEdit*>(QStringLiteral("txtFields_%1").arg(index)); }
    QLineEdit* box(const PanelCase& c, int keyString, int half) {
        return box(c.boxes[static_cast<std::size_t>(keyString)][static_cast<std::size_t>(half)]);
    }
    void click(const char* button) {
        auto* b = ana->findChild<QPushButton*>(QLatin1String(button));
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Makes the number the mode's current exam and chooses "&Cevap Anahtarları".
    void open(const PanelCase& c, const QString& examNo) {
        core::examContext().examNo(c.mode) = examNo;
        switchTo(c.mode);
        ana->cevap_Click();
    }

    // Types into a box through the keyboard, as a user does.
    void type(QLineEdit* b, const QString& text) {
        b->clear();
        QTest::keyClicks(b, text);
    }

    // ---- The stored records, read and written on a connection of the test's own ----------------

    void storeKey(const PanelCase& c, const QString& examNo, Values values) {
        dao::Database d = dao::Database::open(path(QLatin1String(c.file)));
        dao::Recordset rs = d.openTable(QLatin1String(c.table));
        db::findOrAddExamRecord(rs, examNo);
        rs.edit();
        for (const auto& [name, value] : values)
            rs.setValue(name, value);
        rs.update();
    }
    // The exam's key record as stored: every field by name (Null as an invalid value); nullopt when
    // the table holds no record of the exam.
    std::optional<std::vector<QVariant>> storedRecord(const PanelCase& c, const QString& examNo) {
        dao::Database d = dao::Database::open(path(QLatin1String(c.file)));
        dao::Recordset rs = d.openTable(QLatin1String(c.table));
        if (db::lookUpExam(rs, examNo) != db::ExamLookup::Found)
            return std::nullopt;
        std::vector<QVariant> values;
        for (const dao::FieldDef& f : rs.tableDef().fields)
            values.push_back(rs.value(f.name));
        return values;
    }
    QVariant storedKey(const PanelCase& c, const QString& examNo, int keyString, int booklet) {
        dao::Database d = dao::Database::open(path(QLatin1String(c.file)));
        dao::Recordset rs = d.openTable(QLatin1String(c.table));
        EXPECT_EQ(db::lookUpExam(rs, examNo), db::ExamLookup::Found);
        return rs.value(field(keyString, booklet));
    }
    long keyRecordCount(const PanelCase& c) {
        dao::Database d = dao::Database::open(path(QLatin1String(c.file)));
        return d.openTable(QLatin1String(c.table)).recordCount();
    }

    // Every field of a working-key record, from a marker that names it.
    void markWorkingKeys(const char* file) {
        dao::Database d = dao::Database::open(path(QLatin1String(file)));
        dao::Recordset rs = d.openTable(QStringLiteral("gecicicevap"));
        rs.moveFirst();
        rs.edit();
        for (const dao::FieldDef& f : rs.tableDef().fields)
            rs.setValue(f.name, f.name.toLower() == QLatin1String("s_no") ? QStringLiteral("0009")
                                                                          : QStringLiteral("old ") + f.name);
        rs.update();
    }
    QString workingKey(const char* file, const QString& name) {
        dao::Database d = dao::Database::open(path(QLatin1String(file)));
        dao::Recordset rs = d.openTable(QStringLiteral("gecicicevap"));
        rs.moveFirst();
        return rs.text(name);
    }
    // The fields of a working-key record still holding their markers, in name order.
    std::string markedWorkingFields(const char* file) {
        dao::Database d = dao::Database::open(path(QLatin1String(file)));
        dao::Recordset rs = d.openTable(QStringLiteral("gecicicevap"));
        rs.moveFirst();
        QStringList marked;
        for (const dao::FieldDef& f : rs.tableDef().fields)
            if (rs.text(f.name) == QStringLiteral("old ") + f.name || rs.text(f.name) == QLatin1String("0009"))
                marked << f.name.toLower();
        marked.sort();
        return marked.join(u' ').toStdString();
    }

    void sql(const char* file, const char* statement) {
        dao::Database d = dao::Database::open(path(QLatin1String(file)));
        ASSERT_EQ(sqlite3_exec(d.handle(), statement, nullptr, nullptr, nullptr), SQLITE_OK) << statement;
    }
};

// ---- Opening and the lock -------------------------------------------------------------------------

TEST_F(AnswerKeyPanelTest, WithoutACurrentExamNothingOpensAndNoLockIsTaken) {
    for (const PanelCase& c : kPanels) {
        SCOPED_TRACE(c.name);
        switchTo(c.mode);
        ana->setStatus(QStringLiteral("önceki iş"));
        ana->cevap_Click();
        EXPECT_EQ(ana->status(), QString());
        EXPECT_FALSE(panelOpen(c));
        EXPECT_FALSE(ana->menusLocked());
        EXPECT_EQ(keyRecordCount(c), 0);
    }
    EXPECT_TRUE(dlg().asked.empty());
}

TEST_F(AnswerKeyPanelTest, OpeningAddsTheExamNumberAloneTakesTheLockAndTheExitReleasesIt) {
    for (const PanelCase& c : kPanels) {
        SCOPED_TRACE(c.name);
        storeKey(c, QStringLiteral("3"), {{field(0, 0), keyOfLength(c.widths[0], 9, 0)}});
        core::examContext().examNo(c.mode) = QStringLiteral("7");
        switchTo(c.mode);
        ana->setStatus(QStringLiteral("önceki iş"));
        ana->Toolbar1_ButtonClick(QStringLiteral("cevap"));

        ASSERT_TRUE(panelOpen(c));
        EXPECT_EQ(ana->status(), QString());
        EXPECT_EQ(frame(c)->parentWidget(), ana->client());
        EXPECT_EQ(frame(c)->pos(), QPoint(0, forms::twipsToPixels(840)));
        EXPECT_TRUE(ana->menusLocked());
        bool cancel = false;
        ana->Form_QueryUnload(cancel, 0);
        EXPECT_TRUE(cancel);

        // The new record holds the exam number and nothing else; booklet A shows empty boxes.
        const auto record = storedRecord(c, QStringLiteral("7"));
        ASSERT_TRUE(record);
        EXPECT_EQ((*record)[0].toString(), QStringLiteral("7"));
        for (std::size_t i = 1; i < record->size(); ++i)
            EXPECT_FALSE((*record)[i].isValid()) << i;
        EXPECT_EQ(combo(c)->currentText(), QStringLiteral("A"));
        for (int s = 0; s < c.strings; ++s)
            for (int h = 0; h < 2; ++h)
                EXPECT_EQ(box(c, s, h)->text(), QString());

        // Leaving on booklet C with typed text: the next opening shows booklet A as stored again.
        combo(c)->setCurrentIndex(2);
        type(box(c, 0, 0), QStringLiteral("abc"));
        click(c.exit);
        EXPECT_FALSE(panelOpen(c));
        EXPECT_FALSE(ana->menusLocked());
        ana->Form_QueryUnload(cancel, 0);
        EXPECT_FALSE(cancel);

        ana->cevap_Click();
        ASSERT_TRUE(panelOpen(c));
        EXPECT_EQ(combo(c)->currentText(), QStringLiteral("A"));
        EXPECT_EQ(box(c, 0, 0)->text(), QString());
        EXPECT_EQ(keyRecordCount(c), 2);  // the other exam's record and this one, added once
        click(c.exit);
    }
    EXPECT_TRUE(dlg().asked.empty());
}

TEST_F(AnswerKeyPanelTest, AKeyRecordThatCannotBeAddedLeavesThePanelClosedAndTheLockFree) {
    // "00012" is accepted by the chooser (its value is 12) but does not fit the key table's s_no.
    for (const PanelCase& c : kPanels) {
        SCOPED_TRACE(c.name);
        dlg().asked.clear();
        open(c, QStringLiteral("00012"));
        EXPECT_FALSE(panelOpen(c));
        EXPECT_FALSE(ana->menusLocked());
        EXPECT_EQ(dlg().messages(), std::vector<QString>{kNoRecord});
        EXPECT_EQ(keyRecordCount(c), 0);
    }
}

// ---- Typing, saving and loading -------------------------------------------------------------------

TEST_F(AnswerKeyPanelTest, AKeyTypedIsSavedPaddedAndReloadedForEveryBookletOfEveryMode) {
    for (const PanelCase& c : kPanels) {
        SCOPED_TRACE(c.name);
        open(c, QStringLiteral("7"));
        ASSERT_TRUE(panelOpen(c));
        std::array<std::array<QString, 2>, 5> expected;
        for (int b = 0; b < 5; ++b) {
            combo(c)->setCurrentIndex(b);
            for (int s = 0; s < c.strings; ++s) {
                for (int h = 0; h < 2; ++h) {
                    const int width = c.widths[static_cast<std::size_t>(h)];
                    // Booklet A overfills every box, the others leave blanks to be padded, and an
                    // empty box stands for cancelled questions.
                    const int length = b == 0 ? width + 3 : b == 4 && h == 1 ? 0 : (b * 11 + s * 5 + h * 3) % width;
                    const QString typed = keyOfLength(length, b, s).toLower();
                    type(box(c, s, h), typed);
                    const QString shown = typed.toUpper().left(width);
                    EXPECT_EQ(box(c, s, h)->text(), shown);
                    expected[b][s] += shown + QString(width - shown.size(), u' ');
                }
            }
            click(c.save);
            for (int s = 0; s < c.strings; ++s)
                EXPECT_EQ(storedKey(c, QStringLiteral("7"), s, b).toString(), expected[b][s]) << b << s;
        }
        // Every booklet saved keeps its own key, and the arrow keys load each booklet they pass.
        click(c.exit);
        ana->cevap_Click();
        for (int b = 0; b < 5; ++b) {
            if (b > 0)
                QTest::keyClick(combo(c), Qt::Key_Down);
            ASSERT_EQ(combo(c)->currentIndex(), b);
            for (int s = 0; s < c.strings; ++s) {
                EXPECT_EQ(storedKey(c, QStringLiteral("7"), s, b).toString(), expected[b][s]) << b << s;
                EXPECT_EQ(box(c, s, 0)->text(), expected[b][s].left(c.widths[0])) << b << s;
                EXPECT_EQ(box(c, s, 1)->text(), expected[b][s].mid(c.widths[0])) << b << s;
            }
        }
        // Saving a loaded key unchanged writes the same strings back.
        click(c.save);
        for (int s = 0; s < c.strings; ++s)
            EXPECT_EQ(storedKey(c, QStringLiteral("7"), s, 4).toString(), expected[4][s]);
        click(c.exit);
    }
    EXPECT_TRUE(dlg().asked.empty());
}

TEST_F(AnswerKeyPanelTest, TheLoaderSplitsStoredKeysOfAnyLengthIntoTheirHalves) {
    // The exam number holds an apostrophe: it is a value, never part of a criterion's text.
    const QString no = QStringLiteral("1'2");
    for (const PanelCase& c : kPanels) {
        SCOPED_TRACE(c.name);
        const int full = c.widths[0] + c.widths[1];
        // A: full length; B: ten characters into the second half; C: short of the first half;
        // D: never saved (Null); E: empty.
        const std::array<int, 5> lengths{full, c.widths[0] + 10, c.widths[0] - 5, -1, 0};
        auto stored = [&](int b, int s) {
            const int length = lengths[static_cast<std::size_t>(b)];
            return length < 0 ? QString() : keyOfLength(length, b, s);
        };
        for (int b = 0; b < 5; ++b)
            for (int s = 0; s < c.strings; ++s)
                if (lengths[static_cast<std::size_t>(b)] >= 0)
                    storeKey(c, no, {{field(s, b), stored(b, s)}});
        storeKey(c, QStringLiteral("12"), {{field(0, 0), QStringLiteral("WRONG EXAM")}});
        open(c, no);
        ASSERT_TRUE(panelOpen(c));
        for (int b = 0; b < 5; ++b) {
            if (b > 0)
                QTest::keyClick(combo(c), Qt::Key_Down);
            for (int s = 0; s < c.strings; ++s) {
                EXPECT_EQ(box(c, s, 0)->text(), stored(b, s).left(c.widths[0])) << b << s;
                EXPECT_EQ(box(c, s, 1)->text(), stored(b, s).mid(c.widths[0])) << b << s;
            }
        }
        EXPECT_EQ(box(c, 0, 1)->text(), QString());
        QTest::keyClick(combo(c), Qt::Key_Up);
        QTest::keyClick(combo(c), Qt::Key_Up);
        QTest::keyClick(combo(c), Qt::Key_Up);
        EXPECT_EQ(box(c, 0, 1)->text(), stored(1, 0).mid(c.widths[0]));
        EXPECT_EQ(box(c, 0, 1)->text().size(), 10);
        click(c.exit);
    }
}

TEST_F(AnswerKeyPanelTest, ChangingTheBookletDiscardsWhatWasTypedAndSavesNothing) {
    for (const PanelCase& c : kPanels) {
        SCOPED_TRACE(c.name);
        const int full = c.widths[0] + c.widths[1];
        storeKey(c, QStringLiteral("7"), {{field(0, 1), keyOfLength(full, 1, 0)}, {field(0, 2), keyOfLength(full, 2, 0)}});
        open(c, QStringLiteral("7"));
        QTest::keyClick(combo(c), Qt::Key_Down);
        ASSERT_EQ(combo(c)->currentText(), QStringLiteral("B"));
        type(box(c, 0, 0), QStringLiteral("zzz"));
        QTest::keyClick(combo(c), Qt::Key_Down);
        EXPECT_EQ(box(c, 0, 0)->text(), keyOfLength(full, 2, 0).left(c.widths[0]));
        QTest::keyClick(combo(c), Qt::Key_Up);
        EXPECT_EQ(box(c, 0, 0)->text(), keyOfLength(full, 1, 0).left(c.widths[0]));
        EXPECT_EQ(storedKey(c, QStringLiteral("7"), 0, 1).toString(), keyOfLength(full, 1, 0));
        // The wheel turning over the list does not change the booklet in passing.
        type(box(c, 0, 0), QStringLiteral("zzz"));
        const QPoint centre = combo(c)->rect().center();
        QWheelEvent wheel(centre, combo(c)->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(combo(c), &wheel);
        EXPECT_EQ(combo(c)->currentText(), QStringLiteral("B"));
        EXPECT_EQ(box(c, 0, 0)->text(), QStringLiteral("ZZZ"));
        click(c.exit);
    }
}

TEST_F(AnswerKeyPanelTest, SavingWritesOnlyItsBookletAndTheWorkingCopyOnlyInTheZovaModes) {
    for (const PanelCase& c : kPanels) {
        SCOPED_TRACE(c.name);
        const int full = c.widths[0] + c.widths[1];
        for (int b = 0; b < 5; ++b)
            for (int s = 0; s < c.strings; ++s)
                storeKey(c, QStringLiteral("7"), {{field(s, b), keyOfLength(full, b, s)}});
        markWorkingKeys("sinav.mdb");
        markWorkingKeys("zoz.mdb");

        open(c, QStringLiteral("7"));
        combo(c)->setCurrentIndex(2);
        std::array<QString, 2> saved;
        for (int s = 0; s < c.strings; ++s) {
            type(box(c, s, 0), QStringLiteral("eb"));
            type(box(c, s, 1), QString());
            saved[s] = QStringLiteral("EB") + QString(full - 2, u' ');
        }
        click(c.save);

        for (int b = 0; b < 5; ++b)
            for (int s = 0; s < c.strings; ++s)
                EXPECT_EQ(storedKey(c, QStringLiteral("7"), s, b).toString(), b == 2 ? saved[s] : keyOfLength(full, b, s))
                    << b << s;
        EXPECT_EQ((*storedRecord(c, QStringLiteral("7")))[0].toString(), QStringLiteral("7"));

        if (c.mode == Mode::DersBasari) {
            EXPECT_EQ(markedWorkingFields("sinav.mdb"), kAllSinavWorkingFields);
        } else {
            EXPECT_EQ(workingKey("sinav.mdb", QStringLiteral("sozel_c")), saved[0]);
            EXPECT_EQ(workingKey("sinav.mdb", QStringLiteral("sayisal_c")), saved[1]);
            EXPECT_EQ(markedWorkingFields("sinav.mdb"),
                      "s_no sayisal_a sayisal_b sayisal_d sayisal_e sozel_a sozel_b sozel_d sozel_e");
        }
        // Only choosing an exam writes the course-achievement working copy.
        EXPECT_EQ(markedWorkingFields("zoz.mdb"), "sozel_a sozel_b sozel_c sozel_d sozel_e");
        click(c.exit);
    }
}

// ---- Failures that must not pass in silence -------------------------------------------------------

TEST_F(AnswerKeyPanelTest, AKeyThatCannotBeStoredIsReportedAndTheWorkingCopyIsLeftAlone) {
    // The working copy refused is a failure between the two writes of one save: the key record
    // written first must go back as well.
    enum class Failure { StoreRefused, RecordGone, WorkingCopyRefused };
    const char* const names[] = {", store refused", ", record gone", ", working copy refused"};
    for (const PanelCase& c : kPanels) {
        for (const Failure failure : {Failure::StoreRefused, Failure::RecordGone, Failure::WorkingCopyRefused}) {
            if (failure == Failure::WorkingCopyRefused && c.mode == Mode::DersBasari)
                continue;  // it writes no working copy
            SCOPED_TRACE(std::string(c.name) + names[static_cast<int>(failure)]);
            const int full = c.widths[0] + c.widths[1];
            storeKey(c, QStringLiteral("7"), {{field(0, 0), keyOfLength(full, 0, 0)}});
            markWorkingKeys("sinav.mdb");
            open(c, QStringLiteral("7"));
            ASSERT_TRUE(panelOpen(c));
            type(box(c, 0, 0), QStringLiteral("cab"));
            type(box(c, 0, 1), QStringLiteral("d"));

            const std::string table = failure == Failure::WorkingCopyRefused ? "gecicicevap" : c.table;
            const char* file = failure == Failure::WorkingCopyRefused ? "sinav.mdb" : c.file;
            const bool refused = failure != Failure::RecordGone;
            if (refused)
                sql(file, ("CREATE TRIGGER refuse BEFORE UPDATE ON \"" + table +
                           "\" BEGIN SELECT RAISE(ABORT, 'refused'); END").c_str());
            else
                sql(c.file, ("DELETE FROM \"" + table + "\"").c_str());
            dlg().asked.clear();
            click(c.save);

            EXPECT_EQ(dlg().messages(), std::vector<QString>{kNotSaved});
            if (refused)
                EXPECT_EQ(storedKey(c, QStringLiteral("7"), 0, 0).toString(), keyOfLength(full, 0, 0));
            else
                EXPECT_FALSE(storedRecord(c, QStringLiteral("7")));
            EXPECT_EQ(markedWorkingFields("sinav.mdb"), kAllSinavWorkingFields);
            // Nothing typed is lost, and the panel and its lock stay.
            EXPECT_EQ(box(c, 0, 0)->text(), QStringLiteral("CAB"));
            EXPECT_EQ(box(c, 0, 1)->text(), QStringLiteral("D"));
            EXPECT_TRUE(panelOpen(c));
            EXPECT_TRUE(ana->menusLocked());

            if (refused) {
                // Once the table takes it again, the same boxes are saved, into both records.
                sql(file, "DROP TRIGGER refuse");
                dlg().asked.clear();
                click(c.save);
                EXPECT_TRUE(dlg().asked.empty());
                const QString key = QStringLiteral("CAB") + QString(c.widths[0] - 3, u' ') + QStringLiteral("D") +
                                    QString(c.widths[1] - 1, u' ');
                EXPECT_EQ(storedKey(c, QStringLiteral("7"), 0, 0).toString(), key);
                if (c.mode != Mode::DersBasari)
                    EXPECT_EQ(workingKey("sinav.mdb", QStringLiteral("sozel_a")), key);
            }
            click(c.exit);
            sql(c.file, ("DELETE FROM \"" + std::string(c.table) + "\"").c_str());
        }
    }
}

// ---- The key filter -------------------------------------------------------------------------------

TEST_F(AnswerKeyPanelTest, TypedLettersBecomeCapitalsPastedTextStaysAndEscEndsTheProgram) {
    QApplication::clipboard()->setText(QStringLiteral("ab"));
    for (const PanelCase& c : kPanels) {
        SCOPED_TRACE(c.name);
        const int endsBefore = endCalls();
        open(c, QStringLiteral("7"));
        for (int s = 0; s < c.strings; ++s) {
            for (int h = 0; h < 2; ++h) {
                QLineEdit* b = box(c, s, h);
                b->setFocus();
                // "i" must become the key letter "I", not "İ".
                type(b, QStringLiteral("ai z-1"));
                QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
                EXPECT_EQ(b->text(), QStringLiteral("AI Z-1ab"));
            }
        }
        QTest::keyClick(box(c, 0, 0), Qt::Key_Escape);
        EXPECT_EQ(endCalls(), endsBefore + 1);
        EXPECT_FALSE((*storedRecord(c, QStringLiteral("7")))[1].isValid());  // nothing was saved
        click(c.exit);
    }
}

// A key copied from elsewhere is pasted a box at a time: a paste as long as the box replaces what the
// box held, wherever the cursor stands, and the line end it was copied with is left out. Ctrl+V
// passes the key filter, and the box's own menu pastes the same way.
TEST_F(AnswerKeyPanelTest, AWholeKeyPastedIntoABoxReplacesWhatItHeldAndIsSavedAsPasted) {
    enum class Way { CtrlV, ShiftInsert, Menu };
    for (const PanelCase& c : kPanels) {
        SCOPED_TRACE(c.name);
        const QString examNo = QStringLiteral("7");
        for (int s = 0; s < c.strings; ++s)
            storeKey(c, examNo, {{field(s, 0), keyOfLength(c.widths[0] + c.widths[1], 0, s)}});
        open(c, examNo);
        ASSERT_TRUE(panelOpen(c));
        int n = 0;
        for (int s = 0; s < c.strings; ++s) {
            QString expected;
            for (int h = 0; h < 2; ++h, ++n) {
                QLineEdit* b = box(c, s, h);
                const int width = c.widths[static_cast<std::size_t>(h)];
                ASSERT_EQ(b->text().size(), width) << "the stored key fills the box";
                const QString key = QString(width, QChar(u'A' + (n % 5))).replace(3, 1, u'X');
                const Way way = static_cast<Way>(n % 3);
                QApplication::clipboard()->setText(key + (n % 2 ? QStringLiteral("\r\n") : QStringLiteral("\n")));
                b->setFocus();
                b->setCursorPosition(width / 2);
                if (way == Way::CtrlV) {
                    QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
                } else if (way == Way::ShiftInsert) {
                    QTest::keyClick(b, Qt::Key_Insert, Qt::ShiftModifier);
                } else {
                    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), b->mapToGlobal(QPoint(5, 5)));
                    QApplication::sendEvent(b, &menuEvent);
                    QAction* paste = nullptr;
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (w->isVisible() && w->inherits("QMenu"))
                            for (QAction* a : w->actions())
                                if (a->text().startsWith(QLineEdit::tr("&Paste")))
                                    paste = a;
                    ASSERT_NE(paste, nullptr);
                    paste->trigger();
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (w->inherits("QMenu"))
                            w->close();
                }
                EXPECT_EQ(b->text(), key) << "way " << static_cast<int>(way);
                expected += key;
            }
            click(c.save);
            EXPECT_EQ(storedKey(c, examNo, s, 0).toString(), expected);
        }
        // A shorter paste goes in at the cursor, as far as the box has room.
        QLineEdit* b = box(c, 0, 0);
        b->setText(QStringLiteral("ABC"));
        b->setCursorPosition(1);
        QApplication::clipboard()->setText(QStringLiteral("DE"));
        QTest::keyClick(b, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(b->text(), QStringLiteral("ADEBC"));
        click(c.exit);
    }
}

// What the panel says of its boxes to someone putting keys in from elsewhere is what it shows: each
// box by its name and width, under its row's label and its ruler's first question.
TEST_F(AnswerKeyPanelTest, TheListOfKeyBoxesIsThePanelsOwn) {
    for (const PanelCase& c : kPanels) {
        SCOPED_TRACE(c.name);
        open(c, QStringLiteral("7"));
        const std::vector<core::AnswerKeyBox>& boxes = core::answerKeyBoxes(c.mode);
        ASSERT_EQ(boxes.size(), static_cast<std::size_t>(2 * c.strings));
        QString rowLabel;
        int top = -1;
        for (const core::AnswerKeyBox& k : boxes) {
            SCOPED_TRACE(k.objectName.toStdString());
            auto* b = ana->findChild<QLineEdit*>(k.objectName);
            ASSERT_NE(b, nullptr);
            EXPECT_GT(b->y(), top) << "from top to bottom";
            top = b->y();
            const int half = k.firstPosition == 0 ? 0 : 1;
            EXPECT_EQ(b, box(c, k.keyString, half));
            EXPECT_EQ(k.firstPosition, half == 0 ? 0 : c.widths[0]);
            EXPECT_EQ(b->maxLength(), k.width);
            const QString suffix = k.objectName.mid(QStringLiteral("txtFields_").size());
            if (auto* own = ana->findChild<QLabel*>(QStringLiteral("rowLabel_") + suffix))
                rowLabel = own->text();
            EXPECT_EQ(k.caption, rowLabel);
            // The tens ruler's number m stands over question 10m; its first one after a blank tells
            // where the box's questions start.
            const QString tens = ana->findChild<QLabel*>(QStringLiteral("rulerTens_") + suffix)->text();
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral(" (\\d+)")).match(tens);
            ASSERT_TRUE(m.hasMatch()) << tens.toStdString();
            EXPECT_EQ(k.firstQuestion, m.captured(1).toInt() * 10 - (m.capturedEnd(1) - 1)) << tens.toStdString();
        }
        click(c.exit);
    }
}

// ---- The screen -----------------------------------------------------------------------------------

// The columns of an image band that hold ink: pixels far from the band's background colour.
std::pair<int, int> inkColumns(const QImage& image, QRect band, QRgb background) {
    int first = -1;
    int last = -1;
    for (int x = band.left(); x <= band.right(); ++x)
        for (int y = band.top(); y <= band.bottom(); ++y) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qGray(p) - qGray(background)) > 60 || std::abs(qRed(p) - qRed(background)) > 90 ||
                std::abs(qBlue(p) - qBlue(background)) > 90) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    return {first, last};
}

TEST_F(AnswerKeyPanelTest, EveryRulerStandsOverTheColumnsOfItsBox) {
    for (const PanelCase& c : kPanels) {
        SCOPED_TRACE(c.name);
        open(c, QStringLiteral("7"));
        ASSERT_TRUE(panelOpen(c));
        for (int s = 0; s < c.strings; ++s) {
            for (int h = 0; h < 2; ++h) {
                QLineEdit* b = box(c, s, h);
                const int width = c.widths[static_cast<std::size_t>(h)];
                auto* units = frame(c)->findChild<QLabel*>(QStringLiteral("rulerUnits_") + b->objectName().mid(10));
                ASSERT_NE(units, nullptr);
                EXPECT_TRUE(QFontInfo(b->font()).fixedPitch());
                EXPECT_EQ(QFontInfo(units->font()).family(), QFontInfo(b->font()).family());
                EXPECT_EQ(units->text().size(), width);
                // A box filled with its ruler's digits draws them under the ruler's digits.
                b->setText(units->text());
                b->setCursorPosition(0);
                EXPECT_LE(units->geometry().bottom(), b->geometry().top());
            }
        }
        ana->setFocus();
        QApplication::processEvents();
        const QImage shot = frame(c)->grab().toImage();
        const QRgb background = forms::colorFromBgr(core::modeFacts(c.mode).colorBgr).rgb();
        for (int s = 0; s < c.strings; ++s) {
            for (int h = 0; h < 2; ++h) {
                QLineEdit* b = box(c, s, h);
                auto* units = frame(c)->findChild<QLabel*>(QStringLiteral("rulerUnits_") + b->objectName().mid(10));
                const QRect inner = b->geometry().adjusted(3, 4, -3, -4);
                const auto ruler = inkColumns(shot, QRect(inner.left(), units->y(), inner.width(), units->height()),
                                              background);
                const auto text = inkColumns(shot, inner, QColor(Qt::white).rgb());
                ASSERT_GE(ruler.first, 0);
                EXPECT_NEAR(ruler.first, text.first, 1) << b->objectName().toStdString();
                EXPECT_NEAR(ruler.second, text.second, 1) << b->objectName().toStdString();
            }
        }
        click(c.exit);
    }
}

}  // namespace

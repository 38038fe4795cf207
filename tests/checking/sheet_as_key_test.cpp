// A read sheet stored as its booklet's answer key from either check screen, the refusals that
// store nothing, and the reader program started from the installation folder.
#include "CheckFixture.h"

#include "checking/ZovaCheckPanel.h"
#include "checking/frmDBSGECICI.h"
#include "db/ExamRecords.h"

#include <QDir>
#include <QPointer>

#include <sqlite3.h>

namespace checking_tests {
namespace {

using forms::MsgResult;

// Fixture for the key-storing tests: one helper brings a sheet onto the first mode's panel, the
// other reads keys straight from the database tables, so a test compares stored data and not what
// the boxes show.
class SheetAsKey : public CheckTest {
protected:
    // The answers are queued before kontrol_Click because the dialogs take them while it runs. The
    // prompt gets "k" although the file is k.dat: the import adds the ending itself.
    checking::ZovaCheckPanel* importZova(const QStringList& texts) {
        writeFile(QStringLiteral("k.dat"), lines(texts));
        dlg().messageAnswers = {MsgResult::Ok};
        dlg().inputAnswers = {QStringLiteral("k")};
        ana->kontrol_Click();
        // Drops the import's own note and name prompt, so a test counts only what storing the key
        // asks.
        dlg().asked.clear();
        return testing_support::control<checking::ZovaCheckPanel>(*ana, "Frame2");
    }
    // The booklet's key strings of the exam's record ("-" when there is none).
    static QStringList stored(const char* database, const char* table, const QString& examNo, QChar booklet) {
        dao::Database db = dao::Database::open(QLatin1String(database));
        dao::Recordset rs = db.openTable(QLatin1String(table));
        // The working copy is read from its first record and not looked up by exam, so callers may
        // pass an empty exam number for it.
        if (QLatin1String(table) == QLatin1String("gecicicevap")) {
            rs.moveFirst();
        } else if (db::lookUpExam(rs, examNo) != db::ExamLookup::Found) {
            // A marker instead of an empty list, so that a missing record cannot be mistaken for a
            // record with blank keys.
            return {QStringLiteral("-")};
        }
        // The columns end in the lower-case booklet letter: booklet B is read from sozel_b and, in
        // sinav.mdb, sayisal_b. Keys from zoz.mdb come back as one string, not two.
        const QString b = QString(booklet).toLower();
        QStringList keys{rs.text(QStringLiteral("sozel_") + b)};
        if (QLatin1String(database) == QLatin1String("sinav.mdb"))
            keys << rs.text(QStringLiteral("sayisal_") + b);
        return keys;
    }
};

// Each booklet's sheet becomes that booklet's key, padded to the halves; the first mode writes the
// working copy too, and the delete question then reports the stored key first.
TEST_F(SheetAsKey, TheFirstModeStoresEachBookletIntoTheKeyAndItsWorkingCopy) {
    core::examContext().ZovaExamNo = QStringLiteral("7");
    for (QChar booklet : QStringLiteral("ABCDE")) {
        auto* panel = importZova({zovaLine("CEVAP", "1", booklet, booklet)});
        panel->box(5)->setText(QStringLiteral("XO "));  // typed and not stored: the key takes it
        // Cancel keeps the sheet when the delete question follows the storing.
        dlg().messageAnswers = {MsgResult::Cancel};
        QTest::mouseClick(panel->findChild<QWidget*>(QStringLiteral("Command24")), Qt::LeftButton);
        // Box 4 gives 60 letters and box 5 only three characters, so 57 blanks bring the first
        // half to 60 + 3 + 57 = 120. Without the padding, boxes 4 and 5 would not fill the fixed
        // length.
        const QString sozel = QString(60, booklet) + QStringLiteral("XO ") + blanks(57);
        const QStringList expected{sozel, QString(120, booklet)};
        EXPECT_EQ(stored("sinav.mdb", "Cevap", QStringLiteral("7"), booklet), expected) << booklet.toLatin1();
        EXPECT_EQ(stored("sinav.mdb", "gecicicevap", {}, booklet), expected) << booklet.toLatin1();
        // Success notice and delete question arrive as one message, joined by a carriage return; a
        // separate notice would make the count two.
        ASSERT_EQ(dlg().asked.size(), 1u);
        EXPECT_EQ(dlg().asked[0].text, QStringLiteral("Cevap Anahtarı olarak atama tamam.\rBu kayıt silinecek"));
        // Leaves the panel, which also frees the menu lock, before the next round imports again.
        ASSERT_TRUE(click(panel, 1));
    }
    // The booklets' keys stand side by side in the exam's one record.
    EXPECT_EQ(stored("sinav.mdb", "Cevap", QStringLiteral("7"), u'A')[1], QString(120, u'A'));
}

TEST_F(SheetAsKey, CourseAchievementStoresItsKeyAloneAndLeavesTheWorkingCopies) {
    core::examContext().DersBasariExamNo = QStringLiteral("12");
    // Taken before anything is stored, and for booklet B because that is the sheet's booklet: a
    // stray write to the working copy would show in these columns.
    const QStringList workingBefore = stored("sinav.mdb", "gecicicevap", {}, u'B');
    writeFile(QStringLiteral("ZOZ.dat"), lines({QStringLiteral("CEVAP               001000  B") + QString(60, u'C')}));
    ana->zoz_Click();
    dlg().inputAnswers = {QStringLiteral("ZOZ")};
    ana->kontrol_Click();
    // A QPointer turns null if the window is destroyed while events are processed, which is why
    // the wait below tests it and the assertion is repeated afterwards.
    QPointer<checking::frmDBSGECICI> w;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<checking::frmDBSGECICI*>(t))
            w = f;
    ASSERT_TRUE(w);
    // Gives the first activation up to 200 x 10 ms, about two seconds, to finish before the button
    // is clicked.
    for (int i = 0; w && w->FirstActivation && i < 200; ++i)
        QTest::qWait(10);
    ASSERT_TRUE(w);
    dlg().messageAnswers = {MsgResult::Ok};
    QTest::mouseClick(w->findChild<QWidget*>(QStringLiteral("Command24")), Qt::LeftButton);
    // The sheet holds 60 answers and this key is 100 long, so 40 blanks follow. The list has one
    // string because only sinav.mdb has the second column.
    EXPECT_EQ(stored("zoz.mdb", "Cevap", QStringLiteral("12"), u'B'),
              QStringList{QString(50, u'C') + QString(10, u'C') + blanks(40)});
    EXPECT_EQ(stored("sinav.mdb", "gecicicevap", {}, u'B'), workingBefore);
    EXPECT_EQ(dlg().asked.back().text, QStringLiteral("Cevap Anahtarı olarak atama tamam.\rBu kayıt silinecek"));
    EXPECT_TRUE(w->records().Recordset().recordCount() == 0);  // confirmed: the sheet is deleted
    w->close();
}

TEST_F(SheetAsKey, ASheetUnfitForAKeyStoresNothing) {
    const struct {
        const char* what;
        QString exam;
        QString booklet;
        int box;
        QString boxText;
        // The exact messages expected; an empty list means the refusal is silent. The question
        // number depends on the box: the third character of box 5 is reported as 3, while the
        // first of box 7 is 61, counted on from the 60 of box 6.
        std::vector<QString> messages;
    } cases[] = {
        {"no exam chosen", {}, QStringLiteral("A"), 4, {}, {QStringLiteral("Sınav no girilmedi")}},
        {"a booklet after E", QStringLiteral("7"), QStringLiteral("F"), 4, {}, {}},
        {"a lower-case booklet", QStringLiteral("7"), QStringLiteral("a"), 4, {}, {}},
        {"a letter no key holds", QStringLiteral("7"), QStringLiteral("A"), 5, QStringLiteral("AB*C"),
         {QStringLiteral("Cevap anahtarında hatalı giriş.\rKitapçık A, Genel Kültür, soru 3: *")}},
        {"a lower-case answer in the second half", QStringLiteral("7"), QStringLiteral("B"), 7, QStringLiteral("a"),
         {QStringLiteral("Cevap anahtarında hatalı giriş.\rKitapçık B, Eğitim Bilimleri, soru 61: a")}},
    };
    // One import serves all the cases, since they differ only in the exam number and the box
    // texts.
    auto* panel = importZova({zovaLine("CEVAP")});
    for (const auto& c : cases) {
        core::examContext().ZovaExamNo = c.exam;
        dlg().asked.clear();
        panel->box(2)->setText(c.booklet);
        // Resets the answers for each case. Otherwise the "AB*C" left in box 5 would be refused
        // first and the case for box 7 would never reach its own message.
        for (int b : {4, 5, 6, 7})
            panel->box(b)->setText(QString(60, u'A'));
        // A null text, as opposed to an empty one, leaves the valid answers in place.
        if (!c.boxText.isNull())
            panel->box(c.box)->setText(c.boxText);
        QTest::mouseClick(panel->findChild<QWidget*>(QStringLiteral("Command24")), Qt::LeftButton);
        EXPECT_EQ(messages(), c.messages) << c.what;
        // Booklet A is enough even for the other booklets' cases: "-" says that the exam has no
        // record at all.
        EXPECT_EQ(stored("sinav.mdb", "Cevap", QStringLiteral("7"), u'A'), QStringList{QStringLiteral("-")}) << c.what;
        EXPECT_EQ(stored("sinav.mdb", "Cevap", QString(), u'A'), QStringList{QStringLiteral("-")}) << c.what;
        // The prefix is put before the next delete question, so one left behind would announce a
        // key that was not stored.
        EXPECT_TRUE(Module1::DeletePromptPrefix.isEmpty()) << c.what;
    }
}

// A working copy that cannot be written takes the key record back with it: the exam is left without
// a record, as it was, and the sheet stays to be stored again.
TEST_F(SheetAsKey, AWorkingCopyThatCannotBeWrittenLeavesTheKeyRecordAsItWas) {
    core::examContext().ZovaExamNo = QStringLiteral("7");
    const QStringList workingBefore = stored("sinav.mdb", "gecicicevap", {}, u'B');
    {
        dao::Database d = dao::Database::open(QStringLiteral("sinav.mdb"));
        // The trigger makes any update of the working copy fail. ABORT undoes only the failing
        // statement, so a Cevap record written earlier in the same transaction stays unless the
        // whole transaction is rolled back.
        ASSERT_EQ(sqlite3_exec(d.handle(),
                               "CREATE TRIGGER refuse BEFORE UPDATE ON gecicicevap BEGIN SELECT RAISE(ABORT, 'disk full'); END",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    auto* panel = importZova({zovaLine("CEVAP", "1", QChar(u'B'), QChar(u'B'))});
    const long sheets = panel->records().Recordset().recordCount();
    QTest::mouseClick(panel->findChild<QWidget*>(QStringLiteral("Command24")), Qt::LeftButton);
    // Comparing the whole list also shows that no delete question follows the failure.
    EXPECT_EQ(messages(), std::vector<QString>{QStringLiteral("Cevap anahtarı kaydedilemedi.")});
    EXPECT_EQ(stored("sinav.mdb", "Cevap", QStringLiteral("7"), u'B'), QStringList{QStringLiteral("-")});
    EXPECT_EQ(stored("sinav.mdb", "gecicicevap", {}, u'B'), workingBefore);
    EXPECT_TRUE(Module1::DeletePromptPrefix.isEmpty());
    EXPECT_EQ(panel->records().Recordset().recordCount(), sheets) << "the sheet is not deleted";
}

// ---- The reader program ----------------------------------------------------------------------------

class ReaderProgram : public CheckTest {};

TEST_F(ReaderProgram, IsStartedFromTheInstallationFolderOrReportedMissing) {
    ana->optik_Click();
    EXPECT_EQ(messages(), std::vector<QString>{QStringLiteral("Optik Okuyucu Programı bulunamadı.")});
    EXPECT_FALSE(ana->menusLocked());

    // A stand-in that leaves a mark in the folder it runs in.
    writeFile(QStringLiteral("tirmav.exe"), "#!/bin/sh\necho started > started.txt\n");
    // The script needs the owner's execute permission to be started. It writes to a relative path,
    // so the mark appears here only if the program runs with this folder as its working directory.
    QFile::setPermissions(path(QStringLiteral("tirmav.exe")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    dlg().asked.clear();
    ana->optik_Click();
    EXPECT_TRUE(messages().empty());
    // The program runs on its own after the click returns, so the mark is polled for up to 300 x
    // 10 ms, about three seconds.
    for (int i = 0; i < 300 && !QFile::exists(path(QStringLiteral("started.txt"))); ++i)
        QTest::qWait(10);
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("started.txt"))));
    EXPECT_FALSE(ana->menusLocked());
}

}  // namespace
}  // namespace checking_tests

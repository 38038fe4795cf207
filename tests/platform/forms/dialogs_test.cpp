#include "platform/forms/Dialogs.h"
#include "platform/forms/Program.h"
#include "platform/dao/Dao.h"
#include "support/FileLocks.h"
#include "support/InstallFolder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

using namespace testing_support;

class DialogsTest : public InstallFolderTest {
    bool wantsDatabases() const override { return false; }
};

TEST_F(DialogsTest, ScriptedAnswersAreUsedInOrderAndRecorded) {
    dlg().messageAnswers = {forms::MsgResult::No};
    dlg().inputAnswers = {QStringLiteral("12")};
    auto& d = forms::dialogs();
    EXPECT_EQ(d.message(nullptr, "Silinsin mi?", forms::MsgButtons::YesNo, forms::MsgIcon::Question),
              forms::MsgResult::No);
    EXPECT_EQ(d.message(nullptr, "Tamam", forms::MsgButtons::OkCancel), forms::MsgResult::Ok);
    EXPECT_EQ(d.input(nullptr, "Numara"), QStringLiteral("12"));
    EXPECT_EQ(d.input(nullptr, "Numara"), QString());
    ASSERT_EQ(dlg().asked.size(), 4u);
    EXPECT_EQ(dlg().asked[0].buttons, forms::MsgButtons::YesNo);
    EXPECT_EQ(dlg().messages(), (std::vector<QString>{"Silinsin mi?", "Tamam"}));
    EXPECT_TRUE(d.takeJustClosed());
    EXPECT_FALSE(d.takeJustClosed());
}

TEST_F(DialogsTest, EndProgramGoesThroughTheReplaceableHandler) {
    forms::endProgram();
    forms::endProgram();
    EXPECT_EQ(endCalls(), 2);
}

TEST_F(DialogsTest, WithNobodyAtTheScreenNoBoxWaitsAndEachMessageGoesToStandardErrorLineByLine) {
    struct Box {
        forms::MsgButtons buttons;
        forms::MsgResult answer;  // as the box closed from its title bar answers
    };
    const Box boxes[] = {
        {forms::MsgButtons::Ok, forms::MsgResult::Ok},
        {forms::MsgButtons::OkCancel, forms::MsgResult::Cancel},
        {forms::MsgButtons::YesNo, forms::MsgResult::No},
        {forms::MsgButtons::YesNoCancel, forms::MsgResult::Cancel},
        {forms::MsgButtons::RetryCancel, forms::MsgResult::Cancel},
        {forms::MsgButtons::AbortRetryIgnore, forms::MsgResult::Cancel},
    };
    const QString text = QStringLiteral("Dosyaya yazılamadı:\rZOZ.dat\r\nİptal: ekran açık kalır.");
    ::testing::internal::CaptureStderr();
    {
        const forms::NobodyAtTheScreen unattended;
        for (const Box& box : boxes)
            EXPECT_EQ(forms::dialogs().message(nullptr, text, box.buttons), box.answer);
        EXPECT_EQ(forms::dialogs().input(nullptr, QStringLiteral("Numara"), {}, QStringLiteral("12")), QString());
        EXPECT_EQ(forms::dialogs().file(nullptr, {}), QString());
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    std::string expected;
    for (size_t i = 0; i < std::size(boxes); ++i)
        expected += "Dosyaya yazılamadı:\nZOZ.dat\nİptal: ekran açık kalır.\n";
    EXPECT_EQ(err, expected);
    EXPECT_TRUE(dlg().asked.empty());
    // Once the ending is over, the boxes are the ones in force again.
    forms::dialogs().message(nullptr, text);
    EXPECT_EQ(dlg().messages(), std::vector<QString>{text});
}

TEST_F(DialogsTest, WithNobodyAtTheScreenAStandardErrorThatNobodyReadsAnyMoreDoesNotEndTheProgram) {
    // As when the logout has taken away the reader of the program's standard error.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    ::close(pipeEnds[0]);
    const int savedStderr = ::dup(2);
    ::dup2(pipeEnds[1], 2);
    ::close(pipeEnds[1]);
    forms::MsgResult answer;
    {
        const forms::NobodyAtTheScreen unattended;
        answer = forms::dialogs().message(nullptr, QStringLiteral("Veritabanı kapatılırken"));
    }
    ::dup2(savedStderr, 2);
    ::close(savedStderr);
    EXPECT_EQ(answer, forms::MsgResult::Ok);
}

TEST(DialogFilters, PipeFiltersBecomeQtFilters) {
    EXPECT_EQ(forms::qtFilterFromPipes("Veri Dosyaları (*.dat)|*.dat|; (*.txt)|*.txt|"),
              QStringLiteral("Veri Dosyaları (*.dat);;; (*.txt)"));
    EXPECT_EQ(forms::qtFilterFromPipes("Metin|*.txt;*.dat|"), QStringLiteral("Metin (*.txt *.dat)"));
    EXPECT_EQ(forms::qtFilterFromPipes(""), QString());
}

// The real file dialog, driven the way a user would: a name in a folder that does not exist is
// refused and the dialog stays; a missing file in an existing folder is returned.
class FileDialogTest : public ::testing::Test {
protected:
    // Each step runs on the next dialog or box that shows.
    void script(std::vector<std::function<void(QWidget*)>> steps) {
        steps_ = std::move(steps);
        poll_.setInterval(10);
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            QWidget* active = QApplication::activeModalWidget();
            if (!active || active == lastHandled_ || next_ >= steps_.size())
                return;
            lastHandled_ = active;
            steps_[next_++](active);
        });
        poll_.start();
    }
    static void typeAndAccept(QWidget* w, const QString& name) {
        auto* dialog = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        edit->setText(name);  // a whole path pasted in, then Enter
        QTest::keyClick(edit, Qt::Key_Return);
    }
    QTemporaryDir dir_;
    QTimer poll_;
    std::vector<std::function<void(QWidget*)>> steps_;
    std::size_t next_ = 0;
    QWidget* lastHandled_ = nullptr;
};

TEST_F(FileDialogTest, PathMustExistRefusesAMissingFolderButNotAMissingFile) {
    forms::QtDialogs real;
    forms::FileDialogRequest r;
    r.title = QStringLiteral("Dosya Aç");
    r.filter = QStringLiteral("Veri Dosyaları (*.dat)|*.dat|");
    r.flags = forms::kPathMustExist;
    r.initialDir = dir_.path();
    const QString missingFolder = QDir(dir_.path()).filePath(QStringLiteral("yok/okuma.dat"));
    const QString missingFile = QDir(dir_.path()).filePath(QStringLiteral("okuma.dat"));
    bool warned = false;
    script({[&](QWidget* w) { typeAndAccept(w, missingFolder); },
            [&](QWidget* w) {
                auto* box = qobject_cast<QMessageBox*>(w);
                ASSERT_NE(box, nullptr);
                warned = box->text().contains(QStringLiteral("Klasör bulunamadı"));
                box->accept();
                lastHandled_ = nullptr;  // the same file dialog shows again
            },
            [&](QWidget* w) { typeAndAccept(w, missingFile); }});
    EXPECT_EQ(real.file(nullptr, r), missingFile);
    EXPECT_TRUE(warned);
}

// A box as narrow as its text has its title cut by the window manager ("Sınav D… endirme").
TEST_F(FileDialogTest, MessageAndInputBoxesAreWideEnoughForTheirWholeTitle) {
    forms::QtDialogs real;
    const QString title = forms::applicationTitle();
    int messageWidth = 0, inputWidth = 0, titleWidth = 0;
    script({[&](QWidget* w) {
                titleWidth = QFontMetrics(w->font()).horizontalAdvance(title);
                messageWidth = w->width();
                static_cast<QDialog*>(w)->accept();
                lastHandled_ = nullptr;  // the input box may come up at the same address
            },
            [&](QWidget* w) {
                inputWidth = w->width();
                static_cast<QDialog*>(w)->reject();
            }});
    forms::Dialogs& boxes = real;
    boxes.message(nullptr, QStringLiteral("Tamam"), forms::MsgButtons::Ok, forms::MsgIcon::None);
    boxes.input(nullptr, QStringLiteral("No"));
    ASSERT_GT(titleWidth, 0);
    // Room for the title and, beside it, the window manager's icon and three buttons.
    EXPECT_GE(messageWidth, titleWidth + 120);
    EXPECT_GE(inputWidth, titleWidth + 120);
}

TEST(DialogTexts, EngineTextComesOnItsOwnLineAfterTheTurkishSentence) {
    EXPECT_EQ(forms::withEngineText(QStringLiteral("Okunamadı."), "the recordset is not open"),
              QStringLiteral("Okunamadı.\rthe recordset is not open"));
    EXPECT_EQ(forms::withEngineText(QStringLiteral("Okunamadı."), " "), QStringLiteral("Okunamadı."));
}

// Listing a folder must not open the files it lists: closing any descriptor of a database's -shm
// drops the engine's lock on it, and the next process to open the database rebuilds the -shm under
// this one.
TEST_F(FileDialogTest, ListingTheInstallationFolderLeavesTheDatabaseLocksInPlace) {
    const QString file = QDir(dir_.path()).filePath(QStringLiteral("sinav.mdb"));
    dao::Database db = dao::Database::create(file);
    db.createTable(dao::TableDef{QStringLiteral("t"), {{QStringLiteral("a"), dao::FieldType::Long, 0}}, {}});
    const QString shm = file + QStringLiteral("-shm");
    ASSERT_TRUE(QFileInfo::exists(shm));
    ASSERT_TRUE(QFileInfo::exists(file + QStringLiteral("-wal")));
    ASSERT_TRUE(testing_support::lockedByThisProcess(shm, testing_support::kShmOpenLockByte, 1));

    forms::QtDialogs real;
    forms::FileDialogRequest r;
    r.title = QStringLiteral("Dosya Aç");
    r.filter = QStringLiteral("Tüm Dosyalar|*.*|");
    r.initialDir = dir_.path();
    int listed = 0;
    script({[&](QWidget* w) {
        auto* model = w->findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        // The listing (and the type and icon of every entry) comes in from the model's worker.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 5000) {
            const QModelIndex root = model->index(dir_.path());
            listed = model->rowCount(root);
            if (listed >= 3) {
                for (int row = 0; row < listed; ++row) {
                    model->data(model->index(row, 0, root), Qt::DecorationRole);
                    model->data(model->index(row, 2, root), Qt::DisplayRole);
                }
                break;
            }
            QTest::qWait(10);
        }
        static_cast<QDialog*>(w)->reject();
    }});
    EXPECT_EQ(real.file(nullptr, r), QString());
    EXPECT_GE(listed, 3);
    EXPECT_TRUE(testing_support::lockedByThisProcess(shm, testing_support::kShmOpenLockByte, 1));
    // The connection still works as the only writer of its file.
    db.createTable(dao::TableDef{QStringLiteral("u"), {{QStringLiteral("a"), dao::FieldType::Long, 0}}, {}});
    EXPECT_TRUE(db.hasTable(QStringLiteral("u")));
}

// "Dosya Düzenleme": both databases compacted with their backups while the main window goes on
// working, the live files kept whole when a compaction fails, and no compaction while another
// window holds a database open.
#include "app/Ana.h"
#include "db/Compaction.h"
#include "db/Files.h"
#include "support/MainWindowTest.h"

#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include <sys/stat.h>

namespace {

using core::Mode;

QByteArray bytes(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file's identity: a live file that was swapped has another one.
ino_t inode(const QString& name) {
    struct stat st {};
    return ::stat(QFile::encodeName(name).constData(), &st) == 0 ? st.st_ino : 0;
}

long count(const QString& file, const char* table) {
    dao::Database d = dao::Database::open(file);
    const long n = d.openTable(QLatin1String(table)).recordCount();
    d.close();
    return n;
}

class CompactionCommandTest : public testing_support::MainWindowTest {
protected:
    bool startsOnSetUp() const override { return false; }
    void SetUp() override {
        MainWindowTest::SetUp();
        // Exams of every mode, written before the program starts so the files hold all of it.
        {
            dao::Database s = dao::Database::open(sinav);
            dao::Recordset rs = s.openTable(QStringLiteral("sabit2"));
            for (int i = 1; i <= 3; ++i) {
                rs.addNew();
                rs.setValue(QStringLiteral("S_NO"), QString::number(i));
                rs.setValue(QStringLiteral("DER_ADI"), QStringLiteral("Kurum %1").arg(i));
                rs.setValue(QStringLiteral("TARIH"), QDate(2024, i, 1));
                rs.update();
            }
            dao::Recordset k = s.openTable(QStringLiteral("cevap2"));
            k.addNew();
            k.setValue(QStringLiteral("S_No"), QStringLiteral("2"));
            k.setValue(QStringLiteral("Sozel_A"), QStringLiteral("ABCDE"));
            k.update();
            s.close();
            dao::Database z = dao::Database::open(zoz);
            dao::Recordset zs = z.openTable(QStringLiteral("sabit"));
            zs.addNew();
            zs.setValue(QStringLiteral("s_no"), QStringLiteral("9"));
            zs.update();
            z.close();
        }
        startMainWindow();
        ana->zova2_Click();
        confirm(QStringLiteral("1"));
        ASSERT_EQ(core::examContext().Zova2ExamNo, QStringLiteral("1"));
    }
    void TearDown() override {
        db::setCompactFunction({});
        MainWindowTest::TearDown();
    }

    void confirm(const QString& text) {
        ana->sinavdegis_Click();
        auto* combo = ana->findChild<QComboBox*>(QStringLiteral("Combo12"));
        combo->lineEdit()->clear();
        QTest::keyClicks(combo->lineEdit(), text);
        QTest::mouseClick(ana->findChild<QPushButton*>(QStringLiteral("Command44")), Qt::LeftButton);
    }

    QStringList listedExams() {
        ana->sinavdegis_Click();
        auto* combo = ana->findChild<QComboBox*>(QStringLiteral("Combo12"));
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        ana->Command45_Click();
        return out;
    }

    // What must hold after any run: the program goes on with the second mode's exam without a
    // restart: the chooser lists, a confirmation loads, a recordset write reaches the file.
    void expectWorkingOn() {
        EXPECT_FALSE(ana->menusLocked());
        EXPECT_EQ(ana->checkedMode(), Mode::Zova2);
        EXPECT_EQ(core::examContext().Zova2ExamNo, QStringLiteral("1"));
        EXPECT_EQ(ana->windowTitle(), QStringLiteral("ZOVA2  Sınav no: 1"));
        EXPECT_EQ(listedExams(), (QStringList{"1", "2", "3"}));
        confirm(QStringLiteral("2"));
        EXPECT_EQ(core::examContext().Zova2Institution, QStringLiteral("Kurum 2"));
        EXPECT_EQ(core::examContext().AnswerKeySozel[0], QStringLiteral("ABCDE"));
        ana->databases().Cevap2Rs.addNew();
        ana->databases().Cevap2Rs.setValue(QStringLiteral("S_No"), QStringLiteral("3"));
        ana->databases().Cevap2Rs.update();
        EXPECT_EQ(count(sinav, "cevap2"), 2);
        db::OpenDatabases& d = ana->databases();
        for (dao::Recordset* rs : {&d.CevapRs, &d.ZozCevapRs, &d.SabitRs, &d.ZozSabitRs, &d.FrekansRs,
                                   &d.Frekans1Rs, &d.ZozFrekansRs, &d.ZozFrekans1Rs, &d.GeciciCevapRs,
                                   &d.ZozGeciciCevapRs, &d.YugeciciRs, &d.Zogecici2Rs, &d.ZozYugeciciRs,
                                   &d.Sabit2Rs, &d.Cevap2Rs})
            EXPECT_TRUE(rs->isOpen());
        EXPECT_EQ(ana->checkPanelData().DatabaseName, QLatin1String(db::kSinavDb));
        EXPECT_EQ(ana->answerKeyData(core::Mode::Zova2).DatabaseName, QLatin1String(db::kSinavDb));
        EXPECT_EQ(ana->answerKeyData(core::Mode::DersBasari).DatabaseName, QLatin1String(db::kZozDb));
        EXPECT_EQ(ana->answerKeyData(core::Mode::Zova).DatabaseName, QLatin1String(db::kSinavDb));
        EXPECT_TRUE(ana->answerKeyData(core::Mode::Zova2).isOpen());
        EXPECT_TRUE(ana->answerKeyData(core::Mode::DersBasari).isOpen());
    }

    // The two files as they are with every connection of the window closed (all written work in
    // them); the databases are opened again, their recordsets left for the compaction to reopen.
    std::pair<QByteArray, QByteArray> settledFiles() {
        for (forms::DataControl* d : {&ana->checkPanelData(), &ana->answerKeyData(core::Mode::Zova2),
                                      &ana->answerKeyData(core::Mode::DersBasari), &ana->answerKeyData(core::Mode::Zova)})
            d->close();
        ana->databases().SinavDb.close();
        ana->databases().ZozDb.close();
        std::pair<QByteArray, QByteArray> out{bytes(sinav), bytes(zoz)};
        ana->databases().SinavDb = dao::Database::open(sinav);
        ana->databases().ZozDb = dao::Database::open(zoz);
        return out;
    }

    const QString sinav = QLatin1String(db::kSinavDb);
    const QString zoz = QLatin1String(db::kZozDb);
};

TEST_F(CompactionCommandTest, CompactsBothWithBackupsAndWorksOn) {
    const auto [sinavBefore, zozBefore] = settledFiles();
    ana->answerKeyData(core::Mode::Zova2).DatabaseName = sinav;
    ana->answerKeyData(core::Mode::Zova2).Refresh();  // an answer-key panel has its records open
    // What the window looks like while a file is compacted.
    struct During {
        QString status;
        bool locked = false;
        bool panelOnSubstitute = false;
        bool liveHeld = true;
    } during;
    db::setCompactFunction([&](const QString& source, const QString& target) {
        if (source == sinav) {
            during.status = ana->status();
            during.locked = ana->menusLocked();
            during.panelOnSubstitute =
                ana->answerKeyData(core::Mode::Zova2).DatabaseName == QLatin1String(db::kGeciciDb);
            during.liveHeld = db::databaseHeldOpen(sinav) || db::databaseHeldOpen(zoz);
        }
        dao::compactDatabase(source, target);
    });

    ana->dosduz_Click();

    EXPECT_EQ(during.status, QStringLiteral("Dosya Düzenleme işlemi yapılıyor..."));
    EXPECT_TRUE(during.locked);
    EXPECT_TRUE(during.panelOnSubstitute);
    EXPECT_FALSE(during.liveHeld);

    EXPECT_TRUE(dlg().asked.empty());
    EXPECT_EQ(ana->status(), QStringLiteral("Dosya Düzenleme işlemi tamamlandı."));
    EXPECT_EQ(bytes(QLatin1String(db::kYuxyedekDb)), sinavBefore);
    EXPECT_EQ(bytes(QLatin1String(db::kDbsyedekDb)), zozBefore);
    EXPECT_FALSE(QFileInfo::exists(QLatin1String(db::kYuxkemoDb)));
    // What nothing reads after start-up is not opened again.
    EXPECT_FALSE(ana->databases().YuxgenelRs.isOpen());
    EXPECT_FALSE(ana->databases().OgrenciRs.isOpen());
    expectWorkingOn();

    // A second run keeps the files as they were after the first run, with the work done since.
    const auto [sinavAfterFirst, zozAfterFirst] = settledFiles();
    ana->dosduz_Click();
    EXPECT_EQ(ana->status(), QStringLiteral("Dosya Düzenleme işlemi tamamlandı."));
    EXPECT_EQ(bytes(QLatin1String(db::kYuxyedekDb)), sinavAfterFirst);
    EXPECT_EQ(bytes(QLatin1String(db::kDbsyedekDb)), zozAfterFirst);
    EXPECT_EQ(count(sinav, "cevap2"), 2);
}

TEST_F(CompactionCommandTest, FailedCompactionKeepsTheLiveFileAndTellsTheUser) {
    db::setCompactFunction([](const QString& source, const QString& target) {
        if (source == QLatin1String(db::kSinavDb))
            throw dao::Error(dao::Error::Sql, "disk I/O error");
        dao::compactDatabase(source, target);
    });
    const ino_t liveBefore = inode(sinav);
    const long sabit2Before = count(sinav, "sabit2");
    bool lockedDuringMessage = false;
    dlg().onAsk = [&](const testing_support::Asked&) { lockedDuringMessage = ana->menusLocked(); };

    ana->dosduz_Click();

    ASSERT_EQ(dlg().messages().size(), 1u);
    EXPECT_TRUE(dlg().messages()[0].contains(sinav));
    EXPECT_FALSE(dlg().messages()[0].contains(zoz));
    EXPECT_TRUE(lockedDuringMessage);
    EXPECT_NE(ana->status(), QStringLiteral("Dosya Düzenleme işlemi tamamlandı."));
    EXPECT_EQ(inode(sinav), liveBefore);
    EXPECT_EQ(count(sinav, "sabit2"), sabit2Before);
    EXPECT_FALSE(QFileInfo::exists(QLatin1String(db::kYuxyedekDb)));
    EXPECT_TRUE(QFileInfo::exists(QLatin1String(db::kDbsyedekDb)));  // the other one was compacted
    expectWorkingOn();
}

TEST_F(CompactionCommandTest, PanelsWithoutTheirSubstituteStillLetTheFilesGo) {
    // Without gecici.mdb the panels cannot be moved to it; they must still let the live files go,
    // or the window's own panels would pass for another window holding them.
    ana->answerKeyData(core::Mode::Zova2).DatabaseName = sinav;
    ana->answerKeyData(core::Mode::Zova2).Refresh();
    ana->answerKeyData(core::Mode::DersBasari).DatabaseName = zoz;
    ana->answerKeyData(core::Mode::DersBasari).Refresh();
    ASSERT_TRUE(QFile::remove(QLatin1String(db::kGeciciDb)));
    const ino_t sinavBefore = inode(sinav), zozBefore = inode(zoz);

    ana->dosduz_Click();

    EXPECT_TRUE(dlg().asked.empty());
    EXPECT_EQ(ana->status(), QStringLiteral("Dosya Düzenleme işlemi tamamlandı."));
    EXPECT_NE(inode(sinav), sinavBefore);
    EXPECT_NE(inode(zoz), zozBefore);
    EXPECT_FALSE(QFileInfo::exists(QLatin1String(db::kGeciciDb)));  // not made by the compaction
    expectWorkingOn();
}

TEST_F(CompactionCommandTest, LeftoverThatCannotGoStopsBothSwaps) {
    QDir(folder()).mkpath(QStringLiteral("yuxkemo.mdb/inner"));
    ana->dosduz_Click();
    ASSERT_EQ(dlg().messages().size(), 1u);
    EXPECT_TRUE(dlg().messages()[0].contains(sinav));
    EXPECT_TRUE(dlg().messages()[0].contains(zoz));
    EXPECT_TRUE(QFileInfo(sinav).isFile());
    EXPECT_TRUE(QFileInfo(zoz).isFile());
    expectWorkingOn();
}

TEST_F(CompactionCommandTest, AnotherWindowsConnectionRefusesTheRun) {
    // A report viewer's own connection to zoz.mdb.
    dao::Database viewer = dao::Database::open(zoz);
    dao::Recordset rs = viewer.openTable(QStringLiteral("sabit"));
    QFile::copy(sinav, QLatin1String(db::kYuxyedekDb));  // an earlier backup stays as it is
    const QByteArray oldBackup = bytes(QLatin1String(db::kYuxyedekDb));

    ana->Toolbar1_ButtonClick(QStringLiteral("duzen"));

    ASSERT_EQ(dlg().messages().size(), 1u);
    EXPECT_TRUE(dlg().messages()[0].contains(QStringLiteral("açık")));
    EXPECT_EQ(bytes(QLatin1String(db::kYuxyedekDb)), oldBackup);
    EXPECT_FALSE(QFileInfo::exists(QLatin1String(db::kDbsyedekDb)));
    EXPECT_TRUE(rs.isOpen());
    expectWorkingOn();
}

}  // namespace

// The evaluation command and each mode's run as a short script over the run's host
// (app/EvaluationHost.h) and the evaluation frame (evaluation/EvaluationRun.h).
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QToolBar>

#include "app/Ana.h"
#include "app/EvaluationHost.h"
#include "app/Module1.h"
#include "core/Modes.h"
#include "db/DersBasariResultTable.h"
#include "db/ResultTables.h"
#include "evaluation/DersBasariReader.h"
#include "evaluation/DersBasariScorer.h"
#include "evaluation/Zova2Scorer.h"
#include "platform/forms/Dialogs.h"

void Ana::degerlendirme_Click() {
    Module1::DisableMainMenus();
    Toolbar1->repaint();
    ShowProgress();
    if (zoz->isChecked()) EvaluateDersBasariExam();
    if (zova2->isChecked()) EvaluateZova2Exam();
    // The first mode asks for the part first; its run starts from the panel's "Tamam", and the lock
    // stays held until the run or "İptal" gives it back.
    if (YUX->isChecked()) ShowZovaPassPanel();
}

void Ana::EvaluateZova2Exam() {
    EvaluationHost host(*this);
    db::OpenDatabases& d = databases_;
    const QString examNo = core::examContext().Zova2ExamNo;

    evaluation::Zova2Constants constants;
    evaluation::ConstantsLookup lookup = evaluation::ConstantsLookup::NotFound;
    dao::tolerate([&] { lookup = evaluation::lookUpZova2Constants(d.Sabit2Rs, examNo, constants); });
    if (lookup != evaluation::ConstantsLookup::Found) {
        host.constantsMissing(EvaluationHost::missingConstantsMessage(lookup == evaluation::ConstantsLookup::NoRecords));
        return;
    }
    job_.WrongsPerRight = constants.dy;

    const QString reader = host.chooseReaderFile();
    if (reader.isEmpty()) return;

    // The run replaces every result of the exam: asked before anything is written.
    const QString table = db::zova2ResultTableName(examNo);
    if (EvaluationHost::holdsRecords(d.SinavDb, table) && !host.confirmEvaluatingAgain()) return;
    EvaluationHost::openResultTable(d.SinavDb, d.Result2Rs, table, db::CreateZova2ResultTable,
                                    db::UpgradeZova2ResultTable);

    const std::optional<std::vector<evaluation::ReadSheet>> sheets =
        host.transferSheets(core::Mode::Zova2, reader, d.SinavDb);
    if (!sheets) return;
    host.status(QStringLiteral("Değerlendiriliyor...."));

    evaluation::Zova2Keys keys;
    bool haveKeys = false;
    dao::tolerate([&] { haveKeys = evaluation::lookUpZova2Keys(d.Cevap2Rs, examNo, keys); });
    if (!haveKeys) {
        host.message(QStringLiteral("Cevap anahtarlarını kontrol edin. Tekrar değerlendirin."));
        return;
    }

    // Six steps per sheet while the rank phase has five passes, as the progress has always run.
    host.progressTotal = [this](evaluation::RunObserver::Phase phase, long steps) {
        return phase == evaluation::RunObserver::Ranks ? 6L * job_.SheetCount : steps;
    };
    evaluation::Zova2Scorer scorer(examNo, constants, keys);
    host.run({d.SinavDb, d.Result2Rs, *sheets, scorer}, core::Mode::Zova2);
}

void Ana::EvaluateDersBasariExam() {
    EvaluationHost host(*this);
    db::OpenDatabases& d = databases_;
    host.endStatus.reset();  // this mode's common end keeps the last text of the run
    core::ExamContext& context = core::examContext();
    const QString examNo = context.DersBasariExamNo;

    evaluation::DersBasariConstants constants;
    auto lookup = evaluation::DersBasariConstantsLookup::NotFound;
    dao::tolerate([&] { lookup = evaluation::lookUpDersBasariConstants(d.ZozSabitRs, examNo, constants); });
    if (lookup != evaluation::DersBasariConstantsLookup::Found) {
        host.constantsMissing(
            EvaluationHost::missingConstantsMessage(lookup == evaluation::DersBasariConstantsLookup::NoRecords));
        return;
    }
    job_.WrongsPerRight = constants.dy;
    context.DersBasariCourse = constants.course;

    // The reader program names its files without an extension in its own dialog and writes them
    // with ".dat", so the extension always follows the typed name.
    forms::Dialogs& dialogs = forms::dialogs();
    Module1::ReaderFilePath =
        dialogs.input(this, QStringLiteral("Transfer edilecek dosya adı"), QString(), QStringLiteral("ZOZ"));
    if (Module1::ReaderFilePath.isEmpty()) return;
    Module1::ReaderFilePath += QStringLiteral(".dat");
    const QString reader = Module1::ReaderFilePath;
    if (!QFileInfo(reader).isFile()) {
        host.message(reader + QStringLiteral(" isimli dosya bulunamadı"));
        return;
    }

    // Result table: asked about before anything is changed when the exam was evaluated before.
    const QString table = core::resultTableName(core::Mode::DersBasari, examNo);
    d.ResultRs.close();
    if (dao::tolerate([&] { d.ResultRs = d.ZozDb.openTable(table); })) {
        if (!host.confirmEvaluatingAgain()) return;
    } else {
        dao::tolerate([&] { db::CreateDersBasariResultTable(d.ZozDb, table); });
        if (!dao::tolerate([&] { d.ResultRs = d.ZozDb.openTable(table); })) {
            host.message(table + QStringLiteral(" sonuç tablosu açılamadı ve oluşturulamadı."));
            return;
        }
    }

    // The new file's sheets replace the read sheets before the key is looked at, as in the ZOVA
    // modes: a run that stops there leaves them for the check window, and the results as they were.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    host.status(QStringLiteral("Okunan kağıtlar transfer ediliyor..."));
    const std::optional<evaluation::DersBasariReaderFile> file = evaluation::readDersBasariReaderFile(reader);
    if (!file) {
        host.message(reader + QStringLiteral(" dosyası okunamadı."));
        return;
    }
    try {
        dao::Transaction transaction(d.ZozDb);
        evaluation::replaceDersBasariReadSheets(d.ZozDb, file->sheets);
        transaction.commit();
    } catch (const dao::Error& e) {
        // Nothing of the file reached the table; the run must not go on as if it had.
        host.message(QStringLiteral("Okunan kağıtlar aktarılamadı.") + QChar(13) + QString::fromStdString(e.what()));
        return;
    }
    host.sheetCount = file->sheetCount();
    host.status(QStringLiteral("Değerlendiriliyor...."));

    std::array<QString, 5> keys;
    bool haveKeys = false;
    dao::tolerate([&] { haveKeys = evaluation::lookUpDersBasariKeys(d.ZozCevapRs, examNo, keys); });
    if (!haveKeys) {
        host.message(QStringLiteral("Cevap anahtarlarını kontrol edin. Tekrar değerlendirin."));
        return;
    }

    // The totals count every line of the file plus one, so the display stays below 100 through each
    // phase: the rounds over the sheets and one step per record in each of the two rank walks. They
    // are counted from the lines themselves, not from the 16-bit SheetCount of the job, which stops at 32767.
    const long lines = static_cast<long>(file->linesRead) + 1;
    const long sheetsRead = static_cast<long>(file->sheets.size());
    host.progressTotal = [lines, sheetsRead](evaluation::RunObserver::Phase phase, long steps) -> long {
        if (phase == evaluation::RunObserver::Sheets) return steps + lines - sheetsRead;
        if (phase == evaluation::RunObserver::Ranks) return 2 * lines;
        return steps;
    };
    evaluation::DersBasariScorer scorer(examNo, constants, keys);
    host.run({d.ZozDb, d.ResultRs, file->sheets, scorer}, core::Mode::DersBasari);
}

// The evaluation command and each mode's run as a short script over the run's host
// (app/EvaluationHost.h) and the evaluation frame (evaluation/EvaluationRun.h).
#include <QAction>
#include <QToolBar>

#include "app/Ana.h"
#include "app/EvaluationHost.h"
#include "app/Module1.h"
#include "db/Schema.h"
#include "evaluation/Zova2Scorer.h"

void Ana::degerlendirme_Click() {
    // The course-achievement run is not built yet: in that mode the command takes no lock it could
    // not give back.
    if (zoz->isChecked()) return;
    Module1::DisableMainMenus();
    Toolbar1->repaint();
    ShowProgress();
    if (zova2->isChecked()) EvaluateZova2Exam();
    // The first mode asks for the part first; its run starts from the panel's "Tamam", and the lock
    // stays held until the run or "İptal" gives it back.
    if (YUX->isChecked()) ShowZovaPassPanel();
}

bool Ana::OpenConstantsWindowForEvaluation() {
    // The second mode's constants window (through sabit_Click) is not built yet; once it is, this
    // calls sabit_Click and returns true, leaving the lock to the window.
    return false;
}

void Ana::EvaluateZova2Exam() {
    EvaluationHost host(*this);
    const QString examNo = core::examContext().Zova2ExamNo;

    evaluation::Zova2Constants constants;
    evaluation::ConstantsLookup lookup = evaluation::ConstantsLookup::NotFound;
    dao::tolerate([&] { lookup = evaluation::lookUpZova2Constants(Sabit2Rs, examNo, constants); });
    if (lookup != evaluation::ConstantsLookup::Found) {
        host.constantsMissing(EvaluationHost::missingConstantsMessage(lookup == evaluation::ConstantsLookup::NoRecords));
        return;
    }
    WrongsPerRight = constants.dy;

    const QString reader = host.chooseReaderFile();
    if (reader.isEmpty()) return;

    EvaluationHost::openResultTable(SinavDb, Result2Rs, db::zova2ResultTableName(examNo), db::CreateZova2ResultTable,
                                    db::UpgradeZova2ResultTable);

    const std::optional<std::vector<evaluation::ReadSheet>> sheets =
        host.transferSheets(core::Mode::Zova2, reader, SinavDb);
    if (!sheets) return;
    host.status(QStringLiteral("Değerlendiriliyor...."));

    evaluation::Zova2Keys keys;
    bool haveKeys = false;
    dao::tolerate([&] { haveKeys = evaluation::lookUpZova2Keys(Cevap2Rs, examNo, keys); });
    if (!haveKeys) {
        host.message(QStringLiteral("Cevap anahtarlarını kontrol edin. Tekrar değerlendirin."));
        return;
    }

    // Six steps per sheet while the rank phase has five passes, as the progress has always run.
    host.progressTotal = [this](evaluation::RunObserver::Phase phase, long steps) {
        return phase == evaluation::RunObserver::Ranks ? 6L * SheetCount : steps;
    };
    evaluation::Zova2Scorer scorer(examNo, constants, keys);
    host.run({SinavDb, Result2Rs, *sheets, scorer}, core::Mode::Zova2);
}

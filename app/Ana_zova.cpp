// The first mode's part of the evaluation command: its pass panel and the run of one part.
#include <QAction>
#include <QPushButton>

#include "app/Ana.h"
#include "app/EvaluationHost.h"
#include "app/Module1.h"
#include "platform/forms/Twips.h"
#include "db/ResultTables.h"
#include "evaluation/ZovaPassPanel.h"
#include "evaluation/ZovaScorer.h"
#include "platform/forms/Dialogs.h"

evaluation::ZovaPassPanel* Ana::zovaPassPanel() {
    if (!Frame6) {
        QWidget* host = client() ? client() : static_cast<QWidget*>(this);
        Frame6 = new evaluation::ZovaPassPanel(host);
        Frame6->hide();
        connect(Frame6, &evaluation::ZovaPassPanel::passChosen, this, [this] {
            if (YUX->isChecked()) EvaluateZovaPart();
        });
        connect(Frame6, &evaluation::ZovaPassPanel::cancelled, this, [this] { Command11_Click(); });
    }
    return Frame6;
}

void Ana::ShowZovaPassPanel() {
    evaluation::ZovaPassPanel* panel = zovaPassPanel();
    panel->clearOptions();
    Frame5->show();
    panel->move(forms::twipsToPixels(60), forms::twipsToPixels(840));
    panel->show();
    panel->raise();
}

void Ana::Command11_Click() {
    Module1::EnableMainMenus();
    zovaPassPanel()->hide();
    Frame5->hide();
}

void Ana::EvaluateZovaPart() {
    evaluation::ZovaPassPanel* panel = zovaPassPanel();
    // The panel stays on screen for the whole run but takes no click: the run's end hides it, after
    // the progress panel.
    struct PanelEnd {
        evaluation::ZovaPassPanel* panel;
        ~PanelEnd() {
            panel->setRunning(false);
            panel->hide();
        }
    } panelEnd{panel};
    panel->setRunning(true);
    EvaluationHost host(*this);
    db::OpenDatabases& d = databases_;
    const int pass = panel->ZovaPass;
    const QString examNo = core::examContext().ZovaExamNo;

    evaluation::ZovaConstants constants;
    evaluation::ZovaConstantsLookup lookup = evaluation::ZovaConstantsLookup::NotFound;
    dao::tolerate([&] { lookup = evaluation::lookUpZovaConstants(d.SabitRs, examNo, constants); });
    if (lookup != evaluation::ZovaConstantsLookup::Found) {
        host.constantsMissing(evaluation::zovaConstantsMessage(lookup));
        return;
    }
    job_.MaxAsp = constants.highestWeightedScore;
    job_.WrongsPerRight = constants.dy;

    const QString reader = host.chooseReaderFile();
    if (reader.isEmpty()) return;

    // A first run replaces every result of the exam, the other part's too: asked before anything is
    // written. A second run only fills its part in.
    const QString table = db::zovaResultTableName(examNo);
    if (!core::isSecondZovaRun(pass) && EvaluationHost::holdsRecords(d.SinavDb, table) &&
        !host.confirmEvaluatingAgain())
        return;

    // An older table gets the booklet field before anything else is asked of it.
    d.ResultRs.close();
    db::AddBookletField(d.SinavDb, table);
    EvaluationHost::openResultTable(d.SinavDb, d.ResultRs, table, db::CreateZovaResultTable,
                                    db::UpgradeZovaResultTable);

    const std::optional<std::vector<evaluation::ReadSheet>> sheets =
        host.transferSheets(core::Mode::Zova, reader, d.SinavDb);
    if (!sheets) return;
    host.status(QStringLiteral("Değerlendiriliyor...."));

    // Without its key no part is judged, and a second run makes no final scores over records that
    // this run has not changed.
    evaluation::ZovaPartKeys keys;
    bool haveKeys = false;
    dao::tolerate([&] { haveKeys = evaluation::lookUpZovaKeys(d.CevapRs, examNo, core::zovaPassPart(pass), keys); });
    if (!haveKeys) {
        host.message(QStringLiteral("Cevap anahtarlarını kontrol edin. Tekrar değerlendirin."));
        return;
    }

    evaluation::ZovaScorer scorer(pass, examNo, constants, keys);
    evaluation::ZovaFinalScores finalScores(job_.MaxAsp);
    evaluation::RunRequest request{d.SinavDb, d.ResultRs, *sheets, scorer};
    if (core::isSecondZovaRun(pass)) {
        request.policy = evaluation::FindRecords{QStringLiteral("Numara"), [this](const evaluation::ReadSheet& sheet,
                                                                                  const QString& notFound) {
            return forms::dialogs().input(this, sheet.E_Adi + QLatin1Char(' ') + notFound + QChar(13) +
                                                    QStringLiteral("Lütfen doğru numarayı giriniz"));
        }};
        request.statistics = &finalScores;
    }
    // The final scores count two steps a sheet, the four rank passes six.
    host.progressTotal = [this](evaluation::RunObserver::Phase phase, long steps) {
        switch (phase) {
        case evaluation::RunObserver::Statistics: return 2L * job_.SheetCount;
        case evaluation::RunObserver::Ranks: return 6L * job_.SheetCount;
        default: return steps;
        }
    };
    if (host.run(request, core::Mode::Zova) == evaluation::Outcome::Refused)
        host.constantsMissing(evaluation::highestScoreMessage());
}

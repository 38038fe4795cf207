// The exam chooser and its confirmation, the compaction of both databases and exam deletion.
#include "app/Ana.h"

#include "app/ExamChooser.h"
#include "app/Module1.h"
#include "core/ExamNumber.h"
#include "core/Modes.h"
#include "platform/forms/Twips.h"
#include "db/Compaction.h"
#include "db/ExamDeletion.h"
#include "db/ExamRecords.h"
#include "db/Files.h"
#include "db/ResultTables.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Program.h"
#include "reports/ReportChoices.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

namespace {


}  // namespace


// ---- The exam chooser ---------------------------------------------------------------------------

void Ana::buildExamPanels() {
    // Frame13 doubles as the mark that the panels exist. earlierExamsPanel() calls this method as
    // well as examChooser(), so a second pass has to stop here; otherwise a second chooser would
    // be built and Frame13 would lose the first.
    if (Frame13)
        return;
    QWidget* host = client() ? client() : static_cast<QWidget*>(this);
    auto* chooser = new app::ExamChooser(host);
    Frame13 = chooser;
    chooser->move(forms::twipsToPixels(60), forms::twipsToPixels(840));
    connect(chooser->Command44, &QPushButton::clicked, this, [this] { Command44_Click(); });
    connect(chooser->Command45, &QPushButton::clicked, this, [this] { Command45_Click(); });
    // earlierExamsPanel() dereferences reportChoices straight after calling this method, so the
    // object must exist by the time it returns, whether or not the chooser has ever been shown.
    if (!reportChoices)
        reportChoices = new reports::ReportChoices(host);
}

app::ExamChooser* Ana::examChooser() {
    buildExamPanels();
    // The cast is unchecked and relies on buildExamPanels() having stored an app::ExamChooser in
    // Frame13.
    return static_cast<app::ExamChooser*>(Frame13);
}

void Ana::ShowExamNumberChooser() {
    app::ExamChooser* chooser = examChooser();
    if (Toolbar1)
        Toolbar1->repaint();
    // Emptied and hidden before the numbers are read: if the read throws, the chooser stays hidden
    // and holds no list from an earlier mode.
    chooser->Combo12->clear();
    chooser->hide();
    const core::Mode mode = checkedMode();
    // Traps nothing: a failing recordset ends the chooser here.
    const QStringList numbers = db::examNumbersInDateOrder(*examRecordsets(mode).constants);
    chooser->fill(numbers, mode);
    chooser->move(forms::twipsToPixels(60), forms::twipsToPixels(840));
    // Set after fill() so that the box opens blank and the user has to pick or type a number
    // instead of confirming a listed one by accident.
    chooser->Combo12->setEditText(QString());
    chooser->show();
    chooser->raise();
    chooser->Combo12->setFocus();
}

void Ana::sinavdegis_Click() { openExamChooser(); }

// Returns true once the chooser is on screen and false after a dao::Error has been reported to the
// user. Only dao::Error is caught; any other exception goes on to the caller.
bool Ana::openExamChooser() {
    try {
        ShowExamNumberChooser();
        return true;
    } catch (const dao::Error& e) {
        // The window stays as it was and the program goes on: the user can close what holds the
        // table, or change the mode, and try again.
        forms::dialogs().message(this,
                                 forms::withEngineText(QStringLiteral("Sınav numaraları okunamadı; sınav numarası seçilemiyor."),
                                                       e.what()),
                                 forms::MsgButtons::Ok, forms::MsgIcon::Exclamation);
        return false;
    }
}

// Cancelling leaves the exam number and ilkgecis untouched, so while ilkgecis is still set the
// next Form_Activate() again clicks the start mode.
void Ana::Command45_Click() { examChooser()->hide(); }

void Ana::Command44_Click() {
    app::ExamChooser* chooser = examChooser();
    const QString text = chooser->text();
    // The range result is used twice: a number in range but too long keeps the chooser open for
    // mending, while one out of range closes it below without a message and changes nothing.
    const bool inRange = core::isExamNumberInRange(text);
    if (inRange && text.size() > core::kExamNumberLength) {
        // The exam's records could not hold the number: no constants, keys or results could be
        // stored under it. The chooser stays open with the text, to be mended.
        forms::dialogs().message(this,
                                 QStringLiteral("Sınav numarası en çok %1 karakter olabilir; \"%2\" %3 karakter.")
                                         .arg(core::kExamNumberLength)
                                         .arg(text)
                                         .arg(text.size()) +
                                     Module1::LineBreak + QStringLiteral("Sınav numarasını kısaltıp tekrar deneyiniz."),
                                 forms::MsgButtons::Ok, forms::MsgIcon::Exclamation);
        chooser->Combo12->setFocus();
        chooser->Combo12->lineEdit()->selectAll();
        return;
    }
    chooser->hide();
    if (!inRange)
        return;
    // From here on Form_Activate() no longer clicks the start mode on a return to this window. A
    // blank text that passes the range check also gets this far, but then leaves the current exam
    // as it is.
    ilkgecis = false;
    if (text.isEmpty())
        return;

    core::ExamContext& context = core::examContext();
    const core::Mode mode = checkedMode();
    // Replaces the number of the checked mode only, through the reference examNo() returns. The
    // result table upgrade and the load below work on the same text.
    context.examNo(mode) = text;
    if (mode == core::Mode::Zova)
        db::UpgradeZovaResultTable(databases_.SinavDb, db::zovaResultTableName(text));
    else if (mode == core::Mode::Zova2)
        db::UpgradeZova2ResultTable(databases_.SinavDb, db::zova2ResultTableName(text));

    UpdateMainCaption();
    if (reportChoices)
        reportChoices->resetForConfirmedExam();
    // Cleared whichever mode is checked, and before the load, so that the previous exam's
    // institution cannot linger if the load sets none.
    context.ZovaInstitution.clear();
    db::loadExamContext(mode, text, examRecordsets(mode), context);
}

// ---- Compaction -----------------------------------------------------------------------------------

namespace {

// Tells the user which file holds the data after a failed compaction. For LiveLost that is the
// backup name alone; for BackupMisplaced the live file is in place and only the old copy lies
// elsewhere; the last two texts say the file was left untouched.
QString compactionFailureText(const db::CompactionResult& r) {
    switch (r.outcome) {
    case db::CompactionResult::Compacted: return {};
    case db::CompactionResult::Missing:
        return QStringLiteral("%1 bulunamadı.").arg(r.live);
    case db::CompactionResult::LiveLost:
        return QStringLiteral("%1 düzenlendi ama yerine konulamadı; dosyanın önceki hali %2 adıyla duruyor.")
            .arg(r.live, r.backup);
    case db::CompactionResult::BackupMisplaced:
        return QStringLiteral("%1 düzenlendi; dosyanın önceki hali %2 adıyla duruyor.").arg(r.live, r.detail);
    case db::CompactionResult::LeftoverInWay:
        return QStringLiteral("%1 düzenlenemedi; dosya olduğu gibi bırakıldı (%2).").arg(r.live, r.detail);
    default:
        return QStringLiteral("%1 düzenlenemedi; dosya olduğu gibi bırakıldı.").arg(r.live);
    }
}

}  // namespace

// The order matters: data controls off the live files, files closed, compaction, files reopened,
// controls put back, and only then the messages and the release of the menu lock.
void Ana::dosduz_Click() {
    Module1::DisableMainMenus();

    // Every live data control (the bound panels of this window and of any other) goes to the
    // substitute file, so that none of them holds a live database.
    forms::DataControlsOnSubstitute onSubstitute(QLatin1String(db::kGeciciDb));

    setStatus(QStringLiteral("Dosya Düzenleme işlemi yapılıyor..."));

    databases_.closeFiles();

    const QString sinavFile = QLatin1String(db::kSinavDb);
    const QString zozFile = QLatin1String(db::kZozDb);
    // Asked after the program's own files are closed, so that these do not count as holders. One
    // held database stops the compaction of both.
    const bool inUse = db::databaseHeldOpen(sinavFile) || db::databaseHeldOpen(zozFile);

    QStringList failures;
    if (!inUse) {
        db::removeCompactionLeftovers();
        for (const auto& [live, backup] : {std::pair{sinavFile, QString::fromLatin1(db::kYuxyedekDb)},
                                           std::pair{zozFile, QString::fromLatin1(db::kDbsyedekDb)}}) {
            // A failure does not end the loop: if the first database fails, the second is still
            // compacted, and two failures give a message of two lines.
            const db::CompactionResult r = db::compactWithBackup(live, backup);
            if (!r.ok())
                failures << compactionFailureText(r);
        }
    }


    // The files and the tables start-up opened, from the same list; one that fails stays unopened.
    databases_.reopenAfterCompaction();

    // Follows the reopening, which also runs when nothing was compacted, so the controls return to
    // live files on every path.
    onSubstitute.restore();

    if (inUse) {
        setStatus(QString());
        forms::dialogs().message(this,
                                 QStringLiteral("Veritabanları başka bir pencerede ya da programda açık olduğu için düzenlenemedi.") +
                                     Module1::LineBreak + QStringLiteral("Rapor ve bilgi pencerelerini ve programın diğer kopyalarını kapattıktan sonra tekrar deneyiniz."),
                                 forms::MsgButtons::Ok, forms::MsgIcon::Exclamation);
    } else if (!failures.isEmpty()) {
        setStatus(QStringLiteral("Dosya Düzenleme işlemi tamamlanamadı."));
        forms::dialogs().message(this, failures.join(Module1::LineBreak), forms::MsgButtons::Ok, forms::MsgIcon::Exclamation);
    } else {
        setStatus(QStringLiteral("Dosya Düzenleme işlemi tamamlandı."));
    }

    Module1::EnableMainMenus();
}

// ---- Exam deletion --------------------------------------------------------------------------------

void Ana::sinavsil_Click() {
    Module1::DisableMainMenus();
    const QString typed = forms::dialogs().input(this, QStringLiteral("Silinecek sınav numarasını giriniz"));
    // An empty answer deletes nothing, but the lock taken above still has to be given back before
    // leaving.
    if (typed.isEmpty()) {
        Module1::EnableMainMenus();
        return;
    }

    const core::Mode mode = checkedMode();
    db::ExamDeletionTarget target;
    target.mode = mode;
    // The target holds pointers into databases_, so they are good only while its files stay open;
    // it is used for this one call.
    target.database = &databases_.database(mode);
    const db::ExamRecordsets rs = examRecordsets(mode);
    target.constants = rs.constants;
    target.keys = rs.keys;
    target.resultRecordsets = {&databases_.ResultRs, &databases_.Result2Rs};

    // The checked mode's current number goes along so that deleting the open exam can be refused:
    // typing that same number leads to the first message below. Outcomes other than the two tested
    // end without a message.
    const db::ExamDeletionResult r = db::deleteExam(target, typed, core::examContext().examNo(mode));
    if (r.outcome == db::ExamDeletionResult::RefusedCurrent) {
        forms::dialogs().message(this, QStringLiteral("Şu an aktif olan dosyayı silmeye çalıştınız.") + Module1::LineBreak +
                                           QStringLiteral("Sınav No Değiştirdikten sonra deneyiniz."));
    } else if (r.outcome == db::ExamDeletionResult::DropFailed) {
        forms::dialogs().message(this,
                                 QStringLiteral("Sınavın sonuç tablosu silinemediği için sınav silinmedi.") + Module1::LineBreak +
                                     QStringLiteral("Sınavın raporlarını gösteren pencereleri kapattıktan sonra tekrar deneyiniz."),
                                 forms::MsgButtons::Ok, forms::MsgIcon::Exclamation);
    }
    Module1::EnableMainMenus();
}

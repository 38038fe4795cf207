#include "app/EvaluationHost.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>

#include <algorithm>

#include "app/Ana.h"
#include "app/Module1.h"
#include "core/Modes.h"
#include "evaluation/ReaderTransfer.h"
#include "evaluation/transferY.h"
#include "db/InUse.h"
#include "platform/dao/Maintenance.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Pointer.h"

namespace {

// Window events are let through at most this often during a run, so the display moves without
// the run paying for an event round per record.
constexpr qint64 kEventIntervalMs = 15;

qint64 now() {
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    return clock.elapsed();
}

}  // namespace

EvaluationHost::EvaluationHost(Ana& ana) : ana_(ana) { status(QString()); }

EvaluationHost::~EvaluationHost() {
    // The run's sheets and keys are gone by now (the script made them after the host); what a large
    // run grew goes back to the system, and its log back to nothing unless another program still
    // reads it (the last close folds it back then).
    for (dao::Database& database : written_) {
        dao::tolerate([&] { dao::foldLogWithoutWaiting(database); });
        dao::tolerate([&] { dao::releaseMemory(database); });
    }
    if (endStatus) ana_.setStatusText(*endStatus);
    forms::restoreDefaultPointer();
    if (!lockLeftToConstantsWindow_) Module1::EnableMainMenus();
    ana_.HideProgress();
}

void EvaluationHost::status(const QString& text) { ana_.setStatus(text); }

void EvaluationHost::message(const QString& text) {
    forms::restoreDefaultPointer();
    forms::dialogs().message(&ana_, text);
}

void EvaluationHost::constantsMissing(const QString& text) {
    message(text);
    lockLeftToConstantsWindow_ = ana_.OpenConstantsWindowForEvaluation();
}

bool EvaluationHost::confirmEvaluatingAgain() {
    forms::restoreDefaultPointer();
    const QString again = QStringLiteral("Bu sınav daha önceden değerlendirilmiş.") + Module1::LineBreak +
                          QStringLiteral("Tekrar değerlendirmek için Tamam'ı vazgeçmek için İptal'i tıklatın.");
    return forms::dialogs().message(&ana_, again, forms::MsgButtons::OkCancel) == forms::MsgResult::Ok;
}

bool EvaluationHost::holdsRecords(dao::Database& database, const QString& table) {
    bool any = false;
    dao::tolerate([&] { any = database.openTable(table).recordCount() > 0; });
    return any;
}

QString EvaluationHost::chooseReaderFile() {
    Module1::ReaderFilePath = ana_.fileDialog().ShowOpen(&ana_, QStringLiteral("Dosya Aç"), QString(),
                                                         QStringLiteral("Veri Dosyaları (*.dat)|*.dat|; (*.txt)|*.txt|"),
                                                         clsDialog::kPathMustExist);
    return existingReaderFile();
}

QString EvaluationHost::typeReaderFile() {
    Module1::ReaderFilePath =
        forms::dialogs().input(&ana_, QStringLiteral("Transfer edilecek dosya adı"), QString(), QStringLiteral("ZOZ"));
    if (Module1::ReaderFilePath.isEmpty()) return {};
    Module1::ReaderFilePath += QStringLiteral(".dat");
    return existingReaderFile();
}

QString EvaluationHost::existingReaderFile() {
    const QString path = Module1::ReaderFilePath;
    if (path.isEmpty()) return {};
    if (!QFileInfo(path).isFile()) {
        message(path + QStringLiteral(" isimli dosya bulunamadı"));
        return {};
    }
    return path;
}

std::optional<std::vector<evaluation::ReadSheet>> EvaluationHost::transferSheets(core::Mode mode,
                                                                                 const QString& readerPath,
                                                                                 dao::Database& database) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    status(QStringLiteral("Okunan kağıtlar transfer ediliyor..."));
    if (!writeLockFree(database)) {
        status(QStringLiteral("Değerlendirilmeden çıkıldı."));
        return std::nullopt;
    }
    dao::tolerate([&] { database.deleteAllRecords(core::readSheetTableName(mode)); });
    transferY window(mode, readerPath, database, &ana_);
    window.setObserver(observer());
    window.exec();
    Module1::ReaderFilePath = window.readerPath();
    if (!window.transferred() || Module1::ReaderFilePath.isEmpty()) {
        status(QStringLiteral("Değerlendirilmeden çıkıldı."));
        return std::nullopt;
    }
    return window.transferredSheets();
}

evaluation::RunObserver EvaluationHost::observer() {
    evaluation::RunObserver o;
    o.phase = [this](evaluation::RunObserver::Phase phase, long steps) {
        ana_.HideProgress();
        ana_.job().ProgressTotal = progressTotal ? progressTotal(phase, steps) : steps;
        ana_.job().ProgressDone = 0;
        ana_.ShowProgress();
        if (phase == evaluation::RunObserver::Statistics) status(QStringLiteral("Hesaplama yapılıyor..."));
        if (phase == evaluation::RunObserver::Ranks) status(QStringLiteral("Sıralama yapılıyor..."));
        lastPump_ = now();
    };
    o.advance = [this](long steps) {
        ana_.job().ProgressDone += static_cast<double>(steps);
        const qint64 t = now();
        if (t - lastPump_ >= kEventIntervalMs) {
            ana_.UpdateProgress();
            QCoreApplication::processEvents();
            lastPump_ = now();
        }
    };
    return o;
}

bool EvaluationHost::writeLockFree(dao::Database& database) {
    bool free = true;
    dao::tolerate([&] { free = dao::writeLockFree(database); });
    if (!free) {
        message(db::databaseInUseMessage(QStringLiteral("Onu kapattıktan sonra tekrar değerlendirin.")));
        return false;
    }
    if (std::none_of(written_.begin(), written_.end(),
                     [&](const dao::Database& d) { return d.handle() == database.handle(); }))
        written_.push_back(database);
    return true;
}

evaluation::Outcome EvaluationHost::run(evaluation::RunRequest request, core::Mode mode) {
    if (!writeLockFree(request.database)) return evaluation::Outcome::DatabaseError;
    const long count = static_cast<long>(request.sheets.size());
    ana_.job().SheetCount = sheetCount ? *sheetCount : static_cast<std::int16_t>(std::min<long>(count, 32767));
    request.observer = observer();
    const evaluation::RunOutcome result = evaluation::runEvaluation(request);
    switch (result.outcome) {
    case evaluation::Outcome::Done:
        ana_.UpdateProgress();
        status(QStringLiteral("Değerlendirme işlemi tamamlandı. "));
        break;
    case evaluation::Outcome::BadBooklet:
        message(evaluation::badBookletMessage(request.sheets, result.refusedSheets, mode));
        break;
    case evaluation::Outcome::KeyError:
        message(evaluation::keyErrorMessage(result.keyError));
        break;
    case evaluation::Outcome::DatabaseError:
        message(evaluation::failureMessage(QStringLiteral("Sonuçlar yazılamadı; önceki sonuçlar olduğu gibi duruyor."),
                                           result.errorCode, result.error));
        break;
    case evaluation::Outcome::Refused:
        forms::restoreDefaultPointer();
        break;
    }
    return result.outcome;
}

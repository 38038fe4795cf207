#include "app/EvaluationRunner.h"

#include <QApplication>

#include "app/Ana.h"
#include "app/EvaluationHost.h"
#include "platform/forms/Dialogs.h"

namespace {

using evaluation::EvaluationPlan;

// The result table as the plan wants it, asked about first when the run would replace results.
// False when the run ends here.
bool openResultTable(EvaluationHost& host, const EvaluationPlan& plan, dao::Database& database,
                     dao::Recordset& results) {
    const QString& table = plan.resultTable;
    const bool asItStands = plan.askAgain == EvaluationPlan::AskAgain::WhenItExists;
    if (plan.askAgain == EvaluationPlan::AskAgain::WhenItHoldsRecords &&
        EvaluationHost::holdsRecords(database, table) && !host.confirmEvaluatingAgain())
        return false;
    results.close();
    if (!asItStands) plan.makeTableStep(plan.prepareTable, database);
    const bool exists = dao::tolerate([&] { results = database.openTable(table); });
    if (exists && asItStands) return host.confirmEvaluatingAgain();
    results.close();
    plan.makeTableStep(exists ? plan.upgradeTable : plan.createTable, database);
    if (!dao::tolerate([&] { results = database.openTable(table); })) {
        host.message(table + QStringLiteral(" sonuç tablosu açılamadı ve oluşturulamadı."));
        return false;
    }
    return true;
}

// The read sheets as the plan gets them; nothing when the run ends here.
std::optional<std::vector<evaluation::ReadSheet>> readSheets(EvaluationHost& host, EvaluationPlan& plan,
                                                             const QString& reader, dao::Database& database) {
    if (plan.sheetSource == EvaluationPlan::SheetSource::LayoutWindow)
        return host.transferSheets(plan.mode, reader, database);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    host.status(QStringLiteral("Okunan kağıtlar transfer ediliyor..."));
    EvaluationPlan::OwnSheets own = plan.readOwnFile(reader, database);
    if (!own.sheets) host.message(own.failure);
    return std::move(own.sheets);
}

}  // namespace

void runEvaluationPlan(Ana& ana, EvaluationPlan& plan) {
    EvaluationHost host(ana);
    if (plan.keepsLastStatus) host.endStatus.reset();
    db::OpenDatabases& d = ana.databases();
    dao::Database& database = d.database(plan.mode);
    dao::Recordset& results = d.resultTable(plan.mode);
    const db::ExamRecordsets recordsets = d.examRecordsets(plan.mode);

    evaluation::ConstantsLookup lookup = evaluation::ConstantsLookup::NotFound;
    dao::tolerate([&] { lookup = plan.lookUpConstants(*recordsets.constants); });
    if (lookup != evaluation::ConstantsLookup::Found) {
        host.constantsMissing(evaluation::constantsMessage(lookup));
        return;
    }
    plan.constantsFound(ana.job(), core::examContext());

    const QString reader =
        plan.readerFile == EvaluationPlan::ReaderFile::Typed ? host.typeReaderFile() : host.chooseReaderFile();
    if (reader.isEmpty()) return;
    if (!openResultTable(host, plan, database, results)) return;

    const std::optional<std::vector<evaluation::ReadSheet>> sheets = readSheets(host, plan, reader, database);
    if (!sheets) return;
    host.sheetCount = plan.sheetCount();
    host.status(QStringLiteral("Değerlendiriliyor...."));

    bool haveKeys = false;
    dao::tolerate([&] { haveKeys = plan.lookUpKeys(*recordsets.keys); });
    if (!haveKeys) {
        host.message(evaluation::keysMissingMessage());
        return;
    }

    const std::unique_ptr<evaluation::Scorer> scorer = plan.makeScorer();
    const std::unique_ptr<evaluation::StatisticsPass> statistics = plan.makeStatistics();
    evaluation::RunRequest request{database, results, *sheets, *scorer};
    if (!plan.findByIndex.isEmpty())
        request.policy = evaluation::FindRecords{
            plan.findByIndex, [&ana, &plan](const evaluation::ReadSheet& sheet, const QString& notFound) {
                return forms::dialogs().input(&ana, plan.numberNotFoundQuestion(sheet, notFound));
            }};
    request.statistics = statistics.get();
    host.progressTotal = [&ana, &plan](evaluation::RunObserver::Phase phase, long steps) {
        return plan.progressTotal(phase, steps, ana.job().SheetCount);
    };
    if (host.run(request, plan.mode) == evaluation::Outcome::Refused)
        host.constantsMissing(plan.refusalMessage());
}

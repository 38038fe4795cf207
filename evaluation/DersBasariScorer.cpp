#include "evaluation/DersBasariScorer.h"

#include <cmath>

#include "core/Answers.h"
#include "core/Booklets.h"
#include "core/DersBasariScoring.h"
#include "core/Modes.h"
#include "core/NumericValue.h"
#include "core/SharedValues.h"
#include "db/DersBasariResultTable.h"
#include "db/ExamRecords.h"
#include "evaluation/DersBasariReader.h"

namespace evaluation {

namespace {

constexpr core::Mode kMode = core::Mode::DersBasari;

// A stored number as a double; false for Null, a text that is no number, or a value that is not
// finite.
bool numberOf(const db::StoredNumber& n, double& out) {
    if (!n.value.isValid() || n.value.isNull()) return false;
    bool ok = false;
    out = n.value.toDouble(&ok);
    return ok && std::isfinite(out);
}

}  // namespace

ConstantsLookup lookUpDersBasariConstants(dao::Recordset& sabit, const QString& examNo, DersBasariConstants& out) {
    switch (db::lookUpExam(sabit, examNo)) {
    case db::ExamLookup::NoRecords: return ConstantsLookup::NoRecords;
    case db::ExamLookup::NotFound: return ConstantsLookup::NotFound;
    case db::ExamLookup::Found: break;
    }
    const db::ExamConstants c = db::readExamConstants(kMode, sabit);
    double dy = 0;
    double coefficient = 0;
    if (!numberOf(c.dy, dy) || !numberOf(c.coefficient, coefficient) || c.course.isEmpty())
        return ConstantsLookup::Unusable;
    try {
        out.dy = core::roundToInt16(dy);
    } catch (const core::NumericOverflow&) {
        return ConstantsLookup::Unusable;
    }
    out.coefficient = coefficient;
    out.course = c.course;
    return ConstantsLookup::Found;
}

bool lookUpDersBasariKeys(dao::Recordset& cevap, const QString& examNo, std::array<QString, 5>& out) {
    if (db::lookUpExam(cevap, examNo) != db::ExamLookup::Found) return false;
    const int length = core::modeFacts(kMode).keyLength;
    for (int b = 0; b < core::kBookletCount; ++b) {
        QString stored;
        dao::tolerate([&] { stored = db::readBookletKey(cevap, kMode, b).strings[0]; });
        out[static_cast<std::size_t>(b)] = core::AnswerKeyString(stored, length);
    }
    return true;
}

// The fields of the result record, by their place in the table.
struct DersBasariScorer::Fields {
    int s_no, adi, grno, derno, kt, sd, sy, cevSos, sn, sosPuan;

    explicit Fields(const dao::TableDef& t) {
        auto at = [&](const char* name) { return fieldIndex(t, QString::fromLatin1(name)); };
        s_no = at("s_no"), adi = at("E_Adi"), grno = at("E_Grno"), derno = at("E_DERNO"), kt = at("E_KT");
        sd = at("E_SD"), sy = at("E_SY"), cevSos = at("E_CEVSOS"), sn = at("E_SN"), sosPuan = at("E_SOSPUAN");
    }
};

DersBasariScorer::DersBasariScorer(QString examNo, const DersBasariConstants& constants,
                                   const std::array<QString, 5>& keys)
    : examNo_(std::move(examNo)), constants_(constants), keys_(keys) {}

DersBasariScorer::~DersBasariScorer() = default;

void DersBasariScorer::prepare(const dao::TableDef& resultTable) {
    for (std::size_t b = 0; b < keys_.size(); ++b) prepared_[b] = core::dersBasariKey(keys_[b]);
    f_ = std::make_unique<Fields>(resultTable);
}

std::optional<KeyErrorPlace> DersBasariScorer::judge(const ReadSheet& sheet, int booklet) {
    const std::size_t b = static_cast<std::size_t>(booklet);
    booklet_ = booklet;
    // A line that ends inside the answers (the reader leaves out trailing blanks) was left unmarked
    // there: those questions are judged as blanks, so the graded string is as long as a full line's.
    QStringView answers = sheet.E_CevSos;
    if (answers.size() < core::kDersBasariPositions) {
        padded_ = sheet.E_CevSos.leftJustified(core::kDersBasariPositions, QLatin1Char(' '));
        answers = padded_;
    }
    if (prepared_[b].judge(answers, constants_.dy, tally_)) return std::nullopt;
    const int question = tally_.keyErrorPosition;
    const QString& key = keys_[b];
    return KeyErrorPlace{booklet, constants_.course, question,
                         question <= key.size() ? QString(key[question - 1]) : QString()};
}

void DersBasariScorer::write(const ReadSheet& sheet, const QString&, ResultRecord& record) {
    const core::DersBasariScore s = core::dersBasariScore(tally_, constants_.coefficient);
    record.set(f_->s_no, examNo_);
    record.set(f_->adi, sheet.E_Adi);
    record.set(f_->grno, sheet.E_GrNO);
    record.set(f_->derno, sheet.E_DERNO);
    // The booklet the sheet was judged against, as the ZOVA modes store it: the report cards print its
    // key and the question analysis counts by it.
    record.set(f_->kt, QString(core::bookletLetter(booklet_)));
    record.set(f_->sd, s.right);
    record.set(f_->sy, s.wrong);
    record.set(f_->cevSos, tally_.graded);
    record.set(f_->sn, s.net);
    record.set(f_->sosPuan, s.score);
}

std::vector<RankPass> DersBasariScorer::rankPlan() const {
    return {{QStringLiteral("E_SOSPUAN"), QStringLiteral("der_sos"), QString()},
            {QStringLiteral("GrupSos"), QStringLiteral("gder_sos"), QStringLiteral("E_Grno")}};
}

// ---- The plan ---------------------------------------------------------------------------------

DersBasariPlan::DersBasariPlan(const QString& examNo) : EvaluationPlan(kMode, examNo) {
    readerFile = ReaderFile::Typed;
    sheetSource = SheetSource::OwnReader;
    resultTable = core::resultTableName(kMode, examNo);
    askAgain = AskAgain::WhenItExists;
    createTable = db::CreateDersBasariResultTable;
    keepsLastStatus = true;
}

ConstantsLookup DersBasariPlan::lookUpConstants(dao::Recordset& constants) {
    return lookUpDersBasariConstants(constants, examNo, constants_);
}

void DersBasariPlan::constantsFound(core::RunningJob& job, core::ExamContext& context) const {
    job.WrongsPerRight = constants_.dy;
    context.DersBasariCourse = constants_.course;
}

bool DersBasariPlan::lookUpKeys(dao::Recordset& keys) { return lookUpDersBasariKeys(keys, examNo, keys_); }

EvaluationPlan::OwnSheets DersBasariPlan::readOwnFile(const QString& path, dao::Database& database) {
    OwnSheets out;
    std::optional<DersBasariReaderFile> file = readDersBasariReaderFile(path);
    if (!file) {
        out.failure = path + QStringLiteral(" dosyası okunamadı.");
        return out;
    }
    try {
        dao::Transaction transaction(database);
        replaceDersBasariReadSheets(database, file->sheets);
        transaction.commit();
    } catch (const dao::Error& e) {
        // Nothing of the file reached the table; the run must not go on as if it had.
        out.failure = failureMessage(QStringLiteral("Okunan kağıtlar aktarılamadı."), e);
        return out;
    }
    lines_ = static_cast<long>(file->linesRead) + 1;
    sheetsRead_ = static_cast<long>(file->sheets.size());
    sheetCount_ = file->sheetCount();
    out.sheets = std::move(file->sheets);
    return out;
}

std::unique_ptr<Scorer> DersBasariPlan::makeScorer() const {
    return std::make_unique<DersBasariScorer>(examNo, constants_, keys_);
}

long DersBasariPlan::progressTotal(RunObserver::Phase phase, long steps, std::int16_t) const {
    // The totals count every line of the file plus one, so the display stays below 100 through each
    // phase: the rounds over the sheets and one step per record in each of the two rank walks. They
    // are counted from the lines themselves, not from the 16-bit SheetCount of the job, which stops
    // at 32767.
    if (phase == RunObserver::Sheets) return steps + lines_ - sheetsRead_;
    if (phase == RunObserver::Ranks) return 2 * lines_;
    return steps;
}

}  // namespace evaluation

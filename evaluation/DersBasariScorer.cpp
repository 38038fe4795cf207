#include "evaluation/DersBasariScorer.h"

#include <cmath>

#include "core/Answers.h"
#include "core/Booklets.h"
#include "core/DersBasariScoring.h"
#include "core/Modes.h"
#include "core/NumericValue.h"
#include "db/ExamRecords.h"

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

DersBasariConstantsLookup lookUpDersBasariConstants(dao::Recordset& sabit, const QString& examNo,
                                                    DersBasariConstants& out) {
    switch (db::lookUpExam(sabit, examNo)) {
    case db::ExamLookup::NoRecords: return DersBasariConstantsLookup::NoRecords;
    case db::ExamLookup::NotFound: return DersBasariConstantsLookup::NotFound;
    case db::ExamLookup::Found: break;
    }
    const db::ExamConstants c = db::readExamConstants(kMode, sabit);
    double dy = 0;
    double coefficient = 0;
    if (!numberOf(c.dy, dy) || !numberOf(c.coefficient, coefficient) || c.course.isEmpty())
        return DersBasariConstantsLookup::Unusable;
    try {
        out.dy = core::roundToInt16(dy);
    } catch (const core::NumericOverflow&) {
        return DersBasariConstantsLookup::Unusable;
    }
    out.coefficient = coefficient;
    out.course = c.course;
    return DersBasariConstantsLookup::Found;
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

}  // namespace evaluation

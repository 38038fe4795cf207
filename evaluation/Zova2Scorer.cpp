/*
 * Loads the second mode's constants and keys and scores each sheet against them. The lookups fill
 * the values that the scorer is built with; prepare then turns them into ready keys and resolves
 * the result fields. For each sheet, judge leaves its tallies and booklet in members, and write
 * turns those into a result record. The order is therefore prepare once, then judge and write in
 * pairs for the same sheet.
 */
#include "evaluation/Zova2Scorer.h"

#include <cmath>

#include "core/Answers.h"
#include "core/Booklets.h"
#include "core/NumericValue.h"
#include "core/StandardScores.h"
#include "db/ExamRecords.h"
#include "evaluation/StoredConstants.h"

namespace evaluation {

namespace {

constexpr int kPositions = 75;

// Takes three neighbouring counts, starting at 0 for Genel Yetenek or 3 for Genel Kültür. Counts
// that came through lookUpZova2Constants have already passed the same rounding, so it does not
// overflow for them.
std::array<int, 3> roundedCounts(const std::array<double, 6>& counts, int from) {
    std::array<int, 3> out{};
    for (int i = 0; i < 3; ++i) out[static_cast<std::size_t>(i)] = core::roundToInt32(counts[static_cast<std::size_t>(from + i)]);
    return out;
}

}  // namespace

std::array<int, 3> Zova2Constants::genelYetenekCounts() const { return roundedCounts(counts, 0); }
std::array<int, 3> Zova2Constants::genelKulturCounts() const { return roundedCounts(counts, 3); }

// `out` is filled step by step, so after Unusable it may hold a new dy and some new counts beside
// old ones; use it only after Found.
ConstantsLookup lookUpZova2Constants(dao::Recordset& sabit2, const QString& examNo, Zova2Constants& out) {
    switch (db::lookUpExam(sabit2, examNo)) {
    case db::ExamLookup::NoRecords: return ConstantsLookup::NoRecords;
    case db::ExamLookup::NotFound: return ConstantsLookup::NotFound;
    case db::ExamLookup::Found: break;
    }
    const db::ExamConstants c = db::readExamConstants(core::Mode::Zova2, sabit2);
    const std::optional<double> dy = storedWholeNumber(c.dy);
    // The size is compared before the loop below indexes questionCounts by the places of
    // out.counts.
    if (!dy || c.questionCounts.size() != out.counts.size()) return ConstantsLookup::Unusable;
    try {
        // dy has a narrower range than the counts: 40000 passes storedWholeNumber but does not fit
        // 16 bits, which makes the record Unusable.
        out.dy = core::roundToInt16(*dy);
    } catch (const core::NumericOverflow&) {
        return ConstantsLookup::Unusable;
    }
    for (std::size_t i = 0; i < out.counts.size(); ++i) {
        const std::optional<double> count = storedWholeNumber(c.questionCounts[i]);
        if (!count) return ConstantsLookup::Unusable;
        out.counts[i] = *count;
    }
    return ConstantsLookup::Found;
}

// An empty table and a missing exam both give false; the caller cannot tell them apart.
bool lookUpZova2Keys(dao::Recordset& cevap2, const QString& examNo, Zova2Keys& out) {
    if (db::lookUpExam(cevap2, examNo) != db::ExamLookup::Found) return false;
    for (int b = 0; b < core::kBookletCount; ++b) {
        // A key field the table lacks reads as an empty key: every question of it cancelled.
        db::BookletKey key;
        dao::tolerate([&] { key = db::readBookletKey(cevap2, core::Mode::Zova2, b); });
        out.genelYetenek[static_cast<std::size_t>(b)] = core::AnswerKeyString(key.strings[0], kPositions);
        out.genelKultur[static_cast<std::size_t>(b)] = core::AnswerKeyString(key.strings[1], kPositions);
    }
    return true;
}

// The fields of the result record, by their place in the table.
struct Zova2Scorer::Fields {
    int s_no, adi, tel, grno, gyd, gyy, gkd, gky;
    // Türkçe, Matematik, Geometri, Tarih, Coğrafya, Vatandaşlık.
    std::array<int, 6> right, wrong, net;
    int cevSos, cevFen, gyPuan, gyn, gkPuan, gkn;
    std::array<int, 3> score;
    int tur, kit;

    // Resolves every place up front, so a table lacking one of these fields throws from prepare,
    // before a sheet is judged. The six subjects follow the order of the counts: three of Genel
    // Yetenek, then three of Genel Kültür.
    explicit Fields(const dao::TableDef& t) {
        auto at = [&](const char* name) { return fieldIndex(t, QString::fromLatin1(name)); };
        s_no = at("s_no"), adi = at("E_Adi"), tel = at("E_Tel"), grno = at("E_GrNO"), kit = at("E_Kit");
        gyd = at("E_GYD"), gyy = at("E_GYY"), gkd = at("E_GKD"), gky = at("E_GKY");
        const char* subjects[] = {"TUR", "MAT", "GEO", "TAR", "COG", "VAT"};
        for (std::size_t s = 0; s < 6; ++s) {
            // The stem takes D for right, Y for wrong and N for net: "E_TUR" gives E_TURD, E_TURY
            // and E_TURN.
            const QString stem = QStringLiteral("E_") + QString::fromLatin1(subjects[s]);
            right[s] = fieldIndex(t, stem + QLatin1Char('D'));
            wrong[s] = fieldIndex(t, stem + QLatin1Char('Y'));
            net[s] = fieldIndex(t, stem + QLatin1Char('N'));
        }
        cevSos = at("E_CevSos"), cevFen = at("E_CevFen");
        gyPuan = at("E_GYPUAN"), gyn = at("E_GYN"), gkPuan = at("E_GKPUAN"), gkn = at("E_GKN");
        score = {at("E_ZOPUAN1"), at("E_ZOPUAN2"), at("E_ZOPUAN3")};
        tur = at("E_Tur");
    }
};

Zova2Scorer::Zova2Scorer(QString examNo, const Zova2Constants& constants, const Zova2Keys& keys)
    : examNo_(std::move(examNo)), constants_(constants), keys_(keys) {}

// Defined here because unique_ptr can delete Fields only where the type is complete; the header
// merely declares it.
Zova2Scorer::~Zova2Scorer() = default;

// Must run before judge and write: judge uses the prepared keys, and write dereferences f_, which
// is null until now.
void Zova2Scorer::prepare(const dao::TableDef& resultTable) {
    const std::array<int, 3> gyCounts = constants_.genelYetenekCounts();
    const std::array<int, 3> gkCounts = constants_.genelKulturCounts();
    for (std::size_t b = 0; b < 5; ++b) {
        gyKeys_[b] = core::PreparedKey(keys_.genelYetenek[b], gyCounts, kPositions);
        gkKeys_[b] = core::PreparedKey(keys_.genelKultur[b], gkCounts, kPositions);
    }
    f_ = std::make_unique<Fields>(resultTable);
}

// `booklet` indexes the key arrays unchecked and must be 0 to 4. A returned place means the
// tallies are not complete for this sheet, so write must not follow.
std::optional<KeyErrorPlace> Zova2Scorer::judge(const ReadSheet& sheet, int booklet) {
    const std::size_t b = static_cast<std::size_t>(booklet);
    booklet_ = booklet;
    auto place = [&](const QString& key, const core::SheetTally& tally, const char* test) {
        // The position is 1-based: question 1 reads key character 0, and a question past the key's
        // end gives an empty character.
        const int q = tally.keyErrorPosition;
        return KeyErrorPlace{booklet, QString::fromUtf8(test), q, q <= key.size() ? key.mid(q - 1, 1) : QString()};
    };
    // Genel Yetenek comes first, so when both keys have an error only its place is reported, and
    // gk_ still holds the previous tally.
    if (!gyKeys_[b].judge(sheet.E_CevSos, constants_.dy, gy_)) return place(keys_.genelYetenek[b], gy_, "Genel Yetenek");
    if (!gkKeys_[b].judge(sheet.E_CevFen, constants_.dy, gk_)) return place(keys_.genelKultur[b], gk_, "Genel Kültür");
    return std::nullopt;
}

// Reads gy_, gk_ and booklet_ as the last judge call left them. `number` is stored rather than
// sheet.E_GrNO, since the record may have been found by another number.
void Zova2Scorer::write(const ReadSheet& sheet, const QString& number, ResultRecord& r) {
    const Fields& f = *f_;
    const int dy = constants_.dy;
    const core::SubjectTally gySum = gy_.total();
    const core::SubjectTally gkSum = gk_.total();
    r.set(f.s_no, examNo_);
    r.set(f.adi, sheet.E_Adi);
    r.set(f.tel, sheet.E_Tel);
    r.set(f.grno, number);
    r.set(f.gyd, gySum.right);
    r.set(f.gyy, gySum.wrong);
    r.set(f.gkd, gkSum.right);
    r.set(f.gky, gkSum.wrong);
    // Both tests number their subjects from 0, so Genel Kültür is shifted by three: s = 1 writes
    // Matematik at 1 and Coğrafya at 4.
    for (std::size_t s = 0; s < 3; ++s) {
        r.set(f.right[s], gy_.subjects[s].right);
        r.set(f.wrong[s], gy_.subjects[s].wrong);
        r.set(f.right[s + 3], gk_.subjects[s].right);
        r.set(f.wrong[s + 3], gk_.subjects[s].wrong);
    }
    r.set(f.cevSos, core::storedZovaGradedString(gy_.graded));
    r.set(f.cevFen, core::storedZovaGradedString(gk_.graded));

    // A test's net is the net of its summed counts, not the sum of its subjects' nets.
    const double gyNet = core::Net(gySum.right, gySum.wrong, dy);
    const double gkNet = core::Net(gkSum.right, gkSum.wrong, dy);
    // Each test's net goes into two fields; the rank plan uses the PUAN one.
    r.set(f.gyPuan, gyNet);
    r.set(f.gyn, gyNet);
    r.set(f.gkPuan, gkNet);
    r.set(f.gkn, gkNet);
    for (std::size_t s = 0; s < 3; ++s) {
        r.set(f.net[s], gy_.nets[s]);
        r.set(f.net[s + 3], gk_.nets[s]);
    }
    // The total covers the three Genel Yetenek counts alone and is not rounded, unlike the counts
    // given to the prepared keys.
    const std::array<double, 3> scores =
        core::zova2StandardScores(gyNet, gkNet, constants_.questionTotal(), sheet.E_Tur);
    for (std::size_t k = 0; k < 3; ++k) r.set(f.score[k], scores[k]);
    r.set(f.tur, sheet.E_Tur);
    // The report card prints the key of this booklet above the candidate's answers.
    r.set(f.kit, QString(core::bookletLetter(booklet_)));
}

// The first field named in each pass is one that write fills; the der_ fields are not touched by
// write.
std::vector<RankPass> Zova2Scorer::rankPlan() const {
    return {
        {QStringLiteral("E_GYPUAN"), QStringLiteral("der_GYE"), {}},
        {QStringLiteral("E_GKPUAN"), QStringLiteral("der_GKU"), {}},
        {QStringLiteral("E_ZOPUAN1"), QStringLiteral("der_ZOV1"), {}},
        {QStringLiteral("E_ZOPUAN2"), QStringLiteral("der_ZOV2"), {}},
        {QStringLiteral("E_ZOPUAN3"), QStringLiteral("der_ZOV3"), {}},
    };
}

}  // namespace evaluation

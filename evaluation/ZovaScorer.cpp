/*
 * Scores one sitting of a two-part exam sheet by sheet and then turns the whole table into final
 * scores and ranks. ZovaPlan looks up the constants and answer keys and hands copies of them to a
 * ZovaScorer. The scorer needs prepare first, then judge and write in turn for each sheet, because
 * write stores the tally and counts that the last judge left in the object. After a second run
 * ZovaFinalScores rescales the weighted scores of all records, and the rank plan names the ranks
 * to write.
 */
#include "evaluation/ZovaScorer.h"

#include "core/Booklets.h"
#include "core/SharedValues.h"
#include "db/ResultTables.h"

namespace evaluation {

namespace {

using core::ZovaPart;

constexpr int kPositions = core::kZovaPositions;

// The test a subject belongs to, as the key-error message names it.
const char* testName(int subject) {
    // Relies on the subjects being numbered in test order, with MAT the last of the first test and
    // TYU the last of the second, so two comparisons are enough.
    if (subject <= core::MAT) return "Genel Yetenek";
    if (subject <= core::TYU) return "Genel Kültür";
    return "Eğitim Bilimleri";
}

}  // namespace

// ---- The scorer ---------------------------------------------------------------------------------

// The places of the result fields in the table's definition.
struct ZovaScorer::Fields {
    int s_no, adi, tel, grno, kit, asp;
    // Right, wrong and net of each test: GY, GK, EB; and their scores.
    std::array<int, 3> testRight, testWrong, testScore;
    std::array<int, core::kZovaSubjectCount> right, wrong, net;
    std::array<int, 2> graded;  // E_CEVSOS, E_CEVFEN

    // Looks the fields up once per table, so that write can address them by position for every
    // sheet. Most names are composed: "E_", "GY" and "D" give E_GYD, the right answers of that
    // test.
    explicit Fields(const dao::TableDef& t) {
        auto at = [&](const char* name) { return fieldIndex(t, QString::fromLatin1(name)); };
        s_no = at("s_no");
        adi = at("E_Adi");
        tel = at("E_Tel");
        grno = at("E_Grno");
        kit = at("E_Kit");
        asp = at("E_ASP");
        const char* tests[] = {"GY", "GK", "EB"};
        for (std::size_t k = 0; k < 3; ++k) {
            const QString base = QStringLiteral("E_") + QLatin1String(tests[k]);
            testRight[k] = fieldIndex(t, base + QLatin1Char('D'));
            testWrong[k] = fieldIndex(t, base + QLatin1Char('Y'));
            testScore[k] = fieldIndex(t, base + QStringLiteral("PUAN"));
        }
        // Must stand in the order of the subject numbers, since write uses one number both for
        // these places and for counts_.subjects. The loop runs to the subject count, so a further
        // subject needs a name here too.
        const char* subjects[] = {"TUR", "MAT", "ITA", "COG", "TKU", "TYU", "GEL", "OGR", "REH", "PRO", "OGY", "OLC"};
        for (std::size_t s = 0; s < right.size(); ++s) {
            const QString base = QStringLiteral("E_") + QLatin1String(subjects[s]);
            right[s] = fieldIndex(t, base + QLatin1Char('D'));
            wrong[s] = fieldIndex(t, base + QLatin1Char('Y'));
            net[s] = fieldIndex(t, base + QLatin1Char('N'));
        }
        graded = {at("E_CEVSOS"), at("E_CEVFEN")};
    }
};

ZovaScorer::ZovaScorer(int pass, const QString& examNo, const ZovaConstants& constants, const ZovaPartKeys& keys)
    : pass_(pass), part_(core::zovaPassPart(pass)), examNo_(examNo), constants_(constants), keys_(keys) {}

void ZovaScorer::prepare(const dao::TableDef& resultTable) {
    fields_ = std::make_shared<const Fields>(resultTable);
    partCounts_ = constants_.partCounts(part_);
    for (std::size_t b = 0; b < prepared_.size(); ++b) prepared_[b] = core::PreparedKey(keys_[b], partCounts_, kPositions);
}

// Returns nothing when the sheet was judged, or the place of the key error that stopped it;
// counts_ then stays at zero.
std::optional<KeyErrorPlace> ZovaScorer::judge(const ReadSheet& sheet, int booklet) {
    booklet_ = booklet;
    const QString& answers = part_ == ZovaPart::EgitimBilimleri ? sheet.E_CevFen : sheet.E_CevSos;
    // Cleared for each sheet, so the part this pass does not judge counts as zero and nothing
    // carries over from the sheet before.
    counts_ = core::ZovaCounts{};
    if (!prepared_[static_cast<std::size_t>(booklet)].judge(answers, constants_.dy, tally_)) {
        KeyErrorPlace place;
        place.booklet = booklet;
        place.question = tally_.keyErrorPosition;
        const QString& key = keys_[static_cast<std::size_t>(booklet)];
        // Positions count from 1 but mid counts from 0, hence the minus one. A position past the
        // end of the key leaves the character unset.
        if (place.question <= key.size()) place.character = key.mid(place.question - 1, 1);
        // The subject whose range holds the position names the test.
        int end = 0;
        // The first subject stays the answer if the position lies beyond all ranges. Otherwise the
        // running end decides: with 30 questions in each of the first two subjects, position 45
        // fails 45 <= 30 and passes 45 <= 60, which gives the second subject.
        int subject = core::firstZovaSubject(part_);
        for (int s = 0; s < core::kZovaSubjectsPerPart; ++s) {
            end += partCounts_[static_cast<std::size_t>(s)];
            if (place.question <= end) {
                subject = core::firstZovaSubject(part_) + s;
                break;
            }
        }
        place.test = QString::fromUtf8(testName(subject));
        return place;
    }
    counts_.setPart(part_, tally_);
    return std::nullopt;
}

void ZovaScorer::write(const ReadSheet& sheet, const QString& number, ResultRecord& record) {
    const Fields& f = *fields_;
    const bool secondRun = core::isSecondZovaRun(pass_);
    record.set(f.s_no, examNo_);
    record.set(f.adi, sheet.E_Adi);
    record.set(f.tel, sheet.E_Tel);
    record.set(f.grno, number);
    // The booklet the sheet was judged against; the item analysis and the report cards read it.
    if (!secondRun) record.set(f.kit, QString(core::bookletLetter(booklet_)));

    const core::ZovaNets nets = core::zovaNets(counts_, constants_.dy);
    const std::array<core::SubjectTally, 3> tests{counts_.genelYetenek(), counts_.genelKultur(),
                                                   counts_.egitimBilimleri()};
    const std::array<double, 3> testNets{nets.genelYetenek, nets.genelKultur, nets.egitimBilimleri};
    auto writePart = [&](ZovaPart part) {
        const bool eb = part == ZovaPart::EgitimBilimleri;
        const std::size_t firstTest = eb ? 2 : 0;
        const std::size_t lastTest = eb ? 2 : 1;
        for (std::size_t k = firstTest; k <= lastTest; ++k) {
            record.set(f.testRight[k], tests[k].right);
            record.set(f.testWrong[k], tests[k].wrong);
            record.set(f.testScore[k], testNets[k]);
        }
        const std::size_t first = static_cast<std::size_t>(core::firstZovaSubject(part));
        for (std::size_t s = first; s < first + core::kZovaSubjectsPerPart; ++s) {
            record.set(f.right[s], counts_.subjects[s].right);
            record.set(f.wrong[s], counts_.subjects[s].wrong);
            record.set(f.net[s], nets.subjects[s]);
        }
        // tally_ describes the judged part alone, so the other part gets the stored form of an
        // empty string.
        const QString graded = part == part_ ? tally_.graded : QString();
        record.set(f.graded[eb ? 1 : 0], core::storedZovaGradedString(graded));
    };
    // A first run writes both parts, the one it does not judge as zero; a second run only its own.
    if (!secondRun || part_ == ZovaPart::GenelYetenekKultur) writePart(ZovaPart::GenelYetenekKultur);
    if (!secondRun || part_ == ZovaPart::EgitimBilimleri) writePart(ZovaPart::EgitimBilimleri);

    // The scores are read back from the record rather than taken from testNets: in a second run
    // the other part's score stands only in the record, where the first run put it, while counts_
    // holds zero for it. A missing or null value counts as 0.
    auto stored = [&](int field) {
        const QVariant v = record.value(field);
        return v.isValid() && !v.isNull() ? static_cast<float>(v.toDouble()) : 0.0f;
    };
    const core::ZovaStoredScores scores{stored(f.testScore[0]), stored(f.testScore[1]), stored(f.testScore[2])};
    record.set(f.asp, core::zovaPassWeightedScore(pass_, nets, scores));
}

// The list is built on the first call and then kept, so the returned reference stays valid. Each
// entry pairs a score field with its rank field.
const std::vector<RankPass>& zovaRankPasses() {
    static const std::vector<RankPass> passes{
        {QStringLiteral("E_GYPUAN"), QStringLiteral("der_GYE"), {}},
        {QStringLiteral("E_GKPUAN"), QStringLiteral("der_GKU"), {}},
        {QStringLiteral("E_EBPUAN"), QStringLiteral("der_EBI"), {}},
        {QStringLiteral("E_ZOPUAN"), QStringLiteral("der_ZOV"), {}},
    };
    return passes;
}

std::vector<RankPass> ZovaScorer::rankPlan() const {
    return core::isSecondZovaRun(pass_) ? zovaRankPasses() : std::vector<RankPass>{};
}

// ---- Final scores -------------------------------------------------------------------------------

ZovaFinalScores::ZovaFinalScores(double highestWeightedScore)
    : FieldStatistics(QStringLiteral("E_ASP"), QStringLiteral("E_ZOPUAN")), highest_(highestWeightedScore) {}

// Walks the values twice, because the scale needs the statistics of all records before it can
// convert the first. The results keep the order and number of the inputs; a null input enters both
// walks as 0.
std::optional<std::vector<QVariant>> ZovaFinalScores::outputs(const std::vector<QVariant>& inputs) const {
    std::vector<float> weighted;
    weighted.reserve(inputs.size());
    core::ZovaScoreStatistics statistics;
    for (const QVariant& v : inputs) {
        weighted.push_back(v.isValid() && !v.isNull() ? static_cast<float>(v.toDouble()) : 0.0f);
        statistics.add(weighted.back());
    }
    const core::ZovaScoreScale scale(statistics, highest_);
    if (!scale.usable()) return std::nullopt;
    std::vector<QVariant> scores;
    scores.reserve(weighted.size());
    for (float w : weighted) scores.emplace_back(scale.finalScore(w));
    return scores;
}

// ---- The plan -----------------------------------------------------------------------------------

ZovaPlan::ZovaPlan(int pass, const QString& examNo) : EvaluationPlan(core::Mode::Zova, examNo), pass_(pass) {
    resultTable = db::zovaResultTableName(examNo);
    const bool second = core::isSecondZovaRun(pass);
    // A second run fills in records that are already there, so finding some in the table is
    // expected and calls for no question.
    askAgain = second ? AskAgain::Never : AskAgain::WhenItHoldsRecords;
    // An older table gets the booklet field before anything else is asked of it.
    prepareTable = db::AddBookletField;
    createTable = db::CreateZovaResultTable;
    upgradeTable = db::UpgradeZovaResultTable;
    if (second) findByIndex = QStringLiteral("Numara");
}

// Fills constants_, which constantsFound, makeScorer and makeStatistics read, so it has to come
// before them. lookUpKeys does the same with keys_ for makeScorer.
ConstantsLookup ZovaPlan::lookUpConstants(dao::Recordset& constants) {
    return lookUpZovaConstants(constants, examNo, constants_);
}

void ZovaPlan::constantsFound(core::RunningJob& job, core::ExamContext&) const {
    job.MaxAsp = constants_.highestWeightedScore;
    job.WrongsPerRight = constants_.dy;
}

bool ZovaPlan::lookUpKeys(dao::Recordset& keys) {
    return lookUpZovaKeys(keys, examNo, core::zovaPassPart(pass_), keys_);
}

std::unique_ptr<Scorer> ZovaPlan::makeScorer() const {
    return std::make_unique<ZovaScorer>(pass_, examNo, constants_, keys_);
}

// After a first run one part of each new record is still zero, so final scores are made after a
// second run only.
std::unique_ptr<StatisticsPass> ZovaPlan::makeStatistics() const {
    if (!core::isSecondZovaRun(pass_)) return nullptr;
    return std::make_unique<ZovaFinalScores>(constants_.highestWeightedScore);
}

QString ZovaPlan::numberNotFoundQuestion(const ReadSheet& sheet, const QString& notFound) const {
    return sheet.E_Adi + QLatin1Char(' ') + notFound + core::shared::LineBreak + QStringLiteral("Lütfen doğru numarayı giriniz");
}

// For 300 sheets this gives 600 steps for the final scores and 1800 for the ranks; other phases
// keep the total passed in.
long ZovaPlan::progressTotal(RunObserver::Phase phase, long steps, std::int16_t sheetCount) const {
    // The final scores count two steps a sheet, the four rank passes six.
    switch (phase) {
    case RunObserver::Statistics: return 2L * sheetCount;
    case RunObserver::Ranks: return 6L * sheetCount;
    default: return steps;
    }
}

QString ZovaPlan::refusalMessage() const { return highestScoreMessage(); }

}  // namespace evaluation

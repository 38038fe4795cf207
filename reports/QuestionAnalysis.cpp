/*
 * Counts how often each answer was given to each question of an exam and writes the figures to the
 * frequency table. runQuestionAnalysis leads the way: analysisParts gives the parts with their
 * keys and lengths, countRecords feeds the exam's result records to a FrequencyCounter, and
 * writeRows replaces the old rows inside a transaction. Reading comes wholly before writing, so an
 * exam whose results cannot be read leaves the earlier analysis alone. Failures of the result
 * table or the writing come back as an outcome, which analysisMessage puts into words.
 */
#include "reports/QuestionAnalysis.h"

#include "core/Answers.h"
#include "core/Modes.h"
#include "core/NumericValue.h"
#include "core/SharedValues.h"
#include "core/ZovaScores.h"
#include "db/ExamRecords.h"

#include <algorithm>
#include <cmath>

namespace reports {

namespace {

constexpr char16_t kSozel[] = u"Sözel";
constexpr char16_t kSayisal[] = u"Sayısal";

// How a mode's result records are read.
struct RecordFields {
    QString booklet;
    QString group;
    // One field for each part, in the order in which analysisParts lists the parts.
    std::vector<QString> answers;
};

// The modes differ in the name of the booklet field and in the number of answer strings; the group
// field is the same.
RecordFields recordFields(core::Mode mode) {
    if (mode == core::Mode::Zova)
        return {QStringLiteral("E_Kit"), QStringLiteral("E_Grno"), {QStringLiteral("E_CEVSOS"), QStringLiteral("E_CEVFEN")}};
    return {QStringLiteral("E_KT"), QStringLiteral("E_Grno"), {QStringLiteral("E_CEVSOS")}};
}

// A question count typed into the context: the whole part of its numeric value, 0 for a text that
// holds no number.
int countOfText(const QString& text) {
    try {
        const double v = core::numericValue(text);
        // Capped before the cast so that a huge number still fits an int. 45.9 gives 45; zero, a
        // negative or a non-finite value gives 0.
        return std::isfinite(v) && v > 0 ? static_cast<int>(std::min(std::floor(v), 1.0e6)) : 0;
    } catch (const core::NumericOverflow&) {
        return 0;
    }
}

// The first mode's positions of each part from the exam's constants: the sum of the part's six
// subject counts; 120 when the exam has no constants or none of the six holds a value.
std::array<int, 2> zovaPartPositions(const QString& examNo, dao::Recordset* constants) {
    // The full key length stands for both parts until the constants supply something better.
    const int full = core::answerKeyLength(core::Mode::Zova);
    std::array<int, 2> positions{full, full};
    if (!constants)
        return positions;
    bool found = false;
    // A lookup that fails leaves found false, so an unreadable constants table is treated like an
    // exam without constants.
    dao::tolerate([&] { found = db::lookUpExam(*constants, examNo) == db::ExamLookup::Found; });
    if (!found)
        return positions;
    const db::ExamConstants c = db::readExamConstants(core::Mode::Zova, *constants);
    for (std::size_t part = 0; part < 2; ++part) {
        double sum = 0;
        bool any = false;
        for (std::size_t s = 0; s < std::size_t(core::kZovaSubjectsPerPart); ++s) {
            // The counts lie in one flat list, the first part's six and then the second's: subject
            // 2 of part 1 is at 1 * 6 + 2 = 8.
            const std::size_t i = part * std::size_t(core::kZovaSubjectsPerPart) + s;
            if (i >= c.questionCounts.size() || !c.questionCounts[i].value.isValid() ||
                c.questionCounts[i].value.isNull())
                continue;
            // Tells a part whose counts are all missing, which keeps the full length, from one
            // whose counts add up to 0, which gets no positions.
            any = true;
            sum += c.questionCounts[i].value.toDouble();
        }
        // Held within the key: a sum of 130 gives 120.
        if (any)
            positions[part] = std::clamp(static_cast<int>(std::floor(sum)), 0, full);
    }
    return positions;
}

// Counts every record of the result table in one pass into `counted`, telling the observer of
// each, and leaves the table past its last record, as a walk through the records would. A field
// the table lacks reads as the empty text.
void countRecords(const AnalysisRequest& request, const RecordFields& fields, dao::Recordset& rs,
                  FrequencyCounter& counter, long& counted) {
    // The table's definition is asked first, so that only fields it really has are requested from
    // it.
    const dao::TableDef def = rs.tableDef();
    QStringList present;
    // Returns the field's place among the requested texts, or -1 when the table lacks it. If only
    // the group is missing in the first mode, the booklet is 0, the group -1 and the answers 1 and
    // 2.
    auto place = [&](const QString& field) {
        if (!def.field(field))
            return -1;
        present << field;
        return static_cast<int>(present.size() - 1);
    };
    const int booklet = place(fields.booklet);
    const int group = request.byGroup ? place(fields.group) : -1;
    std::vector<int> answers;
    for (const QString& field : fields.answers)
        answers.push_back(place(field));
    auto textAt = [](const QStringList& texts, int i) { return i < 0 ? QString() : texts.at(i); };
    // One record is refilled for every row, so each of its members has to be set on every pass,
    // with an empty text where the field is absent.
    AnalysedRecord record;
    record.answers.resize(answers.size());
    rs.forEachRecord(present, [&](const QStringList& texts) {
        if (request.observer.record)
            request.observer.record();
        record.booklet = textAt(texts, booklet);
        record.group = textAt(texts, group);
        for (std::size_t i = 0; i < answers.size(); ++i)
            record.answers[i] = textAt(texts, answers[i]);
        counter.add(record);
        // Raised record by record through the reference, so the caller's result holds the number
        // reached even if the reading fails midway.
        ++counted;
    });
    rs.moveLast();
    rs.moveNext();
}

// An absent figure becomes an invalid QVariant, which keeps "no value" apart from a real 0.
QVariant orNull(const std::optional<std::int32_t>& v) { return v ? QVariant(*v) : QVariant(); }
QVariant orNull(const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(); }

// The fields of a row in the order they are given: the key, then each count beside its share.
QStringList rowFields(bool byGroup) {
    // The two arrays run in parallel, so the list goes on as a, yuzdeA, b, yuzdeB. writeRows must
    // supply its values in exactly this order.
    static const char* const kCounts[kFrequencyColumns] = {"a", "b", "c", "d", "e", "bos", "gecersiz"};
    static const char* const kShares[kFrequencyColumns] = {"yuzdeA", "yuzdeB", "yuzdeC", "yuzdeD",
                                                           "yuzdeE", "yuzdeBos", "yuzdeG"};
    QStringList fields{QStringLiteral("Kitap")};
    if (byGroup)
        fields << QStringLiteral("grup");
    fields << QStringLiteral("sozelsayisal") << QStringLiteral("soruno") << QStringLiteral("dogru");
    for (int c = 0; c < kFrequencyColumns; ++c)
        fields << QLatin1String(kCounts[c]) << QLatin1String(kShares[c]);
    return fields;
}

void writeRows(const AnalysisRequest& request, const FrequencyCounter& counter) {
    dao::Recordset& rs = request.frequencies;
    // The old rows go first, so this has to run inside the caller's transaction; otherwise a later
    // failure would lose the earlier analysis.
    request.database.deleteAllRecords(rs.tableName());
    rs.setIndex(QStringLiteral("Kitap"));
    // The rows go in without the index kept up row by row; it is built once over all of them.
    dao::SuspendedIndexes indexes(request.database, rs.tableName());
    dao::RecordAppender appender(rs, rowFields(request.byGroup));
    std::vector<QVariant> values;
    long written = 0;
    counter.forEachRow([&](const FrequencyRow& row) {
        // The same vector serves every row. Its values follow rowFields one for one, including the
        // group that is present only when asked for; a change to one needs the same change in the
        // other.
        values.clear();
        values.emplace_back(row.booklet);
        if (request.byGroup)
            values.emplace_back(row.group);
        values.emplace_back(row.part);
        values.emplace_back(row.question);
        values.emplace_back(row.key);
        for (std::size_t c = 0; c < kFrequencyColumns; ++c) {
            values.push_back(orNull(row.counts[c]));
            values.push_back(orNull(row.percentages[c]));
        }
        appender.add(values);
        // The low ten bits are zero at every 1024th row, so the observer hears at rows 1024, 2048
        // and so on rather than at each one.
        if ((++written & 1023) == 0 && request.observer.alive)
            request.observer.alive();
    });
    // Done before returning, and so before the caller commits: a dao::Error from here still counts
    // as a failed write.
    indexes.restoreAll();
}

}  // namespace

std::vector<FrequencyPart> analysisParts(core::Mode mode, const core::ExamContext& context,
                                         dao::Recordset* constants) {
    switch (mode) {
    case core::Mode::Zova: {
        // The position counts are in the same order as the parts, index 0 for Sözel and 1 for
        // Sayısal.
        const std::array<int, 2> positions = zovaPartPositions(context.ZovaExamNo, constants);
        return {FrequencyPart{QString::fromUtf16(kSozel), context.AnswerKeySozel, positions[0]},
                FrequencyPart{QString::fromUtf16(kSayisal), context.AnswerKeySayisal, positions[1]}};
    }
    case core::Mode::DersBasari: {
        // The smaller of the typed count and the key length: a count beyond the key is cut to it,
        // and one that cannot be read gives 0 positions.
        const int positions = std::min(countOfText(context.DersBasariQuestionCount),
                                       core::answerKeyLength(core::Mode::DersBasari));
        return {FrequencyPart{context.DersBasariCourse, context.DersBasariKey, positions}};
    }
    // This mode has no parts to analyse and gets the empty list below.
    case core::Mode::Zova2: break;
    }
    return {};
}

QString analysisMessage(const AnalysisResult& result) {
    switch (result.outcome) {
    case AnalysisOutcome::NoExam: return QStringLiteral("Sınav no girilmedi");
    case AnalysisOutcome::NotEvaluated: return QStringLiteral("Bu sınav değerlendirilmemiş");
    case AnalysisOutcome::WriteFailed:
        // The only message with a detail: the database error's text follows on a line of its own.
        return QStringLiteral("Soru analizi yazılamadı; önceki analiz olduğu gibi duruyor.") + core::shared::LineBreak + result.error;
    case AnalysisOutcome::Done: break;
    }
    return {};
}

AnalysisResult runQuestionAnalysis(const AnalysisRequest& request) {
    // Done is not assigned anywhere below; a run that reaches the end returns the outcome the
    // result started with.
    AnalysisResult result;
    const QString examNo = request.context.examNo(request.mode);
    if (examNo.isEmpty()) {
        result.outcome = AnalysisOutcome::NoExam;
        return result;
    }

    const std::vector<FrequencyPart> parts = analysisParts(request.mode, request.context, request.constants);
    FrequencyCounter counter(parts, request.byGroup);
    const RecordFields fields = recordFields(request.mode);
    try {
        dao::Recordset rs = request.database.openTable(core::resultTableName(request.mode, examNo));
        const long records = rs.recordCount();
        if (records > 0 && request.observer.start)
            request.observer.start(records);
        // An empty result table is not an error: counting is skipped, and the run goes on to
        // replace the old rows.
        if (records > 0)
            countRecords(request, fields, rs, counter, result.records);
        // Handed over only after the counting, since rs must not be used once moved from. The
        // caller thus has the table even if the writing below fails, but not if the reading did.
        request.resultTable = std::move(rs);
    } catch (const dao::Error&) {
        result.outcome = AnalysisOutcome::NotEvaluated;
        return result;
    }

    // The analysis by group says nothing of its percentages.
    if (request.observer.status && !request.byGroup)
        request.observer.status(QStringLiteral("Yüzdeler hesaplanıyor..."));
    try {
        dao::Transaction transaction(request.database);
        writeRows(request, counter);
        transaction.commit();
        // Set after the commit, so a failed write does not report rows that were not kept.
        result.rows = counter.rowCount();
    } catch (const dao::Error& e) {
        result.outcome = AnalysisOutcome::WriteFailed;
        result.error = QString::fromStdString(e.what());
    }
    return result;
}

// Appends the fields to frekansF one at a time in the order listed, with no check for fields
// already there and no transaction of its own.
void AddItemAnalysisFields(dao::Database& sinav) {
    const dao::FieldDef fields[] = {
        {QStringLiteral("UstD"), dao::FieldType::Integer, 0},      {QStringLiteral("AltD"), dao::FieldType::Integer, 0},
        {QStringLiteral("UstYuzde"), dao::FieldType::Single, 0},   {QStringLiteral("AltYuzde"), dao::FieldType::Single, 0},
        {QStringLiteral("Gucluk"), dao::FieldType::Single, 0},     {QStringLiteral("Ayirt"), dao::FieldType::Single, 0},
        {QStringLiteral("Yorum"), dao::FieldType::Text, 30},
    };
    for (const dao::FieldDef& f : fields)
        sinav.appendField(QStringLiteral("frekansF"), f);
}

}  // namespace reports

/*
 * Turns a report identifier into everything its viewer needs. A fixed table gives each report its
 * definition, mode and switches, and those switches decide which texts, key columns and logo hook
 * apply. loadReport drives the rest: it picks the index, reads the result rows through a read-only
 * connection, and then fills the report input from the environment it was given. Rows come first,
 * because failing to get them means there is nothing to print, while later gaps in keys or logo
 * still leave a printable report.
 */
#include "reports/ReportLoading.h"

#include "core/Modes.h"
#include "db/ExamRecords.h"
#include "platform/report/RecordsetRows.h"

#include <QDir>
#include <QImage>

namespace reports {

namespace {

using core::Mode;

// Copied into the design table when it is first built, so viewerDesign must not be called from
// another file's static initialisation, where these may not be constructed yet.
const QString kSection2 = QStringLiteral("Section2");
const QString kSection6 = QStringLiteral("Section6");

// In the order of Report.
std::vector<ViewerDesign> makeDesigns() {
    const QString karne = QStringLiteral("Karne"), liste = QStringLiteral("Liste");
    auto def = [](const char* name) { return QLatin1String(name); };
    // viewerDesign finds a row by position and does not look at its report field: PreListeD has
    // the value 8 and must stay the ninth row. A new report needs its row at the same place as its
    // enumerator.
    return {
        {.report = Report::PreKarne, .caption = karne, .definition = def("Karne"), .mode = Mode::Zova, .card = true},
        {.report = Report::PreListe1, .caption = liste, .definition = def("Liste1"), .mode = Mode::Zova,
         .exportPrompt = true},
        {.report = Report::PreGYGKListe, .caption = liste, .definition = def("GYGKListe"), .mode = Mode::Zova,
         .exportPrompt = true},
        {.report = Report::PreEBListe, .caption = liste, .definition = def("EBListe"), .mode = Mode::Zova,
         .exportPrompt = true},
        {.report = Report::PreIsimListe, .caption = liste, .definition = def("IsimListe"), .mode = Mode::Zova,
         .nameList = true, .exportPrompt = true},
        {.report = Report::PreKarne2, .caption = karne, .definition = def("Karne2"), .mode = Mode::Zova2, .card = true},
        {.report = Report::PreListeOO, .caption = liste, .definition = def("ListeOO"), .mode = Mode::Zova2,
         .exportPrompt = true},
        {.report = Report::PreListeOOTel, .caption = liste, .definition = def("ListeOOTel"), .mode = Mode::Zova2,
         .exportPrompt = true},
        {.report = Report::PreListeD, .caption = liste, .definition = def("ListeD"), .mode = Mode::DersBasari,
         .logoSection = kSection2},
        {.report = Report::PreListeD1, .caption = liste, .definition = def("ListeD1"), .mode = Mode::DersBasari,
         .logoSection = kSection6},
        {.report = Report::PreListeDNo, .caption = liste, .definition = def("ListeDNo"), .mode = Mode::DersBasari,
         .logoSection = kSection2},
        {.report = Report::PreListeD1No, .caption = liste, .definition = def("ListeD1No"), .mode = Mode::DersBasari,
         .logoSection = kSection6},
    };
}

// A text object of the definitions that the loading fills, and what it is filled with.
struct NamedText {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture and must take everything from
    // the two parameters; that also lets the entries be constexpr.
    QString (*value)(Mode mode, const ReportEnvironment& environment);
};

// A text of the exam context where confirming the exam put it; empty where the mode keeps none.
const QString& contextText(const core::ExamContext& c, QString core::ExamContext::*text) {
    // Static because a reference to it is returned; the other branch refers into c and is valid as
    // long as c is.
    static const QString kNone;
    return text ? c.*text : kNone;
}

constexpr NamedText kInstitution{"Text19", [](Mode m, const ReportEnvironment& e) {
    return contextText(e.context, db::constantsTexts(m).institution);
}};
constexpr NamedText kExamDate{"Text33", [](Mode m, const ReportEnvironment& e) {
    return contextText(e.context, db::constantsTexts(m).date);
}};
constexpr NamedText kCourse{"Text17", [](Mode m, const ReportEnvironment& e) {
    return contextText(e.context, db::constantsTexts(m).course);
}};
constexpr NamedText kSortCaption{"Text25", [](Mode, const ReportEnvironment& e) { return e.sortCaption; }};
constexpr NamedText kExamTitle{"Text23", [](Mode m, const ReportEnvironment& e) { return examTitle(m, e.context); }};

// In the order the viewer fills them.
std::vector<NamedText> textsOf(const ViewerDesign& v) {
    // Must be tested first: PreIsimListe is neither a card nor a course list and would otherwise
    // get the three texts of the last line.
    if (v.nameList)
        return {};
    if (v.card)
        return {kInstitution, kExamDate};
    if (v.mode == Mode::DersBasari)
        return {kInstitution, kCourse, kSortCaption, kExamTitle};
    return {kInstitution, kSortCaption, kExamTitle};
}

// The card prints above a candidate's answers the key of the booklet that candidate took, from
// the printed exam's own key record, never the working copy that the last chosen exam of either
// mode left behind.
report::Rows withBookletKeys(const report::Rows& rows, Mode mode, const QString& examNo, const dao::Database& db) {
    std::array<std::optional<db::BookletKey>, core::kBookletCount> keys;
    // If the table cannot be opened or the exam is not found, all keys stay empty and the cards
    // are still produced, with Null key columns.
    dao::tolerate([&] {
        dao::Recordset keyRecords = db.openTable(QLatin1String(core::modeFacts(mode).keyTable));
        if (db::lookUpExam(keyRecords, examNo) != db::ExamLookup::Found)
            return;
        // Each booklet is tolerated by itself, so one unreadable key leaves the others usable.
        for (int b = 0; b < core::kBookletCount; ++b)
            dao::tolerate([&] { keys[size_t(b)] = db::readBookletKey(keyRecords, mode, b); });
    });
    QStringList columns = rows.columns();
    // Appended at the end, so the original columns keep their positions and the two key values can
    // simply be pushed last, in this order.
    columns << QStringLiteral("AnahtarSozel") << QStringLiteral("AnahtarSayisal");
    report::Rows joined(columns);
    const int kit = rows.column(QStringLiteral("E_Kit"));
    for (size_t r = 0; r < rows.size(); ++r) {
        std::vector<QVariant> values;
        values.reserve(size_t(columns.size()));
        for (int c = 0; c < rows.columns().size(); ++c)
            values.push_back(rows.at(r, c));
        // The booklet the candidate was judged by: a Null E_Kit is booklet A, as a blank one is.
        const int booklet = core::bookletIndex(kit >= 0 ? rows.at(r, kit).toString() : QString());
        // A negative booklet index means no key. The conditional yields a temporary optional,
        // which the const reference keeps alive for this pass of the loop.
        const auto& key = booklet >= 0 ? keys[size_t(booklet)] : std::nullopt;
        values.push_back(key ? QVariant(key->strings[0]) : QVariant());
        values.push_back(key ? QVariant(key->strings[1]) : QVariant());
        joined.append(std::move(values));
    }
    return joined;
}

void setLogoHook(report::ReportInput& input, const QString& section, bool logoOnLists, const QString& folder) {
    const QString name = QStringLiteral("Picture1");
    if (!logoOnLists) {
        input.setFormatHook(section, [name](report::SectionFormat& f) { f.suppress(name); });
        return;
    }
    // Read once: the hook runs for every page or group. A file that does not load leaves the
    // definition's placeholder in place.
    const QImage logo(QDir(folder).filePath(QStringLiteral("logo.bmp")));
    // Captured by value, since the hook is stored in the input and runs after this function has
    // returned.
    input.setFormatHook(section, [name, logo](report::SectionFormat& f) {
        if (!logo.isNull())
            f.setPicture(name, logo);
    });
}

}  // namespace

const ViewerDesign& viewerDesign(Report report) {
    static const std::vector<ViewerDesign> designs = makeDesigns();
    // The index is not range-checked; report must be one of the enumerators.
    return designs[static_cast<size_t>(report)];
}

// Uses the same textsOf as loadReport, so the names listed are exactly those filled; empty for the
// name list.
QStringList namedTexts(Report report) {
    QStringList names;
    for (const NamedText& t : textsOf(viewerDesign(report)))
        names << QLatin1String(t.name);
    return names;
}

// "Liste1" becomes ":/reports/Liste1.json", a Qt resource path.
QString definitionPath(const QString& name) { return QStringLiteral(":/reports/") + name + QStringLiteral(".json"); }

QString resultIndex(Report report, const QString& sortIndex) {
    if (!viewerDesign(report).nameList)
        return sortIndex;
    // For the name list even an empty sort index gives "Numara", so it opens with no order chosen;
    // the other reports pass the empty index on and loadReport returns nothing.
    return sortIndex == QLatin1String("E_Adi") ? sortIndex : QStringLiteral("Numara");
}

QString examTitle(Mode mode, const core::ExamContext& context) {
    // The date is used as stored, while the number is trimmed: " 7 " in a ZOVA mode gives the date
    // followed by " Tarihinde yapılan 7 numaralı ZOVA Deneme Sınavı".
    return contextText(context, db::constantsTexts(mode).date) + QStringLiteral(" Tarihinde yapılan ") + context.examNo(mode).trimmed() +
           (mode == Mode::DersBasari ? QStringLiteral(" numaralı Ders Başarı Sınavı")
                                     : QStringLiteral(" numaralı ZOVA Deneme Sınavı"));
}

std::optional<LoadedReport> loadReport(Report report, const ReportEnvironment& env) {
    const ViewerDesign& design = viewerDesign(report);
    const Mode mode = design.mode;
    const core::ModeFacts& facts = core::modeFacts(mode);
    const QString examNo = env.context.examNo(mode);
    const QString index = resultIndex(report, env.sortIndex);

    LoadedReport loaded;
    report::Rows rows;
    // An empty index stops here before the database is opened.
    const bool opened = !index.isEmpty() && dao::tolerate([&] {
        loaded.database = dao::Database::openReadOnly(
            QDir(env.installationFolder).filePath(QLatin1String(facts.databaseFile)));
        dao::Recordset result = loaded.database.openTable(core::resultTableName(mode, examNo));
        // Set before the rows are read, because their order comes from it. The rows are copied out
        // inside the tolerated block, so a failure halfway through also counts as not opened.
        result.setIndex(index);
        rows = report::rowsFromRecordset(result);
    });
    if (!opened)
        return std::nullopt;

    // Outside the tolerated block, so a DefinitionError reaches the caller instead of passing for
    // an exam that was not evaluated.
    loaded.definition = report::loadDefinition(definitionPath(design.definition));
    report::ReportInput& input = loaded.input;
    // For lists the rows are moved out, so rows must not be used after this line.
    input.table1 = design.card ? withBookletKeys(rows, mode, examNo, loaded.database) : std::move(rows);
    if (design.card)
        input.select = env.cardSelection;

    for (const NamedText& text : textsOf(design))
        input.setText(QLatin1String(text.name), text.value(mode, env));
    if (!design.logoSection.isEmpty())
        setLogoHook(input, design.logoSection, env.logoOnLists, env.installationFolder);
    return loaded;
}

}  // namespace reports

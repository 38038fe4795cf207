#include "reports/ReportLoading.h"

#include "core/Modes.h"
#include "db/ExamRecords.h"
#include "platform/report/RecordsetRows.h"

#include <QDir>
#include <QImage>

namespace reports {

namespace {

using core::Mode;

const QString kSection2 = QStringLiteral("Section2");
const QString kSection6 = QStringLiteral("Section6");

std::vector<ViewerDesign> makeDesigns() {
    const QString karne = QStringLiteral("Karne"), liste = QStringLiteral("Liste");
    auto d = [](Report r, QString caption, const char* def, Mode m, bool card, bool name, bool prompt, QString logo) {
        return ViewerDesign{r, std::move(caption), QLatin1String(def), m, card, name, prompt, std::move(logo)};
    };
    return {
        d(Report::PreKarne, karne, "Karne", Mode::Zova, true, false, false, {}),
        d(Report::PreListe1, liste, "Liste1", Mode::Zova, false, false, true, {}),
        d(Report::PreGYGKListe, liste, "GYGKListe", Mode::Zova, false, false, true, {}),
        d(Report::PreEBListe, liste, "EBListe", Mode::Zova, false, false, true, {}),
        d(Report::PreIsimListe, liste, "IsimListe", Mode::Zova, false, true, true, {}),
        d(Report::PreKarne2, karne, "Karne2", Mode::Zova2, true, false, false, {}),
        d(Report::PreListeOO, liste, "ListeOO", Mode::Zova2, false, false, true, {}),
        d(Report::PreListeOOTel, liste, "ListeOOTel", Mode::Zova2, false, false, true, {}),
        d(Report::PreListeD, liste, "ListeD", Mode::DersBasari, false, false, false, kSection2),
        d(Report::PreListeD1, liste, "ListeD1", Mode::DersBasari, false, false, false, kSection6),
        d(Report::PreListeDNo, liste, "ListeDNo", Mode::DersBasari, false, false, false, kSection2),
        d(Report::PreListeD1No, liste, "ListeD1No", Mode::DersBasari, false, false, false, kSection6),
    };
}

QString institution(Mode mode, const core::ExamContext& c) {
    switch (mode) {
    case Mode::Zova: return c.ZovaInstitution;
    case Mode::Zova2: return c.Zova2Institution;
    case Mode::DersBasari: break;
    }
    return c.DersBasariInstitution;
}

QString examDate(Mode mode, const core::ExamContext& c) {
    switch (mode) {
    case Mode::Zova: return c.ZovaExamDate;
    case Mode::Zova2: return c.Zova2ExamDate;
    case Mode::DersBasari: break;
    }
    return c.DersBasariExamDate;
}

// The card prints above a candidate's answers the key of the booklet that candidate took, from
// the printed exam's own key record, never the working copy that the last chosen exam of either
// mode left behind.
report::Rows withBookletKeys(const report::Rows& rows, Mode mode, const QString& examNo, const dao::Database& db) {
    std::array<std::optional<db::BookletKey>, core::kBookletCount> keys;
    dao::tolerate([&] {
        dao::Recordset keyRecords = db.openTable(QLatin1String(core::modeFacts(mode).keyTable));
        if (db::lookUpExam(keyRecords, examNo) != db::ExamLookup::Found)
            return;
        for (int b = 0; b < core::kBookletCount; ++b)
            dao::tolerate([&] { keys[size_t(b)] = db::readBookletKey(keyRecords, mode, b); });
    });
    QStringList columns = rows.columns();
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
    input.setFormatHook(section, [name, logo](report::SectionFormat& f) {
        if (!logo.isNull())
            f.setPicture(name, logo);
    });
}

}  // namespace

const ViewerDesign& viewerDesign(Report report) {
    static const std::vector<ViewerDesign> designs = makeDesigns();
    return designs[static_cast<size_t>(report)];
}

QStringList namedTexts(Report report) {
    const ViewerDesign& v = viewerDesign(report);
    if (v.nameList)
        return {};
    if (v.card)
        return {QStringLiteral("Text19"), QStringLiteral("Text33")};
    if (v.mode == Mode::DersBasari)
        return {QStringLiteral("Text19"), QStringLiteral("Text17"), QStringLiteral("Text25"), QStringLiteral("Text23")};
    return {QStringLiteral("Text19"), QStringLiteral("Text25"), QStringLiteral("Text23")};
}

QString definitionPath(const QString& name) { return QStringLiteral(":/reports/") + name + QStringLiteral(".json"); }

QString resultIndex(Report report, const QString& sortIndex) {
    if (!viewerDesign(report).nameList)
        return sortIndex;
    return sortIndex == QLatin1String("E_Adi") ? sortIndex : QStringLiteral("Numara");
}

QString examTitle(Mode mode, const core::ExamContext& context) {
    return examDate(mode, context) + QStringLiteral(" Tarihinde yapılan ") + context.examNo(mode).trimmed() +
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
    const bool opened = !index.isEmpty() && dao::tolerate([&] {
        loaded.database = dao::Database::openReadOnly(
            QDir(env.installationFolder).filePath(QLatin1String(facts.databaseFile)));
        dao::Recordset result = loaded.database.openTable(core::resultTableName(mode, examNo));
        result.setIndex(index);
        rows = report::rowsFromRecordset(result);
    });
    if (!opened)
        return std::nullopt;

    loaded.definition = report::loadDefinition(definitionPath(design.definition));
    report::ReportInput& input = loaded.input;
    input.table1 = design.card ? withBookletKeys(rows, mode, examNo, loaded.database) : std::move(rows);
    if (design.card)
        input.select = env.cardSelection;

    const core::ExamContext& c = env.context;
    for (const QString& text : namedTexts(report)) {
        if (text == QLatin1String("Text19"))
            input.setText(text, institution(mode, c));
        else if (text == QLatin1String("Text33"))
            input.setText(text, examDate(mode, c));
        else if (text == QLatin1String("Text17"))
            input.setText(text, c.DersBasariCourse);
        else if (text == QLatin1String("Text25"))
            input.setText(text, env.sortCaption);
        else
            input.setText(text, examTitle(mode, c));
    }
    if (!design.logoSection.isEmpty())
        setLogoHook(input, design.logoSection, env.logoOnLists, env.installationFolder);
    return loaded;
}

}  // namespace reports

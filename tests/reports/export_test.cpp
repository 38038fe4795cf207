// The twelve reports exported as sheets: each column headed by the texts that stand over it on
// paper, the title lines as they print, groups and means lines where the report prints them.
#include "ReportData.h"
#include "platform/report/Export.h"
#include "reports/ReportLoading.h"
#include "support/InstallFolder.h"

namespace {

using reports::Report;

// Works on all three exams, as the reports exported here span the modes.
class ReportExportTest : public report_data::ReportDatabasesTest {
protected:
    void SetUp() override {
        ReportDatabasesTest::SetUp();
        writeAllExams();
    }
    // Sets order and caption in the fixture's environment, then loads and exports. A failed load
    // is recorded by EXPECT, since ASSERT cannot be used in a function that returns a value, and
    // an empty table comes back instead of a read from the empty optional.
    report::ExportTable tableOf(Report r, const QString& sortIndex, const QString& sortCaption) {
        env.sortIndex = sortIndex;
        env.sortCaption = sortCaption;
        std::optional<reports::LoadedReport> loaded = reports::loadReport(r, env);
        EXPECT_TRUE(loaded) << reports::reportName(r).toStdString();
        return loaded ? report::detailTable(loaded->definition, loaded->input) : report::ExportTable{};
    }
};

// A heading joins the texts above a column from top to bottom: "GENEL KÜLTÜR" over "T. YURT." over
// "Doğru" gives "GENEL KÜLTÜR T. YURT. Doğru".
TEST_F(ReportExportTest, ColumnsAreHeadedByTheTextsStackedOverThem) {
    struct Case {
        Report report;
        const char* sort;
        std::vector<const char*> headings;  // the first ones
    };
    const Case cases[] = {
        {Report::PreListe1, "der_ZOV",
         {"Sıra", "Adı Soyadı", "GENEL YETENEK Doğru", "GENEL YETENEK Yanlış", "GENEL YETENEK Net",
          "GENEL YETENEK Sıra", "GENEL KÜLTÜR Doğru"}},
        {Report::PreGYGKListe, "der_ZOV",
         {"Sıra", "Adı Soyadı", "GENEL YETENEK TÜRKÇE Doğru", "GENEL YETENEK TÜRKÇE Yanlış",
          "GENEL YETENEK MATEMATİK Doğru", "GENEL YETENEK MATEMATİK Yanlış", "GENEL KÜLTÜR İNK. TAR. Doğru",
          "GENEL KÜLTÜR İNK. TAR. Yanlış", "GENEL KÜLTÜR COĞRAFYA Doğru", "GENEL KÜLTÜR COĞRAFYA Yanlış",
          "GENEL KÜLTÜR T. KÜLTÜRÜ Doğru", "GENEL KÜLTÜR T. KÜLTÜRÜ Yanlış", "GENEL KÜLTÜR T. YURT. Doğru",
          "GENEL KÜLTÜR T. YURT. Yanlış", "TOPLAM Top. Net", "TOPLAM GY Sıra", "TOPLAM GK Sıra"}},
        {Report::PreListeOO, "der_ZOV1",
         {"Sıra", "TC Kimlik No", "Adı Soyadı", "GENEL YETENEK Doğru", "GENEL YETENEK Yanlış",
          "GENEL YETENEK Net", "GENEL YETENEK Sıra", "GENEL KÜLTÜR Doğru", "GENEL KÜLTÜR Yanlış",
          "GENEL KÜLTÜR Net", "GENEL KÜLTÜR Sıra", "ZOVAP1"}},
        {Report::PreKarne, "der_ZOV",
         {"Adı Soyadı", "GENEL YETENEK Doğru", "GENEL YETENEK Yanlış", "GENEL YETENEK Puan", "GENEL YETENEK Sıra",
          "GENEL YETENEK Ortalamalar"}},
        {Report::PreListeD1, "GrupSos",
         {"Grubu", "Sıra", "No", "Adı Soyadı", "Doğru", "Yanlış", "Net", "Puan", "Grup Sıra", "Genel Sıra"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(reports::reportName(c.report).toStdString());
        const report::ExportTable t = tableOf(c.report, QLatin1String(c.sort), QStringLiteral("Sıra"));
        // Stops the test before the loop could index past the end; further columns are allowed.
        ASSERT_GE(t.headings.size(), qsizetype(c.headings.size()));
        for (size_t i = 0; i < c.headings.size(); ++i)
            EXPECT_EQ(t.headings[qsizetype(i)].toStdString(), c.headings[i]) << i;
    }
    // The card's answer rows: the block's label carried down to its second row.
    const QStringList card = tableOf(Report::PreKarne, "der_ZOV", {}).headings;
    EXPECT_TRUE(card.contains("GENEL YETENEK Öğrenci")) << card.join('|').toStdString();
    // A second column with the same joined heading is told apart by a number.
    EXPECT_TRUE(card.contains("GENEL YETENEK Doğru (2)"));  // the key row, beside the count of right answers
    EXPECT_TRUE(card.contains("TOPLAM Doğru"));
}

TEST_F(ReportExportTest, TitlesPrintedValuesGroupsAndMeansLines) {
    const report::ExportTable list = tableOf(Report::PreListe1, "der_ZOV", QStringLiteral("ZOVA Puanı"));
    ASSERT_EQ(list.titles.size(), 3);
    EXPECT_EQ(list.titles[0], env.context.ZovaInstitution);
    // Just the fixed ending is compared; the date and the exam number stand before it.
    EXPECT_TRUE(list.titles[1].endsWith(" numaralı ZOVA Deneme Sınavı"));
    EXPECT_EQ(list.titles[2], "Sıralama Şekli : ZOVA Puanı");
    ASSERT_FALSE(list.rows.empty());
    // The means are the last row and are marked by their kind; the label sits in the second
    // column, where candidates have their name.
    const auto& means = list.rows.back();
    EXPECT_EQ(means.kind, report::ExportTable::Row::Kind::Means);
    EXPECT_EQ(means.cells[1], report::Value::str("Ortalamalar"));
    // AYŞE YILMAZ is stored with blanks behind the name, so this fails if the export passes stored
    // text on untrimmed.
    for (const auto& row : list.rows)
        for (const report::Value& v : row.cells)
            if (v.type == report::Value::Type::Text)
                EXPECT_EQ(v.text, v.text.trimmed());

    // The course rows are written with the groups alternating, 001, 002, 001, 002, so one means
    // row for each, in the order 001, 002, shows that the rows were gathered by group first.
    const report::ExportTable grouped = tableOf(Report::PreListeD1No, "GrupSos", QStringLiteral("Grup No"));
    EXPECT_TRUE(grouped.grouped);
    QStringList groupsOfMeans;
    for (const auto& row : grouped.rows)
        if (row.kind == report::ExportTable::Row::Kind::Means) {
            // In a grouped table the first cell of a means row names the group it belongs to.
            groupsOfMeans << row.cells[0].text;
            EXPECT_EQ(row.cells[1], report::Value::str("Ortalamalar"));  // the footer has no label of its own
        }
    EXPECT_EQ(groupsOfMeans, (QStringList{"001", "002"}));
    EXPECT_EQ(grouped.rows.back().kind, report::ExportTable::Row::Kind::Means);  // no overall means
}

}  // namespace

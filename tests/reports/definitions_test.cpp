// The twelve report definitions as files: each passes the engine's lint with the texts its viewer
// fills, and every field it reads from the result table is one the program creates, of the same
// kind; the grouped course lists keep a group's means on the page of its last line.
#include "db/DersBasariResultTable.h"
#include "db/ResultTables.h"
#include "platform/report/Definition.h"
#include "platform/report/Layout.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

struct DefinitionCase {
    const char* name;
    QStringList namedTexts;
    dao::TableDef resultTable;
};

std::vector<DefinitionCase> definitions() {
    const QStringList card = {"Text19", "Text33"};
    const QStringList zovaList = {"Text19", "Text25", "Text23"};
    const QStringList courseList = {"Text19", "Text17", "Text25", "Text23"};
    const dao::TableDef zova = db::zovaResultTableDef(QStringLiteral("yux1"));
    const dao::TableDef zova2 = db::zova2ResultTableDef(QStringLiteral("zo21"));
    const dao::TableDef course = db::dersBasariResultTableDef(QStringLiteral("yux1"));
    return {
        {"Karne", card, zova},          {"Liste1", zovaList, zova},      {"GYGKListe", zovaList, zova},
        {"EBListe", zovaList, zova},    {"IsimListe", {}, zova},         {"Karne2", card, zova2},
        {"ListeOO", zovaList, zova2},   {"ListeOOTel", zovaList, zova2}, {"ListeD", courseList, course},
        {"ListeDNo", courseList, course}, {"ListeD1", courseList, course}, {"ListeD1No", courseList, course},
    };
}

QString definitionFile(const char* name) {
    return QDir(QStringLiteral(TEST_RESOURCES_DIR "/reports")).filePath(QLatin1String(name) + QStringLiteral(".json"));
}

TEST(ReportDefinitionsTest, EachPassesTheLintWithTheTextsItsViewerFills) {
    for (const DefinitionCase& c : definitions()) {
        SCOPED_TRACE(c.name);
        report::Definition def;
        ASSERT_NO_THROW(def = report::loadDefinition(definitionFile(c.name)));
        EXPECT_EQ(def.name, QLatin1String(c.name));
        EXPECT_EQ(report::lint(def, c.namedTexts).join(QLatin1Char('\n')).toStdString(), "");
    }
}

TEST(ReportDefinitionsTest, TheFieldsTheyReadAreThoseOfTheResultTables) {
    for (const DefinitionCase& c : definitions()) {
        SCOPED_TRACE(c.name);
        const report::Definition def = report::loadDefinition(definitionFile(c.name));
        ASSERT_EQ(def.data.size(), 1u);  // the cards join the keys to the result rows themselves
        for (const report::DataField& f : def.data[0].fields) {
            if (f.name.startsWith(QLatin1String("Anahtar")))
                continue;  // the key of the candidate's booklet, joined by the card viewers
            const dao::FieldDef* stored = c.resultTable.field(f.name);
            ASSERT_TRUE(stored) << f.name.toStdString();
            EXPECT_EQ(f.kind == report::FieldKind::Text,
                      stored->type == dao::FieldType::Text || stored->type == dao::FieldType::Memo)
                << f.name.toStdString();
        }
    }
}

// Groups 001, 002 and 003 of 20, 28 and 5 candidates: group 002's last line is the last that
// fits page 1, and its means do not fit below it.
TEST(ReportDefinitionsTest, TheGroupedCourseListsKeepAGroupsMeansWithItsLastLine) {
    for (const char* name : {"ListeD1", "ListeD1No"}) {
        SCOPED_TRACE(name);
        const report::Definition def = report::loadDefinition(definitionFile(name));
        QStringList columns;
        for (const report::DataField& f : def.data[0].fields)
            columns << f.name;
        report::ReportInput in;
        in.table1 = report::Rows(columns);
        int rank = 0;
        for (const auto& [group, size] : {std::pair{"001", 20}, {"002", 28}, {"003", 5}})
            for (int i = 1; i <= size; ++i) {
                std::vector<QVariant> v(size_t(columns.size()));
                v[size_t(columns.indexOf("e_grno"))] = QString::fromLatin1(group);
                v[size_t(columns.indexOf("e_derno"))] = QString::number(10000 + ++rank);
                v[size_t(columns.indexOf("e_sn"))] = i;
                in.table1.append(std::move(v));
            }
        const report::Pages p = report::layout(def, in);
        ASSERT_EQ(p.pages.size(), 2u);
        EXPECT_TRUE(p.texts(0).contains("10047"));
        EXPECT_FALSE(p.texts(0).contains("10048"));
        const QStringList second = p.texts(1);
        EXPECT_EQ(second.mid(0, 2), (QStringList{"48", "10048"}));
        EXPECT_LT(second.indexOf("14,50"), second.indexOf("Grubu"));  // group 002's mean of 1 … 28
        EXPECT_GT(second.indexOf("14,50"), second.indexOf("10048"));
    }
}

}  // namespace

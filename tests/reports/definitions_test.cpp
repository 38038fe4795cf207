// The twelve report definitions as files: each passes the engine's lint with the texts its viewer
// fills, and every field it reads from the result table is one the program creates, of the same
// kind.
#include "db/DersBasariResultTable.h"
#include "db/ResultTables.h"
#include "platform/report/Definition.h"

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

}  // namespace

/*
 * Table definitions are put together here as plain data, and only then handed to a dao::Database.
 * The two layout functions touch no database, so their results can be inspected or reused before
 * anything is stored. The functions that write check the table name against the catalogue first.
 * They differ on failure: creation lets a dao::Error reach the caller, while adding or deleting
 * fields swallows it.
 */
#include "legacy/LegacyLayouts.h"

#include "db/ExamDeletion.h"
#include "db/TableBuilding.h"
#include "platform/forms/Dialogs.h"

#include <initializer_list>

namespace legacy {

using db::build::onField;
using db::build::single;
using db::build::text;

namespace {

// Field and index names, in the layouts' order.
using Names = std::initializer_list<const char*>;

// A textSize of 0 selects single() for the whole call; any other value makes every name in it a
// text field of that size.
void append(std::vector<dao::FieldDef>& fields, Names names, int textSize = 0) {
    for (const char* name : names)
        fields.push_back(textSize ? text(QString::fromLatin1(name), textSize) : single(QString::fromLatin1(name)));
}

// Correct, wrong and net of each part: prefix + part + ending, e.g. "fen" "1" "d".
void appendCounts(std::vector<dao::FieldDef>& fields, const QString& prefix, const QStringList& parts,
                  Names endings) {
    // Endings vary fastest, so "E_" with F, M and D, Y, N gives E_FD, E_FY, E_FN, E_MD and so on;
    // this order becomes the field order of the table.
    for (const QString& part : parts)
        for (const char* ending : endings)
            fields.push_back(single(prefix + part + QString::fromLatin1(ending)));
}

// Counts from 1: numbered(3) gives "1", "2", "3", and 0 gives an empty list, which adds no fields.
QStringList numbered(int count) {
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << QString::number(i);
    return out;
}

// The tables this program ships or makes itself are never reshaped by these older layouts.
void refuseCatalogueName(const QString& table) {
    // Thrown inside dao::tolerate this ends the step silently; thrown outside it, the caller sees
    // the error.
    if (db::isCatalogueTable(table))
        throw dao::Error(dao::Error::Sql, "table name '" + table.toStdString() + "' belongs to the catalogue");
}

}  // namespace

dao::TableDef fourSubjectResultTableDef(const QString& table) {
    dao::TableDef t;
    t.name = table;
    auto& f = t.fields;
    f = {text("s_no", 4), text("E_Adi", 20), text("E_Grno", 3), text("E_DERNO", 5), text("E_KT", 1)};
    appendCounts(f, "E_", {"F", "M", "T", "S"}, {"D", "Y", "N"});
    append(f, {"E_FENPUAN", "E_MATPUAN", "E_TURPUAN", "E_SOSPUAN", "E_TOPPUAN",
               "der_fen", "der_mat", "der_tur", "der_sos", "der_top",
               "gder_fen", "gder_mat", "gder_tur", "gder_sos", "gder_top"});
    append(f, {"E_CEVFEN", "E_CEVMAT", "E_CEVTUR", "E_CEVSOS", "DFEN", "DMAT", "DTUR", "DSOS"}, 30);
    append(f, {"tt", "fenbas", "matbas", "turbas", "sosbas", "topbas",
               "E_FENPUANT", "E_MATPUANT", "E_TURPUANT", "E_SOSPUANT", "E_TOPPUANT"});
    // 4 subjects x 3 parts x 3 endings makes 36 fields, fen1d to sos3n.
    for (const char* subject : {"fen", "mat", "tur", "sos"})
        appendCounts(f, QString::fromLatin1(subject), numbered(3), {"d", "y", "n"});
    append(f, {"E_Top_Der", "E_Top_Gr_Der"});
    append(f, {"GrupAdi"}, 50);

    for (const char* field : {"E_Adi", "E_FENPUAN", "E_MATPUAN", "E_TURPUAN", "E_SOSPUAN", "E_TOPPUAN", "E_DERNO",
                              "der_fen", "der_mat", "der_tur", "der_sos", "der_top"})
        t.indexes.push_back(onField(QString::fromLatin1(field)));
    // With E_Grno leading, the records of one group lie together, ordered by der_fen within it.
    t.indexes.push_back({"GrupFen", {"E_Grno", "der_fen"}});
    t.indexes.push_back({"GrupMat", {"E_Grno", "der_mat"}});
    t.indexes.push_back({"GrupTur", {"E_Grno", "der_tur"}});
    t.indexes.push_back({"GrupSos", {"E_Grno", "der_sos"}});
    t.indexes.push_back({"GrupTop", {"E_Grno", "der_top"}});
    t.indexes.push_back(onField("E_TOPPUANT"));
    t.indexes.push_back(onField("E_Top_Der"));
    // Shares its name with a field but covers two others, so a seek on it takes E_Grno first, then
    // E_Top_Der.
    t.indexes.push_back({"E_Top_Gr_Der", {"E_Grno", "E_Top_Der"}});
    return t;
}

std::vector<dao::FieldDef> topicFields() {
    std::vector<dao::FieldDef> f;
    append(f, {"DFEN", "DSOS"}, 120);
    append(f, {"fenbas", "sosbas", "eabas"});
    const struct {
        const char* subject;
        int topics;
    } subjects[] = {{"MAT", 5}, {"FIZ", 4}, {"KIM", 4}, {"BIY", 4}, {"TUR", 5}, {"TAR", 4}, {"COG", 4}, {"FEL", 4}};
    // The topic counts add up to 34, times three endings is 102 fields; with the five above that
    // makes 107.
    for (const auto& s : subjects)
        appendCounts(f, QString::fromLatin1(s.subject), numbered(s.topics), {"D", "Y", "N"});
    return f;
}

void CreateFourSubjectResultTable(dao::Database& sinavDb, const QString& strTableName) {
    refuseCatalogueName(strTableName);
    db::build::createTableThenIndexes(sinavDb, fourSubjectResultTableDef(strTableName));
}

void AddTopicFieldsToResultTable(dao::Database& sinavDb, const QString& strTableName) {
    if (db::isCatalogueTable(strTableName))
        return;
    // Each field has its own tolerate, so one refusal doesn't stop the rest. On a table made from
    // fourSubjectResultTableDef, 22 names already exist regardless of case (DFEN, DSOS, fenbas,
    // sosbas, and parts 1 to 3 of MAT and TUR), so 85 are added and DFEN keeps its size of 30.
    for (const dao::FieldDef& field : topicFields())
        dao::tolerate([&] { sinavDb.appendField(strTableName, field); });
}

void AppendDeleteField(forms::Dialogs& dialogs, QWidget* owner, const StoredTableDef* tdfTemp,
                       const QString& strCommand, const QString& strName, std::optional<dao::FieldType> varType,
                       std::optional<int> varSize) {
    // Stays false when tableUpdatable throws, so a closed database or missing table ends in the
    // same message as a null tdfTemp.
    bool updatable = false;
    if (tdfTemp)
        dao::tolerate([&] { updatable = tdfTemp->database.tableUpdatable(tdfTemp->name); });
    if (!updatable) {
        dialogs.message(owner, QString::fromLatin1(kNotUpdatableMessage), forms::MsgButtons::Ok);
        return;
    }
    // tdfTemp is const, but changing fields needs a non-const Database; the copy shares the same
    // connection.
    dao::Database database = tdfTemp->database;
    dao::tolerate([&] {
        if (strCommand == QLatin1String("APPEND")) {
            refuseCatalogueName(tdfTemp->name);
            if (!varType)
                throw dao::Error(dao::Error::TypeMismatch, "a field needs a type");
            // A missing size becomes 0, which for a Text field means 255 characters.
            database.appendField(tdfTemp->name, {strName, *varType, varSize.value_or(0)});
        } else if (strCommand == QLatin1String("DELETE")) {
            refuseCatalogueName(tdfTemp->name);
            database.deleteField(tdfTemp->name, strName);
        }
    });
}

}  // namespace legacy

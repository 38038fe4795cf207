/*
 * Each layout is built as a plain TableDef value, and creation hands that value to
 * createTableThenIndexes, which checks for the table, stores the fields and then builds the
 * indexes. The upgrades work on a stored table instead and add what it lacks by name, so a field
 * or index named in an upgrade must match its layout entry. Creation lets dao::Error out, while
 * each upgrade step swallows its own.
 */
#include "db/ResultTables.h"

#include "db/TableBuilding.h"

namespace db {

using namespace build;

namespace {

// Right, wrong and net of one subject or test: E_<abbr>D, E_<abbr>Y, E_<abbr>N.
void addCounts(std::vector<dao::FieldDef>& fields, const char* abbreviation) {
    const QString base = "E_" + QString::fromLatin1(abbreviation);
    for (const char* ending : {"D", "Y", "N"})
        fields.push_back(single(base + QString::fromLatin1(ending)));
}

void addSingles(std::vector<dao::FieldDef>& fields, std::initializer_list<const char*> names) {
    for (const char* name : names)
        fields.push_back(single(QString::fromLatin1(name)));
}

void addIndexes(std::vector<dao::IndexDef>& indexes, std::initializer_list<const char*> fields) {
    for (const char* field : fields)
        indexes.push_back(onField(QString::fromLatin1(field)));
}

}  // namespace

QString zovaResultTableName(const QString& examNo) { return "yux" + examNo; }
QString zova2ResultTableName(const QString& examNo) { return "zo2" + examNo; }

dao::TableDef zovaResultTableDef(const QString& table) {
    dao::TableDef t;
    t.name = table;
    auto& f = t.fields;
    f = {text("s_no", 4), text("E_Adi", 20), text("E_Grno", 11)};
    // Three tests with three counts each make nine fields: GY gives E_GYD, E_GYY and E_GYN. The
    // order of these pushes is the field order of the layout.
    for (const char* test : {"GY", "GK", "EB"})
        addCounts(f, test);
    addSingles(f, {"E_GYPUAN", "E_GKPUAN", "E_EBPUAN", "E_ZOPUAN"});
    for (const char* subject : {"TUR", "MAT", "ITA", "COG", "TKU", "TYU", "GEL", "OGR", "REH", "PRO", "OGY", "OLC"})
        addCounts(f, subject);
    addSingles(f, {"E_ASP", "der_GYE", "der_GKU", "der_EBI", "der_ZOV"});
    f.push_back(text("E_CEVFEN", 120));
    f.push_back(text("E_CEVSOS", 120));
    f.push_back(single("tt"));
    f.push_back(text("E_Kit", 1));
    f.push_back(text("E_Tel", 10));

    addIndexes(t.indexes, {"E_Adi", "E_GYPUAN", "E_GKPUAN", "E_EBPUAN", "E_ZOPUAN", "der_GYE", "der_GKU",
                           "der_EBI", "der_ZOV"});
    // Named differently from its field, so onField cannot build it. UpgradeZovaResultTable looks
    // for this same name and would try to add a second index on E_Grno if the two differed.
    t.indexes.push_back({"Numara", {"E_Grno"}});
    return t;
}

dao::TableDef zova2ResultTableDef(const QString& table) {
    dao::TableDef t;
    t.name = table;
    auto& f = t.fields;
    f = {text("s_no", 4), text("E_Adi", 20), text("E_Grno", 11)};
    for (const char* test : {"GY", "GK"})
        addCounts(f, test);
    addSingles(f, {"E_GYPUAN", "E_GKPUAN", "E_ZOPUAN1", "E_ZOPUAN2", "E_ZOPUAN3"});
    // Six subjects with three counts each make 18 of the 43 fields.
    for (const char* subject : {"TUR", "MAT", "GEO", "TAR", "COG", "VAT"})
        addCounts(f, subject);
    addSingles(f, {"der_GYE", "der_GKU", "der_ZOV1", "der_ZOV2", "der_ZOV3"});
    // The graded strings written here are 75 long; the fields keep the first mode's width.
    f.push_back(text("E_CEVFEN", 120));
    f.push_back(text("E_CEVSOS", 120));
    f.push_back(single("tt"));
    f.push_back(text("E_Kit", 1));
    f.push_back(text("E_Tur", 1));
    f.push_back(text("E_Tel", 10));

    addIndexes(t.indexes, {"E_Adi", "E_GYPUAN", "E_GKPUAN", "E_ZOPUAN1", "E_ZOPUAN2", "E_ZOPUAN3", "der_GYE",
                           "der_GKU", "der_ZOV1", "der_ZOV2", "der_ZOV3"});
    t.indexes.push_back({"Numara", {"E_Grno"}});
    return t;
}

void CreateZovaResultTable(dao::Database& sinavDb, const QString& table) {
    createTableThenIndexes(sinavDb, zovaResultTableDef(table));
}

void CreateZova2ResultTable(dao::Database& sinavDb, const QString& table) {
    createTableThenIndexes(sinavDb, zova2ResultTableDef(table));
}

void UpgradeZovaResultTable(dao::Database& sinavDb, const QString& table) {
    // Separate tolerate calls keep the steps independent: when the index cannot be built, E_Tel is
    // still tried. On a table that has both, neither step writes.
    dao::tolerate([&] { build::createMissingIndex(sinavDb, table, {"Numara", {"E_Grno"}}); });
    dao::tolerate([&] { build::appendMissingField(sinavDb, table, text("E_Tel", 10)); });
}

void UpgradeZova2ResultTable(dao::Database& sinavDb, const QString& table) {
    dao::tolerate([&] { build::appendMissingField(sinavDb, table, text("E_Tel", 10)); });
    // onField names the index der_ZOV3 after its field, the name the layout gives it, so a table
    // that already has it is left alone.
    dao::tolerate([&] { build::createMissingIndex(sinavDb, table, onField("der_ZOV3")); });
}

void AddBookletField(dao::Database& sinavDb, const QString& table) {
    dao::tolerate([&] { build::appendMissingField(sinavDb, table, text("E_Kit", 1)); });
}

}  // namespace db

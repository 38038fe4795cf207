#include "db/DersBasariResultTable.h"

#include "db/TableBuilding.h"

namespace db {

using namespace build;

dao::TableDef dersBasariResultTableDef(const QString& table) {
    dao::TableDef t;
    t.name = table;
    auto& f = t.fields;
    f = {text("s_no", 4), text("E_Adi", 20), text("E_Grno", 3), text("E_DERNO", 5), text("E_KT", 1)};
    // Right, wrong and net of the two areas and of the eight subjects, with the three area scores
    // between the area counts and the subject counts; only E_SD, E_SY, E_SN and E_SOSPUAN are
    // written today.
    const auto counts = [&](const char* abbreviation) {
        const QString base = "E_" + QString::fromLatin1(abbreviation);
        for (const char* ending : {"D", "Y", "N"})
            f.push_back(single(base + QString::fromLatin1(ending)));
    };
    const auto singles = [&](std::initializer_list<const char*> names) {
        for (const char* name : names)
            f.push_back(single(QString::fromLatin1(name)));
    };
    counts("F");
    counts("S");
    singles({"E_FENPUAN", "E_SOSPUAN", "E_EAPUAN"});
    for (const char* subject : {"MAT", "FIZ", "KIM", "BIY", "TUR", "TAR", "COG", "FEL"})
        counts(subject);
    singles({"der_fen", "der_sos", "der_ea", "gder_fen", "gder_sos", "gder_ea"});
    f.push_back(text("E_CEVFEN", 100));
    f.push_back(text("E_CEVSOS", 100));
    singles({"tt", "E_FENALAN", "E_SOSALAN", "E_EAALAN", "E_FENAD", "E_SOSAD", "E_EAAD"});

    t.indexes = {onField("E_Adi"), onField("E_SOSPUAN"), onField("E_DERNO"), onField("der_sos"),
                 {"GrupSos", {"E_Grno", "der_sos"}}};
    return t;
}

void CreateDersBasariResultTable(dao::Database& zozDb, const QString& table) {
    createTableThenIndexes(zozDb, dersBasariResultTableDef(table));
}

}  // namespace db

#include "db/Schema.h"

#include "db/Catalogue.h"
#include "db/TableBuilding.h"

namespace db {

void UpgradeDatabaseSchema(dao::Database& sinavDb) {
    // Each step on its own: a table that is there already keeps its own layout, and a failure
    // (a read-only file, say) only shows later, when start-up opens its recordsets.
    dao::tolerate([&] { build::createTableThenIndexes(sinavDb, sabit2Table()); });
    dao::tolerate([&] { build::createTableThenIndexes(sinavDb, cevap2Table()); });
    dao::tolerate([&] { build::createTableThenIndexes(sinavDb, zogecici2Table()); });
    dao::tolerate([&] { build::appendMissingField(sinavDb, "YUGECICI", build::text("E_Tel", 10)); });
    dao::tolerate([&] { build::appendMissingField(sinavDb, "ZOGECICI2", build::text("E_Tel", 10)); });
}

void CreateOgrenciTable(dao::Database& zozDb) {
    dao::tolerate([&] { build::createTableThenIndexes(zozDb, ogrenciTable()); });
}

}  // namespace db

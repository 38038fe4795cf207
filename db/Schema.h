#pragma once
// Bringing the databases up to date at start-up. The main window forwards its operations of the
// same names here.
#include "platform/dao/Dao.h"

#include <QString>

namespace db {

// Start-up upgrade of sinav.mdb: makes sabit2, cevap2 and ZOGECICI2 when missing and adds E_Tel to
// YUGECICI and to an older ZOGECICI2. Every step that fails is skipped; nothing is reported and
// nothing is thrown. An existing table is never altered by the creation steps.
void UpgradeDatabaseSchema(dao::Database& sinavDb);

// Makes the student register Ogrenci of zoz.mdb with its indexes. The first failing step ends it
// (what was done before stays); nothing is thrown, an existing Ogrenci is left unchanged.
void CreateOgrenciTable(dao::Database& zozDb);

}  // namespace db

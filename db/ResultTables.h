#pragma once
// The per-exam result tables of the two ZOVA modes: their names, layouts, creation and the upgrades
// of tables made by an older layout.
#include "platform/dao/Dao.h"

#include <QString>

namespace db {

// Result table names: prefix + the exam number exactly as confirmed.
QString zovaResultTableName(const QString& examNo);    // "yux" + number, sinav.mdb
QString zova2ResultTableName(const QString& examNo);   // "zo2" + number, sinav.mdb

// The layouts (62 and 43 fields with 10 and 12 indexes), for callers that need the field list.
dao::TableDef zovaResultTableDef(const QString& table);
dao::TableDef zova2ResultTableDef(const QString& table);

// Create the named result table: fields first, the table stored, then each index in order. They trap
// nothing: the first failing step throws dao::Error and what was stored before it stays (a table of
// that name already there: AlreadyExists, nothing changed).
void CreateZovaResultTable(dao::Database& sinavDb, const QString& table);
void CreateZova2ResultTable(dao::Database& sinavDb, const QString& table);

// Upgrades of a result table made by an older layout. Each step is tried on its own and skipped
// when it fails (a missing table, a field or index already there); nothing is thrown.
void UpgradeZovaResultTable(dao::Database& sinavDb, const QString& table);   // index Numara, field E_Tel
void UpgradeZova2ResultTable(dao::Database& sinavDb, const QString& table);  // field E_Tel, index der_ZOV3
void AddBookletField(dao::Database& sinavDb, const QString& table);          // field E_Kit

}  // namespace db

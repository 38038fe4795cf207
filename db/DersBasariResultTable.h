#pragma once
// The per-exam result table of course achievement ("yux" + exam number in zoz.mdb, named by
// core::resultTableName). Its layout is wider than what the evaluation fills: the course lists bind
// its first 46 fields by name and order it by its indexes, so fields, sizes and index order stay
// exactly as they are.
#include "platform/dao/Dao.h"

#include <QString>

namespace db {

// The 53 fields and the five indexes E_Adi, E_SOSPUAN, E_DERNO, der_sos and GrupSos (E_Grno, then
// der_sos), in creation order.
dao::TableDef dersBasariResultTableDef(const QString& table);

// Creates the table in zoz.mdb: fields first, the table stored, then each index in order. Traps
// nothing: the first failing step throws dao::Error and what was stored before it stays; over a
// table of that name it throws AlreadyExists and leaves that table, its records and indexes as they
// are.
void CreateDersBasariResultTable(dao::Database& zozDb, const QString& table);

}  // namespace db

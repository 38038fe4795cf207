#pragma once
// Small helpers for writing table layouts down, shared by the catalogue and the result tables.
#include "platform/dao/Dao.h"

#include <QString>
#include <QStringList>

namespace db::build {

inline dao::FieldDef text(const QString& name, int size) { return {name, dao::FieldType::Text, size}; }
inline dao::FieldDef single(const QString& name) { return {name, dao::FieldType::Single, 0}; }
inline dao::FieldDef dbl(const QString& name) { return {name, dao::FieldType::Double, 0}; }
inline dao::FieldDef longInt(const QString& name) { return {name, dao::FieldType::Long, 0}; }
inline dao::FieldDef date(const QString& name) { return {name, dao::FieldType::DateTime, 0}; }

// An index named after its one field.
inline dao::IndexDef onField(const QString& field) { return {field, QStringList{field}}; }

// Stores the table with its fields first, then builds each index in order on the stored table, the
// way the program has always made its tables: a failing index leaves the table and the indexes
// before it. Throws dao::Error at the first failing step (AlreadyExists when the table is there,
// and then nothing is changed).
//
// The steps are committed together (unless the caller's own transaction holds them): a table that
// a crash left without its indexes would open as if complete at every later run, and its rankings
// and report orders would fail for good. A failing step still commits what came before it.
inline void createTableThenIndexes(dao::Database& database, const dao::TableDef& def) {
    // Looked at before the write lock is asked for: a table that is there (the case at nearly every
    // start) then costs no wait on another program that holds the lock.
    if (database.hasTable(def.name))
        throw dao::Error(dao::Error::AlreadyExists, "table exists already: " + def.name.toStdString());
    dao::TableDef bare;
    bare.name = def.name;
    bare.fields = def.fields;
    const bool own = !database.inTransaction();
    if (own)
        database.begin();
    try {
        database.createTable(bare);
        for (const dao::IndexDef& index : def.indexes)
            database.createIndex(def.name, index);
    } catch (const dao::Error&) {
        if (own && !dao::tolerate([&] { database.commit(); }))
            dao::tolerate([&] { database.rollback(); });
        throw;
    }
    if (own) {
        try {
            database.commit();
        } catch (const dao::Error&) {
            dao::tolerate([&] { database.rollback(); });
            throw;
        }
    }
}

// Adds the field, or the index, when the table lacks it; changes nothing (and takes no write lock)
// when the table already has it or is missing. Throws dao::Error when the write fails.
inline void appendMissingField(dao::Database& database, const QString& table, const dao::FieldDef& field) {
    const std::optional<dao::TableDef> def = database.tableDef(table);
    if (def && !def->field(field.name))
        database.appendField(table, field);
}
inline void createMissingIndex(dao::Database& database, const QString& table, const dao::IndexDef& index) {
    const std::optional<dao::TableDef> def = database.tableDef(table);
    if (def && !def->index(index.name))
        database.createIndex(table, index);
}

}  // namespace db::build

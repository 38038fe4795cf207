#pragma once
// Result-table layouts of an older four-subject exam, kept for tables made by earlier versions:
// the four-subject result table, the per-topic fields that may be added to a result table, and a
// general step that appends or deletes one field of a stored table. Nothing in the program calls
// them; the main window forwards its operations of the same names here.
//
// None of them touches a table of the catalogue (the shipped tables and those start-up makes).
#include "platform/dao/Dao.h"

#include <QString>

#include <optional>
#include <vector>

class QWidget;
namespace forms {
class Dialogs;
}

namespace legacy {

// The four-subject result table: 90 fields (the first five as in the course-achievement result
// table), 20 ascending, non-unique indexes, two-field "Grup…" ones among them.
dao::TableDef fourSubjectResultTableDef(const QString& table);

// The 107 per-topic fields, in the order they are added: two correct-answer strings, three score
// values and the correct, wrong and net counts of 34 numbered topics of eight subjects.
std::vector<dao::FieldDef> topicFields();

// Stores the four-subject table in sinavDb: the fields with the table, then each index in order.
// Traps nothing: the first failing step throws dao::Error and what was stored before it stays. A
// table of that name already there fails with AlreadyExists and is left as it was; a name of the
// catalogue is refused before anything is written.
void CreateFourSubjectResultTable(dao::Database& sinavDb, const QString& strTableName);

// Adds the topic fields one by one to an existing table of sinavDb; a field the table has already
// (its name matched without regard to case) keeps its type and size. Every failing step is skipped;
// nothing is shown or thrown, and a missing table or a name of the catalogue changes nothing.
void AddTopicFieldsToResultTable(dao::Database& sinavDb, const QString& strTableName);

// A table definition as a caller hands it in: a stored table of an open database.
struct StoredTableDef {
    dao::Database database;
    QString name;
};

// The one message of the field step, in English.
inline constexpr const char* kNotUpdatableMessage = "TableDef not Updatable! Unable to complete task.";

// Appends (strCommand "APPEND", exactly) a field of strName with varType and varSize as given, or
// deletes (exactly "DELETE") the field strName, of tdfTemp; any other command does nothing. When
// the definition cannot be changed or there is none (nullptr, a closed database, a table that is
// gone), it shows kNotUpdatableMessage through dialogs and does nothing, whatever the command. A
// step that fails (a name already there, no such field, no type, a field an index covers) is
// skipped without a message.
void AppendDeleteField(forms::Dialogs& dialogs, QWidget* owner, const StoredTableDef* tdfTemp,
                       const QString& strCommand, const QString& strName,
                       std::optional<dao::FieldType> varType = std::nullopt,
                       std::optional<int> varSize = std::nullopt);

}  // namespace legacy

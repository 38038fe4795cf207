#pragma once
// Deleting one exam of a mode: its result table, its constants record and its answer-key record.
// Shows nothing; the main window asks for the number and tells the user what came of it.
#include "core/ExamContext.h"
#include "platform/dao/Dao.h"

#include <QString>

#include <vector>

namespace db {

// What a deletion works on, for the checked mode.
struct ExamDeletionTarget {
    core::Mode mode = core::Mode::Zova;
    dao::Database* database = nullptr;  // sinav.mdb for the ZOVA modes, zoz.mdb for course achievement
    dao::Recordset* constants = nullptr;
    dao::Recordset* keys = nullptr;
    // Result recordsets an evaluation or analysis left open; one on the table being dropped is
    // closed first, as the engine does not drop a table that a recordset of its connection reads.
    std::vector<dao::Recordset*> resultRecordsets;
};

struct ExamDeletionResult {
    enum Outcome {
        NothingTyped,    // the empty text: nothing done
        RefusedCurrent,  // the mode's current exam: nothing deleted
        Done,            // what there was has been deleted (possibly nothing)
        DropFailed,      // the result table is there and could not be dropped: nothing deleted
    };
    Outcome outcome = Done;
    bool constantsFound = false;
    bool tableDropped = false;
    bool constantsDeleted = false;
    bool keysDeleted = false;
    QString detail;  // why the drop failed
};

// True when the name is one of the tables that come with the databases or that start-up makes
// (compared without regard to case, as the engine compares names): never an exam's result table.
bool isCatalogueTable(const QString& tableName);

// Deletes the exam `typed` (taken exactly as typed: not trimmed, not converted) of the target's mode
// unless it is `currentExamNo` (or differs from it in case alone, as the records are found without
// regard to case):
// - the ZOVA modes: when the constants record is there, the result table is dropped and the record
//   deleted; the answer-key record is deleted when it is there, with or without constants;
// - course achievement: only when the constants record is there, the result table is dropped, then
//   the answer-key record and the constants record are deleted.
// A result table that does not exist is no obstacle; one that exists and cannot be dropped stops
// the deletion before anything is deleted. A name that would reach a table of the catalogue is
// never dropped.
ExamDeletionResult deleteExam(const ExamDeletionTarget& target, const QString& typed,
                              const QString& currentExamNo);

}  // namespace db

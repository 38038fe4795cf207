#pragma once
// A read sheet on which the correct answers were marked, stored as the answer key of its booklet
// for the mode's current exam: in the mode's key table and, in the first mode, in the working-key
// record too. No widgets here; the check screens hand in what their boxes hold.
#include <QString>

#include <optional>
#include <vector>

#include "core/ExamContext.h"
#include "platform/dao/Dao.h"

namespace checking {

// One answer box of a check screen: its text, the test its answers belong to and the number of its
// first question within that test.
struct KeyBox {
    QString text;
    QString test;
    int firstQuestion = 1;
};

// Whether a key may hold the character: "A" to "O", "X" or a blank.
bool isKeyCharacter(QChar c);

// Where a box holds the first character no key may hold.
struct BadKeyCharacter {
    QString test;
    int question = 0;
    QChar character;
};
std::optional<BadKeyCharacter> firstBadKeyCharacter(const std::vector<KeyBox>& boxes);

enum class SheetKeyOutcome {
    NotABooklet,  // the booklet box holds anything but one of "A" to "E": nothing happens, no message
    NoExam,       // the mode has no current exam
    BadCharacter, // an answer box holds a character no key may hold
    NotStored,    // the key record could not be found, added or written
    Stored,
};

struct SheetKeyResult {
    SheetKeyOutcome outcome = SheetKeyOutcome::NotABooklet;
    // What the screen tells the user when the key was not stored (empty for NotABooklet).
    QString message;
};

// Builds the booklet's key strings from the boxes (two boxes per key string, in order: each
// filled up with blanks to its half of the key) and stores them into the exam's record of `keys`
// (found, or added holding the exam number) and, when the mode writes its working copy, into the
// working-key record of the same file: one transaction of `database`, the connection `keys` is open
// on, so either both are stored or neither is (a working-key table without its record gets nothing).
// Nothing is written unless the booklet, the exam and every character are fit for a key. A null
// recordset or database is a table that cannot be opened.
SheetKeyResult storeSheetAsKey(core::Mode mode, const QString& booklet, const std::vector<KeyBox>& boxes,
                               const QString& examNo, dao::Recordset* keys, dao::Database* database);

// The prefix the delete question of the screen then shows, so it reports the stored key first.
QString keyStoredPromptPrefix();

}  // namespace checking

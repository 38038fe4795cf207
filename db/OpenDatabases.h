#pragma once
// The two live databases and the table recordsets that start-up opens and every later command
// shares, in one place: start-up opens them, compaction closes and reopens them from the same
// list, and a mode's tables are handed out by the per-mode facts.
#include "core/ExamContext.h"
#include "db/ExamRecords.h"
#include "platform/dao/Dao.h"

#include <span>

namespace db {

class OpenDatabases {
public:
    // Why a step failed: a file another program holds is not a deleted file.
    enum class Failure { None, Missing, Locked };

    // Opens sinav.mdb and zoz.mdb of the current folder.
    Failure openFiles();
    // The open files that can only be read (the engine opened them so because the files
    // themselves cannot be written), by name.
    QStringList unwritableFiles() const;
    // Looks, without writing, for every required table that comes with the installation.
    Failure findShippedTables() const;
    // Opens the required recordsets (after the upgrade has made the ones start-up makes).
    Failure openRequired();
    // Opens the other recordsets; false when one of them could not be opened (it stays unopened).
    bool openOptional();
    // After compaction: opens both files again and every recordset that is read after start-up;
    // one that fails stays unopened.
    void reopenAfterCompaction();
    // Closes the two files; every recordset of them, the result tables included, is closed with them.
    void closeFiles();

    // The mode's database: sinav.mdb for the two ZOVA modes, zoz.mdb for course achievement.
    dao::Database& database(core::Mode mode);
    // The shared recordset of the named table of the mode's file (the name matched without regard
    // to case). Throws dao::Error for a table that is not one of the shared ones.
    dao::Recordset& recordset(core::Mode mode, const char* table);
    // The mode's constants and answer-key recordsets.
    dao::Recordset& constants(core::Mode mode);
    dao::Recordset& keys(core::Mode mode);
    // The constants, keys and working-key recordsets of the mode.
    ExamRecordsets examRecordsets(core::Mode mode);
    // The result table of the mode's exam last evaluated: opened by the run, kept for the question
    // analysis; exam deletion closes it before it drops a table. Course achievement shares the
    // first mode's.
    dao::Recordset& resultTable(core::Mode mode);

private:
    dao::Database SinavDb;
    dao::Database ZozDb;
    // Required (start-up ends the program when one cannot be opened).
    dao::Recordset SabitRs;            // sabit, sinav.mdb
    dao::Recordset Sabit2Rs;           // sabit2
    dao::Recordset ZozSabitRs;         // sabit, zoz.mdb
    dao::Recordset CevapRs;            // Cevap, sinav.mdb
    dao::Recordset Cevap2Rs;           // cevap2
    dao::Recordset ZozCevapRs;         // Cevap, zoz.mdb
    dao::Recordset GeciciCevapRs;      // gecicicevap, sinav.mdb
    dao::Recordset ZozGeciciCevapRs;   // gecicicevap, zoz.mdb
    dao::Recordset FrekansRs;          // Frekans, sinav.mdb
    dao::Recordset Frekans1Rs;         // Frekans1, sinav.mdb
    dao::Recordset ZozFrekansRs;       // Frekans, zoz.mdb
    dao::Recordset ZozFrekans1Rs;      // Frekans1, zoz.mdb
    dao::Recordset YuxgenelRs;         // yuxgenel, sinav.mdb
    dao::Recordset ZozYuxgenelRs;      // yuxgenel, zoz.mdb
    // Not required.
    dao::Recordset YugeciciRs;         // YUGECICI, sinav.mdb
    dao::Recordset Zogecici2Rs;        // ZOGECICI2
    dao::Recordset ZozYugeciciRs;      // YUGECICI, zoz.mdb
    dao::Recordset OgrenciRs;          // Ogrenci, zoz.mdb
    // The result tables: the first mode's or the course achievement's, and the second mode's.
    dao::Recordset ResultRs;
    dao::Recordset Result2Rs;

    struct SharedTable {
        dao::Recordset OpenDatabases::*recordset;
        dao::Database OpenDatabases::*database;
        const char* table;
        bool required;                 // start-up ends the program when it cannot be opened
        bool shipped;                  // comes with the installation (else start-up makes it)
        bool reopenedAfterCompaction;  // read after start-up, so compaction opens it again
    };
    // The one list that start-up and compaction open.
    static std::span<const SharedTable> sharedTables();
    void open(const SharedTable& t);
};

}  // namespace db

#pragma once
// The data-access layer: databases, table definitions and recordsets in the shape the program was
// designed around, over SQLite. Every failure is a dao::Error; nothing here shows a window.
//
// Semantics callers rely on:
//  - names of tables, fields and indexes match without regard to case;
//  - index names are per table;
//  - text in an index sorts and compares in Turkish order without regard to case, records with equal
//    keys keep insertion order, and a seek compares the text exactly (" 7" and "07" do not find "7");
//  - a text longer than its field's size is an error and stores nothing; a Single field stores the
//    value rounded to float precision; Null is distinct from the empty text;
//  - what one connection commits is seen by another's recordsets at their next move or seek.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

struct sqlite3;

namespace dao {

class Error : public std::runtime_error {
public:
    enum Code {
        FileNotFound,     // database file missing
        TableNotFound,
        FieldNotFound,
        IndexNotFound,
        AlreadyExists,    // table, field, index or target file
        TextTooLong,      // a text longer than its field's size
        TypeMismatch,     // a value that the field's type cannot hold
        NoCurrentRecord,  // at BOF/EOF, after remove, or no edit in progress
        NotOpen,          // the database or recordset is closed
        Busy,             // another connection holds a lock
        DiskFull,         // the file system has no room for what the engine must write
        Corrupt,          // the file is not a usable database
        Sql,              // any other engine failure
    };
    Error(Code code, const std::string& message) : std::runtime_error(message), code_(code) {}
    Code code() const { return code_; }

private:
    Code code_;
};

// A step that fails on the database is skipped: runs f, swallows a dao::Error (or, when named, a
// failure of another kind, such as a settings file that cannot be written), and says whether the
// step succeeded.
template <class Failure = Error, class F>
bool tolerate(F&& f) {
    try {
        f();
        return true;
    } catch (const Failure&) {
        return false;
    }
}

// How two texts compare as keys of an index: in the Turkish order without regard to case, texts
// that order holds equal told apart by their control and format characters. Below 0, 0 or above 0;
// for ordering in memory exactly as an index orders.
int compareText(const QString& a, const QString& b);

enum class FieldType { Text, Single, Double, Long, Integer, DateTime, Boolean, Memo };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;  // characters, for Text only (1 to 255; 0 means 255)
};

// Indexes are ascending, non-unique and allow Null.
struct IndexDef {
    QString name;
    QStringList fields;
};

struct TableDef {
    QString name;
    std::vector<FieldDef> fields;    // in creation order
    std::vector<IndexDef> indexes;   // in creation order

    const FieldDef* field(const QString& name) const;   // without regard to case; nullptr if none
    const IndexDef* index(const QString& name) const;
};

class Recordset;

// A position in a recordset that stays valid while the record exists. Once the record is deleted
// (or its addition rolled back) no record added through the same connection takes its bookmark.
using Bookmark = std::int64_t;

// A typed search criterion for findFirst/findNext; never SQL text.
struct Criterion {
    enum Op { Equals, BeginsWith };
    QString field;
    Op op = Equals;
    QVariant value;
};

// An open database file. Copies share one connection; the connection closes with close() or when
// the last copy and the last recordset opened from it are gone.
class Database {
public:
    Database();  // not open
    // Opens an existing file; a missing file is FileNotFound and is never created, an empty one is
    // Corrupt and is never written.
    static Database open(const QString& path);
    // Opens an existing file for reading only: every write through it fails, so a window that
    // only shows data can never change the file.
    static Database openReadOnly(const QString& path);
    // Makes a new, empty database file; AlreadyExists when the file is there. Only the catalogue of
    // shipped databases and the tests make files.
    static Database create(const QString& path);

    bool isOpen() const;
    QString path() const;
    // Open, but only for reading: the engine falls back to that when the file itself cannot be
    // written, and every write then fails.
    bool isReadOnly() const;
    void close();  // recordsets opened from it fail with NotOpen afterwards

    // Table definitions.
    QStringList tableNames() const;  // user tables in creation order
    bool hasTable(const QString& name) const;
    std::optional<TableDef> tableDef(const QString& name) const;
    // Creates the table with its fields and indexes; AlreadyExists (changing nothing) when a table of
    // that name exists.
    void createTable(const TableDef& def);
    // Adds a field at the end; AlreadyExists when the table has a field of that name.
    void appendField(const QString& table, const FieldDef& field);
    // Removes a field and its values; FieldNotFound when the table has none of that name. A field
    // that an index of the table covers is refused (Sql), as is the table's last field.
    void deleteField(const QString& table, const QString& field);
    // Whether the table's definition can be changed: false for the engine's own tables and on a
    // file the connection may only read. TableNotFound when missing.
    bool tableUpdatable(const QString& table) const;
    // AlreadyExists when the table has an index of that name.
    void createIndex(const QString& table, const IndexDef& index);
    // TableNotFound when missing.
    void deleteTable(const QString& name);
    // Deletes every record of a table (faster than walking a recordset).
    void deleteAllRecords(const QString& table);

    // Transactions do not nest; commit and rollback without begin are errors.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const;

    // Table-type recordset in natural (insertion) order until an index is set; TableNotFound when
    // the table does not exist.
    Recordset openTable(const QString& table) const;
    // Query-type recordset over a whole table in its natural order (for data-bound panels); it has no
    // indexes, so setIndex and seek fail with IndexNotFound.
    Recordset openQuery(const QString& table) const;

    // The raw connection, for benchmarks that measure the engine's own limit. Writes made through it
    // are not noticed by this connection's open recordsets.
    sqlite3* handle() const;

    struct Impl;

private:
    explicit Database(std::shared_ptr<Impl> impl);
    friend class SuspendedIndexes;
    std::shared_ptr<Impl> impl_;
};

// Rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Database& db) : db_(db) { db_.begin(); }
    ~Transaction() {
        if (!done_)
            tolerate([&] { db_.rollback(); });
    }
    void commit() {
        db_.commit();
        done_ = true;
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Database& db_;
    bool done_ = false;
};

// For a bulk write inside a transaction: drops every index of a table and builds each again from its
// own stored definition, so the table ends exactly as it was (names, order, collation) while the
// records go in without index upkeep. Whatever is still dropped when it goes out of scope is built
// again; a rollback of the transaction brings the dropped indexes back as well. A recordset set on
// one of the indexes keeps that index's order (and its name) while it is dropped.
class SuspendedIndexes {
public:
    // Sql outside a transaction; TableNotFound when the table is missing.
    // `keep` names indexes that stay in place meanwhile (one a bulk edit seeks on); they are built
    // again behind the others at the end, so the table's indexes keep their order.
    SuspendedIndexes(Database& db, const QString& table, const QStringList& keep = {});
    ~SuspendedIndexes();
    SuspendedIndexes(const SuspendedIndexes&) = delete;
    SuspendedIndexes& operator=(const SuspendedIndexes&) = delete;

    // Builds the named indexes again now (e.g. the ones a rank walk needs), with every index made
    // before them, so the order stays; the later ones stay dropped.
    void restore(const QStringList& indexNames);
    // Builds every index still dropped; the table's indexes keep their order.
    void restoreAll();

private:
    struct Entry {
        QString name;
        QString stored;
        std::string sql;
        bool dropped = true;
    };
    void buildThrough(std::vector<Entry>::iterator last);

    Database db_;
    std::vector<Entry> entries_;
};

class Recordset {
public:
    Recordset();  // not open
    ~Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool isOpen() const;
    void close();
    QString tableName() const;
    TableDef tableDef() const;

    // The current index ("" for natural order); IndexNotFound when the table has no such index.
    // Setting it leaves no current record until the next move or seek.
    void setIndex(const QString& indexName);
    QString index() const;

    // Seek "=" on the current index with one value per leading index field; the first match in index
    // order becomes current, or noMatch() is true and there is no current record.
    void seek(const std::vector<QVariant>& keys);
    void seek(const QVariant& key) { seek(std::vector<QVariant>{key}); }
    bool noMatch() const;

    void moveFirst();
    void moveLast();
    void moveNext();      // past the last record: eof()
    void movePrevious();  // before the first record: bof()
    bool bof() const;
    bool eof() const;

    // Exact count of the records in the table.
    long recordCount() const;
    // 0-based position in the current order; -1 without a current record.
    long absolutePosition() const;
    void setAbsolutePosition(long position);

    Bookmark bookmark() const;
    void setBookmark(Bookmark b);
    Bookmark lastModified() const;  // the record last added or edited through this recordset

    // Editing: addNew or edit, set values, then update (or cancelUpdate). After addNew+update the
    // current record is the one it was before addNew.
    void addNew();
    void edit();
    void update();
    void cancelUpdate();
    bool editing() const;
    // Deletes the current record; it stays current (its values unreadable) until the next move.
    void remove();

    // Fields by name, without regard to case. Null is an invalid QVariant; any QString, a null one
    // included, is a text. Values read back as QString (Text, Memo), double (Single, Double), int
    // (Integer), qlonglong (Long), bool (Boolean), and QDate for a date without a time of day or
    // QDateTime with one.
    QVariant value(const QString& field) const;
    // The value as text: Null is the empty text, numbers as they print (a point as the decimal
    // separator, a Single with 7 significant digits), dates as dd.MM.yyyy.
    QString text(const QString& field) const;
    // Null and a blank text are 0; a numeric text converts; any other text is TypeMismatch.
    double number(const QString& field) const;
    bool isNull(const QString& field) const;
    void setValue(const QString& field, const QVariant& value);  // a null QVariant stores Null
    // The place of a field in tableDef().fields (FieldNotFound when there is none), and the field
    // read and set by that place: for a loop that names the same fields in every record.
    int fieldIndex(const QString& field) const;
    QVariant value(int field) const;
    void setValue(int field, const QVariant& value);

    // Searches in the current order from the first record (findFirst) or after the current one
    // (findNext); when none is found noMatch() is true and the current record stays as it was.
    void findFirst(const Criterion& c);
    void findNext(const Criterion& c);

    // Every record in the current order, the named fields of each as text() gives them, in one pass
    // over the table: for a walk that reads a few fields of every record once, where moving from
    // record to record would read each whole. The current record stays as it was. FieldNotFound,
    // before any record, for a field the table lacks; the visitor must not write the table.
    void forEachRecord(const QStringList& fields, const std::function<void(const QStringList& texts)>& visit) const;
    // The same pass with each record's bookmark and the named fields as value() gives them.
    void forEachValue(const QStringList& fields,
                      const std::function<void(Bookmark, const std::vector<QVariant>& values)>& visit) const;

    struct Impl;

private:
    friend class Database;
    friend class RecordAppender;
    explicit Recordset(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Adds records through a recordset with values for a fixed list of fields, given in that order:
// addNew, a setValue for each of the fields and update in one call, for a bulk write that would
// otherwise look every field up by name in every record. A Null value stores Null; the fields not
// listed are left unset. Values are held to their fields, and failures reported, as setValue and
// update do. For additions while the table's definition stays as it was.
class RecordAppender {
public:
    // FieldNotFound for a name the recordset's table lacks.
    RecordAppender(Recordset& rs, const QStringList& fields);
    // One value per field; Sql for another count.
    void add(const std::vector<QVariant>& values);

private:
    Recordset& rs_;
    std::vector<int> places_;
};

// How long a statement waits for another connection's lock before it fails with Busy (10 s
// unless set), and what runs every few milliseconds meanwhile (nothing unless set; the program
// lets its windows repaint there, never take input).
void setBusyWait(int milliseconds);
int busyWait();
void setWhileWaiting(std::function<void()> pump);

// Closes every database connection of the process that is still open, wherever its Database
// objects are kept; a transaction still open is rolled back. The last connection to a file moves
// what its write-ahead log holds into the file and removes the log, so the database file alone
// holds every committed change. Returns the files whose log could not be folded back (a full
// disk, another program still reading): their committed changes are in the file and its "-wal"
// together, and only there.
QStringList closeAllDatabases();

// Whether closing the last connection to a file folds its log back into the file (on unless
// set). Off, every close leaves the log as a close that fails to fold it does.
void setFoldLogOnClose(bool fold);

// Compacts a closed database file into a new file; AlreadyExists when target exists, FileNotFound
// when source is missing. The source is left untouched.
void compactDatabase(const QString& source, const QString& target);

// What a text becomes when it is stored in a number field (a point or a single comma as the decimal
// separator, blanks around it); nothing when such a field refuses it.
std::optional<double> numberFromText(const QString& text);
// Whether a date field takes the text as a date (d.M.yyyy, d/M/yyyy, yyyy-MM-dd, d.M.yy, a time of
// day after it or not).
bool isDateText(const QString& text);

}  // namespace dao

// Databases, table definitions, transactions and compaction.
#include "platform/dao/DaoInternal.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace dao {

using namespace detail;

// ---- TableDef ---------------------------------------------------------------------------------

const FieldDef* TableDef::field(const QString& wanted) const {
    // The pointer leads into this definition's own vector, so it holds only while the TableDef
    // lives and its fields are not added to or removed. Callers that take a TableDef by value must
    // keep that copy as long as they use the pointer.
    for (const FieldDef& f : fields)
        if (sameName(f.name, wanted))
            return &f;
    return nullptr;
}

// Compares the name as callers know it, without the table prefix that loadDef() strips, and gives
// a pointer into this definition just as field() does.
const IndexDef* TableDef::index(const QString& wanted) const {
    for (const IndexDef& i : indexes)
        if (sameName(i.name, wanted))
            return &i;
    return nullptr;
}

// ---- Database::Impl ---------------------------------------------------------------------------

Database::Impl::~Impl() { closeNow(); }

namespace {
// One switch for the whole program, read at the moment a connection closes; changing it also
// affects connections that are already open.
bool& foldLogOnClose() {
    static bool fold = true;
    return fold;
}
}  // namespace

void setFoldLogOnClose(bool fold) { foldLogOnClose() = fold; }

// Serves close(), the destructor and closeAllDatabases(), so it has to stand being called again:
// with db already null it only clears empty containers and counts the epoch up once more.
void Database::Impl::closeNow() {
    // A run stopped half-way is undone here, before the close folds the log into the file.
    if (db && !sqlite3_get_autocommit(db))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    // Statements go before the connection. sqlite3_close_v2 with unfinalized statements would
    // succeed but leave the connection lingering, with the file still open.
    for (auto& [sql, stmt] : statements)
        sqlite3_finalize(stmt);
    statements.clear();
    if (db) {
        if (!foldLogOnClose())
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close_v2(db);
    }
    db = nullptr;
    inTransaction = false;
    // The Impl can outlive its connection while others share it. The raised epoch tells them that
    // what they cached under the old connection is stale, and db == nullptr makes later calls fail
    // with NotOpen.
    ++epoch;
    tables.clear();
    defs.clear();
}

void Database::Impl::requireOpen() const {
    if (!db)
        fail(Error::NotOpen, "the database is not open");
}

// The exact SQL text is the key, so two spellings of one query are prepared twice. The cache owns
// the statement: callers reset it through StatementUse and must not finalize it. Two uses of the
// same text must not overlap, because they would share one cursor and one set of bindings.
sqlite3_stmt* Database::Impl::statement(const std::string& sql) {
    requireOpen();
    auto it = statements.find(sql);
    if (it != statements.end())
        return it->second;
    sqlite3_stmt* s = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &s,
                                      nullptr);
    // A failed prepare leaves s null and throws before the emplace, so the cache holds usable
    // statements only.
    if (rc != SQLITE_OK)
        fail(db, rc, "cannot prepare statement");
    statements.emplace(sql, s);
    return s;
}

void Database::Impl::exec(const std::string& sql) {
    requireOpen();
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    // Freed before the check because fail() throws and would leak the message; freeing null is
    // harmless when there was no error.
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        fail(db, rc, "statement failed");
}

namespace {

// The value is copied out before StatementUse resets the statement on return, so asking for a
// version leaves no read open on the connection.
int singleInt(Database::Impl& impl, const char* sql) {
    StatementUse use(impl.statement(sql));
    const int rc = sqlite3_step(use.get());
    if (rc != SQLITE_ROW)
        fail(impl.db, rc, std::string("cannot read ") + sql);
    return sqlite3_column_int(use.get(), 0);
}

QString columnText(sqlite3_stmt* s, int col) {
    // A NULL column has a null pointer and length 0, which gives a null QString, not an error.
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, col)), sqlite3_column_bytes(s, col));
}

void bindText(sqlite3_stmt* s, int index, const QString& text) {
    const std::string u = utf8(text);
    // SQLITE_TRANSIENT makes the engine take its own copy; the local string is gone as soon as
    // this function returns, before the statement is stepped.
    sqlite3_bind_text(s, index, u.data(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
}

// The stored name of a table, matched like the engine matches identifiers.
std::optional<QString> storedTableName(Database::Impl& impl, const QString& name) {
    // Gives back the spelling in the schema, not the caller's: with a table "Orders", asking for
    // "ORDERS" returns "Orders". Later lookups by tbl_name compare exactly and depend on this
    // spelling.
    StatementUse use(impl.statement(
        "SELECT name FROM sqlite_master WHERE type='table' AND name = ?1 COLLATE NOCASE ORDER BY rowid LIMIT 1"));
    bindText(use.get(), 1, name);
    const int rc = sqlite3_step(use.get());
    if (rc == SQLITE_ROW)
        return columnText(use.get(), 0);
    if (rc != SQLITE_DONE)
        fail(impl.db, rc, "cannot look up table " + utf8(name));
    return std::nullopt;
}

}  // namespace

int Database::Impl::schemaVersion() { return singleInt(*this, "PRAGMA schema_version"); }
int Database::Impl::dataVersion() { return singleInt(*this, "PRAGMA data_version"); }

std::shared_ptr<TableState> Database::Impl::tableState(const QString& table) {
    // The folded key makes every spelling of a table share one state. Holders keep it through the
    // shared pointer, so a counter raised here is seen by everyone who asked for that table on
    // this connection.
    const QString key = foldName(table);
    auto it = tables.find(key);
    if (it != tables.end())
        return it.value();
    auto state = std::make_shared<TableState>();
    tables.insert(key, state);
    return state;
}

void Database::Impl::schemaChanged() {
    ++epoch;
    defs.clear();
    // The counters of every known table move, not just those of the table that changed, so callers
    // need not say which one it was. The cost is some needless reloading.
    for (auto& state : tables) {
        ++state->orderVersion;
        ++state->dataVersion;
    }
}

void Database::Impl::rolledBack() {
    // It is not recorded which inserts belonged to the transaction, so the highest rowid this
    // connection inserted counts as dead. With highestInserted at 12, highestDead becomes at least
    // 12 and the next record must be numbered 13 or more, even if record 12 was committed earlier.
    // Tables without inserts from here are left alone.
    for (auto& state : tables)
        if (state->highestInserted > 0)
            state->died(state->highestInserted);
    schemaChanged();
}

std::optional<TableDef> Database::Impl::loadDef(const QString& table) {
    const std::optional<QString> stored = storedTableName(*this, table);
    if (!stored)
        return std::nullopt;
    TableDef def;
    def.name = *stored;
    {
        // Sorted by cid, so the fields come in the table's column order; the declared type of each
        // column is turned back into a FieldDef.
        StatementUse use(statement("SELECT name, type FROM pragma_table_info(?1) ORDER BY cid"));
        bindText(use.get(), 1, def.name);
        int rc;
        while ((rc = sqlite3_step(use.get())) == SQLITE_ROW)
            def.fields.push_back(fieldFromDeclared(columnText(use.get(), 0), columnText(use.get(), 1)));
        if (rc != SQLITE_DONE)
            fail(db, rc, "cannot read the fields of " + utf8(def.name));
    }
    std::vector<QString> storedIndexes;
    {
        // Indexes the engine makes by itself for UNIQUE or PRIMARY KEY have no SQL text and are
        // left out. Rowid order stands for the order in which the indexes were made, which
        // SuspendedIndexes takes care to preserve.
        StatementUse use(statement("SELECT name FROM sqlite_master WHERE type='index' AND tbl_name = ?1 "
                                   "AND sql IS NOT NULL ORDER BY rowid"));
        bindText(use.get(), 1, def.name);
        int rc;
        while ((rc = sqlite3_step(use.get())) == SQLITE_ROW)
            storedIndexes.push_back(columnText(use.get(), 0));
        if (rc != SQLITE_DONE)
            fail(db, rc, "cannot read the indexes of " + utf8(def.name));
    }
    // An empty index name yields just the table's prefix. A stored name must be longer than that
    // to be cut, so no index ends up with an empty name.
    const QString prefix = storedIndexName(def.name, QString());
    for (const QString& s : storedIndexes) {
        IndexDef index;
        // An index made by some other tool keeps its own name.
        index.name = s.size() > prefix.size() && sameName(s.left(prefix.size()), prefix) ? s.mid(prefix.size()) : s;
        // One cached statement serves every index. Its StatementUse lives inside the loop body, so
        // it is reset before the next round binds another name.
        StatementUse use(statement("SELECT name FROM pragma_index_info(?1) ORDER BY seqno"));
        bindText(use.get(), 1, s);
        int rc;
        while ((rc = sqlite3_step(use.get())) == SQLITE_ROW)
            index.fields << columnText(use.get(), 0);
        if (rc != SQLITE_DONE)
            fail(db, rc, "cannot read index " + utf8(s));
        def.indexes.push_back(index);
    }
    return def;
}

std::optional<TableDef> Database::Impl::def(const QString& table) {
    requireOpen();
    // Read before the definition is loaded. If another connection changes the schema in between,
    // the entry carries the older number and the next call loads it again; the other way round, an
    // outdated definition could pass as current.
    const int version = schemaVersion();
    const QString key = foldName(table);
    auto it = defs.find(key);
    if (it != defs.end() && it->schemaVersion == version)
        return it->def;
    std::optional<TableDef> d = loadDef(table);
    // The caller gets a copy, so clearing the cache in schemaChanged() does not pull a definition
    // away from a method still using it. A missing table is not cached and is looked up again on
    // the next call.
    if (d)
        defs.insert(key, CachedDef{version, *d});
    else
        defs.remove(key);
    return d;
}

// ---- Database ---------------------------------------------------------------------------------

Database::Database() = default;
Database::Database(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

namespace {
// Every connection opened, so the program's ending can close those that are still open.
std::vector<std::weak_ptr<Database::Impl>>& openConnections() {
    static std::vector<std::weak_ptr<Database::Impl>> all;
    return all;
}

std::shared_ptr<Database::Impl> registered(sqlite3* db, const QString& path) {
    auto impl = std::make_shared<Database::Impl>();
    impl->db = db;
    impl->path = path;
    auto& all = openConnections();
    // The list holds weak pointers, so it does not keep a connection open. Entries whose Impl has
    // gone are dropped here, at each opening, which keeps the list from growing with every
    // database ever opened.
    std::erase_if(all, [](const std::weak_ptr<Database::Impl>& w) { return w.expired(); });
    all.push_back(impl);
    return impl;
}
}  // namespace

Database Database::open(const QString& path) { return Database(registered(openConnection(path), path)); }

Database Database::openReadOnly(const QString& path) { return Database(registered(openConnection(path, true), path)); }

QStringList closeAllDatabases() {
    QStringList closed;
    for (const std::weak_ptr<Database::Impl>& w : openConnections())
        if (const std::shared_ptr<Database::Impl> impl = w.lock()) {
            // The path is noted while db is still set, since closeNow() clears it. Two connections
            // to one file list its path once, and connections closed earlier are not listed.
            if (impl->db && !closed.contains(impl->path))
                closed << impl->path;
            impl->closeNow();
        }
    openConnections().clear();
    // The engine says nothing when the last close cannot fold the log back; the log left beside
    // the file is the one sign of it.
    QStringList logLeft;
    // Checked only after every connection is closed, because the log is folded back by the last
    // one to close. With setFoldLogOnClose(false) the log can stay behind on purpose and the path
    // is reported as well.
    for (const QString& path : closed)
        if (QFileInfo::exists(path + QStringLiteral("-wal")))
            logLeft << path;
    return logLeft;
}

Database Database::create(const QString& path) {
    if (QFileInfo::exists(path))
        fail(Error::AlreadyExists, "file exists already: " + utf8(path));
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(utf8(path).c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK)  // writes the header, so the file is a database from the start
        rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        // The message is built before the close because its text belongs to the connection. The
        // engine may hand out a connection even when opening fails, so it is closed in either
        // case.
        const std::string message = "cannot create database " + utf8(path) + ": " +
                                    (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        // Only a file made by this call can be removed here, since an existing one was refused at
        // the top. The close comes first because some platforms do not delete a file that is open.
        QFile::remove(path);
        throw Error(Error::Sql, message);
    }
    sqlite3_close_v2(db);
    // The bare connection above only makes the file. Reopening through open() gives the caller one
    // with the common settings and a place in the list of open connections.
    return open(path);
}

bool Database::isOpen() const { return impl_ && impl_->db; }
bool Database::isReadOnly() const { return isOpen() && sqlite3_db_readonly(impl_->db, "main") == 1; }
// Still answers after close(), since closing leaves the path in place.
QString Database::path() const { return impl_ ? impl_->path : QString(); }

void Database::close() {
    if (impl_)
        impl_->closeNow();
}

namespace {
Database::Impl& openImpl(const std::shared_ptr<Database::Impl>& impl) {
    if (!impl || !impl->db)
        fail(Error::NotOpen, "the database is not open");
    return *impl;
}
}  // namespace

QStringList Database::tableNames() const {
    Impl& impl = openImpl(impl_);
    QStringList names;
    // An underscore matches any character in LIKE, so it is escaped: without that, a user's table
    // named "sqliteData" would be hidden along with the engine's own "sqlite_" tables.
    StatementUse use(impl.statement(
        "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
    int rc;
    while ((rc = sqlite3_step(use.get())) == SQLITE_ROW)
        names << columnText(use.get(), 0);
    if (rc != SQLITE_DONE)
        fail(impl.db, rc, "cannot list tables");
    return names;
}

bool Database::hasTable(const QString& name) const {
    Impl& impl = openImpl(impl_);
    return storedTableName(impl, name).has_value();
}

std::optional<TableDef> Database::tableDef(const QString& name) const { return openImpl(impl_).def(name); }

namespace {

void validateField(const FieldDef& f) {
    if (f.name.trimmed().isEmpty())
        fail(Error::Sql, "a field needs a name");
    // Sizes 0 to 255 pass, and only for Text; the size of any other type is not looked at.
    if (f.type == FieldType::Text && (f.size < 0 || f.size > 255))
        fail(Error::Sql, "invalid size " + std::to_string(f.size) + " for text field '" + utf8(f.name) + "'");
}

std::string columnList(const TableDef& def, const IndexDef& index) {
    std::string sql;
    for (const QString& name : index.fields) {
        // Fields are looked up in the definition so that the SQL carries their stored spelling,
        // and an unknown field fails before anything is run. A text field Name followed by a
        // number field No gives: "Name" COLLATE TR, "No".
        const FieldDef* f = def.field(name);
        if (!f)
            fail(Error::FieldNotFound, "index '" + utf8(index.name) + "': no field '" + utf8(name) + "' in table '" +
                                           utf8(def.name) + "'");
        if (!sql.empty())
            sql += ", ";
        sql += quoted(f->name);
        // Text keys sort and compare in Turkish order without regard to case.
        if (f->type == FieldType::Text || f->type == FieldType::Memo)
            sql += std::string(" COLLATE ") + kCollation;
    }
    return sql;
}

std::string createIndexSql(const TableDef& def, const IndexDef& index) {
    if (index.name.trimmed().isEmpty())
        fail(Error::Sql, "an index needs a name");
    if (index.fields.isEmpty())
        fail(Error::Sql, "index '" + utf8(index.name) + "' has no fields");
    return "CREATE INDEX " + quoted(storedIndexName(def.name, index.name)) + " ON " + quoted(def.name) + " (" +
           columnList(def, index) + ")";
}

// Runs steps so that a failure leaves the database as it was, inside a transaction or not.
template <class F>
void atomically(Database::Impl& impl, F&& steps) {
    // A savepoint nests inside a running transaction and starts one when there is none, so callers
    // need not know which case they are in. ROLLBACK TO undoes the steps but leaves the savepoint
    // open, which is why a RELEASE follows it. Cached definitions are dropped on both ways out.
    impl.exec("SAVEPOINT dao_step");
    try {
        steps();
    } catch (...) {
        tolerate([&] {
            impl.exec("ROLLBACK TO dao_step");
            impl.exec("RELEASE dao_step");
        });
        impl.schemaChanged();
        throw;
    }
    impl.exec("RELEASE dao_step");
    impl.schemaChanged();
}

}  // namespace

void Database::createTable(const TableDef& def) {
    Impl& impl = openImpl(impl_);
    if (def.name.trimmed().isEmpty())
        fail(Error::Sql, "a table needs a name");
    if (looksLikeStoredIndexName(def.name))
        fail(Error::Sql, "table name '" + utf8(def.name) + "' is reserved for indexes");
    if (def.fields.empty())
        fail(Error::Sql, "table '" + utf8(def.name) + "' has no fields");
    if (storedTableName(impl, def.name))
        fail(Error::AlreadyExists, "table '" + utf8(def.name) + "' exists already");
    std::string sql = "CREATE TABLE " + quoted(def.name) + " (";
    for (size_t i = 0; i < def.fields.size(); ++i) {
        const FieldDef& f = def.fields[i];
        validateField(f);
        // Names that differ only in ASCII case count as the same field, as they would for the
        // engine.
        for (size_t j = 0; j < i; ++j)
            if (sameName(def.fields[j].name, f.name))
                fail(Error::AlreadyExists, "field '" + utf8(f.name) + "' appears twice in table '" + utf8(def.name) + "'");
        if (i)
            sql += ", ";
        sql += quoted(f.name) + " " + declaredType(f);
    }
    sql += ")";
    std::vector<std::string> indexes;
    for (size_t i = 0; i < def.indexes.size(); ++i) {
        for (size_t j = 0; j < i; ++j)
            if (sameName(def.indexes[j].name, def.indexes[i].name))
                fail(Error::AlreadyExists, "index '" + utf8(def.indexes[i].name) + "' appears twice");
        // The index SQL is made from the definition passed in, as the table does not exist yet. A
        // bad index therefore throws before the savepoint is opened and no table is created.
        indexes.push_back(createIndexSql(def, def.indexes[i]));
    }
    atomically(impl, [&] {
        impl.exec(sql);
        for (const std::string& s : indexes)
            impl.exec(s);
    });
}

void Database::appendField(const QString& table, const FieldDef& field) {
    Impl& impl = openImpl(impl_);
    const std::optional<TableDef> def = impl.def(table);
    if (!def)
        fail(Error::TableNotFound, "no table '" + utf8(table) + "'");
    validateField(field);
    if (def->field(field.name))
        fail(Error::AlreadyExists, "table '" + utf8(def->name) + "' has a field '" + utf8(field.name) + "' already");
    atomically(impl, [&] {
        // Records already in the table read as NULL in the new field.
        impl.exec("ALTER TABLE " + quoted(def->name) + " ADD COLUMN " + quoted(field.name) + " " + declaredType(field));
    });
}

void Database::deleteField(const QString& table, const QString& field) {
    Impl& impl = openImpl(impl_);
    const std::optional<TableDef> def = impl.def(table);
    if (!def)
        fail(Error::TableNotFound, "no table '" + utf8(table) + "'");
    // Points into the local copy of the definition, which lives until the method ends, so f->name
    // stays valid in the steps below.
    const FieldDef* f = def->field(field);
    if (!f)
        fail(Error::FieldNotFound, "table '" + utf8(def->name) + "' has no field '" + utf8(field) + "'");
    // A field that an index covers stays, as in the old engine. Only this table's own indexes
    // count: the definition holds those, whatever another table's indexes are named.
    for (const IndexDef& index : def->indexes)
        for (const QString& name : index.fields)
            if (sameName(name, f->name))
                fail(Error::Sql, "field '" + utf8(f->name) + "' is part of index '" + utf8(index.name) + "'");
    if (def->fields.size() == 1)
        fail(Error::Sql, "table '" + utf8(def->name) + "' cannot lose its last field");
    atomically(impl, [&] { impl.exec("ALTER TABLE " + quoted(def->name) + " DROP COLUMN " + quoted(f->name)); });
}

bool Database::tableUpdatable(const QString& table) const {
    Impl& impl = openImpl(impl_);
    const std::optional<QString> stored = storedTableName(impl, table);
    if (!stored)
        fail(Error::TableNotFound, "no table '" + utf8(table) + "'");
    // The engine's own tables can be found by name and so get this far; they are reported as not
    // updatable even on a writable connection.
    if (stored->startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
        return false;
    return sqlite3_db_readonly(impl.db, "main") == 0;
}

void Database::createIndex(const QString& table, const IndexDef& index) {
    Impl& impl = openImpl(impl_);
    const std::optional<TableDef> def = impl.def(table);
    if (!def)
        fail(Error::TableNotFound, "no table '" + utf8(table) + "'");
    if (def->index(index.name))
        fail(Error::AlreadyExists, "table '" + utf8(def->name) + "' has an index '" + utf8(index.name) + "' already");
    const std::string sql = createIndexSql(*def, index);
    atomically(impl, [&] { impl.exec(sql); });
}

void Database::deleteTable(const QString& name) {
    Impl& impl = openImpl(impl_);
    const std::optional<QString> stored = storedTableName(impl, name);
    if (!stored)
        fail(Error::TableNotFound, "no table '" + utf8(name) + "'");
    // The table's indexes go with it. Its TableState stays under the folded name, so a table made
    // again under that name goes on with the same counters and does not start at zero.
    atomically(impl, [&] { impl.exec("DROP TABLE " + quoted(*stored)); });
}

void Database::deleteAllRecords(const QString& table) {
    Impl& impl = openImpl(impl_);
    const std::optional<QString> stored = storedTableName(impl, table);
    if (!stored)
        fail(Error::TableNotFound, "no table '" + utf8(table) + "'");
    auto state = impl.tableState(*stored);
    {
        // The highest rowid must be read before the records go. If it is 40, the next record is
        // numbered above 40 instead of starting at 1 again, where an old bookmark could meet it.
        // An empty table gives NULL and nothing is marked. The block ends the read before the
        // DELETE runs.
        StatementUse use(impl.statement("SELECT max(rowid) FROM " + quoted(*stored)));
        const int rc = sqlite3_step(use.get());
        if (rc != SQLITE_ROW)
            fail(impl.db, rc, "cannot read table " + utf8(*stored));
        if (sqlite3_column_type(use.get(), 0) != SQLITE_NULL)
            state->died(sqlite3_column_int64(use.get(), 0));
    }
    impl.exec("DELETE FROM " + quoted(*stored));
    // Only this table's records changed, not the schema, so its two counters are raised and the
    // epoch and cached definitions stay.
    ++state->orderVersion;
    ++state->dataVersion;
}

void Database::begin() {
    Impl& impl = openImpl(impl_);
    if (impl.inTransaction)
        fail(Error::Sql, "a transaction is in progress already");
    // IMMEDIATE takes the write lock now (waiting for the busy timeout), so a long run never fails
    // half-way because another connection started writing first.
    impl.exec("BEGIN IMMEDIATE");
    impl.inTransaction = true;
    ++impl.transactionId;
}

void Database::commit() {
    Impl& impl = openImpl(impl_);
    if (!impl.inTransaction)
        fail(Error::Sql, "commit without a transaction");
    // Autocommit being on while our flag says otherwise means no transaction is open any more.
    // Counting the added rowids as dead and raising the epoch keeps recordsets from showing
    // records that were undone.
    if (sqlite3_get_autocommit(impl.db)) {
        // The engine ended it on its own after a failure: what it held is gone.
        impl.inTransaction = false;
        impl.rolledBack();
        fail(Error::Sql, "the transaction was rolled back by the engine");
    }
    impl.exec("COMMIT");
    // Cleared only after COMMIT succeeded. If it throws, the flag stays set and the caller can
    // still roll back.
    impl.inTransaction = false;
}

void Database::rollback() {
    Impl& impl = openImpl(impl_);
    if (!impl.inTransaction)
        fail(Error::Sql, "rollback without a transaction");
    impl.inTransaction = false;
    // When the engine has already ended the transaction, a ROLLBACK would itself fail; the caches
    // are refreshed in either case.
    if (!sqlite3_get_autocommit(impl.db))
        impl.exec("ROLLBACK");
    // Whatever recordsets cached may have been undone.
    impl.rolledBack();
}

bool Database::inTransaction() const { return impl_ && impl_->db && impl_->inTransaction; }

sqlite3* Database::handle() const { return impl_ ? impl_->db : nullptr; }

// ---- Compaction -------------------------------------------------------------------------------

void compactDatabase(const QString& source, const QString& target) {
    const QFileInfo src(source);
    if (!src.exists() || !src.isFile())
        fail(Error::FileNotFound, "database file not found: " + utf8(source));
    if (QFileInfo::exists(target))
        fail(Error::AlreadyExists, "target file exists already: " + utf8(target));
    if (QFileInfo(target).absoluteFilePath() == src.absoluteFilePath())
        fail(Error::AlreadyExists, "target is the source");
    // Read-only: the source stays exactly as it was.
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(utf8(source).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    // Captures db by reference and is called on each way out: after a failed open, after an
    // exception and at the normal end.
    auto closeDb = [&] { sqlite3_close_v2(db); };
    if (rc != SQLITE_OK) {
        const std::string message = "cannot open database " + utf8(source) + ": " +
                                    (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        closeDb();
        throw Error(Error::Sql, message);
    }
    try {
        // Waits up to 10 seconds for another connection's lock before giving up.
        sqlite3_busy_timeout(db, 10000);
        registerCollation(db);  // rebuilding the indexes compares text keys
        sqlite3_stmt* s = nullptr;
        rc = sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &s, nullptr);
        if (rc != SQLITE_OK)
            fail(db, rc, "cannot compact " + utf8(source));
        const std::string t = utf8(target);
        sqlite3_bind_text(s, 1, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(s);
        // Finalized before the result is checked, because fail() throws and the statement would
        // otherwise stay with the connection.
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE) {
            QFile::remove(target);  // a half-written copy is no database
            fail(db, rc, "cannot compact " + utf8(source) + " into " + t);
        }
    } catch (...) {
        closeDb();
        throw;
    }
    closeDb();
}

}  // namespace dao

namespace dao {

SuspendedIndexes::SuspendedIndexes(Database& db, const QString& table, const QStringList& keep) : db_(db) {
    Database::Impl& impl = openImpl(db_.impl_);
    // Until the indexes are built again the table lacks them. Inside a transaction, a run that
    // breaks off gets them back through the rollback.
    if (!impl.inTransaction)
        fail(Error::Sql, "indexes are dropped for a bulk write only inside a transaction");
    const std::optional<QString> stored = storedTableName(impl, table);
    if (!stored)
        fail(Error::TableNotFound, "no table '" + utf8(table) + "'");
    const QString prefix = storedIndexName(*stored, QString());
    {
        StatementUse use(impl.statement("SELECT name, sql FROM sqlite_master WHERE type='index' AND tbl_name = ?1 "
                                        "AND sql IS NOT NULL ORDER BY rowid"));
        sqlite3_bind_text(use.get(), 1, utf8(*stored).c_str(), -1, SQLITE_TRANSIENT);
        int rc;
        while ((rc = sqlite3_step(use.get())) == SQLITE_ROW) {
            Entry e;
            e.stored = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(use.get(), 0)));
            // The original CREATE INDEX text is kept, so rebuilding restores the same fields and
            // collation, also for an index some other tool made.
            e.sql = reinterpret_cast<const char*>(sqlite3_column_text(use.get(), 1));
            e.name = e.stored.size() > prefix.size() && sameName(e.stored.left(prefix.size()), prefix)
                         ? e.stored.mid(prefix.size())
                         : e.stored;
            // Names in keep are compared with the short name, without the table prefix. A kept
            // index still gets an entry, since buildThrough() needs its place in the order.
            for (const QString& k : keep)
                if (sameName(k, e.name)) e.dropped = false;
            entries_.push_back(std::move(e));
        }
        if (rc != SQLITE_DONE)
            fail(impl.db, rc, "cannot read the indexes of " + utf8(*stored));
    }
    // The list is read to its end and its statement reset before this point; the engine refuses to
    // drop an index while a read is still open on the connection.
    atomically(impl, [&] {
        for (const Entry& e : entries_)
            if (e.dropped)
                impl.exec("DROP INDEX " + quoted(e.stored));
    });
}

SuspendedIndexes::~SuspendedIndexes() {
    // Builds whatever is still dropped. After an earlier restoreAll() it runs no SQL, as
    // buildThrough() finds nothing left to build.
    tolerate([&] { restoreAll(); });
}

void SuspendedIndexes::restore(const QStringList& indexNames) {
    // Finds the named index that stands last in the stored order; those before it are built along
    // with it. With A, B and C dropped, restoring B builds A and B and leaves C out. Unknown names
    // are ignored, and if none match nothing happens.
    auto last = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        for (const QString& n : indexNames)
            if (sameName(n, it->name))
                last = it;
    if (last != entries_.end())
        buildThrough(last);
}

void SuspendedIndexes::restoreAll() {
    if (!entries_.empty())
        buildThrough(entries_.end() - 1);
}

void SuspendedIndexes::buildThrough(std::vector<Entry>::iterator last) {
    // The table lists its indexes in the order they were made. Building every dropped index from
    // the first one up to `last` keeps that order without building any index twice, except one
    // still in place behind the first built (kept for the bulk edit): it is made once more, with
    // everything before it.
    auto first = std::find_if(entries_.begin(), last + 1, [](const Entry& e) { return e.dropped; });
    // Everything up to the wanted index is in place already.
    if (first == last + 1)
        return;
    // Moves the end to the last index still in place. With A and B dropped and C kept, restoring A
    // moves it to C: C is dropped, then A, B and C are built in that order. B comes back too,
    // though nobody asked for it, because C has to follow it.
    for (auto it = first; it != entries_.end(); ++it)
        if (!it->dropped && it > last)
            last = it;
    Database::Impl& impl = openImpl(db_.impl_);
    atomically(impl, [&] {
        // The drops come first, as an index cannot be created while its old self still holds the
        // name. Those marked as dropped are not in the database and are skipped.
        for (auto it = first; it != last + 1; ++it)
            if (!it->dropped)
                impl.exec("DROP INDEX " + quoted(it->stored));
        for (auto it = first; it != last + 1; ++it) {
            impl.exec(it->sql);
            it->dropped = false;
        }
    });
}

}  // namespace dao

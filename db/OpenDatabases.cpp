#include "db/OpenDatabases.h"

#include "core/Modes.h"
#include "db/Files.h"

#include <algorithm>
#include <functional>

namespace db {

namespace {

using Failure = OpenDatabases::Failure;

Failure failureOf(const std::function<void()>& step) {
    try {
        step();
        return Failure::None;
    } catch (const dao::Error& e) {
        return e.code() == dao::Error::Busy ? Failure::Locked : Failure::Missing;
    }
}

}  // namespace

std::span<const OpenDatabases::SharedTable> OpenDatabases::sharedTables() {
    using D = OpenDatabases;
    // clang-format off
    static constexpr SharedTable tables[] = {
        // The tables without which no command can work; all but the second mode's come with the
        // installation.
        {&D::SabitRs, &D::SinavDb, "sabit", true, true, true},
        {&D::Sabit2Rs, &D::SinavDb, "sabit2", true, false, true},
        {&D::ZozSabitRs, &D::ZozDb, "sabit", true, true, true},
        {&D::CevapRs, &D::SinavDb, "Cevap", true, true, true},
        {&D::Cevap2Rs, &D::SinavDb, "cevap2", true, false, true},
        {&D::ZozCevapRs, &D::ZozDb, "Cevap", true, true, true},
        {&D::GeciciCevapRs, &D::SinavDb, "gecicicevap", true, true, true},
        {&D::ZozGeciciCevapRs, &D::ZozDb, "gecicicevap", true, true, true},
        {&D::FrekansRs, &D::SinavDb, "Frekans", true, true, true},
        {&D::Frekans1Rs, &D::SinavDb, "Frekans1", true, true, true},
        {&D::ZozFrekansRs, &D::ZozDb, "Frekans", true, true, true},
        {&D::ZozFrekans1Rs, &D::ZozDb, "Frekans1", true, true, true},
        // Nothing reads these two after start-up, so compaction does not open them again.
        {&D::YuxgenelRs, &D::SinavDb, "yuxgenel", true, true, false},
        {&D::ZozYuxgenelRs, &D::ZozDb, "yuxgenel", true, true, false},
        // Tables whose absence only their own commands notice.
        {&D::YugeciciRs, &D::SinavDb, "YUGECICI", false, true, true},
        {&D::Zogecici2Rs, &D::SinavDb, "ZOGECICI2", false, false, true},
        {&D::ZozYugeciciRs, &D::ZozDb, "YUGECICI", false, true, true},
        {&D::OgrenciRs, &D::ZozDb, "Ogrenci", false, false, false},
    };
    // clang-format on
    return tables;
}

void OpenDatabases::open(const SharedTable& t) {
    this->*t.recordset = (this->*t.database).openTable(QString::fromLatin1(t.table));
}

Failure OpenDatabases::openFiles() {
    return std::max(failureOf([&] { SinavDb = dao::Database::open(QString::fromLatin1(kSinavDb)); }),
                    failureOf([&] { ZozDb = dao::Database::open(QString::fromLatin1(kZozDb)); }));
}

QStringList OpenDatabases::unwritableFiles() const {
    QStringList files;
    if (SinavDb.isReadOnly())
        files << QString::fromLatin1(kSinavDb);
    if (ZozDb.isReadOnly())
        files << QString::fromLatin1(kZozDb);
    return files;
}

Failure OpenDatabases::findShippedTables() const {
    for (const SharedTable& t : sharedTables()) {
        if (!t.required || !t.shipped)
            continue;
        const Failure f = failureOf([&] {
            if (!(this->*t.database).hasTable(QString::fromLatin1(t.table)))
                throw dao::Error(dao::Error::TableNotFound, t.table);
        });
        if (f != Failure::None)
            return f;
    }
    return Failure::None;
}

Failure OpenDatabases::openRequired() {
    Failure failure = Failure::None;
    for (const SharedTable& t : sharedTables())
        if (t.required)
            failure = std::max(failure, failureOf([&] { open(t); }));
    return failure;
}

bool OpenDatabases::openOptional() {
    bool all = true;
    for (const SharedTable& t : sharedTables())
        if (!t.required)
            all &= dao::tolerate([&] { open(t); });
    return all;
}

void OpenDatabases::reopenAfterCompaction() {
    openFiles();
    for (const SharedTable& t : sharedTables())
        if (t.reopenedAfterCompaction && !dao::tolerate([&] { open(t); }))
            this->*t.recordset = dao::Recordset();
}

void OpenDatabases::closeFiles() {
    dao::tolerate([&] { SinavDb.close(); });
    dao::tolerate([&] { ZozDb.close(); });
}

dao::Database& OpenDatabases::database(core::Mode mode) {
    return QLatin1String(core::modeFacts(mode).databaseFile) == QLatin1String(kZozDb) ? ZozDb : SinavDb;
}

dao::Recordset& OpenDatabases::recordset(core::Mode mode, const char* table) {
    dao::Database OpenDatabases::*file = &database(mode) == &ZozDb ? &OpenDatabases::ZozDb : &OpenDatabases::SinavDb;
    for (const SharedTable& t : sharedTables())
        if (t.database == file && QString::fromLatin1(t.table).compare(QLatin1String(table), Qt::CaseInsensitive) == 0)
            return this->*t.recordset;
    // Every per-mode table that a command reads is one of the shared tables.
    throw dao::Error(dao::Error::TableNotFound, std::string("no shared recordset of ") + table);
}

dao::Recordset& OpenDatabases::constants(core::Mode mode) { return recordset(mode, core::modeFacts(mode).constantsTable); }

dao::Recordset& OpenDatabases::keys(core::Mode mode) { return recordset(mode, core::modeFacts(mode).keyTable); }

ExamRecordsets OpenDatabases::examRecordsets(core::Mode mode) {
    return {&constants(mode), &keys(mode), &recordset(mode, core::modeFacts(mode).workingKeyTable)};
}

dao::Recordset& OpenDatabases::resultTable(core::Mode mode) { return mode == core::Mode::Zova2 ? Result2Rs : ResultRs; }

}  // namespace db

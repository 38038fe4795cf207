// The two live databases and their shared recordsets: what start-up opens, what compaction opens
// again, and which tables a mode is handed.
#include "core/Modes.h"
#include "db/OpenDatabases.h"
#include "support/InstallFolder.h"

#include <QFileInfo>

namespace {

using core::Mode;
using OpenDatabasesTest = testing_support::InstallFolderTest;

TEST_F(OpenDatabasesTest, EachModeIsHandedItsOwnFileAndTables) {
    db::OpenDatabases d;
    ASSERT_EQ(d.openFiles(), db::OpenDatabases::Failure::None);
    ASSERT_EQ(d.findShippedTables(), db::OpenDatabases::Failure::None);
    ASSERT_EQ(d.openRequired(), db::OpenDatabases::Failure::None);
    EXPECT_TRUE(d.openOptional());
    for (core::Mode mode : core::kModes) {
        const core::ModeFacts& facts = core::modeFacts(mode);
        SCOPED_TRACE(facts.captionPrefix);
        EXPECT_EQ(QFileInfo(d.database(mode).path()).fileName(), QLatin1String(facts.databaseFile));
        const db::ExamRecordsets rs = d.examRecordsets(mode);
        const std::pair<dao::Recordset*, const char*> handed[] = {
            {rs.constants, facts.constantsTable}, {rs.keys, facts.keyTable}, {rs.workingKeys, facts.workingKeyTable},
            {&d.constants(mode), facts.constantsTable}, {&d.keys(mode), facts.keyTable}};
        for (const auto& [recordset, table] : handed) {
            ASSERT_TRUE(recordset->isOpen()) << table;
            EXPECT_EQ(recordset->tableName().compare(QLatin1String(table), Qt::CaseInsensitive), 0) << table;
        }
        // The recordset is the shared one of the mode's own file, not its namesake in the other.
        EXPECT_EQ(&d.recordset(mode, "sabit") == &d.constants(Mode::DersBasari), mode == Mode::DersBasari);
    }
    // Course achievement keeps its last result table where the first mode keeps its own; the second
    // mode has its own.
    EXPECT_EQ(&d.resultTable(Mode::DersBasari), &d.resultTable(Mode::Zova));
    EXPECT_NE(&d.resultTable(Mode::Zova2), &d.resultTable(Mode::Zova));
    EXPECT_THROW(d.recordset(Mode::Zova, "yok"), dao::Error);
}

TEST_F(OpenDatabasesTest, CompactionReopensWhatIsReadAfterStartUp) {
    db::OpenDatabases d;
    ASSERT_EQ(d.openFiles(), db::OpenDatabases::Failure::None);
    ASSERT_EQ(d.openRequired(), db::OpenDatabases::Failure::None);
    d.openOptional();
    d.closeFiles();
    EXPECT_THROW(d.constants(Mode::Zova).moveFirst(), dao::Error);
    d.reopenAfterCompaction();
    const std::pair<Mode, const char*> reopened[] = {
        {Mode::Zova, "sabit"},       {Mode::Zova2, "sabit2"},        {Mode::DersBasari, "Cevap"},
        {Mode::Zova, "gecicicevap"}, {Mode::DersBasari, "Frekans1"}, {Mode::Zova, "YUGECICI"},
        {Mode::Zova2, "ZOGECICI2"},  {Mode::DersBasari, "YUGECICI"}};
    for (const auto& [mode, table] : reopened) {
        dao::Recordset& rs = d.recordset(mode, table);
        EXPECT_TRUE(rs.isOpen() && rs.recordCount() >= 0) << table;
    }
    // Nothing reads these after start-up: they stay with the closed files.
    EXPECT_THROW(d.recordset(Mode::Zova, "yuxgenel").recordCount(), dao::Error);
    EXPECT_THROW(d.recordset(Mode::DersBasari, "Ogrenci").recordCount(), dao::Error);
}

TEST_F(OpenDatabasesTest, ShippedTableMissingIsFoundBeforeAnythingIsWritten) {
    {
        dao::Database s = dao::Database::open(path(QStringLiteral("sinav.mdb")));
        s.deleteTable(QStringLiteral("Frekans1"));
        s.deleteTable(QStringLiteral("sabit2"));  // made by the upgrade: not looked for
        s.close();
    }
    db::OpenDatabases d;
    ASSERT_EQ(d.openFiles(), db::OpenDatabases::Failure::None);
    EXPECT_EQ(d.findShippedTables(), db::OpenDatabases::Failure::Missing);
    EXPECT_EQ(d.openRequired(), db::OpenDatabases::Failure::Missing);
    d.closeFiles();
}

}  // namespace

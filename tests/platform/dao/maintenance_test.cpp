// The short lock wait, the probe of the write lock and the checkpoint that cuts the log back.
#include "DaoFixture.h"

#include "platform/dao/Maintenance.h"

#include <QFileInfo>

namespace dao_test {
namespace {

class MaintenanceTest : public DaoTest {
protected:
    qint64 walSize() const {
        const QFileInfo wal(path("test.mdb-wal"));
        return wal.exists() ? wal.size() : 0;
    }
};

TEST_F(MaintenanceTest, TheShortWaitHoldsForItsScopeAndPutsTheEarlierOneBack) {
    const int usual = dao::busyWait();
    dao::setBusyWait(7000);
    {
        const dao::ShortLockWait shortWait;
        EXPECT_EQ(dao::busyWait(), dao::kShortLockWaitMs);
    }
    EXPECT_EQ(dao::busyWait(), 7000);
    dao::setBusyWait(usual);
}

TEST_F(MaintenanceTest, TheWriteLockProbeSeesAnotherWriterAndWritesNothing) {
    makePeople();
    EXPECT_TRUE(dao::writeLockFree(db));
    EXPECT_FALSE(db.inTransaction());

    dao::Database other = dao::Database::open(path("test.mdb"));
    other.begin();
    dao::Recordset theirs = other.openTable("people");
    addPerson(theirs, "1", "Ali");
    const int usual = dao::busyWait();
    dao::setBusyWait(50);  // keeps the test quick
    EXPECT_FALSE(dao::writeLockFree(db));
    dao::setBusyWait(usual);
    EXPECT_FALSE(db.inTransaction());
    other.commit();
    EXPECT_TRUE(dao::writeLockFree(db));
    EXPECT_EQ(db.openTable("people").recordCount(), 1) << "the probe neither wrote nor undid anything";

    db.close();
    expectError(dao::Error::NotOpen, [&] { dao::writeLockFree(db); });
}

TEST_F(MaintenanceTest, ACheckpointCutsTheLogBackAndKeepsEveryRecord) {
    makePeople();
    db.begin();
    dao::Recordset rs = db.openTable("people");
    for (int i = 0; i < 3000; ++i)
        addPerson(rs, QString::number(i % 9999), QStringLiteral("Kişi %1").arg(i), i);
    db.commit();
    ASSERT_GT(walSize(), 100000) << "the log holds the transaction";

    EXPECT_TRUE(dao::checkpoint(db));
    EXPECT_EQ(walSize(), 0);
    dao::releaseMemory(db);
    dao::Database other = dao::Database::open(path("test.mdb"));
    EXPECT_EQ(other.openTable("people").recordCount(), 3000);
}

}  // namespace
}  // namespace dao_test

// The short lock wait, the probe of the write lock and the checkpoint that cuts the log back.
#include "DaoFixture.h"

#include "platform/dao/Maintenance.h"
#include "support/OutsidePrograms.h"

#include <QFileInfo>

#include <optional>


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

TEST_F(MaintenanceTest, FoldingTheLogWithoutWaitingLeavesItToAReaderAndCutsItWhenNoneHoldsIt) {
    makePeople();
    auto writeMany = [&](int from) {
        db.begin();
        dao::Recordset rs = db.openTable("people");
        for (int i = from; i < from + 3000; ++i) addPerson(rs, QString::number(i % 9999), QStringLiteral("Kişi %1").arg(i), i);
        db.commit();
    };
    const int usual = dao::busyWait();
    int waits = 0;
    dao::setWhileWaiting([&] { ++waits; });
    for (const bool readerSawTheWrites : {false, true}) {
        SCOPED_TRACE(readerSawTheWrites ? "the reader began after the writes" : "the reader began before the writes");
        std::optional<testing_support::OutsideReader> reader;
        if (!readerSawTheWrites) reader.emplace(path("test.mdb"));
        writeMany(readerSawTheWrites ? 3000 : 0);
        if (readerSawTheWrites) reader.emplace(path("test.mdb"));
        const qint64 logged = walSize();
        ASSERT_GT(logged, 100000);

        EXPECT_FALSE(dao::foldLogWithoutWaiting(db));
        EXPECT_EQ(waits, 0) << "the reader was not waited for";
        EXPECT_EQ(walSize(), logged) << "the log stays for the reader";
        EXPECT_EQ(dao::busyWait(), usual);

        reader.reset();
        EXPECT_TRUE(dao::foldLogWithoutWaiting(db));
        EXPECT_EQ(walSize(), 0);
    }
    dao::setWhileWaiting({});
    EXPECT_EQ(dao::Database::open(path("test.mdb")).openTable("people").recordCount(), 6000);

    // The connection still waits for another writer as before.
    dao::Database other = dao::Database::open(path("test.mdb"));
    other.begin();
    dao::setBusyWait(50);  // keeps the test quick
    dao::setWhileWaiting([&] { ++waits; });
    EXPECT_FALSE(dao::writeLockFree(db));
    dao::setWhileWaiting({});
    dao::setBusyWait(usual);
    EXPECT_GT(waits, 0);
    other.rollback();
}

}  // namespace
}  // namespace dao_test

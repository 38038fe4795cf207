#pragma once
// An installation folder with the course-achievement database open, for tests below the main window.
#include "db/Files.h"
#include "platform/dao/Dao.h"
#include "support/InstallFolder.h"

namespace testing_support {

class ZozDatabaseTest : public InstallFolderTest {
protected:
    void SetUp() override {
        InstallFolderTest::SetUp();
        zoz = dao::Database::open(db::kZozDb);
    }
    void TearDown() override {
        zoz.close();
        InstallFolderTest::TearDown();
    }

    dao::Database zoz;
};

}  // namespace testing_support

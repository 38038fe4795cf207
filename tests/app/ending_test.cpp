// Every way out of the program leaves both database files whole on their own: a backup that
// copies sinav.mdb and zoz.mdb alone has every committed result.
#include "AnaFixture.h"

#include "platform/dao/Dao.h"
#include "platform/forms/Program.h"

#include <QTemporaryDir>

#include <functional>

namespace app_tests {
namespace {

struct WayOut {
    const char* name;
    std::function<void(Ana&)> leave;
    bool ends = true;  // through the program's ending (the title bar closes the window instead)
};
void PrintTo(const WayOut& w, std::ostream* os) { *os << w.name; }

class EndingTest : public AnaTest, public ::testing::WithParamInterface<WayOut> {};

void addConstantsRecord(dao::Recordset& rs, const QString& examNo) {
    rs.addNew();
    rs.setValue(QStringLiteral("s_no"), examNo);
    rs.update();
}

bool fileHoldsExam(const QString& file, const QString& examNo) {
    QTemporaryDir copy;
    const QString alone = QDir(copy.path()).filePath(QStringLiteral("copy.mdb"));
    if (!QFile::copy(file, alone))
        return false;
    dao::Database d = dao::Database::open(alone);
    dao::Recordset rs = d.openTable(QStringLiteral("sabit"));
    rs.findFirst({QStringLiteral("s_no"), dao::Criterion::Equals, examNo});
    return !rs.noMatch();
}

TEST_P(EndingTest, ClosesBothDatabasesSoTheirFilesAloneHoldTheLastChanges) {
    // Ending as the program does, short of leaving the test.
    int ended = 0;
    forms::setEndProgramHandler([&] {
        ++ended;
        forms::runClosingStep();
    });
    Ana& a = shown();
    addConstantsRecord(a.databases().SabitRs, QStringLiteral("41"));
    addConstantsRecord(a.databases().ZozSabitRs, QStringLiteral("42"));
    a.Data1.Refresh();  // a bound panel's own connection
    a.Data3.Refresh();
    ASSERT_TRUE(QFile::exists(path("sinav.mdb-wal")));

    GetParam().leave(a);
    QApplication::processEvents();
    EXPECT_EQ(ended, GetParam().ends ? 1 : 0);

    for (const char* journal : {"sinav.mdb-wal", "sinav.mdb-shm", "zoz.mdb-wal", "zoz.mdb-shm"})
        EXPECT_FALSE(QFile::exists(path(QString::fromLatin1(journal)))) << journal;
    EXPECT_TRUE(fileHoldsExam(path("sinav.mdb"), QStringLiteral("41")));
    EXPECT_TRUE(fileHoldsExam(path("zoz.mdb"), QStringLiteral("42")));
}

INSTANTIATE_TEST_SUITE_P(
    WaysOut, EndingTest,
    ::testing::Values(WayOut{"ExitItem", [](Ana& a) { a.cikis->trigger(); }},
                      WayOut{"ToolbarExit", [](Ana& a) { a.Toolbar1_ButtonClick(QStringLiteral("cikis")); }},
                      WayOut{"Esc",
                             [](Ana& a) {
                                 a.Frame13->hide();
                                 a.setFocus();
                                 QTest::keyClick(&a, Qt::Key_Escape);
                             }},
                      WayOut{"TitleBarClose", [](Ana& a) { EXPECT_TRUE(a.close()); }, false}),
    [](const ::testing::TestParamInfo<WayOut>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace app_tests

#pragma once
// Small evaluated exams of each mode, written straight into fresh databases of an installation
// folder, for the report viewers' tests: four first-mode candidates on booklets A, C, none and B,
// two second-mode candidates, four course-achievement candidates in two groups.
#include "core/ExamContext.h"
#include "platform/dao/Dao.h"
#include "reports/ReportLoading.h"
#include "support/InstallFolder.h"

#include <QString>
#include <QVariant>

#include <initializer_list>
#include <utility>

namespace report_data {

using Values = std::initializer_list<std::pair<const char*, QVariant>>;

inline void put(dao::Recordset& rs, Values values) {
    rs.addNew();
    for (const auto& [field, value] : values)
        rs.setValue(QLatin1String(field), value);
    rs.update();
}

// A key string: the pattern repeated to the length.
inline QString key(const char* pattern, int length) {
    QString s;
    while (s.size() < length)
        s += QLatin1String(pattern);
    return s.left(length);
}

inline const QString kExamNo = QStringLiteral("7");

// "yux7" with its key record in sinav.mdb: booklet A's key strings begin "ABCDE", C's "EDCBA".
void writeZovaExam(dao::Database& sinav);
// "zo27" with its key record in cevap2: booklet A "ABCDE…", B "BBBAA…".
void writeZova2Exam(dao::Database& sinav);
// "yux7" in zoz.mdb, groups "001" and "002".
void writeDersBasariExam(dao::Database& zoz);

// The context of all three modes' exam 7, as confirming it loads it.
core::ExamContext examContext();

// An installation folder with both databases open and a report environment of exam 7 on it; the
// exams themselves are written by the test (writeAllExams for all three).
class ReportDatabasesTest : public testing_support::InstallFolderTest {
protected:
    void SetUp() override {
        InstallFolderTest::SetUp();
        sinav = dao::Database::open(path(QStringLiteral("sinav.mdb")));
        zoz = dao::Database::open(path(QStringLiteral("zoz.mdb")));
        env.installationFolder = folder();
        env.context = examContext();
    }
    void TearDown() override {
        sinav.close();
        zoz.close();
        InstallFolderTest::TearDown();
    }
    void writeAllExams() {
        writeZovaExam(sinav);
        writeZova2Exam(sinav);
        writeDersBasariExam(zoz);
    }

    dao::Database sinav, zoz;
    reports::ReportEnvironment env;
};

}  // namespace report_data

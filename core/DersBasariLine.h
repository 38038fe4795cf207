#pragma once
// The course-achievement line of a reader file: one answer sheet in 129 fixed columns, read as code
// page 1254 text and cut as it stands (no trimming, padding, case change or DOS letter conversion),
// unlike the column layouts of the two ZOVA modes.
//
//   columns   1-20  E_Adi     name and surname
//            21-23  E_GrNO    group number
//            24-28  E_DERNO   student number
//               29  E_Kt      booklet letter
//           30-129  E_CevSos  answers to questions 1 to 100, a blank where nothing is marked
#include <QString>
#include <QStringView>

namespace core {

inline constexpr int kDersBasariLineLength = 129;

struct DersBasariLineFields {
    QString E_Adi;
    QString E_GrNO;
    QString E_DERNO;
    QString E_Kt;
    QString E_CevSos;
};

// The five fields at their columns. A short line gives shorter fields, and the fields that begin
// beyond its end are empty; characters after column 129 are dropped.
DersBasariLineFields cutDersBasariLine(QStringView line);

// The line a sheet is written back as: every field filled up with blanks to its width (a longer
// one cut), exactly 129 characters without a line end.
QString formatDersBasariLine(const DersBasariLineFields& fields);

// A line whose name columns are twenty NULs and whose student-number columns are five NULs: the
// reader's mark of a sheet it could not read, which makes no read sheet. One run of NULs alone does
// not make such a line.
bool isDersBasariNulLine(QStringView line);

}  // namespace core

#pragma once
// The first mode's reader line as its check screen reads and writes it back: one answer sheet in
// 272 fixed columns, every character as the reader wrote it (no trimming, no case change, no code
// page conversion).
//
//   columns   1-20  E_Adi     name
//            21-31  E_GrNO    identity number ("TC Kimlik No")
//           32-151  E_CevSos  Genel Yetenek 1-60, then Genel Kültür 1-60
//          152-271  E_CevFen  Eğitim Bilimleri 1-120
//              272  E_Kit     booklet letter
#include <QString>
#include <QStringView>

namespace core {

inline constexpr int kZovaCheckLineLength = 272;

struct ZovaCheckLineFields {
    QString E_Adi;
    QString E_GrNO;
    QString E_CevSos;
    QString E_CevFen;
    QString E_Kit;
};

// The five fields at their columns. A short line gives shorter fields and empty ones past its end,
// except the booklet: a line without column 272 gets "A" (a blank there stays a blank). Characters
// after column 272 belong to no field (the check keeps them apart, to write them back after the
// line).
ZovaCheckLineFields cutZovaCheckLine(QStringView line);

// The line a sheet is written back as: every field filled up with blanks to its width (a longer
// one cut), the booklet "A" when it is empty or a blank; exactly 272 characters without a line end.
QString formatZovaCheckLine(const ZovaCheckLineFields& fields);

}  // namespace core

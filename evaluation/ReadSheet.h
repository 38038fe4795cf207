#pragma once
// One read sheet of any mode, as the read-sheet table holds it: the ZOVA modes' ZOGECICI2 and
// YUGECICI of sinav.mdb, and the course-achievement YUGECICI of zoz.mdb.
#include <QString>

namespace evaluation {

struct ReadSheet {
    int lineNumber = 0;  // in the reader file; 0 when not known
    // The candidate's number: the TC identity number in the ZOVA modes, the group number in course
    // achievement.
    QString E_GrNO;
    QString E_DERNO;  // course achievement only: the student number
    QString E_Adi;
    QString E_CevSos;
    QString E_CevFen;  // ZOVA modes only
    // The booklet letter. Course achievement stores it in the field E_Kt; the ZOVA modes in E_Kit.
    QString E_Kit;
    QString E_Tur;  // second mode only: the department letter
    QString E_Tel;  // ZOVA modes only
};

}  // namespace evaluation

/*
 * Writes one evaluated exam per mode, with fixed candidates, results and booklet keys, so that the
 * report tests can compare printed values with numbers worked out from the rows here. The three
 * writers have the program's own table code create the result table, then add rows through put;
 * the first two also store a key record, in the tables Cevap and cevap2. The digit that ends the
 * table names is the number examContext hands to the reports, so kExamNo, the S_No values and the
 * names yux7 and zo27 have to change together.
 */
#include "ReportData.h"

#include "db/DersBasariResultTable.h"
#include "db/ResultTables.h"

namespace report_data {

namespace {

// Answers are built like a key string, but the case of their letters is part of the data: the card
// is expected to print "EDCBa" with its small a.
QString graded(const char* pattern, int length) { return key(pattern, length); }

}  // namespace

// The four rows differ where a report has a case to decide: blanks after a name, a missing
// booklet, phone or subject count. A changed score moves the means: E_ZOPUAN adds up to 234.056,
// and a quarter of that prints as 58,51.
void writeZovaExam(dao::Database& sinav) {
    db::CreateZovaResultTable(sinav, QStringLiteral("yux7"));
    dao::Recordset rs = sinav.openTable(QStringLiteral("yux7"));
    // Means: E_GYD 30, E_GYPUAN 20,00, E_GKPUAN 17,50, E_EBPUAN 56,25, E_ZOPUAN 58,51.
    put(rs, {{"S_No", "7"}, {"E_Adi", "AYŞE YILMAZ         "}, {"E_Grno", "12345678901"}, {"E_Tel", "5551234567"},
             {"E_Kit", "A"}, {"E_GYD", 40}, {"E_GYY", 10}, {"E_GYPUAN", 37.5}, {"E_GKD", 30}, {"E_GKY", 20},
             {"E_GKPUAN", 25}, {"E_EBD", 80}, {"E_EBY", 20}, {"E_EBPUAN", 75}, {"E_ZOPUAN", 78.456},
             {"E_TURD", 20}, {"E_TURY", 5}, {"E_GELD", 14}, {"E_GELY", 3},
             {"der_GYE", 1}, {"der_GKU", 1}, {"der_EBI", 1}, {"der_ZOV", 1},
             {"E_CEVSOS", graded("ABCDe", 120)}, {"E_CEVFEN", graded("abcde", 120)}});
    put(rs, {{"S_No", "7"}, {"E_Adi", "MEHMET ÖZTÜRK"}, {"E_Grno", "23456789012"}, {"E_Tel", "5559876543"},
             {"E_Kit", "C"}, {"E_GYD", 30}, {"E_GYY", 12}, {"E_GYPUAN", 20.25}, {"E_GKD", 25}, {"E_GKY", 10},
             {"E_GKPUAN", 20}, {"E_EBD", 60}, {"E_EBY", 20}, {"E_EBPUAN", 55}, {"E_ZOPUAN", 60.1},
             {"E_TURD", 15}, {"E_TURY", 4}, {"der_GYE", 2}, {"der_GKU", 2}, {"der_EBI", 3}, {"der_ZOV", 2},
             {"E_CEVSOS", graded("EDCBa", 120)}, {"E_CEVFEN", graded("EDCBA", 120)}});
    // Without a booklet letter the card falls back to booklet A's key. The 55 in E_EBPUAN equals
    // that of the row above, yet the ranks are 2 and 3; ranks are stored data here, not computed.
    put(rs, {{"S_No", "7"}, {"E_Adi", "ÇAĞLA ŞEN"}, {"E_Grno", "34567890123"}, {"E_Tel", "5550001122"},
             {"E_Kit", QString()}, {"E_GYD", 25}, {"E_GYY", 30}, {"E_GYPUAN", 10}, {"E_GKD", 15}, {"E_GKY", 30},
             {"E_GKPUAN", 12.5}, {"E_EBD", 58}, {"E_EBY", 12}, {"E_EBPUAN", 55}, {"E_ZOPUAN", 55.5},
             {"der_GYE", 4}, {"der_GKU", 4}, {"der_EBI", 2}, {"der_ZOV", 3},
             {"E_CEVSOS", QStringLiteral(" ")}, {"E_CEVFEN", QStringLiteral(" ")}});
    // The leading zeros put this number first in text order, although the row is written last.
    put(rs, {{"S_No", "7"}, {"E_Adi", "İSMAİL GÜNEŞ"}, {"E_Grno", "00011122233"}, {"E_Tel", QVariant()},
             {"E_Kit", "B"}, {"E_GYD", 25}, {"E_GYY", 20}, {"E_GYPUAN", 12.25}, {"E_GKD", 14}, {"E_GKY", 20},
             {"E_GKPUAN", 12.5}, {"E_EBD", 45}, {"E_EBY", 20}, {"E_EBPUAN", 40}, {"E_ZOPUAN", 40},
             {"der_GYE", 3}, {"der_GKU", 3}, {"der_EBI", 4}, {"der_ZOV", 4},
             {"E_CEVSOS", graded("BBBBB", 120)}, {"E_CEVFEN", graded("BBBBB", 120)}});
    dao::Recordset keys = sinav.openTable(QStringLiteral("Cevap"));
    put(keys, {{"s_no", "7"}, {"sozel_a", key("ABCDE", 120)}, {"sayisal_a", key("AAAAB", 120)},
               {"sozel_b", key("BBBBB", 120)}, {"sayisal_b", key("BBBBC", 120)},
               {"sozel_c", key("EDCBA", 120)}, {"sayisal_c", key("CCCCD", 120)}});
    // The working copy holds another exam's keys: the cards must not print them.
    dao::Recordset working = sinav.openTable(QStringLiteral("gecicicevap"));
    // The table already holds a row, so it is edited in place. X occurs in no key above, so a card
    // that read this table would show it.
    working.moveFirst();
    working.edit();
    working.setValue(QStringLiteral("sozel_a"), key("XXXXX", 120));
    working.setValue(QStringLiteral("sayisal_a"), key("XXXXX", 120));
    working.update();
}

// Keys and answers are 75 letters a part here, against 120 in the first mode. The first row sets
// no E_Kit at all, and its card takes booklet A's key.
void writeZova2Exam(dao::Database& sinav) {
    db::CreateZova2ResultTable(sinav, QStringLiteral("zo27"));
    dao::Recordset rs = sinav.openTable(QStringLiteral("zo27"));
    put(rs, {{"S_No", "7"}, {"E_Adi", "FATMA KOÇ"}, {"E_Grno", "56789012345"}, {"E_Tel", "5554443322"},
             {"E_GYD", 50}, {"E_GYY", 10}, {"E_GYN", 47.5}, {"E_GYPUAN", 47.5}, {"E_GKD", 40}, {"E_GKY", 20},
             {"E_GKN", 35}, {"E_GKPUAN", 35}, {"E_ZOPUAN1", 250.125}, {"E_ZOPUAN2", 240.5}, {"E_ZOPUAN3", 230},
             {"der_GYE", 1}, {"der_GKU", 1}, {"der_ZOV1", 1}, {"der_ZOV2", 1}, {"der_ZOV3", 1},
             {"E_CEVSOS", graded("ABCDE", 75)}, {"E_CEVFEN", graded("aaaaB", 75)}});
    put(rs, {{"S_No", "7"}, {"E_Adi", "ÖMER ÇELİK"}, {"E_Grno", "67890123456"}, {"E_Tel", "5551112233"},
             {"E_Kit", "B"}, {"E_GYD", 30}, {"E_GYY", 20}, {"E_GYN", 25}, {"E_GYPUAN", 25}, {"E_GKD", 20},
             {"E_GKY", 20}, {"E_GKN", 15}, {"E_GKPUAN", 15}, {"E_ZOPUAN1", 200.25}, {"E_ZOPUAN2", 190.5},
             {"E_ZOPUAN3", 180}, {"der_GYE", 2}, {"der_GKU", 2}, {"der_ZOV1", 2}, {"der_ZOV2", 2}, {"der_ZOV3", 2},
             {"E_CEVSOS", graded("BBBAA", 75)}, {"E_CEVFEN", graded("bbbbb", 75)}});
    dao::Recordset keys = sinav.openTable(QStringLiteral("cevap2"));
    put(keys, {{"s_no", "7"}, {"sozel_a", key("ABCDE", 75)}, {"sayisal_a", key("AAAAB", 75)},
               {"sozel_b", key("BBBAA", 75)}, {"sayisal_b", key("BBBBB", 75)}});
}

void writeDersBasariExam(dao::Database& zoz) {
    db::CreateDersBasariResultTable(zoz, QStringLiteral("yux7"));
    dao::Recordset rs = zoz.openTable(QStringLiteral("yux7"));
    // Group 001: e_sn 10,5 and 8,25 (mean 9,38); group 002: 5 and 3 (mean 4,00).
    put(rs, {{"s_no", "7"}, {"E_Adi", "ZEYNEP AKIN"}, {"E_GrNO", "001"}, {"E_DERNO", "10234"}, {"E_Kt", "A"},
             {"E_sd", 12}, {"E_sy", 6}, {"E_sn", 10.5}, {"E_sospuan", 52.5}, {"der_sos", 1}, {"gder_sos", 1}});
    // Groups alternate in writing order, so a grouped list has to gather its rows by index.
    // der_sos ranks over the whole exam and gder_sos inside the group: this row is third overall
    // and first in 002.
    put(rs, {{"s_no", "7"}, {"E_Adi", "CAN ERDEM"}, {"E_GrNO", "002"}, {"E_DERNO", "10311"}, {"E_Kt", "B"},
             {"E_sd", 6}, {"E_sy", 4}, {"E_sn", 5}, {"E_sospuan", 25}, {"der_sos", 3}, {"gder_sos", 1}});
    put(rs, {{"s_no", "7"}, {"E_Adi", "ELİF DOĞAN"}, {"E_GrNO", "001"}, {"E_DERNO", "10235"}, {"E_Kt", "A"},
             {"E_sd", 10}, {"E_sy", 7}, {"E_sn", 8.25}, {"E_sospuan", 41.25}, {"der_sos", 2}, {"gder_sos", 2}});
    put(rs, {{"s_no", "7"}, {"E_Adi", "BURAK ŞAHİN"}, {"E_GrNO", "002"}, {"E_DERNO", "10312"}, {"E_Kt", " "},
             {"E_sd", 4}, {"E_sy", 4}, {"E_sn", 3}, {"E_sospuan", 15.125}, {"der_sos", 4}, {"gder_sos", 2}});
}

core::ExamContext examContext() {
    core::ExamContext c;
    c.ZovaExamNo = kExamNo;
    c.Zova2ExamNo = kExamNo;
    c.DersBasariExamNo = kExamNo;
    // Institution and date differ from mode to mode, so a report that took another mode's values
    // would print a title the tests do not expect.
    c.ZovaInstitution = QStringLiteral("ÖRNEK DERSHANESİ");
    c.ZovaExamDate = QStringLiteral("12.03.2026");
    c.Zova2Institution = QStringLiteral("ÖRNEK DERSHANESİ İKİ");
    c.Zova2ExamDate = QStringLiteral("19.03.2026");
    c.DersBasariInstitution = QStringLiteral("IŞIK KOLEJİ");
    c.DersBasariExamDate = QStringLiteral("26.03.2026");
    c.DersBasariCourse = QStringLiteral("MATEMATİK");
    return c;
}

}  // namespace report_data

/*
 * Describes the three exam-constants windows as plain data, one builder per mode, which
 * ConstantsWindow turns into widgets, checks and field writes. The small box helpers fix the
 * geometry of rows that several windows share, so a builder states just what differs. A box's
 * index ties everything together: the enabling counts, the hidden and tab lists, the date, number
 * and institution roles, and the setContext functions all refer to boxes by it. Renumbering a box
 * therefore means changing each of these places in the same layout.
 */
#include "setup/ConstantsLayouts.h"

namespace setup {
namespace {

using K = BoxKind;

// The rows every window starts with: exam number, date, institution and wrongs per right.
ConstantsBox examNumberBox(int index, const char* field, const char* label) {
    return {index, field, label, K::ExamNumber, 120, 735, 4};
}
ConstantsBox dateBox(int index, const char* field) { return {index, field, "Tarih", K::Date, 480, 1335, 10}; }
ConstantsBox institutionBox(int index, const char* field) {
    return {index, field, "Kurum Adı", K::Text, 840, 2415, 50};
}
// The label height of 495 gives the long caption room for two lines. The row then ends at 1200 +
// 495 = 1695, still above the next row at 1920.
ConstantsBox dyBox(int index, const char* field, const char* defaultText) {
    return {index, field, "Kaç Yanlış 1 Doğruyu Götürsün?", K::Number, 1200, 375, 1, defaultText, 495};
}
// A question count of a subject: the rows from 2760 down, 360 twips apart.
ConstantsBox countBox(int index, const char* field, const char* label, const char* defaultText) {
    // The index is both the box's identity and its row: 0 lies at 2760, 5 at 4560 and 11 at 6720.
    // Giving a count another index also moves it on the window.
    return {index, field, label, K::Number, 2760 + 360 * index, 500, 2, defaultText};
}
// 16 is the highest index in use. Command1_Click collects the texts in a vector of 17 entries, so
// a higher index would need a larger vector there.
ConstantsBox highestScoreBox(const char* field) {
    return {16, field, "En Yüksek ASP", K::Number, 1920, 375, 2, "84"};
}

// The subscripts are box indexes, not positions in the boxes list. An index for which the layout
// has no box gives an empty text.
void setZovaContext(core::ExamContext& c, const std::vector<QString>& t) {
    c.ZovaInstitution = t[13];
    c.ZovaExamDate = t[14];
    // The question analysis reads these two boxes as the counts of the two answer strings.
    c.SozelQuestionCount = t[5];
    c.SayisalQuestionCount = t[0];
}

void setZova2Context(core::ExamContext& c, const std::vector<QString>& t) {
    c.Zova2Institution = t[13];
    c.Zova2ExamDate = t[14];
}

// The course name and the question count come from boxes 0 and 5, which in this window are a text
// and a number rather than two subject counts.
void setDersBasariContext(core::ExamContext& c, const std::vector<QString>& t) {
    c.DersBasariInstitution = t[12];
    c.DersBasariCourse = t[0];
    c.DersBasariExamDate = t[13];
    c.DersBasariQuestionCount = t[5];
}

ConstantsLayout zovaLayout() {
    ConstantsLayout l{};
    l.mode = core::Mode::Zova;
    l.objectName = "frmSABITLER";
    l.clientWidth = 4605;
    l.clientHeight = 7350;
    l.modeBackground = true;
    // The list order is the order in which fields are checked and written, and it is independent
    // of the indexes. The first faulty box in this order is the one reported.
    l.boxes = {examNumberBox(15, "s_no", "Sınav No"), dateBox(14, "tarih"), institutionBox(13, "der_adi"),
               dyBox(12, "dy", "0"),
               countBox(0, "turss", "Türkçe Soru Sayısı", "30"),
               countBox(1, "matss", "Matematik Soru Sayısı", "30"),
               countBox(2, "itass", "İ. Tarihi Soru Sayısı", "25"),
               countBox(3, "cogss", "CoğrafyaSoru Sayısı", "20"),
               countBox(4, "tkuss", "T. Kül - G. Olay S. Sayısı", "5"),
               countBox(5, "tyuss", "T. Yurt. Bil.  Soru Sayısı", "10"),
               countBox(6, "gelss", "Gelişim Psi. Soru Sayısı", "12"),
               countBox(7, "ogrss", "Öğrenme Psi. S. Sayısı", "30"),
               countBox(8, "rehss", "Rehberlik Soru Sayısı", "18"),
               countBox(9, "pross", "Prog Geliş. Soru Sayısı", "12"),
               countBox(10, "ogyss", "Öğ. Yön. Tek. S. Sayısı", "30"),
               countBox(11, "olcss", "Ölçme ve Değ. S. Sayısı", "18"),
               highestScoreBox("aoobp")};
    // The hint shares the row of the highest score at 1920. That box ends at 2040 + 375 = 2415, so
    // the text starts clear of it at 2640.
    l.hint = {"Tavsiye edilen: 84", 2640, 1920, 1695};
    l.save = {3360, 4800, 960, 540};
    l.exit = {3360, 5640, 975, 540};
    l.hasDefaults = true;
    l.defaults = {3360, 6480, 975, 540};
    // Only the twelve subject counts enable saving. The defaults add up to 240, whereas a highest
    // score of 84 on its own leaves the button disabled.
    l.enablingCounts = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    l.emptyNumbersBecomeZero = true;
    l.dateBox = 14;
    l.examNumberBox = 15;
    l.institutionBox = 13;
    l.tabAfterButtons = {16};
    l.setContext = setZovaContext;
    return l;
}

ConstantsLayout zova2Layout() {
    ConstantsLayout l{};
    l.mode = core::Mode::Zova2;
    l.objectName = "frmSABIT2";
    l.clientWidth = 4605;
    l.clientHeight = 5400;
    l.modeBackground = true;
    l.boxes = {examNumberBox(15, "S_NO", "Sınav No"), dateBox(14, "TARIH"), institutionBox(13, "DER_ADI"),
               dyBox(12, "DY", "4"),
               countBox(0, "TURSS", "Türkçe Soru Sayısı", "37"),
               countBox(1, "MATSS", "Matematik Soru Sayısı", "34"),
               countBox(2, "GEOSS", "Geometri Soru Sayısı", "4"),
               countBox(3, "TARSS", "Tarih Soru Sayısı", "37"),
               countBox(4, "COGSS", "Coğrafya Soru Sayısı", "23"),
               countBox(5, "VATSS", "Vatandaşlık Soru Sayısı", "15"),
               highestScoreBox("AOOBP")};
    // No part of the second mode reads its highest score; the box is kept but never shown.
    l.hiddenBoxes = {16};
    l.hint = {"Tavsiye edilen: 84", 2640, 1920, 1695};
    l.hintHidden = true;
    l.save = {3360, 2640, 960, 540};
    l.exit = {3360, 3480, 975, 540};
    l.hasDefaults = true;
    l.defaults = {3360, 4320, 975, 540};
    // The six defaults add up to 150 questions. The hidden highest score is left out, so a value
    // the user cannot see never enables saving.
    l.enablingCounts = {0, 1, 2, 3, 4, 5};
    l.emptyNumbersBecomeZero = true;
    l.dateBox = 14;
    l.examNumberBox = 15;
    l.institutionBox = 13;
    l.setContext = setZova2Context;
    return l;
}

ConstantsLayout dersBasariLayout() {
    ConstantsLayout l{};
    l.mode = core::Mode::DersBasari;
    l.objectName = "frmSABITd";
    l.clientWidth = 4815;
    l.clientHeight = 4500;
    l.modeBackground = false;
    // The rows are listed from the lower ones up, but the tab order sorts them by top: Ders1 at
    // 1920, sosss at 2325, then SOZ_SAP at 2760. No box has a default text, in keeping with the
    // absent defaults button.
    l.boxes = {examNumberBox(14, "s_no", "Sınav Numarası"), dateBox(13, "tarih"), institutionBox(12, "der_adi"),
               dyBox(10, "dy", nullptr),
               {15, "SOZ_SAP", "Katsayı", K::Number, 2760, 1000, 6, nullptr, 255, 1005},
               {5, "sosss", "Soru Sayısı", K::Number, 2325, 500, 3},
               {0, "Ders1", "Ders Adı", K::Text, 1920, 2415, 10}};
    l.save = {120, 3360, 960, 540};
    l.exit = {1920, 3360, 975, 540};
    l.hasDefaults = false;
    l.emptyNumbersBecomeZero = false;
    // Box 5 takes three characters so that 100 can be typed. Larger entries are cut when stored,
    // for example 250 to 100.
    l.boundedCountBox = 5;
    l.proposesInstitution = true;
    l.dateBox = 13;
    l.examNumberBox = 14;
    l.institutionBox = 12;
    l.setContext = setDersBasariContext;
    return l;
}

}  // namespace

// The first call builds all three layouts, whichever mode it asks for. They last until the program
// ends, so callers may keep the reference and pointers to its boxes.
const ConstantsLayout& constantsLayout(core::Mode mode) {
    static const ConstantsLayout zova = zovaLayout();
    static const ConstantsLayout zova2 = zova2Layout();
    static const ConstantsLayout dersBasari = dersBasariLayout();
    switch (mode) {
    case core::Mode::Zova: return zova;
    case core::Mode::Zova2: return zova2;
    case core::Mode::DersBasari: break;
    }
    return dersBasari;
}

// The result points into the layout's own vector and stays valid only while that vector is
// unchanged. Hidden boxes are found as well.
const ConstantsBox* boxOf(const ConstantsLayout& layout, int index) {
    for (const ConstantsBox& b : layout.boxes)
        if (b.index == index)
            return &b;
    return nullptr;
}

}  // namespace setup

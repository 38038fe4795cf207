#include "evaluation/ReadSheet.h"

#include <QStringList>

namespace evaluation {

namespace {

constexpr ReadSheetField kZovaFields[] = {
    {"E_GrNO", &ReadSheet::E_GrNO},   {"E_Adi", &ReadSheet::E_Adi}, {"E_CevSos", &ReadSheet::E_CevSos},
    {"E_CevFen", &ReadSheet::E_CevFen}, {"E_Kit", &ReadSheet::E_Kit}, {"E_Tel", &ReadSheet::E_Tel},
};
constexpr ReadSheetField kZova2Fields[] = {
    {"E_GrNO", &ReadSheet::E_GrNO},     {"E_Adi", &ReadSheet::E_Adi}, {"E_CevSos", &ReadSheet::E_CevSos},
    {"E_CevFen", &ReadSheet::E_CevFen}, {"E_Kit", &ReadSheet::E_Kit}, {"E_Tur", &ReadSheet::E_Tur},
    {"E_Tel", &ReadSheet::E_Tel},
};
// Course achievement keeps the booklet letter in E_Kt.
constexpr ReadSheetField kDersBasariFields[] = {
    {"E_Adi", &ReadSheet::E_Adi}, {"E_GrNO", &ReadSheet::E_GrNO},     {"E_DERNO", &ReadSheet::E_DERNO},
    {"E_Kt", &ReadSheet::E_Kit},  {"E_CevSos", &ReadSheet::E_CevSos},
};

QStringList namesOf(std::span<const ReadSheetField> fields) {
    QStringList names;
    for (const ReadSheetField& f : fields) names << QLatin1String(f.name);
    return names;
}

}  // namespace

std::span<const ReadSheetField> readSheetFields(core::Mode mode) {
    switch (mode) {
    case core::Mode::Zova: return kZovaFields;
    case core::Mode::Zova2: return kZova2Fields;
    case core::Mode::DersBasari: break;
    }
    return kDersBasariFields;
}

ReadSheetRecords::ReadSheetRecords(dao::Database& database, dao::Recordset& records, core::Mode mode)
    : fields_(readSheetFields(mode)), writer_(database, records, namesOf(fields_)), values_(fields_.size()) {}

void ReadSheetRecords::add(const ReadSheet& sheet) {
    for (std::size_t i = 0; i < fields_.size(); ++i) values_[i] = sheet.*(fields_[i].value);
    writer_.add(values_);
}

}  // namespace evaluation

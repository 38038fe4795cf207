// The main window's operations on older result layouts: thin forwards to legacy/.
#include "app/Ana.h"

#include "legacy/LegacyLayouts.h"
#include "platform/forms/Dialogs.h"

void Ana::CreateFourSubjectResultTable(const QString& strTableName) {
    legacy::CreateFourSubjectResultTable(databases_.database(core::Mode::Zova), strTableName);
}

void Ana::AddTopicFieldsToResultTable(const QString& strTableName) {
    legacy::AddTopicFieldsToResultTable(databases_.database(core::Mode::Zova), strTableName);
}

void Ana::AppendDeleteField(const legacy::StoredTableDef* tdfTemp, const QString& strCommand, const QString& strName,
                            std::optional<dao::FieldType> varType, std::optional<int> varSize) {
    legacy::AppendDeleteField(forms::dialogs(), this, tdfTemp, strCommand, strName, varType, varSize);
}

#pragma once
// The bridge from the data-access layer to the report engine: a recordset's records as rows.
#include "platform/report/Engine.h"

namespace dao {
class Recordset;
}

namespace report {

// Every record of the recordset, from its first, in the order of its current index, with every
// field of its table (Null kept). The recordset is left past its last record.
Rows rowsFromRecordset(dao::Recordset& recordset);

}  // namespace report

#pragma once
// What the user is told when another program holds a database locked beyond the short wait
// (dao::ShortLockWait): the same words at start-up and at the start of a command that writes.
#include <QString>

#include "core/SharedValues.h"

namespace db {

// The database is in use, then on a line of its own what to do about it.
inline QString databaseInUseMessage(const QString& whatToDo) {
    return QStringLiteral("Veritabanı başka bir program tarafından kullanımda.") + core::shared::LineBreak + whatToDo;
}

}  // namespace db

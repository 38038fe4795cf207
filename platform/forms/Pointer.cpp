/*
 * Pops Qt's stack of override cursors until none is left.
 */
#include "platform/forms/Pointer.h"

#include <QApplication>

namespace forms {

void restoreDefaultPointer() {
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

}  // namespace forms

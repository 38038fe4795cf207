#include "app/Module1.h"

#include "core/WindowServices.h"

namespace Module1 {

void DisableMainMenus() {
    if (core::MenuLock* lock = core::menuLock())
        lock->setMainMenusEnabled(false);
}

void EnableMainMenus() {
    if (core::MenuLock* lock = core::menuLock())
        lock->setMainMenusEnabled(true);
}

}  // namespace Module1

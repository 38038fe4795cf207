#include "core/WindowServices.h"

namespace core {

namespace {
MenuLock* g_lock = nullptr;
ProgressDisplay* g_progress = nullptr;
}  // namespace

MenuLock* menuLock() { return g_lock; }
ProgressDisplay* progressDisplay() { return g_progress; }

void setWindowServices(MenuLock* lock, ProgressDisplay* progress) {
    g_lock = lock;
    g_progress = progress;
}

}  // namespace core

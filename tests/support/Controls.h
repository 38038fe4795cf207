#pragma once
// Reaching a window's controls as the designer named them.
#include <QLatin1String>
#include <QObject>

namespace testing_support {

// The control of that type and objectName anywhere under the window; nullptr when there is none.
template <class T>
T* control(const QObject& window, const char* objectName) {
    return window.findChild<T*>(QLatin1String(objectName));
}

}  // namespace testing_support

#pragma once
// Typing into a widget as a user does, one key event per character, any character (Qt Test's own
// key clicks take ASCII alone).
#include <QString>

class QWidget;

namespace testing_support {

void typeText(QWidget* widget, const QString& text);

}  // namespace testing_support

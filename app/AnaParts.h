#pragma once
// Helpers that the files of the main window share among themselves.
#include <QColor>

class QWidget;

namespace app {

// Fills the widget's ground with the colour (the mode colours, the toolbar's face).
void fillBackground(QWidget* w, const QColor& colour);

}  // namespace app

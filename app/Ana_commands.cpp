// Commands of the main window whose subsystems are not built yet. Each stays empty until its
// subsystem takes it over (the definition then moves to that subsystem's file of Ana).
#include "app/Ana.h"

void Ana::ShowExamSelectionFrame() {}  // earlier-exam selection
void Ana::fre1_Click() {}              // question analysis, whole exam
void Ana::fre2_Click() {}              // question analysis, by group

#pragma once
// The shared code module of the main window: the shared values by their module names, and the menu
// lock.
#include "core/SharedValues.h"

namespace Module1 {

// The shared values under the names the windows know them by; they live in core/.
using core::shared::DeletePromptPrefix;
using core::shared::LineBreak;
using core::shared::LogoOnLists;
using core::shared::NamesFromFile;
using core::shared::ReaderFilePath;
using core::shared::ReportSortCaption;
using core::shared::ReportSortIndex;
using core::shared::StartMode;

// The menu lock: disables (enables) the menus "&Bilgi", "&Sınav", "&Raporlar" and the toolbar of
// the main window. It has no count: one release frees it however often it was taken. Does
// nothing while no main window exists.
void DisableMainMenus();
void EnableMainMenus();

}  // namespace Module1

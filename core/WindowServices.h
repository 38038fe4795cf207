#pragma once
// What a subsystem may ask of the main window without knowing it: the menu lock and the progress
// display. The main window puts itself in place while it exists.
namespace core {

class MenuLock {
public:
    virtual ~MenuLock() = default;
    // Enables or disables the main menus and the toolbar; the lock is held while they are disabled.
    virtual void setMainMenusEnabled(bool enabled) = 0;
    virtual bool menusLocked() const = 0;
};

class ProgressDisplay {
public:
    virtual ~ProgressDisplay() = default;
    virtual void ShowProgress() = 0;
    // Shows the whole percentage of done out of total while it is below 100; a total of 0 leaves
    // what is shown.
    virtual void setProgress(double done, long total) = 0;
    virtual void HideProgress() = 0;
};

// The ones in force, or nullptr while no main window exists.
MenuLock* menuLock();
ProgressDisplay* progressDisplay();
void setWindowServices(MenuLock* lock, ProgressDisplay* progress);

}  // namespace core

#pragma once
// A started main window in its own installation folder, with an empty exam context.
#include "app/Ana.h"
#include "support/Controls.h"
#include "support/ExamRecords.h"
#include "support/InstallFolder.h"

#include <memory>

namespace testing_support {

class MainWindowTest : public InstallFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes and starts the window from the installation folder; SetUp does it unless
    // startsOnSetUp() is false (for tests that fill the databases before the program starts).
    void startMainWindow();
    virtual bool startsOnSetUp() const { return true; }
    virtual bool showsWindow() const { return true; }

    // Checks a mode's item as its menu command does.
    void switchTo(core::Mode mode) {
        if (mode == core::Mode::Zova)
            ana->YUX_Click();
        else if (mode == core::Mode::Zova2)
            ana->zova2_Click();
        else
            ana->zoz_Click();
    }

    std::unique_ptr<Ana> ana;
};

}  // namespace testing_support

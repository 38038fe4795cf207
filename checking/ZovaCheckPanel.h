#pragma once
// The first mode's read-sheet check panel Frame2 of the main window: the check command imports a
// reader file into the read-sheet table and shows the panel on its first sheet; "Çıkış" writes
// every sheet back over the file and closes the panel. The menu lock the command took stays held
// while the panel is shown.
#include "checking/ReadSheetScreen.h"

class QLabel;

namespace checking {

class ZovaCheckPanel : public ReadSheetScreen {
    Q_OBJECT
public:
    // Builds the panel, hidden, on the main window's client area.
    ZovaCheckPanel(const core::ExamContext& context, CheckServices services, QWidget* parent);

    // The first mode's part of the check command, with the lock taken: the note, the file's name
    // (".dat" always appended), the import. Returns whether the panel is now shown, holding the
    // lock; otherwise the lock is given back and the caption refreshed (except after Cancel at the
    // note, which only gives the lock back).
    bool runCheckCommand();

    // Writes the sheets back over the reader file and closes the panel. A file that cannot be
    // written is told to the user and left as it was; the panel then closes only when the user
    // chooses to close without writing.
    void exitScreen() override;

    // The caption on the panel's border: the reader file's name.
    QString caption() const;

private:
    void closePath();
    QLabel* caption_ = nullptr;
};

}  // namespace checking

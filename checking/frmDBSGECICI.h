#pragma once
// The course-achievement check window "Okunan Kağıtların Kontrolü": on its first activation it
// asks for the reader file, loads it into the read-sheet table of zoz.mdb and shows the first
// sheet; however it is closed after a load, it writes every sheet back over the file, once. The
// check command took the menu lock; the window gives it back when it goes.
#include "checking/ReadSheetScreen.h"

namespace checking {

class frmDBSGECICI : public ReadSheetScreen {
    Q_OBJECT
public:
    // A window of its own (no owner), modeless, deleted when it closes.
    frmDBSGECICI(const core::ExamContext& context, CheckServices services);
    ~frmDBSGECICI() override;

    bool FirstActivation = true;
    std::int16_t NotLoaded = 0;
    QString ReaderFileName;

    // The first activation's loading; later activations leave the sheet and the typed text alone.
    void Form_Activate();
    // "Çıkış": closes the window, whose closing writes the sheets back.
    void exitScreen() override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool lockReleased_ = false;
};

}  // namespace checking

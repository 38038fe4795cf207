// The reader program and the read-sheet check: "&Optik Okuyucu" starts the reader's own program,
// "&Kontrol" opens the checked mode's check screen under the menu lock (the first mode's panel on
// this window, course achievement's own window; the second mode has none).
#include "app/Ana.h"

#include <QDir>
#include <QLineEdit>

#include "app/Module1.h"
#include "checking/ReaderProgram.h"
#include "checking/ZovaCheckPanel.h"
#include "checking/frmDBSGECICI.h"
#include "platform/forms/KeyFilter.h"

checking::CheckServices Ana::checkServices(core::Mode mode) {
    checking::CheckServices services;
    // The answer-key records, through the answer-key panel's data control, which start-up and
    // compaction only point at its file.
    forms::DataControl* keys = mode == core::Mode::DersBasari ? &Data3 : &datPrimaryRS;
    services.keys = [keys]() -> dao::Recordset* {
        if (!keys->isOpen() && !dao::tolerate([&] { keys->Refresh(); }))
            return nullptr;
        return &keys->Recordset();
    };
    services.keysDatabase = [keys]() -> dao::Database* { return keys->isOpen() ? &keys->Database() : nullptr; };
    services.releaseLock = [] { Module1::EnableMainMenus(); };
    services.refreshCaption = [this] { UpdateMainCaption(); };
    return services;
}

checking::ZovaCheckPanel* Ana::checkPanel() {
    if (!Frame2) {
        Frame2 = new checking::ZovaCheckPanel(core::examContext(), checkServices(core::Mode::Zova),
                                            client() ? client() : this);
        // The name box takes the Turkish upper case, the others the key letters'; Esc in any of
        // them ends the program.
        auto* names = new forms::KeyFilter(
            [this](int code) {
                if (code == 27) {
                    FilterKeyUpperCase(code);
                    return 0;
                }
                return forms::nameUpperCaseKey(code);
            },
            Frame2);
        for (QLineEdit* box : Frame2->boxes()) {
            if (box == Frame2->nameBox())
                names->watch(box);
            else
                registerUpperCaseBox(box);
        }
    }
    return Frame2;
}

void Ana::optik_Click() {
    setStatus(QString());
    checking::startReaderProgram(QDir::currentPath(), this);
}

void Ana::kontrol_Click() {
    Module1::DisableMainMenus();
    setStatus(QString());
    switch (checkedMode()) {
    case core::Mode::Zova:
        checkPanel()->runCheckCommand();
        return;
    case core::Mode::DersBasari: {
        auto* window = new checking::frmDBSGECICI(core::examContext(), checkServices(core::Mode::DersBasari));
        window->show();
        return;
    }
    case core::Mode::Zova2:
        break;
    }
    if (Frame2)
        Frame2->hide();
    Module1::EnableMainMenus();
    UpdateMainCaption();
}

void Ana::ShowReadSheetRecord() {
    if (Frame2)
        Frame2->ShowReadSheetRecord();
}

// The answer keys: "&Cevap Anahtarları" shows the checked mode's panel on that mode's current exam and
// takes the menu lock; the panel's "Çı&kış" gives it back.
#include "app/Ana.h"

#include "app/Module1.h"
#include "core/Modes.h"
#include "platform/forms/Twips.h"
#include "setup/AnswerKeyPanel.h"

#include <QLineEdit>

forms::DataControl& Ana::answerKeyData(core::Mode mode) { return *answerKeyData_[core::modeIndex(mode)]; }

setup::AnswerKeyPanel* Ana::answerKeyPanel(core::Mode mode) {
    setup::AnswerKeyPanel*& slot = answerKeyPanels_[core::modeIndex(mode)];
    if (slot)
        return slot;
    forms::DataControl* control = &answerKeyData(mode);
    setup::AnswerKeySources sources;
    // Start-up and compaction only point the data control at its file; it opens on first use.
    sources.keys = [control]() -> dao::Recordset* {
        if (!control->isOpen() && !dao::tolerate([&] { control->Refresh(); }))
            return nullptr;
        return &control->Recordset();
    };
    sources.keysDatabase = [control]() -> dao::Database* {
        return control->isOpen() ? &control->Database() : nullptr;
    };
    QWidget* host = client() ? client() : static_cast<QWidget*>(this);
    auto* panel = new setup::AnswerKeyPanel(mode, core::examContext(), std::move(sources), host);
    panel->setLockRelease([] { Module1::EnableMainMenus(); });
    for (QLineEdit* box : panel->keyBoxes())
        registerUpperCaseBox(box);
    slot = panel;
    return panel;
}

void Ana::cevap_Click() {
    setStatus(QString());
    const core::Mode mode = checkedMode();
    if (core::examContext().examNo(mode).isEmpty())
        return;
    Module1::DisableMainMenus();
    setup::AnswerKeyPanel* panel = answerKeyPanel(mode);
    panel->move(forms::twipsToPixels(0), forms::twipsToPixels(840));
    if (!panel->open())
        Module1::EnableMainMenus();
}

#pragma once
// The exam-constants window of a mode (frmSABITLER, frmSABIT2, frmSABITd): one window, laid out
// from its mode's row of ConstantsLayouts. It keeps its own connection to the mode's database,
// loads the exam's record when it opens (adding one that holds the exam number alone when there is
// none), and "Kay&det" checks every box before it stores anything, so a typed value is never
// stored as something else in silence. A record that cannot be added or found says so, and the
// window stays open with what was typed.
#include "core/ExamContext.h"
#include "platform/dao/Dao.h"
#include "setup/ConstantsLayouts.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <map>

class QLabel;
class QLineEdit;
class QPushButton;

namespace setup {

class ConstantsWindow : public QDialog {
    Q_OBJECT

public:
    struct Options {
        core::Mode mode = core::Mode::Zova;
        // Proposed as the institution of a record added at the opening (course achievement only).
        QString institutionProposal;
        // Runs once when the window closes, however it closes (the menu lock is released there).
        std::function<void()> onClosed;
    };

    // Opens the window's connection to the mode's database (in the current folder) and loads the
    // exam's record. Does not show the window.
    ConstantsWindow(core::ExamContext& context, Options options, QWidget* parent = nullptr);
    ~ConstantsWindow() override;

    core::Mode mode() const { return layout_.mode; }

    // The events of the window, by their designed names.
    void Form_Load();
    void Command1_Click();  // "Kay&det"
    void Command2_Click();  // "Çı&kış"
    void Command3_Click();  // "&Varsayılan"

    QLineEdit* box(int index) const;

protected:
    void done(int result) override;

private:
    void build();
    void loadRecord();
    void updateSaveEnabled();
    // The check of every box before a save; shows the message, focuses the box and returns false
    // on the first that fails.
    bool checkBoxes();
    bool store(QString& failure);
    // Closes the window's connection; with notify, runs onClosed once.
    void finish(bool notify);

    const ConstantsLayout& layout_;
    core::ExamContext& context_;
    Options options_;
    std::map<int, QLineEdit*> boxes_;
    QPushButton* save_ = nullptr;
    QPushButton* exit_ = nullptr;
    QPushButton* defaults_ = nullptr;
    dao::Database db_;
    dao::Recordset rs_;
    bool finished_ = false;
};

}  // namespace setup

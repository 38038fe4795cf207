#pragma once
// The exam-number chooser of the main window ("Sınav Numarası", Ana.Frame13). What it lists and
// what confirming loads come from db/ExamRecords.
#include "core/ExamContext.h"

#include <QGroupBox>
#include <QString>
#include <QStringList>

class QComboBox;
class QPushButton;

namespace app {

// The chooser panel: an editable drop-down of exam numbers ("Combo12"), "Tamam" ("Command44",
// which Enter presses) and "İptal" ("Command45"). The main window connects the two buttons to its
// handlers; the panel itself decides nothing.
class ExamChooser : public QGroupBox {
    Q_OBJECT
public:
    explicit ExamChooser(QWidget* parent = nullptr);

    QComboBox* Combo12 = nullptr;
    QPushButton* Command44 = nullptr;
    QPushButton* Command45 = nullptr;

    // Empties the list, fills it with the numbers given, empties the text, takes the mode's colour.
    void fill(const QStringList& examNumbers, core::Mode mode);
    // The text to confirm: typed, or the entry picked.
    QString text() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace app

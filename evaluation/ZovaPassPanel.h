#pragma once
// The first mode's pass panel "Değerlendirme" (Ana.Frame6): an exam of that mode is evaluated in two
// parts, each from its own reader file, and the panel asks which part this run evaluates and whether
// the other one has been evaluated already. The main window places it, opens it from its evaluation
// command and runs the part from passChosen; "İptal" (also Esc) gives the command back through
// cancelled.
#include <QGroupBox>

#include <array>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

namespace evaluation {

class ZovaPassPanel : public QGroupBox {
    Q_OBJECT

public:
    explicit ZovaPassPanel(QWidget* parent = nullptr);

    // The pass of the last "Tamam": 0 EB first, 1 GY-GK first, 2 GY-GK after EB, 3 EB after
    // GY-GK, 5 none chosen. It keeps its value until the next "Tamam".
    int ZovaPass = 0;

    // Every opening starts with no option chosen.
    void clearOptions();
    // While a run goes on the panel stays on screen but takes no click and no Esc: a second run, or
    // a release of the lock from under the running one, must not start from it.
    void setRunning(bool running);
    bool running() const { return running_; }

    // "Tamam": the chosen option becomes ZovaPass; with none, "Lütfen seçeneklerden birini seçiniz"
    // and the panel stays open; with one, passChosen.
    void Command12_Click();
    // "İptal", the panel's cancel button.
    void Command11_Click();

    std::array<QRadioButton*, 4> Option1{};
    QPushButton* Command12 = nullptr;  // "Tamam"
    QPushButton* Command11 = nullptr;  // "İptal"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void passChosen(int pass);
    void cancelled();

private:
    QButtonGroup* options_ = nullptr;
    std::array<QLabel*, 4> captions_{};
    bool running_ = false;
};

}  // namespace evaluation

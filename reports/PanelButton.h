#pragma once
// A push button whose caption wraps onto several lines inside its fixed size, as the buttons of
// the report-choice panels show their long captions; the "&" mnemonic works as on any button.
#include <QPushButton>

namespace reports {

class PanelButton : public QPushButton {
    Q_OBJECT
public:
    PanelButton(const QString& caption, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace reports

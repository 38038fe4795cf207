#pragma once
// The missed-question panel of the first mode inside the main window (Frame12, "Belli Bir Soruyu
// Yapamayan Öğrenciler"): a part, a booklet and a question number; "Liste" leaves the list's title,
// its flag and the record selection of the candidates who missed that question
// (MissedQuestionList.h), then hands the selection on to whatever shows the list. "Kapat" hides
// the panel. Opening it does not take the menu lock, so closing it never releases one.
#include <QGroupBox>

#include <functional>

#include "core/ExamContext.h"
#include "reports/MissedQuestionList.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace reports {

class MissedQuestionPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit MissedQuestionPanel(QWidget* parent);

    // In the first mode: the part becomes "Sözel", the booklet "A", and the panel is shown (the
    // question number keeps what it held). Any other mode shows nothing. Returns whether it showed.
    bool showFor(core::Mode mode);

    // Where the list goes once "Liste" has set it up; none shows nothing.
    void setListShower(std::function<void(const RecordSelection&)> show) { showList_ = std::move(show); }

    void Command35_Click();  // "Liste"
    void Command36_Click();  // "Kapat"

    QComboBox* Combo8 = nullptr;    // part
    QComboBox* Combo9 = nullptr;    // booklet
    QLineEdit* Text1_10 = nullptr;  // question number
    QPushButton* Command35 = nullptr;
    QPushButton* Command36 = nullptr;

private:
    std::function<void(const RecordSelection&)> showList_;
};

}  // namespace reports

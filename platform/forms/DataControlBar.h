#pragma once
// The visible face of a data control: its four buttons for the first, previous, next and last
// record at the two ends, and its caption between them. The buttons run the control's moves; the
// window that shows the bar sets the caption (for example from the control's reposition()).
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QToolButton;

namespace forms {

class DataControl;

class DataControlBar : public QWidget {
    Q_OBJECT
public:
    explicit DataControlBar(QWidget* parent = nullptr);

    void setDataControl(DataControl* control);
    DataControl* dataControl() const { return control_; }

    void setCaption(const QString& caption);
    QString caption() const;

    // The buttons, named "first", "previous", "next" and "last".
    QToolButton* button(int index) const { return buttons_[index]; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<DataControl> control_;
    QToolButton* buttons_[4] = {};
    QLabel* caption_ = nullptr;
};

}  // namespace forms

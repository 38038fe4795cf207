#include "platform/forms/DataControlBar.h"

#include "platform/forms/DataControl.h"

#include <QLabel>
#include <QToolButton>

namespace forms {

DataControlBar::DataControlBar(QWidget* parent) : QWidget(parent) {
    struct Face {
        const char* name;
        const char* text;
        void (DataControl::*move)();
    };
    static const Face faces[4] = {{"first", "|◀", &DataControl::moveFirst},
                                  {"previous", "◀", &DataControl::movePrevious},
                                  {"next", "▶", &DataControl::moveNext},
                                  {"last", "▶|", &DataControl::moveLast}};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(faces[i].name));
        b->setText(QString::fromUtf8(faces[i].text));
        b->setFocusPolicy(Qt::NoFocus);
        const auto move = faces[i].move;
        connect(b, &QToolButton::clicked, this, [this, move] {
            if (control_)
                (control_.data()->*move)();
        });
        buttons_[i] = b;
    }
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("caption"));
    caption_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    caption_->setAutoFillBackground(true);
    setMinimumHeight(20);
}

void DataControlBar::setDataControl(DataControl* control) { control_ = control; }

void DataControlBar::setCaption(const QString& caption) { caption_->setText(caption); }

QString DataControlBar::caption() const { return caption_->text(); }

void DataControlBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int h = height();
    const int w = width();
    buttons_[0]->setGeometry(0, 0, h, h);
    buttons_[1]->setGeometry(h, 0, h, h);
    buttons_[3]->setGeometry(w - h, 0, h, h);
    buttons_[2]->setGeometry(w - 2 * h, 0, h, h);
    caption_->setGeometry(2 * h + 2, 0, qMax(0, w - 4 * h - 4), h);
}

}  // namespace forms

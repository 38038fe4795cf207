// The progress display: two digit pictures on a framed panel, a whole percentage of the job.
#include "app/Ana.h"

#include "app/AnaParts.h"
#include "platform/forms/Twips.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <cmath>

using app::fillBackground;
using forms::twipsRect;

namespace {

// The digit pictures of the progress panel: a yellow italic numeral on a blue ground, 43 x 65.
QPixmap digitPicture(int digit) {
    QPixmap pm(43, 65);
    pm.fill(QColor(0, 0, 160));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(54);
    f.setBold(true);
    f.setItalic(true);
    p.setFont(f);
    p.setPen(QColor(255, 255, 0));
    p.drawText(QRect(0, 0, 43, 65), Qt::AlignCenter, QString::number(digit));
    return pm;
}

}  // namespace

void Ana::buildProgressPanel() {
    for (int n = 0; n < 10; ++n) {
        QLabel* img = new QLabel(client_);
        img->setObjectName(QStringLiteral("Image13_%1").arg(n));
        img->setPixmap(digitPicture(n));
        img->setScaledContents(true);
        img->setGeometry(twipsRect(120 + 600 * n, 3360, 645, 975));
        img->hide();
        Image13[n] = img;
    }
    Frame5 = new QFrame(client_);
    Frame5->setObjectName(QStringLiteral("Frame5"));
    Frame5->setFrameShape(QFrame::Box);
    Frame5->setGeometry(twipsRect(120, 5640, 1815, 1695));
    fillBackground(Frame5, forms::modeColor(core::Mode::Zova));
    Image13[11] = new QLabel(Frame5);
    Image13[11]->setObjectName(QStringLiteral("Image13_11"));
    Image13[11]->setGeometry(twipsRect(240, 480, 645, 975));
    Image13[10] = new QLabel(Frame5);
    Image13[10]->setObjectName(QStringLiteral("Image13_10"));
    Image13[10]->setGeometry(twipsRect(840, 480, 645, 975));
    for (int e : {10, 11}) {
        Image13[e]->setScaledContents(true);
        setDigit(e, 0);
    }
    Frame5->hide();
}

void Ana::setDigit(int element, int digit) {
    // A long job updates once per record: a digit that does not change is not drawn again.
    if (digitShown_[element] == digit && !Image13[element]->pixmap().isNull())
        return;
    Image13[element]->setPixmap(Image13[digit]->pixmap());
    digitShown_[element] = digit;
}

void Ana::ShowProgress() {
    setDigit(10, 0);
    setDigit(11, 0);
    fillBackground(Frame5, forms::modeColor(checkedMode()));
    Frame5->show();
    Frame5->raise();
}

void Ana::UpdateProgress() {
    // With no total the percentage cannot be worked out: the digits keep what they show.
    if (job_.ProgressTotal == 0)
        return;
    const double p = std::floor(100.0 * (job_.ProgressDone / static_cast<double>(job_.ProgressTotal)));
    if (!(p >= 0) || p >= 100)
        return;
    const int percent = static_cast<int>(p);
    const int tens = percent / 10;
    setDigit(10, percent - 10 * tens);
    setDigit(11, tens);
}

void Ana::HideProgress() { Frame5->hide(); }

void Ana::setProgress(double done, long total) {
    job_.ProgressDone = done;
    job_.ProgressTotal = total;
    UpdateProgress();
}

int Ana::progressTensDigit() const { return digitShown_[11]; }

int Ana::progressUnitsDigit() const { return digitShown_[10]; }

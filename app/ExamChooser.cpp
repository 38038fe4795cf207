#include "app/ExamChooser.h"

#include "platform/forms/Twips.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace app {

namespace {

bool isEnter(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

ExamChooser::ExamChooser(QWidget* parent) : QGroupBox(QStringLiteral("Sınav Numarası"), parent) {
    setObjectName(QStringLiteral("Frame13"));
    setAutoFillBackground(true);
    resize(forms::twipsToPixels(3855), forms::twipsToPixels(2655));
    // The caption in yellow: styles draw a group box title in the Text role, some in WindowText.
    QPalette pal = palette();
    const QColor captionColor = forms::colorFromBgr(0x0000FFFF);
    pal.setColor(QPalette::WindowText, captionColor);
    pal.setColor(QPalette::Text, captionColor);
    pal.setColor(QPalette::Window, forms::modeColor(core::Mode::Zova));
    setPalette(pal);

    Combo12 = new QComboBox(this);
    Combo12->setObjectName(QStringLiteral("Combo12"));
    Combo12->setEditable(true);
    // Confirming decides what becomes of the text; the list holds the stored exams only.
    Combo12->setInsertPolicy(QComboBox::NoInsert);
    // The text is confirmed exactly as typed: no completion may turn "1" into a listed "10", or
    // "12a" into a listed "12A".
    Combo12->setCompleter(nullptr);
    Combo12->setGeometry(forms::twipsRect(840, 720, 2175, 315));
    QPalette boxPal = Combo12->palette();
    boxPal.setColor(QPalette::WindowText, Qt::black);
    boxPal.setColor(QPalette::Text, Qt::black);
    Combo12->setPalette(boxPal);
    Combo12->installEventFilter(this);
    if (Combo12->lineEdit())
        Combo12->lineEdit()->installEventFilter(this);

    Command44 = new QPushButton(QStringLiteral("Tamam"), this);
    Command44->setObjectName(QStringLiteral("Command44"));
    Command44->setGeometry(forms::twipsRect(2040, 1560, 1095, 495));
    Command44->setDefault(true);
    Command44->setAutoDefault(true);

    Command45 = new QPushButton(QStringLiteral("İptal"), this);
    Command45->setObjectName(QStringLiteral("Command45"));
    Command45->setGeometry(forms::twipsRect(480, 1560, 1095, 495));
    Command45->setAutoDefault(true);
}

void ExamChooser::fill(const QStringList& examNumbers, core::Mode mode) {
    Combo12->clear();
    Combo12->addItems(examNumbers);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, forms::modeColor(mode));
    setPalette(pal);
    Combo12->setCurrentIndex(-1);
    Combo12->setEditText(QString());
}

QString ExamChooser::text() const { return Combo12->currentText(); }

void ExamChooser::keyPressEvent(QKeyEvent* event) {
    // "Tamam" is the default button: Enter anywhere in the panel but on "İptal" confirms.
    if (isEnter(event) && !Command45->hasFocus()) {
        Command44->click();
        return;
    }
    QGroupBox::keyPressEvent(event);
}

bool ExamChooser::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == Combo12 || watched == Combo12->lineEdit()) && isEnter(event)) {
        Command44->click();
        return true;
    }
    return QGroupBox::eventFilter(watched, event);
}

}  // namespace app

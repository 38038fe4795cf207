#include "app/GenSabit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <exception>

#include "app/Module1.h"
#include "app/SinavIni.h"
#include "platform/forms/Twips.h"
#include "platform/forms/Dialogs.h"

namespace {

QLabel* label(QWidget* parent, const QString& text, int x, int y, int w, int h = 20,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, h);
    l->setAlignment(align);
    return l;
}

// A column heading of a grid: a little smaller than the boxes' text, so every heading fits.
QLabel* heading(QWidget* parent, const QString& text, int x, int y, int w) {
    QLabel* l = label(parent, text, x, y, w, 20, Qt::AlignCenter);
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    l->setFont(f);
    return l;
}

QGroupBox* frame(QWidget* parent, const char* name, const QString& caption, int x, int y, int w, int h) {
    auto* g = new QGroupBox(caption, parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setGeometry(x, y, w, h);
    return g;
}

Qt::CheckState checkState(int n) {
    return n == 1 ? Qt::Checked : n == 2 ? Qt::PartiallyChecked : Qt::Unchecked;
}
int checkNumber(const QCheckBox* c) {
    switch (c->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    case Qt::Unchecked: break;
    }
    return 0;
}

}  // namespace

GenSabit::GenSabit(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("GenSabit"));
    setWindowTitle(QStringLiteral("Genel Sabitler"));
    setFixedSize(forms::twipsToPixels(10725), forms::twipsToPixels(8040));

    auto box = [this](QWidget* owner, const QString& name, int maxLength, int x, int y, int w) {
        auto* e = new QLineEdit(owner);
        e->setObjectName(name);
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        e->setGeometry(x, y, w, 22);
        return e;
    };
    auto txt = [&](QWidget* owner, int i, int maxLength, int x, int y, int w) {
        txtFields[i] = box(owner, QStringLiteral("txtFields_%1").arg(i), maxLength, x, y, w);
    };

    // Left column: the start mode above the first mode's means and score bounds.
    QGroupBox* f1 = frame(this, "Frame1", QString(), 8, 4, 270, 96);
    QLabel* l1 = label(f1, QStringLiteral("Program ilk çalıştığı zaman"), 10, 14, 110, 44);
    l1->setObjectName(QStringLiteral("Label1_0"));
    l1->setWordWrap(true);
    const char* options[] = {"YUX Başlasın", "Fen Başlasın", "ZOZ Başlasın"};
    for (int i = 0; i < 3; ++i) {
        Option1[i] = new QRadioButton(QString::fromUtf8(options[i]), f1);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        Option1[i]->setGeometry(128, 12 + 26 * i, 136, 22);
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    Option1[0]->setChecked(true);

    QGroupBox* f2 = frame(this, "Frame2", QStringLiteral("YUX için"), 8, 106, 270, 372);
    heading(f2, QStringLiteral("Ortalama"), 92, 20, 80);
    heading(f2, QStringLiteral("Sapma"), 180, 20, 80);
    const char* rows1[] = {"Sözel", "Sayısal", "Türkçe", "Sosyal", "Matematik", "Fen Bilgisi"};
    for (int r = 0; r < 6; ++r) {
        const int y = 44 + 28 * r;
        label(f2, QString::fromUtf8(rows1[r]), 10, y, 80, 22);
        txt(f2, 2 * r, 6, 92, y, 80);
        txt(f2, 2 * r + 1, 6, 180, y, 80);
    }
    heading(f2, QStringLiteral("En Yüksek"), 92, 224, 80);
    heading(f2, QStringLiteral("En Düşük"), 180, 224, 80);
    const char* rows2[] = {"Sözel", "Sayısal", "Eşit Ağırlıklı"};
    for (int r = 0; r < 3; ++r) {
        const int y = 248 + 28 * r;
        label(f2, QString::fromUtf8(rows2[r]), 10, y, 80, 22);
        txt(f2, 12 + 2 * r, 7, 92, y, 80);
        txt(f2, 13 + 2 * r, 7, 180, y, 80);
    }

    // Right column: the second table of means, the score rows, the institution, the button.
    QGroupBox* f3 = frame(this, "Frame3", QStringLiteral("Fen için"), 286, 4, 421, 190);
    const char* heads3[] = {"Ortalama", "Sapma", "Katsayı 1", "Artım", "F Katsayı", "T Katsayı"};
    for (int c = 0; c < 6; ++c)
        heading(f3, QString::fromUtf8(heads3[c]), 78 + 56 * c, 18, 56);
    const char* rows3[] = {"Fen Bilgisi", "Matematik", "Türkçe", "Sosyal"};
    for (int r = 0; r < 4; ++r) {
        const int y = 40 + 26 * r;
        label(f3, QString::fromUtf8(rows3[r]), 8, y, 70, 22);
        for (int c = 0; c < 6; ++c) {
            const int index = c < 5 ? 5 * r + c : 20 + r;
            Text1[index] = box(f3, QStringLiteral("Text1_%1").arg(index), 0, 81 + 56 * c, y, 50);
        }
    }
    Check2 = new QCheckBox(QStringLiteral("İsimler dosyadan alınsın"), f3);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check2->setGeometry(81, 150, 270, 24);

    QGroupBox* f5 = frame(this, "Frame5", QStringLiteral("YUX için"), 286, 200, 421, 132);
    const char* heads5[] = {"", "Türkçe", "Sosyal", "Matematik", "Fen Bilgisi"};
    for (int c = 0; c < 5; ++c)
        heading(f5, QString::fromUtf8(heads5[c]), 96 + 64 * c, 18, 64);
    for (int r = 0; r < 3; ++r) {
        const int y = 40 + 28 * r;
        label(f5, QString::fromUtf8(rows2[r]), 8, y, 88, 22);
        for (int c = 0; c < 5; ++c)
            txt(f5, 21 + 5 * r + c, 7, 99 + 64 * c, y, 58);
    }

    QGroupBox* f4 = frame(this, "Frame4", QStringLiteral("Bilgiler"), 286, 338, 421, 100);
    label(f4, QStringLiteral("Kurum Adı"), 10, 28, 70, 22);
    txt(f4, 18, 50, 82, 28, 328);
    Check1 = new QCheckBox(QStringLiteral("Listelerde Logo olsun"), f4);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(82, 62, 260, 24);

    // The greyed state comes only from the file; a click leaves it for good.
    for (QCheckBox* c : {Check1, Check2})
        connect(c, &QCheckBox::clicked, c, [c] { c->setTristate(false); });

    auto* ok = new QPushButton(QStringLiteral("&Tamam"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setGeometry(446, 456, 100, 32);
    connect(ok, &QPushButton::clicked, this, [this] {
        try {
            Command1_Click();
        } catch (const std::exception&) {
            // Nothing typed is lost: the window stays open with its boxes as they are.
            forms::dialogs().message(this, QStringLiteral("sinav.ini dosyası yazılamadı."));
        }
    });

    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
    Form_Load();
}

void GenSabit::Form_Load() {
    const int mode = Module1::StartMode;
    Option1[mode == 2 ? 1 : mode == 3 ? 2 : 0]->setChecked(true);
    const auto lines = app::readIniLines(QString::fromLatin1(app::kSinavIni));
    if (!lines)
        return;
    app::GeneralSettings s;
    s.check1 = checkNumber(Check1);
    s.check2 = checkNumber(Check2);
    s.readFrom(*lines);
    for (int i = 0; i < 36; ++i)
        if (txtFields[i])
            txtFields[i]->setText(s.txtFields[i]);
    for (int i = 0; i < 24; ++i)
        Text1[i]->setText(s.Text1[i]);
    // A greyed box (2) can only come from the file.
    Check1->setTristate(s.check1 == 2);
    Check1->setCheckState(checkState(s.check1));
    Check2->setTristate(s.check2 == 2);
    Check2->setCheckState(checkState(s.check2));
}

void GenSabit::Option1_Click(int Index) { Module1::StartMode = static_cast<std::int16_t>(Index + 1); }

void GenSabit::Command1_Click() {
    app::GeneralSettings s;
    for (int i = 0; i < 36; ++i)
        if (txtFields[i])
            s.txtFields[i] = txtFields[i]->text();
    for (int i = 0; i < 24; ++i)
        s.Text1[i] = Text1[i]->text();
    s.check1 = checkNumber(Check1);
    s.check2 = checkNumber(Check2);
    app::writeIniLines(QString::fromLatin1(app::kSinavIni), s.toLines(Module1::StartMode));
    Module1::LogoOnLists = s.check1 != 0;
    Module1::NamesFromFile = s.check2 != 0;
    accept();
}

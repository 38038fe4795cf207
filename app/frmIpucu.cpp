#include "app/frmIpucu.h"

#include <QFont>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringList>

#include "platform/forms/Twips.h"

using forms::twipsRect;
using forms::twipsToPixels;

QString frmIpucu::hintsText() {
    static const char* const lines[] = {
        "İpuçları : ",
        "",
        "1. Sınavların düzgün değerlendirilebilmesi için mutlaka TC Kimlik numarası girilmelidir. ",
        "",
        "2. İkinci değerlendirmede optik forma kodlanan numara birinciden farklı ise değerlendirme ",
        "esnasında bulunamayan numaranın doğrusunun girilmesi istenir. Doğru numara bulunana kadar ",
        "soru sorulmaya devam eder. Eğer hiç bir şey yazılmazsa (boş geçilirse) sadece o kişi ",
        "değerlendirme dışı tutulup diğer kişiler değerlendirilir.",
        "",
        "3. Listeler kısmında bulunan İsim Listesi; duyurular, kitap satışı, imza alınması gibi amaçlarla ",
        "kullanılabileceği gibi ikinci değerlendirme esnasında yanınızda bulunursa sınava giren kişinin ilk ",
        "sınavda hangi TC Kimlik numarasını kodladığını da görebilirsiniz.",
        "",
        "4. İsim Listesi'ni alfabetik olarak almak isterseniz sıralama şeklini \"Adı Soyadı\" olarak seçin. ",
        "Diğer tüm şekillerde İsim Listesi numara sırasında çıkacaktır.",
        "",
        "5. Herhangi bir liste almak istediğinizde bilgisayarın bu listeyi başta Excel olmak üzere çeşitli ",
        "biçemlerde kaydetmek isteyip istemediğinizi sorması gerekir. Eğer sormuyorsa lütfen satıcınıza ",
        "danışın. Bu soru çıktığında \"Cancel\" düğmesini tıklarsanız istenilen biçemde kayıt yapmaz ancak ",
        "ekranda listeyi görüntüler.",
        "",
        "6. Excel'e kaydetmek istediğiniz listenin dosya adı olarak içinde Türkçe harfler geçmeyen ve 8 karakterden daha ",
        "az bir isim vermenizi tavsiye ederiz. Örnek: sonuc.xls ya da sinif.xls gibi",
        "",
        "7. Orta Öğretim ve Ön Lisans için ZOVA2 seçeneğini kullanınız. Bu adaylar için ZOVA klavuzunda belirtilen ",
        "ZOVAP1, ZOVAP2, ZOVAP3 puanları hesaplanmaktadır. Ayrıntılı bilgi için ZOVA.pdf dosyasını inceleyebilirsiniz.",
    };
    QString text;
    for (const char* line : lines)
        text += QString::fromUtf8(line) + QStringLiteral("\r\n");
    return text;
}

frmIpucu::frmIpucu(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmIpucu"));
    setWindowTitle(QStringLiteral("İpucu"));
    setModal(true);
    setFixedSize(twipsToPixels(11655), twipsToPixels(7125));

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twipsRect(240, 120, 11175, 6255));
    Text1->setReadOnly(true);
    Text1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    f.setBold(true);
    Text1->setFont(f);
    // The box shows line ends as line breaks; the text itself keeps its CR LF pairs.
    QString shown = hintsText();
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Text1->setPlainText(shown);

    Command1 = new QPushButton(QStringLiteral("&Tamam"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twipsRect(4200, 6600, 1335, 375));
    Command1->setAutoDefault(false);
    Command1->setDefault(false);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);

    Text1->setFocus();
    if (QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void frmIpucu::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: event->accept(); return;
    default: QDialog::keyPressEvent(event);
    }
}

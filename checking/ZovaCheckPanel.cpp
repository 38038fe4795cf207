#include "checking/ZovaCheckPanel.h"

#include <QFileInfo>
#include <QLabel>

#include "core/SharedValues.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"

namespace checking {


ZovaCheckPanel::ZovaCheckPanel(const core::ExamContext& context, CheckServices services, QWidget* parent)
    : ReadSheetScreen(core::Mode::Zova, context, std::move(services), parent) {
    setObjectName(QStringLiteral("Frame2"));
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("caption"));
    QPalette pal = caption_->palette();
    pal.setColor(QPalette::WindowText, forms::colorFromBgr(0x00FFFF00));
    caption_->setPalette(pal);
    caption_->setGeometry(forms::twipsRect(120, 60, 6000, 285));
    hide();
}

QString ZovaCheckPanel::caption() const { return caption_->text(); }

void ZovaCheckPanel::closePath() {
    hide();
    if (services().releaseLock)
        services().releaseLock();
    if (services().refreshCaption)
        services().refreshCaption();
}

bool ZovaCheckPanel::runCheckCommand() {
    SheetAddMode = 0;
    ClearReadSheetFields();
    QWidget* owner = window();
    if (forms::dialogs().message(owner, QStringLiteral("Bu bölüm sadece Dorvak kağıtları içindir."),
                                 forms::MsgButtons::OkCancel) != forms::MsgResult::Ok) {
        if (services().releaseLock)
            services().releaseLock();
        return false;
    }
    const QString name = forms::dialogs().input(owner, QStringLiteral("Dosya Adını Giriniz"));
    if (name.isEmpty()) {
        closePath();
        return false;
    }
    core::shared::ReaderFilePath = name + QStringLiteral(".dat");
    const QString& path = core::shared::ReaderFilePath;
    const QFileInfo file(path);
    if (!file.isFile() || file.isHidden()) {
        forms::dialogs().message(owner, path + QStringLiteral(" isimli dosya bulunamadı"));
        closePath();
        return false;
    }
    caption_->setText(path);

    // The whole file is read before the table is touched: a file that cannot be read leaves the
    // earlier sheets in place, and nothing is ever written back over it.
    std::size_t sheets = 0;
    if (!loadReaderFile(path, sheets)) {
        closePath();
        return false;
    }
    if (sheets == 0) {
        forms::dialogs().message(owner, QStringLiteral("Dosyada bilgi bulunmamaktadır"));
        records().close();
        closePath();
        return false;
    }
    move(forms::twipsToPixels(10), forms::twipsToPixels(840));
    show();
    raise();
    showFirstSheet();
    return true;
}

void ZovaCheckPanel::exitScreen() {
    if (!writeBackReaderFile(core::shared::ReaderFilePath))
        return;
    ClearReadSheetFields();
    records().close();
    closePath();
}

}  // namespace checking

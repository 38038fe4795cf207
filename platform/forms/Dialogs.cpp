#include "platform/forms/Dialogs.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QSpacerItem>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QStyle>
#include <QStringList>

#include <csignal>
#include <cstdio>

#include "core/SharedValues.h"

namespace forms {

namespace {
std::unique_ptr<Dialogs>& slot() {
    static std::unique_ptr<Dialogs> current = std::make_unique<QtDialogs>();
    return current;
}

QString shown(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(core::shared::LineBreak, QChar('\n'));
    return t;
}

// What a box answers when it is closed without a button: as its cancelling button would.
MsgResult closedAnswer(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok: return MsgResult::Ok;
    case MsgButtons::YesNo: return MsgResult::No;
    default: return MsgResult::Cancel;
    }
}

int& nobodyAtTheScreen() {
    static int depth = 0;
    return depth;
}

// The boxes of an ending that nobody watches: what they say goes where a session keeps a
// program's complaints, and nothing waits.
class StandardErrorDialogs : public Dialogs {
public:
    MsgResult message(QWidget*, const QString& text, MsgButtons buttons, MsgIcon, const QString&) override {
        QString lines = shown(text);
        if (!lines.endsWith(QChar('\n')))
            lines += QChar('\n');
        const QByteArray bytes = lines.toUtf8();
        // The logout may have taken away whatever read standard error; the write then fails, and
        // must not end the program by SIGPIPE before it has ended as it was asked to.
        struct sigaction ignore {}, before {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ::sigaction(SIGPIPE, &ignore, &before);
        std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
        std::fflush(stderr);
        ::sigaction(SIGPIPE, &before, nullptr);
        return closedAnswer(buttons);
    }
    QString input(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString file(QWidget*, const FileDialogRequest&) override { return {}; }
};

QString titleOr(const QString& title) { return title.isEmpty() ? applicationTitle() : title; }

// Icons and types of the listed entries from their names alone. Qt's own provider reads a file
// whose name says nothing about its content; opening and closing a database's -wal or -shm that
// way drops every lock the engine holds on it, and the next program to open the database takes
// itself for its only user.
class NameOnlyIconProvider : public QAbstractFileIconProvider {
public:
    QIcon icon(IconType type) const override {
        QStyle* style = QApplication::style();
        switch (type) {
        case Computer: return style->standardIcon(QStyle::SP_ComputerIcon);
        case Desktop: return style->standardIcon(QStyle::SP_DesktopIcon);
        case Trashcan: return style->standardIcon(QStyle::SP_TrashIcon);
        case Network: return style->standardIcon(QStyle::SP_DriveNetIcon);
        case Drive: return style->standardIcon(QStyle::SP_DriveHDIcon);
        case Folder: return style->standardIcon(QStyle::SP_DirIcon);
        case File: break;
        }
        return style->standardIcon(QStyle::SP_FileIcon);
    }
    QIcon icon(const QFileInfo& info) const override { return icon(info.isDir() ? Folder : File); }
    QString type(const QFileInfo& info) const override {
        if (info.isDir())
            return QStringLiteral("Klasör");
        const QMimeType mime = mimes_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
        return mime.isDefault() || mime.comment().isEmpty() ? QStringLiteral("Dosya") : mime.comment();
    }

private:
    QMimeDatabase mimes_;
};
}  // namespace

Dialogs& dialogs() {
    if (nobodyAtTheScreen() > 0) {
        static StandardErrorDialogs unattended;
        return unattended;
    }
    return *slot();
}

NobodyAtTheScreen::NobodyAtTheScreen() { ++nobodyAtTheScreen(); }
NobodyAtTheScreen::~NobodyAtTheScreen() { --nobodyAtTheScreen(); }

void setDialogs(std::unique_ptr<Dialogs> replacement) {
    slot() = replacement ? std::move(replacement) : std::make_unique<QtDialogs>();
}

QString applicationTitle() {
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Sınav Değerlendirme") : name;
}

QString withEngineText(const QString& sentence, const char* engineText) {
    const QString detail = QString::fromUtf8(engineText).trimmed();
    return detail.isEmpty() ? sentence : sentence + core::shared::LineBreak + detail;
}

int widthForTitle(const QString& title, const QFont& font) {
    // The title bar's font is the window manager's: allow for a bolder, larger one, and for the
    // icon and the three buttons beside the text.
    QFont bold = font;
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(title) * 5 / 4 + 160;
}

MsgResult QtDialogs::message(QWidget* owner, const QString& text, MsgButtons buttons, MsgIcon icon,
                             const QString& title) {
    QMessageBox box(owner);
    box.setWindowTitle(titleOr(title));
    box.setText(shown(text));
    switch (icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    }
    QMessageBox::StandardButtons set;
    QMessageBox::StandardButton first = QMessageBox::Ok;
    switch (buttons) {
    case MsgButtons::Ok: set = QMessageBox::Ok; first = QMessageBox::Ok; break;
    case MsgButtons::OkCancel: set = QMessageBox::Ok | QMessageBox::Cancel; first = QMessageBox::Ok; break;
    case MsgButtons::YesNo: set = QMessageBox::Yes | QMessageBox::No; first = QMessageBox::Yes; break;
    case MsgButtons::YesNoCancel:
        set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; first = QMessageBox::Yes; break;
    case MsgButtons::RetryCancel: set = QMessageBox::Retry | QMessageBox::Cancel; first = QMessageBox::Retry; break;
    case MsgButtons::AbortRetryIgnore:
        set = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore; first = QMessageBox::Abort; break;
    }
    box.setStandardButtons(set);
    box.setDefaultButton(first);
    // A message box sizes itself to its text; a spacer across its grid keeps it wide enough for
    // its title.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(widthForTitle(box.windowTitle(), box.font()), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    const int r = box.exec();
    markClosed();
    switch (r) {
    case QMessageBox::Ok: return MsgResult::Ok;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Retry: return MsgResult::Retry;
    case QMessageBox::Abort: return MsgResult::Abort;
    case QMessageBox::Ignore: return MsgResult::Ignore;
    default: break;
    }
    return closedAnswer(buttons);  // closed from the title bar
}

QString QtDialogs::input(QWidget* owner, const QString& prompt, const QString& title,
                         const QString& defaultText) {
    QInputDialog box(owner);
    box.setWindowTitle(titleOr(title));
    box.setLabelText(shown(prompt));
    box.setTextValue(defaultText);
    // The box's layout sets its size from its contents: the width goes to its text field.
    if (auto* edit = box.findChild<QLineEdit*>())
        edit->setMinimumWidth(widthForTitle(box.windowTitle(), box.font()));
    const bool ok = box.exec() == QDialog::Accepted;
    markClosed();
    return ok ? box.textValue() : QString();
}

QString qtFilterFromPipes(const QString& pipes) {
    const QStringList parts = pipes.split(QChar('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString desc = parts[i].trimmed();
        const QString pattern = parts[i + 1].trimmed();
        if (pattern.isEmpty())
            continue;
        QString patterns = pattern;
        patterns.replace(QChar(';'), QChar(' '));
        filters << (desc.contains(QChar('(')) ? desc : QStringLiteral("%1 (%2)").arg(desc, patterns));
    }
    return filters.join(QStringLiteral(";;"));
}

QString QtDialogs::file(QWidget* owner, const FileDialogRequest& request) {
    NameOnlyIconProvider icons;
    QFileDialog box(owner, request.title, request.initialDir, qtFilterFromPipes(request.filter));
    box.setOption(QFileDialog::DontUseNativeDialog, true);
    box.setIconProvider(&icons);
    box.setAcceptMode(request.kind == FileDialogKind::Save ? QFileDialog::AcceptSave
                                                            : QFileDialog::AcceptOpen);
    box.setFileMode(QFileDialog::AnyFile);
    if (!request.fileName.isEmpty())
        box.selectFile(request.fileName);
    for (;;) {
        const bool ok = box.exec() == QDialog::Accepted && !box.selectedFiles().isEmpty();
        if (!ok) {
            markClosed();
            return {};
        }
        const QString chosen = box.selectedFiles().first();
        if (!(request.flags & kPathMustExist) || QFileInfo(chosen).absoluteDir().exists()) {
            markClosed();
            return chosen;
        }
        // A name in a folder that does not exist is refused and the dialog stays.
        QMessageBox::warning(&box, request.title,
                             QStringLiteral("%1\nKlasör bulunamadı. Yolu denetleyip yeniden deneyin.").arg(chosen));
    }
}

}  // namespace forms

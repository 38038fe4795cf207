#pragma once
// Every message box, input box and file dialog of the program goes through here, so tests can
// answer them from a script and the main window can tell a return from a box from a return from
// one of its own windows.
#include <QString>
#include <memory>

class QFont;
class QWidget;

namespace forms {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgResult { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

enum class FileDialogKind { Open, Save };

// The old dialog's flag that the folder of the chosen path must exist (the file itself need not).
inline constexpr int kPathMustExist = 2048;

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString title;
    QString initialDir;  // empty: start where the last dialog ended
    QString filter;      // old-style "Description|*.ext|Description|*.ext|"
    QString fileName;    // proposed name
    int flags = 0;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // An empty title shows the application's title. A carriage return in text is a line break.
    virtual MsgResult message(QWidget* owner, const QString& text, MsgButtons buttons = MsgButtons::Ok,
                              MsgIcon icon = MsgIcon::None, const QString& title = {}) = 0;
    // Returns the typed text; a cancelled box returns the empty text, as the old input box did.
    virtual QString input(QWidget* owner, const QString& prompt, const QString& title = {},
                          const QString& defaultText = {}) = 0;
    // Returns the chosen path, or the empty text when cancelled.
    virtual QString file(QWidget* owner, const FileDialogRequest& request) = 0;

    // True once after any box or file dialog has closed; the main window asks it on activation.
    bool takeJustClosed() {
        bool was = justClosed_;
        justClosed_ = false;
        return was;
    }

protected:
    void markClosed() { justClosed_ = true; }

private:
    bool justClosed_ = false;
};

// The dialogs in force; the real Qt ones unless a test has put its own in place, and none of
// them while nobody is at the screen (below).
Dialogs& dialogs();
// Replaces the dialogs in force (nullptr restores the real ones).
void setDialogs(std::unique_ptr<Dialogs> replacement);

// While one of these lives nobody is taken to be at the screen: the system has asked the program
// to end (a logout, a shutdown, kill), and a box that waited for a button would keep the system
// waiting until it killed the program. Every message box then writes its text to standard error
// instead, in UTF-8, one line per line break, and answers at once as a box closed from its title
// bar does; an input box and a file dialog answer as cancelled. The dialogs in force are not
// asked.
class NobodyAtTheScreen {
public:
    NobodyAtTheScreen();
    ~NobodyAtTheScreen();
    NobodyAtTheScreen(const NobodyAtTheScreen&) = delete;
    NobodyAtTheScreen& operator=(const NobodyAtTheScreen&) = delete;
};

// The title shown on boxes that name none of their own.
QString applicationTitle();

// A failure told to the user: the Turkish sentence, then the engine's own text on a line of its
// own (never that text alone).
QString withEngineText(const QString& sentence, const char* engineText);

// The narrowest a box may be so that the window manager shows its whole title beside its
// buttons.
int widthForTitle(const QString& title, const QFont& font);

// The real dialogs on Qt widgets.
class QtDialogs : public Dialogs {
public:
    MsgResult message(QWidget* owner, const QString& text, MsgButtons buttons, MsgIcon icon,
                      const QString& title) override;
    QString input(QWidget* owner, const QString& prompt, const QString& title,
                  const QString& defaultText) override;
    QString file(QWidget* owner, const FileDialogRequest& request) override;
};

// Turns an old-style filter "A (*.dat)|*.dat|B|*.txt|" into Qt's "A (*.dat);;B (*.txt)".
QString qtFilterFromPipes(const QString& pipes);

}  // namespace forms

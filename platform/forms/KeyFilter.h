#pragma once
// The typed-key step of text boxes: every character typed into a watched box goes through one
// function, which may let it pass, replace it or drop it. Text pasted into a box is not typed and
// passes as it comes.
#include <QObject>

#include <functional>

class QWidget;

namespace forms {

class KeyFilter : public QObject {
public:
    // Takes the typed character's code in code page 1254 (Esc is 27) and returns the code to type
    // instead: the same code lets the key pass, 0 drops it. Keys that type no such character (the
    // arrows, a letter outside the code page) never reach it.
    using Function = std::function<int(int keyAscii)>;

    explicit KeyFilter(Function function, QObject* parent = nullptr);

    // The box's typed keys go through the function from now on, for as long as the box lives.
    void watch(QWidget* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Function function_;
    bool resending_ = false;
};

// The upper case of a typed key in the answer-key and read-sheet boxes: "a" to "z" become "A" to
// "Z", the other letters of the code page follow the Turkish rules; every other code is returned
// unchanged.
int upperCaseKey(int keyAscii);

// The upper case of a typed key in a box that holds a name: the Turkish rules throughout ("i"
// becomes "İ", "ı" becomes "I"), as names are written; every other code is returned unchanged.
int nameUpperCaseKey(int keyAscii);

}  // namespace forms

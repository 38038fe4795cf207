/*
 * Puts typed characters through the filter's function as code page 1254 codes and acts on the
 * answer: the same code lets the key go on to the box, another code from 1 to 255 is sent to the
 * box as a key press of its own, and anything else swallows the key. The two upper-case functions
 * at the end have the signature such a filter takes.
 */
#include "platform/forms/KeyFilter.h"

#include "core/CodePage.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace forms {

KeyFilter::KeyFilter(Function function, QObject* parent) : QObject(parent), function_(std::move(function)) {}

void KeyFilter::watch(QWidget* box) {
    if (box)
        box->installEventFilter(this);
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || resending_ || !function_)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    int code = -1;
    if (key->key() == Qt::Key_Escape) {
        code = 27;
    } else {
        const QString text = key->text();
        if (text.size() != 1)
            return false;
        code = core::toCp1254(text[0]);
    }
    if (code < 0)
        return false;
    const int replacement = function_(code);
    if (replacement == code)
        return false;
    // The replacement has to fit the single byte that fromCp1254 takes.
    if (replacement <= 0 || replacement > 255)
        return true;
    // The box gets the key again with the replacement in place of the typed character.
    QKeyEvent replaced(QEvent::KeyPress, key->key(), key->modifiers(),
                       QString(core::fromCp1254(static_cast<std::uint8_t>(replacement))), key->isAutoRepeat(),
                       static_cast<quint16>(key->count()));
    // sendEvent delivers at once and comes back through this same filter; without the flag the
    // replacement would be translated a second time.
    resending_ = true;
    QCoreApplication::sendEvent(watched, &replaced);
    resending_ = false;
    return true;
}

int upperCaseKey(int keyAscii) {
    if (keyAscii < 0 || keyAscii > 255)
        return keyAscii;
    return core::keyUpperCaseCp1254(static_cast<std::uint8_t>(keyAscii));
}

int nameUpperCaseKey(int keyAscii) {
    if (keyAscii < 0 || keyAscii > 255)
        return keyAscii;
    return core::upperCaseCp1254(static_cast<std::uint8_t>(keyAscii));
}

}  // namespace forms

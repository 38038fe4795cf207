// Activation: what the main window does when the user comes back to it from another window of
// the program, and how a return from a message box is told apart from one.
#include "app/Ana.h"

#include "app/Module1.h"
#include "platform/forms/Dialogs.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <exception>

// Activation counts only coming back from another window of the program: remember when one of
// them (not a menu, a list's drop-down or a tooltip) was active.
void Ana::trackActivation() {
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* w) {
        if (!w || w == windowHandle())
            return;
        if (w->type() == Qt::Popup || w->type() == Qt::ToolTip)
            return;
        otherWindowActive_ = true;
        // A box closing over that other window is not a box closing over this one.
        forms::dialogs().takeJustClosed();
    });
}

bool Ana::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        windowActivated();
    else if (event->type() == QEvent::WindowUnblocked)
        modalWindowClosed();
    return QMainWindow::event(event);
}

void Ana::windowActivated() {
    // A message box, an input box or a file dialog closing gives the window back without an
    // activation, and so does coming back from another application.
    const bool fromBox = forms::dialogs().takeJustClosed();
    const bool fromOtherWindow = otherWindowActive_ || returnPending_;
    otherWindowActive_ = false;
    returnPending_ = false;
    if (fromBox || !fromOtherWindow)
        return;
    Form_Activate();
}

void Ana::modalWindowClosed() {
    // A modal window no longer blocks this one. Not every platform hands the focus back when it
    // closes, so the return counts here too, once. Whether it was a box shows only after the box
    // has returned to its caller; a box that closed before this (over the modal window) says so
    // already.
    const bool boxClosedEarlier = forms::dialogs().takeJustClosed();
    returnPending_ = true;
    checkModalReturn(QThread::currentThread()->loopLevel(), boxClosedEarlier, false);
}

void Ana::checkModalReturn(int loopLevel, bool boxClosedEarlier, bool retried) {
    QTimer::singleShot(retried ? 20 : 0, this, [this, loopLevel, boxClosedEarlier, retried] {
        if (!returnPending_)
            return;  // the activation came first and did the work
        // A box reports itself closed only once its own event loop has returned; until then wait.
        if (!retried && QThread::currentThread()->loopLevel() >= loopLevel) {
            checkModalReturn(loopLevel, boxClosedEarlier, true);
            return;
        }
        returnPending_ = false;
        otherWindowActive_ = false;
        if (!boxClosedEarlier && forms::dialogs().takeJustClosed())
            return;
        Form_Activate();
    });
}

void Ana::Form_Activate() {
    Picture1->repaint();
    if (ilkgecis) {
        if (Module1::StartMode == 3)
            zoz_Click();
        else
            YUX_Click();
        return;
    }
    // The check panel takes the position its row picker hands back as the picker closes; any
    // other return to this window keeps the panel's sheet and what was typed into it.
}

/*
 * Plays the dialogs' warning sound through one replaceable hook, held in a function-local static
 * so that SetHook works even before main.
 */
#include "dialogs/DialogBeep.h"

#include <QApplication>
#include <utility>

namespace {

CDialogBeep::Hook& CurrentHook() {
    static CDialogBeep::Hook hook;
    return hook;
}

} // namespace

void CDialogBeep::Beep() {
    if (const Hook& hook = CurrentHook())
        hook();
    else
        QApplication::beep();
}

CDialogBeep::Hook CDialogBeep::SetHook(Hook hook) {
    return std::exchange(CurrentHook(), std::move(hook));
}

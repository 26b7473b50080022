/*
 * Plays a replaceable, process-wide sound; while that function is empty, as it is at the start,
 * Beep uses the system's beep.
 */
#include "EditorBeep.h"

#include <QApplication>
#include <utility>

namespace tqeditors {

namespace {

CEditorBeep::Sound& CurrentSound() {
    static CEditorBeep::Sound sound;
    return sound;
}

} // namespace

void CEditorBeep::Beep() {
    if (const Sound& sound = CurrentSound())
        sound();
    else
        QApplication::beep();
}

CEditorBeep::Sound CEditorBeep::SetSound(Sound sound) {
    return std::exchange(CurrentSound(), std::move(sound));
}

} // namespace tqeditors

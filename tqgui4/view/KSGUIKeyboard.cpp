/*
 * Answers questions about keys and mouse buttons through State, which asks an installed source or
 * else Qt, so that one replaced source changes the answers of all the pressed and button-down
 * tests together.
 */
#include "KSGUIKeyboard.h"

#include "TQMessageTranslator.h"

#include <QGuiApplication>
#include <QKeySequence>

namespace {

KSGUIKeyboard::StateSource& Source() {
    static KSGUIKeyboard::StateSource source;
    return source;
}

} // namespace

void KSGUIKeyboard::SetStateSource(StateSource source) {
    Source() = std::move(source);
}

KSGUIKeyboard::SState KSGUIKeyboard::State() {
    if (Source())
        return Source()();
    // queryKeyboardModifiers asks the system for the keys held now, while mouseButtons follows the
    // events Qt has received so far.
    return {QGuiApplication::queryKeyboardModifiers(), QGuiApplication::mouseButtons()};
}

bool KSGUIKeyboard::CTRLPressed() {
    return State().modifiers.testFlag(Qt::ControlModifier);
}

bool KSGUIKeyboard::SHIFTPressed() {
    return State().modifiers.testFlag(Qt::ShiftModifier);
}

bool KSGUIKeyboard::ALTPressed() {
    return State().modifiers.testFlag(Qt::AltModifier);
}

bool KSGUIKeyboard::MouseLBtnDown() {
    return State().buttons.testFlag(Qt::LeftButton);
}

bool KSGUIKeyboard::MouseRBtnDown() {
    return State().buttons.testFlag(Qt::RightButton);
}

bool KSGUIKeyboard::MouseMBtnDown() {
    return State().buttons.testFlag(Qt::MiddleButton);
}

QString KSGUIKeyboard::GetKeyName(unsigned virtualKey, bool) {
    const int key = CTQMessageTranslator::QtKey(virtualKey);
    // A virtual key without a Qt counterpart has an empty name.
    if (key == 0)
        return {};
    const QString name = QKeySequence(key).toString(QKeySequence::NativeText);
    // Only the first character keeps its case, so "PgUp" becomes "Pgup".
    return name.left(1) + name.mid(1).toLower();
}

/*
 * Builds the result window's key table as pairs of key combination and command id, and registers
 * it under ResultAccelTable. That is the id SelectAcceleratorTable(false) loads, so registration
 * has to come first; the CResultWnd constructor sees to it.
 */
#include "match/ResultWndAccelerators.h"

#include "foundation/TQResources.h"
#include "match/ResultWnd.h"

#include <mutex>

namespace {

CTQResources::SAccel Key(Qt::KeyboardModifiers modifiers, Qt::Key key, uint32_t command) {
    return {QKeyCombination(modifiers, key), command};
}

// The commands of the database window that apply to the files of a result window.
CTQResources::AccelTable ResultKeys() {
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // Each combination appears once, but a command may have two: Ctrl+C and Ctrl+Insert both give
    // 57634, Ctrl+N and Ctrl+R both give 32929. Modifiers matter, since Ctrl+Delete gives 32930
    // while Shift+Delete gives 57635, the same as Ctrl+X. Check a new entry against the whole list
    // for a clash.
    return {
        Key(ctrl, Qt::Key_1, 32798), Key(ctrl, Qt::Key_2, 32799), Key(ctrl, Qt::Key_3, 32883),
        Key(ctrl, Qt::Key_4, 32801), Key(ctrl, Qt::Key_A, 57642),
        Key(Qt::ControlModifier | Qt::AltModifier, Qt::Key_A, 32794), Key(ctrl, Qt::Key_B, 32925),
        Key(ctrl, Qt::Key_C, 57634), Key(ctrl, Qt::Key_Insert, 57634), Key(ctrlShift, Qt::Key_C, 32927),
        Key(ctrl, Qt::Key_E, 32926), Key(ctrl, Qt::Key_G, 32924), Key(ctrl, Qt::Key_M, 32828),
        Key(ctrlShift, Qt::Key_M, 32928), Key(ctrl, Qt::Key_N, 32929), Key(ctrl, Qt::Key_R, 32929),
        Key(ctrlShift, Qt::Key_N, 32955), Key(ctrl, Qt::Key_O, 33073), Key(ctrlShift, Qt::Key_O, 32934),
        Key(ctrl, Qt::Key_S, 32978), Key(ctrlShift, Qt::Key_T, 32827), Key(ctrl, Qt::Key_V, 57637),
        Key(Qt::ShiftModifier, Qt::Key_Insert, 57637), Key(ctrl, Qt::Key_Z, 57643),
        Key(Qt::AltModifier, Qt::Key_Backspace, 57643), Key(ctrl, Qt::Key_Delete, 32930),
        Key(ctrl, Qt::Key_X, 57635), Key(Qt::ShiftModifier, Qt::Key_Delete, 57635),
        Key(none, Qt::Key_F1, 57670), Key(Qt::ShiftModifier, Qt::Key_F1, 57669),
        Key(Qt::AltModifier | Qt::ShiftModifier, Qt::Key_F12, 34333), Key(none, Qt::Key_F5, 982),
        Key(none, Qt::Key_F6, 57680), Key(Qt::ShiftModifier, Qt::Key_F6, 57681),
        Key(Qt::AltModifier, Qt::Key_Return, 32935), Key(ctrl, Qt::Key_W, 32795),
    };
}

} // namespace

void RegisterResultWndAccelerators() {
    static std::once_flag once;
    // Each new result window comes through here; only the first call registers, and a concurrent
    // caller waits until it is done.
    std::call_once(once, [] { CTQResources::RegisterAccelTable(CResultWnd::ResultAccelTable, ResultKeys()); });
}

/*
 * Builds one table that pairs key combinations with command numbers and hands out the same table
 * on each call.
 */
#include "thumbs/ThumbControlResources.h"

// The static table is filled on the first call, so the returned reference stays valid for later
// callers. The 5 carries the keypad modifier, which sets the key on the number pad apart from the
// 5 in the digit row.
const std::vector<ThumbControlResources::SAccel>& ThumbControlResources::ThumbAccelerators() {
    static const std::vector<SAccel> table = {
        {Qt::CTRL | Qt::Key_B, 32817},
        {Qt::ALT | Qt::Key_Return, 32831},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_O, 32830},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_N, 32955},
        {Qt::CTRL | Qt::Key_C, 35380},
        {Qt::CTRL | Qt::Key_E, 32829},
        {QKeyCombination(Qt::Key_F2), 32821},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_T, 32827},
        {Qt::CTRL | Qt::Key_G, 32884},
        {Qt::CTRL | Qt::ALT | Qt::Key_I, 32903},
        {Qt::CTRL | Qt::Key_M, 32828},
        {Qt::CTRL | Qt::ALT | Qt::Key_7, 32936},
        {QKeyCombination(Qt::Key_F11), 34120},
        {Qt::CTRL | Qt::Key_F11, 34165},
        {Qt::SHIFT | Qt::Key_F12, 34173},
        {Qt::SHIFT | Qt::ALT | Qt::Key_F12, 34333},
        {Qt::CTRL | Qt::Key_A, 34175},
        {QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_5), 34242},
        {Qt::CTRL | Qt::ALT | Qt::Key_V, 34185},
        {Qt::CTRL | Qt::ALT | Qt::Key_C, 34239},
        {Qt::CTRL | Qt::Key_F, 35351},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_F, 35474},
    };
    return table;
}

/*
 * Keeps the edit-mode shortcuts in one static vector, built on the first call and handed out by
 * const reference, so repeated calls share the same table.
 */
#include "thumbs/ThumbPropHTMLResources.h"

const std::vector<ThumbPropHTMLResources::SAccel>& ThumbPropHTMLResources::EditAccelerators() {
    static const std::vector<SAccel> table = {
        {Qt::CTRL | Qt::Key_B, 41004}, {Qt::CTRL | Qt::Key_C, 57634}, {Qt::CTRL | Qt::Key_I, 41005},
        {Qt::CTRL | Qt::Key_L, 41007}, {Qt::CTRL | Qt::Key_O, 57601}, {Qt::CTRL | Qt::Key_R, 41011},
        {Qt::CTRL | Qt::Key_S, 57603}, {Qt::CTRL | Qt::Key_V, 57637}, {Qt::CTRL | Qt::Key_X, 57635},
        {Qt::CTRL | Qt::Key_Z, 57643},
    };
    return table;
}

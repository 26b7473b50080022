#include "imageeditor/TQImgContainer.h"

#include "WaitCursor.h"
#include "imageeditor/ITQImgCommandDialogs.h"

namespace {

// The label of each command's step.
constexpr uint32_t kRotateLabel = 12825;
constexpr uint32_t kShearLabel = 12824;
constexpr uint32_t kColorResLabel = 12826;
// The dialog's rotation starts at no angle with white corners.
constexpr uint32_t kWhite = 0xFFFFFF;

} // namespace

bool CTQImgContainer::IsTransformDialogCommand(uint32_t id) {
    return id == CmdRotate || id == CmdShear || id == CmdColorResDialog;
}

// The dialogs run inside the step, so that a cancel discards it and with it any selection.
void CTQImgContainer::OnTransformDialog(uint32_t id) {
    switch (id) {
    case CmdRotate: {
        ITQImgCommandDialogs::SRotate values{0, false, kWhite};
        RunOperation(
            UndoBitmapCopy, kRotateLabel,
            [&](LBitmap& b) {
                if (int code = m_dialogs->RunRotate(this, b, values); code != LBase::Success)
                    return code;
                const CWaitCursor wait;
                const int flags = values.resize ? LBitmap::RotateResize | LBitmap::RotateResample
                                                : LBitmap::RotateResample;
                return b.Rotate(values.hundredths, flags, values.fill);
            },
            {}, false);
        break;
    }
    case CmdShear:
        RunOperation(UndoBitmapCopy, kShearLabel, [this](LBitmap& b) { return m_dialogs->RunShear(this, b); }, {},
                     false);
        break;
    case CmdColorResDialog:
        RunOperation(UndoBitmapCopy, kColorResLabel, [this](LBitmap& b) { return m_dialogs->RunColorRes(this, b); },
                     {}, false);
        break;
    default:
        break;
    }
}

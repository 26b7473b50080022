#include "controls/BtnModeSelector.h"

#include "TQGUIWinDefs.h"
#include "controls/ControlPictures.h"

#include <QPixmap>

namespace {

QIcon Picture(uint32_t id) {
    // The pictures' light grey stands for the face of the button they lie on.
    return QIcon(QPixmap::fromImage(
        ControlPictures::LoadMapped(id, QColor(192, 192, 192), QColorOf(GetSysColor(COLOR_BTNFACE)))));
}

} // namespace

CBtnModeSelector::CBtnModeSelector(QWidget* parent)
    : QPushButton(parent), m_pictures{Picture(SmallPictureId), Picture(LargePictureId)} {
    setIconSize(QSize(16, 15));
    // Connected before any listener of the owner, which then reads the new mode.
    connect(this, &QAbstractButton::clicked, this, [this] { SetMode((m_mode + 1) % 2); });
    ShowMode();
}

CBtnModeSelector::~CBtnModeSelector() = default;

void CBtnModeSelector::SetMode(int mode) {
    if (mode < 0 || mode > 1)
        return;
    m_mode = mode;
    ShowMode();
}

void CBtnModeSelector::ShowMode() {
    setIcon(m_pictures[size_t(m_mode)]);
}

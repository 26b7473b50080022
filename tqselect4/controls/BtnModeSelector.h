#pragma once

#include <QPushButton>
#include <array>

// A push button whose picture tells one of two modes (a small or a large brush) and that
// turns to the other mode when clicked; the click then reaches the button's other
// listeners as any click does.
class CBtnModeSelector : public QPushButton {
public:
    static constexpr uint32_t SmallPictureId = 170;
    static constexpr uint32_t LargePictureId = 171;

    explicit CBtnModeSelector(QWidget* parent = nullptr);
    ~CBtnModeSelector() override;

    int GetMode() const { return m_mode; }
    // Modes above 1 are ignored.
    void SetMode(int mode);

private:
    void ShowMode();

    int m_mode = 1;
    std::array<QIcon, 2> m_pictures;
};

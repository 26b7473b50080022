#pragma once

#include "DialogBase.h"
#include "LBitmap.h"

class QComboBox;
class QRadioButton;

// "Color Resolution": the depth of 1, 2, 4, 8, 16, 24 or 32 bits and, for the palette
// depths of 8 bits and less, the palette (optimised for the image, fixed or the web
// palette) and the dithering (none or Floyd-Steinberg). OK changes the bitmap itself.
class CDlgTQImgColorRes : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 5092;
    enum : uint32_t {
        IdOk = 1, IdCancel = 2, IdDepth = 3098, IdOptimized = 3099, IdFixed = 3100, IdWeb = 3101,
        IdNoDither = 3102, IdFloydSteinberg = 3103,
    };

    // The bitmap OK changes; it is not owned.
    explicit CDlgTQImgColorRes(LBitmap& bitmap, QWidget* parent = nullptr);
    ~CDlgTQImgColorRes() override;

    // The kit result of the change OK made; 101 until then.
    int Result() const { return m_result; }
    QComboBox& Depth() { return *m_depth; }
    // The palette choices in the order optimised, fixed, web; then none and Floyd-Steinberg.
    QRadioButton& Choice(uint32_t id);

    void OnInitDialog() override;
    void accept() override;

private:
    // The palette and dithering choices apply to the palette depths only.
    void EnablePaletteChoices();
    int ChosenBits() const;

    LBitmap& m_bitmap;
    QComboBox* m_depth;
    int m_result = 101;
};

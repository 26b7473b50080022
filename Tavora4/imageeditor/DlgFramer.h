#pragma once

#include "TQWinDefs.h"
#include "imageeditor/DlgImgAdjustBase.h"

#include <QRect>

class CColorButton;
class QCheckBox;
class QRadioButton;
class QSpinBox;

// "Framer": adds a plain coloured frame of four widths around the image, or removes a
// frame of those widths from it, with the result previewed. Unlike its siblings the dialog
// changes the bitmap it was given, on OK.
class CDlgFramer : public CDlgImgAdjustBase {
public:
    static constexpr uint32_t TemplateId = 5042;
    enum : uint32_t {
        IdAdd = 1059, IdRemove = 1060, IdColor = 1061, IdSymmetric = 3084,
        IdTop = 1319, IdRight = 1320, IdBottom = 1321, IdLeft = 1322,
    };
    enum : int { TypeAdd = 0, TypeRemove = 1 };
    static constexpr int MaxWidth = 32767;
    // The code whose text OK shows when the framed image cannot be allocated.
    static constexpr uint32_t NoRoomCode = 18001;

    // The bitmap is the document's: framed or cropped on OK.
    CDlgFramer(LBitmap& bitmap, QWidget* parent = nullptr);
    ~CDlgFramer() override;

    // Paints the frame onto, or crops, the bitmap: the preview's scaled copy with the
    // widths scaled, or the final image. 0 when the bitmap holds no image, else 1.
    int DrawFrame(LBitmap& bitmap, bool preview);
    void accept() override;

    int m_type = TypeAdd;
    int m_top = 0;
    int m_right = 0;
    int m_bottom = 0;
    int m_left = 0;
    int m_symmetric = 1;
    COLORREF m_color = 0x0000FFFF;

protected:
    void ApplyOperation(LBitmap& bitmap) override;
    void InitControls() override;
    void OnReset() override;
    uint32_t PreviewLayout() const override { return CTQPreview::LayoutResultOnly; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct SWidths {
        int left, top, right, bottom;
    };
    SWidths Widths(double scale) const;
    // The part of the image a frame of the widths leaves; empty when it leaves none.
    static QRect Inner(const LBitmap& bitmap, const SWidths& widths);
    static void PaintFrame(LBitmap& bitmap, const QRect& inner, COLORREF color);
    void OnWidthChanged(QSpinBox* changed);
    void OnColor();
    void ShowNow();
    void ReadControls();

    LBitmap& m_bitmap;
    QRadioButton* m_add;
    QRadioButton* m_remove;
    QCheckBox* m_symmetricBox;
    CColorButton* m_colorButton;
    // Top, right, bottom, left.
    QSpinBox* m_widths[4];
    // While the left button is held over the result pane the preview shows no frame.
    bool m_holding = false;
    bool m_inChange = false;
};

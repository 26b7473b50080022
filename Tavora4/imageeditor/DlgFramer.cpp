/*
 * Adds a coloured frame around a bitmap or crops one away, with a preview. The spin boxes hold the
 * four widths; Widths scales them, Inner turns them into the rectangle of picture that remains,
 * and DrawFrame either paints around that rectangle or trims to it. The preview runs DrawFrame on
 * a scaled copy, while OK runs it at full scale and changes the caller's bitmap. The m_width and
 * colour members are read from the controls only after OK has succeeded.
 */
#include "imageeditor/DlgFramer.h"

#include "DialogLayout.h"
#include "QDLLogfile.h"
#include "TQGUIWinDefs.h"
#include "TQMessageBox.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "foundation/ColorButton.h"
#include "imageeditor/PickButtonColor.h"
#include "shell/TavoraApp.h"

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>

namespace {

constexpr uint32_t kErrorHelpId = 19;

void LogError(QStringView text, int line) {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddError(text, line, u"DlgFramer.cpp");
}

} // namespace

CDlgFramer::CDlgFramer(LBitmap& bitmap, QWidget* parent)
    : CDlgImgAdjustBase(TemplateId, u"Framer"_qs, bitmap, false, parent), m_bitmap(bitmap),
      m_add(new QRadioButton(u"&Add Frame"_qs)), m_remove(new QRadioButton(u"&Remove Frame"_qs)),
      m_symmetricBox(new QCheckBox(u"S&ymmetric"_qs)), m_colorButton(new CColorButton) {
    // The frame has no defaults to go back to.
    GetResetButton().hide();
    DialogLayout::PlaceControl(this, m_add, int32_t(IdAdd), QRect(205, 7, 118, 10));
    DialogLayout::PlaceControl(this, m_remove, int32_t(IdRemove), QRect(205, 20, 118, 10));
    const struct {
        uint32_t id;
        const char16_t* label;
        int y;
    } rows[] = {{IdTop, u"&Top: ", 38}, {IdRight, u"R&ight: ", 54}, {IdBottom, u"&Bottom: ", 70},
                {IdLeft, u"&Left: ", 86}};
    // The row order top, right, bottom, left fixes the meaning of each m_widths index;
    // InitControls, Widths and ReadControls rely on it.
    for (int i = 0; i < 4; ++i) {
        auto* spin = new QSpinBox;
        spin->setRange(0, MaxWidth);
        m_widths[i] = spin;
        DialogLayout::PlaceControl(this, spin, int32_t(rows[i].id), QRect(260, rows[i].y, 50, 12));
        AddLabel(QString::fromUtf16(rows[i].label), QRect(205, rows[i].y + 2, 50, 8), spin);
        connect(spin, &QSpinBox::valueChanged, this, [this, spin] { OnWidthChanged(spin); });
    }
    DialogLayout::PlaceControl(this, m_symmetricBox, int32_t(IdSymmetric), QRect(205, 104, 118, 10));
    m_colorButton->setText(u"Frame C&olor"_qs);
    DialogLayout::PlaceControl(this, m_colorButton, int32_t(IdColor), QRect(205, 120, 80, 14));
    // The two radio buttons exclude each other, so watching this one covers both choices and
    // requests one preview per switch.
    connect(m_add, &QRadioButton::toggled, this, [this](bool add) {
        m_colorButton->setEnabled(add);
        RequestPreview();
    });
    connect(m_colorButton, &QPushButton::clicked, this, &CDlgFramer::OnColor);
}

CDlgFramer::~CDlgFramer() = default;

void CDlgFramer::InitControls() {
    // Without this guard each setValue below would request a preview and, with the symmetric box
    // already ticked, copy one width over the others.
    m_inChange = true;
    for (QSpinBox* spin : m_widths)
        spin->setRange(0, MaxWidth);
    m_widths[0]->setValue(m_top);
    m_widths[1]->setValue(m_right);
    m_widths[2]->setValue(m_bottom);
    m_widths[3]->setValue(m_left);
    (m_type == TypeRemove ? m_remove : m_add)->setChecked(true);
    m_colorButton->setEnabled(m_type != TypeRemove);
    m_symmetricBox->setChecked(m_symmetric != 0);
    m_colorButton->m_clrColor = m_color;
    m_colorButton->update();
    m_inChange = false;
    // Mouse events of a scroll area arrive at its viewport, so the filter has to sit there and not
    // on the pane.
    GetPreview().GetResultPane().viewport()->installEventFilter(this);
}

void CDlgFramer::OnReset() {}

// With the symmetric box ticked, entering 12 in one field sets all four to 12. Those setValue
// calls emit valueChanged again; m_inChange makes the nested calls return at once, so one edit
// leads to one preview request.
void CDlgFramer::OnWidthChanged(QSpinBox* changed) {
    if (m_inChange)
        return;
    m_inChange = true;
    if (m_symmetricBox->isChecked())
        for (QSpinBox* spin : m_widths)
            spin->setValue(changed->value());
    m_inChange = false;
    RequestPreview();
}

void CDlgFramer::OnColor() {
    CTQPreview& preview = GetPreview();
    preview.hide();
    PickButtonColor(*m_colorButton, this);
    preview.show();
    RequestPreview();
}

// Returns left, top, right, bottom, which is not the order of m_widths. Scaled widths are cut to
// whole pixels: at a scale of 0.25 a width of 10 becomes 2 and a width of 3 becomes 0, so a thin
// frame can be missing from the preview.
CDlgFramer::SWidths CDlgFramer::Widths(double scale) const {
    const auto scaled = [scale](const QSpinBox* spin) { return int(spin->value() * scale); };
    return {scaled(m_widths[3]), scaled(m_widths[0]), scaled(m_widths[1]), scaled(m_widths[2])};
}

// A 100 by 80 bitmap with widths of 10 leaves 80 by 60 at (10, 10). Left and right widths of 50
// leave no columns, and the empty rectangle tells callers that nothing remains.
QRect CDlgFramer::Inner(const LBitmap& bitmap, const SWidths& w) {
    const int width = bitmap.GetWidth() - w.left - w.right;
    const int height = bitmap.GetHeight() - w.top - w.bottom;
    return width > 0 && height > 0 ? QRect(w.left, w.top, width, height) : QRect();
}

// Covers the border of the bitmap it is given and does not enlarge it; accept makes the room first
// when a frame is added.
void CDlgFramer::PaintFrame(LBitmap& bitmap, const QRect& inner, COLORREF color) {
    QImage pixels = bitmap.Image();
    {
        // The inner block destroys the painter, and so ends the painting, before the image is
        // handed back to the bitmap.
        QPainter painter(&pixels);
        const QColor colour = QColorOf(color);
        const int width = pixels.width();
        const int height = pixels.height();
        painter.fillRect(QRect(0, 0, inner.left(), height), colour);
        painter.fillRect(QRect(0, 0, width, inner.top()), colour);
        // QRect::right() is the last column inside the rectangle, hence the +1: with 80 columns
        // from 10 it is 89, and in a 100-pixel image the strip starts at 90 and is 10 wide.
        painter.fillRect(QRect(inner.right() + 1, 0, width - inner.right() - 1, height), colour);
        painter.fillRect(QRect(0, inner.bottom() + 1, width, height - inner.bottom() - 1), colour);
        // The one-pixel outline just outside the picture.
        painter.setPen(colour);
        painter.setBrush(Qt::NoBrush);
        // drawRect with a one-pixel pen reaches one pixel past the rectangle's width and height,
        // so only the left and top edges need moving out.
        painter.drawRect(inner.adjusted(-1, -1, 0, 0));
    }
    bitmap.SetImage(pixels);
}

int CDlgFramer::DrawFrame(LBitmap& bitmap, bool preview) {
    if (!bitmap.IsAllocated())
        return 0;
    // Leaving the copy untouched shows the picture without the change while the button is held. OK
    // passes false and is not affected by the held state.
    if (preview && m_holding)
        return 1;
    try {
        const QRect inner = Inner(bitmap, Widths(preview ? GetPreview().GetScale() : 1.0));
        // A frame that leaves no picture is not drawn: the image stays as it is.
        if (inner.isEmpty())
            return 1;
        if (m_add->isChecked())
            PaintFrame(bitmap, inner, m_colorButton->m_clrColor);
        else
            bitmap.Trim(inner);
    } catch (const std::exception& e) {
        // A failure is logged and not passed on, so 1 means that the bitmap held an image, not
        // that the drawing succeeded.
        LogError(QString::fromUtf8(e.what()), __LINE__);
    }
    return 1;
}

void CDlgFramer::ApplyOperation(LBitmap& bitmap) { DrawFrame(bitmap, true); }

bool CDlgFramer::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    // The type is tested before the cast, since only mouse events may be treated as QMouseEvent.
    // The event then goes on to the base class, so its own handling still runs.
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_holding = type == QEvent::MouseButtonPress;
        ShowNow();
    }
    return CDlgImgAdjustBase::eventFilter(watched, event);
}

void CDlgFramer::ShowNow() {
    RequestPreview();
    // A zero interval lets the update run as soon as the event loop is free, so the picture
    // follows the press and release promptly.
    GetPreview().GetUpdateTimer().start(0);
}

void CDlgFramer::ReadControls() {
    m_type = m_add->isChecked() ? TypeAdd : TypeRemove;
    m_top = m_widths[0]->value();
    m_right = m_widths[1]->value();
    m_bottom = m_widths[2]->value();
    m_left = m_widths[3]->value();
    m_symmetric = m_symmetricBox->isChecked() ? 1 : 0;
    m_color = m_colorButton->m_clrColor;
}

void CDlgFramer::accept() {
    const CWaitCursor wait;
    const SWidths w = Widths(1.0);
    if (m_add->isChecked()) {
        LBitmap framed;
        // The new bitmap is larger by the widths: 100 by 80 with widths of 10 becomes 120 by 100,
        // and the picture is copied to (10, 10). Inner then finds exactly that 100 by 80 area, so
        // the frame does not cover the picture.
        const int width = m_bitmap.GetWidth() + w.left + w.right;
        const int height = m_bitmap.GetHeight() + w.top + w.bottom;
        // Widths up to 32767 a side can pass the kit's pixel limit: the image stays as it is.
        if (framed.Create(width, height, m_bitmap.GetBitsPerPixel(), m_bitmap.GetColorOrder()) != LBase::Success ||
            framed.Combine(m_bitmap, w.left, w.top, LBitmap::CombineSourceCopy) != LBase::Success) {
            TQMessageBox::Show(CTQWinEngine::GetErrorMessage(NoRoomCode), MB_OK | MB_ICONERROR, kErrorHelpId);
            return;
        }
        DrawFrame(framed, false);
        // The framed copy replaces the caller's bitmap only after creating and copying have both
        // succeeded.
        m_bitmap = std::move(framed);
    } else {
        // Checked here because DrawFrame returns 1 even when nothing would remain. The beep leaves
        // the dialog open with the bitmap unchanged.
        if (Inner(m_bitmap, w).isEmpty()) {
            QApplication::beep();
            return;
        }
        DrawFrame(m_bitmap, false);
    }
    // Comes after the early returns, so a refused OK leaves the public members at their previous
    // values.
    ReadControls();
    CDlgImgAdjustBase::accept();
}

/*
 * Runs the common cycle of the adjustment dialogs: a control changes, its partner follows, and the
 * preview is asked for an update. The preview answers with window messages that arrive in event;
 * its FillResult message hands over a bitmap, which ApplyOperation changes and the histogram then
 * reads. The constructor only places controls, while the embedded windows are made in
 * OnInitDialog. The flag m_inUpdate keeps the dialog's own writes to sliders and boxes from coming
 * back as user input.
 */
#include "imageeditor/DlgImgAdjustBase.h"

#include "DialogLayout.h"
#include "KSWindowMessageEvent.h"
#include "QDLLogfile.h"
#include "TQGUIWinDefs.h"
#include "shell/TavoraApp.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <algorithm>

namespace {

// The frame in dialog units: the preview on the left, the histogram and the dialog's
// controls on the right, the buttons below them.
constexpr QSize FrameUnits(330, 200);
constexpr QRect PreviewUnits(7, 7, 190, 164);
constexpr QRect ZoomUnits(7, 176, 100, 16);
constexpr QRect HistogramUnits(205, 7, 118, 60);

void LogError(QStringView text, int line) {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddError(text, line, u"DlgImgAdjustBase.cpp");
}

QString Integer(int value) { return QString::number(value); }

// Surrounding blanks are accepted; empty text, a lone minus sign or a number too large for int
// gives no value.
std::optional<int> ParseInteger(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

CDlgImgAdjustBase::CDlgImgAdjustBase(uint32_t templateId, const QString& title, const LBitmap& source,
                                     bool withHistogram, QWidget* parent)
    : CDialogBase(templateId, parent), m_source(source),
      m_histogram(withHistogram ? std::make_unique<CHistoWnd>() : nullptr),
      m_ok(new QPushButton(QStringLiteral("OK"))), m_cancel(new QPushButton(QStringLiteral("Cancel"))),
      m_reset(new QPushButton(QStringLiteral("&Reset"))) {
    setWindowTitle(title);
    DialogLayout::SizeDialog(this, FrameUnits.width(), FrameUnits.height());
    // The places of the embedded windows, as hidden and disabled statics.
    for (const auto& [id, units] :
         {std::pair{IdPreviewPlace, PreviewUnits}, {IdZoomPlace, ZoomUnits}, {IdHistogramPlace, HistogramUnits}}) {
        // Only the geometry of these labels matters: Placeholder looks them up by id later, and
        // CreateWindows puts the real windows over them.
        auto* place = new QLabel;
        DialogLayout::PlaceControl(this, place, int32_t(id), units);
        place->setEnabled(false);
        place->hide();
    }
    CreateButtons();
}

CDlgImgAdjustBase::~CDlgImgAdjustBase() = default;

void CDlgImgAdjustBase::CreateButtons() {
    auto* help = new QPushButton(QStringLiteral("&Help"));
    const struct {
        QPushButton* button;
        uint32_t id;
        int x;
    } buttons[] = {{m_reset, IdReset, 205}, {m_ok, IdOk, 235}, {m_cancel, IdCancel, 265}, {help, IdHelp, 295}};
    for (const auto& b : buttons)
        DialogLayout::PlaceControl(this, b.button, int32_t(b.id), QRect(b.x, 178, 28, 14));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this,
            [this] { CallHelpHook(HelpIdBase + GetTemplateId(), HelpContext); });
    // The guard silences the slider and box signals raised inside OnReset, so the boxes are
    // written and a preview requested once, after all the defaults are in place.
    connect(m_reset, &QPushButton::clicked, this, [this] {
        m_inUpdate = true;
        OnReset();
        m_inUpdate = false;
        WriteBoxes();
        RequestPreview();
    });
}

void CDlgImgAdjustBase::OnInitDialog() {
    CDialogBase::OnInitDialog();
    if (!CreateWindows()) {
        // Ended from the dialog's own event loop: a modal run starts its loop only after
        // the first show, and an end before that would leave it waiting for ever.
        QMetaObject::invokeMethod(this, [this] { done(QDialog::Rejected); }, Qt::QueuedConnection);
        return;
    }
    // Setting the sliders one by one would otherwise call OnSliderMoved with only part of the
    // values loaded.
    m_inUpdate = true;
    InitControls();
    m_inUpdate = false;
    WriteBoxes();
    RequestPreview();
}

QRect CDlgImgAdjustBase::Placeholder(uint32_t id) const {
    const QWidget* place = CTQWnd::GetDlgItem(this, id);
    return place ? place->geometry() : QRect();
}

// Stops at the first window that cannot be made, and OnInitDialog then ends the dialog.
bool CDlgImgAdjustBase::CreateWindows() {
    if (m_histogram && !CreateWindow(EWindow::Histogram, Placeholder(IdHistogramPlace))) {
        LogError(u"Failed to create histogram", __LINE__);
        return false;
    }
    // Layout and source are set here and not in the constructor: PreviewLayout is virtual, and a
    // derived dialog may pass one of its own members as the source, which is not yet built while
    // the base constructor runs.
    m_preview.SetLayout(PreviewLayout());
    m_preview.SetSource(m_source);
    if (!CreateWindow(EWindow::Preview, Placeholder(IdPreviewPlace))) {
        LogError(u"Failed to create preview", __LINE__);
        return false;
    }
    if (!CreateWindow(EWindow::Zoom, Placeholder(IdZoomPlace))) {
        LogError(u"Failed to create preview", __LINE__);
        return false;
    }
    return true;
}

bool CDlgImgAdjustBase::CreateWindow(EWindow window, const QRect& rect) {
    switch (window) {
    case EWindow::Histogram:
        m_histogram->setObjectName(u"Histogram"_qs);
        return m_histogram->Create(WS_CHILD | WS_VISIBLE, CRect::FromQRect(rect), this, IdHistogram);
    case EWindow::Preview:
        return m_preview.Create(this, rect, IdPreview, u"Preview"_qs);
    case EWindow::Zoom:
        m_zoom.setObjectName(u"ZoomCtrl"_qs);
        return m_zoom.Create(WS_CHILD | WS_VISIBLE, CRect::FromQRect(rect), this, IdZoom);
    }
    return false;
}

void CDlgImgAdjustBase::OnProgress(int) {}

// Returns the pair's position in m_pairs. Pairs are only ever appended, so the index stays valid
// for the dialog's life. The range is set before the signals are connected, so an adjustment of
// the slider's starting value reaches no handler.
size_t CDlgImgAdjustBase::AddPair(uint32_t sliderId, const QRect& sliderUnits, uint32_t editId,
                                  const QRect& editUnits, int minimum, int maximum, int tick, int page,
                                  Format format, Parse parse) {
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(minimum, maximum);
    slider->setTickInterval(tick);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setPageStep(page);
    auto* edit = new QLineEdit;
    DialogLayout::PlaceControl(this, slider, int32_t(sliderId), sliderUnits);
    DialogLayout::PlaceControl(this, edit, int32_t(editId), editUnits);
    const size_t index = m_pairs.size();
    // An empty format or parse function falls back to plain whole numbers.
    m_pairs.push_back({slider, edit, format ? std::move(format) : Format(Integer),
                       parse ? std::move(parse) : Parse(ParseInteger)});
    // Captures the index and not a reference to the pair, because a later push_back may move the
    // vector's elements. The flag is held during OnSliderMoved, so boxes written there do not set
    // the slider again.
    connect(slider, &QSlider::valueChanged, this, [this, index](int value) {
        if (m_inUpdate)
            return;
        m_inUpdate = true;
        OnSliderMoved(index, value);
        m_inUpdate = false;
    });
    connect(edit, &QLineEdit::textChanged, this, [this, index] { OnEditChanged(index); });
    return index;
}

void CDlgImgAdjustBase::AddLabel(const QString& text, const QRect& units, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    DialogLayout::PlaceControl(this, label, -1, units);
}

void CDlgImgAdjustBase::OnSliderMoved(size_t index, int) {
    WriteBox(index);
    RequestPreview();
}

// Runs on each change of the text, including halfway through typing. Text that does not parse,
// such as an empty box, leaves the slider at its last position and asks for no preview.
void CDlgImgAdjustBase::OnEditChanged(size_t index) {
    if (m_inUpdate)
        return;
    SPair& pair = m_pairs.at(index);
    const std::optional<int> value = pair.parse(pair.edit->text());
    if (!value)
        return;
    // The box keeps the text as typed; only the slider is held to its range.
    const int position = std::clamp(*value, pair.slider->minimum(), pair.slider->maximum());
    // SetSlider keeps OnSliderMoved from running, which would rewrite the box under the user's
    // cursor. With a range of 0..100, typing 150 puts the slider at 100 and the box still reads
    // 150.
    SetSlider(index, position);
    OnEditApplied(index, position);
    RequestPreview();
}

void CDlgImgAdjustBase::OnEditApplied(size_t, int) {}

// Restores the earlier flag instead of clearing it, so a call from within InitControls or OnReset
// does not lift the guard those are running under. WriteBox does the same. An index that AddPair
// did not return makes at() throw.
void CDlgImgAdjustBase::SetSlider(size_t index, int value) {
    const bool inUpdate = m_inUpdate;
    m_inUpdate = true;
    m_pairs.at(index).slider->setValue(value);
    m_inUpdate = inUpdate;
}

void CDlgImgAdjustBase::WriteBox(size_t index) {
    const bool inUpdate = m_inUpdate;
    m_inUpdate = true;
    SPair& pair = m_pairs.at(index);
    pair.edit->setText(pair.format(pair.slider->value()));
    m_inUpdate = inUpdate;
}

void CDlgImgAdjustBase::WriteBoxes() {
    for (size_t i = 0; i < m_pairs.size(); ++i)
        WriteBox(i);
}

// The embedded zoom and preview windows report through KSWindowMessageEvent. The two message
// numbers known here get a reply and count as handled; other events go on to CDialogBase.
bool CDlgImgAdjustBase::event(QEvent* event) {
    if (event->type() != KSWindowMessageEvent::EventType())
        return CDialogBase::event(event);
    auto* message = static_cast<KSWindowMessageEvent*>(event);
    if (message->Message() == CZoomCtrl::ZoomMessage())
        message->SetReply(OnZoomMessage(message->WParam()));
    else if (message->Message() == CTQPreview::PreviewMessage())
        message->SetReply(OnPreviewMessage(message->WParam(), message->LParam()));
    else
        return CDialogBase::event(event);
    return true;
}

// Codes above ZoomOwnSize are ignored but still answered with 1. The code is unsigned, so one
// comparison covers the whole range.
intptr_t CDlgImgAdjustBase::OnZoomMessage(uintptr_t code) {
    if (code <= uintptr_t(CTQPreview::ZoomOwnSize))
        m_preview.Zoom(int32_t(code));
    return 1;
}

// The meaning of lParam depends on wParam: a percent for Progress, the address of an LBitmap for
// FillResult. It must therefore not be cast before the code has been checked; other codes and a
// null address are answered without any work.
intptr_t CDlgImgAdjustBase::OnPreviewMessage(uintptr_t wParam, intptr_t lParam) {
    if (wParam == CTQPreview::Progress) {
        OnProgress(int(lParam));
        return 1;
    }
    if (wParam != CTQPreview::FillResult || !lParam)
        return 1;
    auto& bitmap = *reinterpret_cast<LBitmap*>(lParam);
    ApplyOperation(bitmap);
    // Comes after ApplyOperation so that the histogram shows the changed bitmap and not the
    // source.
    if (m_histogram)
        m_histogram->Update(&bitmap);
    return 1;
}

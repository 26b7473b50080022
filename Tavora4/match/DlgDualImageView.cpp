/*
 * Loads two image files and shows them side by side, the second one standing in for the preview's
 * result. OnInitDialog loads both and then creates the preview, which asks for its result through
 * a window message that event() answers with the second bitmap. A failed load or a preview that
 * cannot be created ends the dialog with Cancel.
 */
#include "match/DlgDualImageView.h"

#include "KSWindowMessageEvent.h"
#include "QDLLogfile.h"
#include "TQImgEngine.h"
#include "TQMessageBox.h"
#include "TQWinEngine.h"
#include "TQWnd.h"
#include "WaitCursor.h"
#include "shell/TavoraApp.h"

#include <QResizeEvent>
#include <QTimer>

namespace {

constexpr int Inset = 4;
constexpr QRect PlaceholderUnits(4, 4, 404, 220);

} // namespace

CDlgDualImageView::CDlgDualImageView(const QString& first, const QString& second, QWidget* parent)
    : CDialogBase(TemplateId, parent), m_strFirst(first), m_strSecond(second) {
    setWindowTitle(u"Image Viewer"_qs);
    setSizeGripEnabled(true);
    m_placeholder.setParent(this);
    CTQWnd::SetDlgCtrlID(&m_placeholder, IdPlaceholder);
    // The placeholder stays hidden; only its geometry counts, as the preview's first rectangle.
    m_placeholder.setGeometry(MapDialogRect(PlaceholderUnits));
    m_placeholder.setEnabled(false);
    m_placeholder.hide();
    const QRect area = MapDialogRect(QRect(0, 0, 412, 228));
    resize(area.size());
}

CDlgDualImageView::~CDlgDualImageView() = default;

void CDlgDualImageView::OnInitDialog() {
    CDialogBase::OnInitDialog();
    CWaitCursor wait;
    m_nLoadResult = LoadFile(m_strFirst, m_first);
    // The second file is not tried once the first has failed, so the user gets one message.
    if (m_nLoadResult == 10001)
        m_nLoadResult = LoadFile(m_strSecond, m_second);
    if (m_nLoadResult != 10001) {
        ShowError(m_nLoadResult);
        // The modal loop may not be running yet during initialisation, and a direct reject would
        // not end it. The zero timer rejects once events are being processed.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    m_preview.SetSource(m_first);
    m_preview.SetLayout(CTQPreview::LayoutSideBySide);
    if (!m_preview.Create(this, m_placeholder.geometry(), IdPreview, u"Preview"_qs)) {
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(u"Failed to create preview"_qs, __LINE__, u"DlgDualImageView");
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    m_preview.Zoom(CTQPreview::ZoomOwnSize);
}

// The kit decodes at 24 or 32 bits only; 24 bits blue first is what its default order
// gives a colour file.
uint32_t CDlgDualImageView::LoadFile(const QString& path, LBitmap& bitmap) {
    return CTQImgEngine::MapVOVAErrorCode(bitmap.Load(path, 24, LBitmapBase::OrderBGR));
}

void CDlgDualImageView::ShowError(uint32_t code) {
    TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_OK | MB_ICONERROR, HelpId);
}

// The result pane is filled with the second file.
bool CDlgDualImageView::event(QEvent* event) {
    if (event->type() == KSWindowMessageEvent::EventType()) {
        auto* message = static_cast<KSWindowMessageEvent*>(event);
        if (message->Message() == CTQPreview::PreviewMessage()) {
            // LParam is the address of the bitmap to fill. With a zero address nothing is copied,
            // but the message still counts as handled.
            if (message->WParam() == CTQPreview::FillResult && message->LParam() != 0)
                *reinterpret_cast<LBitmap*>(message->LParam()) = m_second;
            return true;
        }
    }
    return CDialogBase::event(event);
}

void CDlgDualImageView::resizeEvent(QResizeEvent* event) {
    CDialogBase::resizeEvent(event);
    // A resize can come before the preview is a child of this dialog. A width of 400 leaves 392
    // for it; below 8 the size stops at 0.
    if (m_preview.parentWidget() == this)
        m_preview.setGeometry(Inset, Inset, std::max(0, width() - 2 * Inset), std::max(0, height() - 2 * Inset));
}

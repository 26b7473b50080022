#include "DlgWaitModal.h"

#include "DialogLayout.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <exception>

namespace tqeditors {

CDlgWaitModal::CDlgWaitModal(const QString& status, int32_t low, int32_t high, bool cancelAllowed,
                             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_bCancelAllowed(cancelAllowed) {
    BuildControls();
    if (!m_bCancelAllowed) {
        m_cancel.setEnabled(false);
        m_cancel.hide();
    }
    m_status.setText(status);
    // The bar takes the full 32-bit range: a write of more than 65,535 files still shows
    // how far it got.
    m_progress.setRange(low, high);
    m_progress.setValue(low);
    m_position = low;
    if (low == high)
        m_progress.hide();
}

void CDlgWaitModal::BuildControls() {
    DialogLayout::SizeDialog(this, 292, 73);
    m_frame.setFrameStyle(QFrame::Box | QFrame::Sunken);
    DialogLayout::PlaceControl(this, &m_frame, -1, QRect(4, 4, 284, 32));
    m_status.setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_status.setWordWrap(true);
    DialogLayout::PlaceControl(this, &m_status, IdStatus, QRect(8, 8, 276, 24));
    m_progress.setTextVisible(false);
    DialogLayout::PlaceControl(this, &m_progress, IdProgress, QRect(4, 40, 284, 6));
    m_cancel.setText(QStringLiteral("Cancel"));
    m_cancel.setDefault(true);
    DialogLayout::PlaceControl(this, &m_cancel, IdCancel, QRect(121, 52, 50, 14));
    connect(&m_cancel, &QPushButton::clicked, this, [this] { OnCancel(); });
}

// A loop that names every file it writes would spend more on painting the status line
// than on its own work: the line shows the newest text at once, then at most every
// StatusInterval; a text given meanwhile shows at the next call that may show it.
void CDlgWaitModal::SetStatusText(const QString& text) {
    m_pendingStatus = text;
    ShowPendingStatus();
    QCoreApplication::processEvents();
}

void CDlgWaitModal::ShowPendingStatus() {
    const auto now = std::chrono::steady_clock::now();
    if (m_pendingStatus.isNull() || (m_statusShown && now - *m_statusShown < StatusInterval))
        return;
    m_status.setText(m_pendingStatus);
    m_status.repaint();
    m_pendingStatus = QString();
    m_statusShown = now;
}

int CDlgWaitModal::SetProgress(int32_t position) {
    m_progress.show();
    m_position = position;
    // Asking the bar itself whether a new value shows costs more than the dispatching, and
    // a write of 100,000 files calls this once per file.
    if (MovesTheBar(position))
        m_progress.setValue(position);
    ShowPendingStatus();
    QCoreApplication::processEvents();
    return 0;
}

bool CDlgWaitModal::MovesTheBar(int32_t position) const {
    const int64_t low = m_progress.minimum();
    const int64_t high = m_progress.maximum();
    const int64_t shown = m_progress.value();
    if (high <= low || position <= low || position >= high || shown < low)
        return true;
    const int64_t width = m_progress.width();
    return (position - low) * width / (high - low) != (shown - low) * width / (high - low);
}

void CDlgWaitModal::SetRange(int32_t low, int32_t high) {
    m_progress.show();
    m_progress.setRange(low, high);
}

void CDlgWaitModal::reject() { OnCancel(); }

void CDlgWaitModal::closeEvent(QCloseEvent* event) {
    event->ignore();
    OnCancel();
}

void CDlgWaitModal::OnCancel() {
    // Without a Cancel button the user has nothing to cancel, whatever key he presses.
    if (!m_bCancelAllowed || m_bCancelled)
        return;
    m_cancel.setEnabled(false);
    m_bCancelled = true;
}

std::unique_ptr<CDlgWaitModal> CreateWaitDialog(const QString& status, int32_t low, int32_t high,
                                                QWidget* parent, bool cancelAllowed) {
    try {
        auto dialog = std::make_unique<CDlgWaitModal>(status, low, high, cancelAllowed, parent);
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
        if (parent) {
            const QRect frame = parent->window()->frameGeometry();
            dialog->move(frame.center() - dialog->rect().center());
        }
        return dialog;
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace tqeditors

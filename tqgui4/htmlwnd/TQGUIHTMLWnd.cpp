/*
 * Joins a page view and a source editor with its tool bar in one window and shows one side at a
 * time. The view exists from construction, while OnCreate makes the editor and the bars, so
 * methods that may run earlier test for them. SetEditMode carries the text from the side being
 * left to the other, and SetText writes to the side in use. A clicked command link becomes a
 * record sent to the notifier window, whose answer decides whether the command is posted; other
 * links are handled here.
 */
#include "TQGUIHTMLWnd.h"

#include "CalcToolBarSize.h"
#include "HTMLEdit.h"
#include "HTMLWndCommands.h"
#include "HTMLWndGuard.h"
#include "KSWindowMessageEvent.h"
#include "QhtmWnd.h"
#include "TQCmdUI.h"
#include "TQFile.h"
#include "TQGUIMessages.h"
#include "TQStringTable.h"
#include "TQToolBar.h"

#include <QCursor>
#include <QDesktopServices>
#include <QFrame>
#include <QUrl>

namespace {

const QString kModule = QStringLiteral("tqgui4");
// Room of the band's gripper before the tool bar, and of the band's border around it.
constexpr int kGripper = 10;
constexpr int kBandBorder = 2;

// An id that the table lacks gives an empty string.
QString LibraryString(uint32_t id) {
    return TQStringTable::Lookup(kModule, id).value_or(QString());
}

} // namespace

CTQGUIHTMLWnd::CTQGUIHTMLWnd()
    : m_control(std::make_unique<CQhtmWnd>(this)), m_fileFilter(LibraryString(40491)),
      m_defaultExtension(LibraryString(40492)) {
    m_control->hide();
    m_control->SetLinkHandler(
        [this](const QString& target, const QString& id) { OnLink(target, id); });
}

// The owned child widgets go with the members, before the widget base is destroyed, so Qt does not
// find them among its children and delete them again.
CTQGUIHTMLWnd::~CTQGUIHTMLWnd() = default;

void CTQGUIHTMLWnd::SetNotifierWindow(QWidget* window, uint32_t id) {
    m_notifier = window;
    m_notifierId = id;
}

void CTQGUIHTMLWnd::SetFileMasks(const QString& filter, const QString& defaultExtension) {
    m_fileFilter = filter;
    m_defaultExtension = defaultExtension;
}

int CTQGUIHTMLWnd::OnCreate() {
    m_control->SetScrollBars(true);
    m_editor = std::make_unique<CHTMLEdit>(this);
    // The focus codes 2 and 3 are passed on unchanged as message codes, without a record.
    m_editor->SetFocusHandler([this](int code) { SendNotifierMessage(EMsg(code), nullptr); });
    m_reBar = std::make_unique<QFrame>(this);
    m_reBar->setProperty("TQCtrlId", kReBarId);
    m_reBar->setFrameShape(QFrame::Box);
    m_toolBar = std::make_unique<CTQToolBar>();
    m_toolBar->CreateEx(m_reBar.get(), TBSTYLE_FLAT | TBSTYLE_TOOLTIPS, CBRS_ALIGN_TOP, CRect{},
                        kToolBarId);
    m_toolBar->SetExtendedStyle(TBSTYLE_EX_DRAWDDARROWS);
    m_toolBar->SetOwner(this);
    if (!m_toolBar->LoadToolBar(kToolBarId)) {
        LogError(QStringLiteral("The edit tool bar %1 is missing").arg(kToolBarId), __LINE__);
        return -1;
    }
    // Done before the bar is measured, so that the band keeps no room for the button.
    if (!m_showVarButton)
        m_toolBar->RemoveButton(HTMLWndCommand::InsertVar);
    CSize band;
    CalcToolBarSize(*m_toolBar, band);
    m_toolBar->setGeometry(kGripper, kBandBorder, band.cx, band.cy);
    // The border counts above and below: a bar 22 high gives a band of 22 + 2 * 2 = 26.
    m_reBar->setFixedHeight(band.cy + 2 * kBandBorder);
    m_editor->setEnabled(false);
    m_editor->hide();
    m_reBar->hide();
    m_control->show();
    return 0;
}

void CTQGUIHTMLWnd::resizeEvent(QResizeEvent*) {
    const int cx = width();
    const int cy = height();
    m_control->setGeometry(0, 0, cx, cy);
    // Before OnCreate there is just the view to place. The editor is made before the band, so a
    // band means that the editor exists too.
    if (!m_reBar)
        return;
    const int bar = m_reBar->height();
    m_reBar->setGeometry(0, 0, cx + 1, bar);
    // The editor takes what the band leaves: a window 20 high with a band of 26 gives it height 0,
    // not -6.
    m_editor->setGeometry(0, bar, cx, std::max(0, cy - bar));
}

void CTQGUIHTMLWnd::SetEditMode(bool on) {
    GuardHTMLWndStep(m_log, __LINE__, [&] {
        if (!m_editor)
            return;
        m_control->setEnabled(!on);
        m_control->setVisible(!on);
        m_editor->setEnabled(on);
        m_editor->setVisible(on);
        m_reBar->setVisible(on);
        // Setting the plain text also empties the editor's undo history, so undo does not reach
        // back past the switch.
        if (on)
            m_editor->setPlainText(m_control->WindowText());
        else
            m_control->SetWindowText(m_editor->Text());
        m_editMode = on;
    });
    update();
}

void CTQGUIHTMLWnd::SetText(const QString& text, bool keepScroll) {
    GuardHTMLWndStep(m_log, __LINE__, [&] {
        QString page = text;
        // The pairs are applied one after another to the same text, so a value that contains a key
        // still to come is itself replaced.
        for (const auto& [key, value] : m_dictionary.Dict()) {
            // An empty key names nothing (and would go between every two characters).
            if (!key.isEmpty())
                page.replace(key, value, Qt::CaseSensitive);
        }
        if (m_editMode && m_editor) {
            m_editor->setPlainText(page);
            return;
        }
        // Read before the page is replaced, because the new document brings its own scroll range.
        const int position = m_control->GetScrollPos();
        m_control->SetWindowText(page);
        m_control->SetScrollPos(keepScroll ? position : 0);
    });
    update();
}

// A read that returns false leaves the present page alone; one that throws is logged by the guard
// and empties the page. SetText runs outside this guard and has its own.
void CTQGUIHTMLWnd::LoadFile(const QString& path, bool keepScroll) {
    QString text;
    bool read = false;
    // A file that fails while it is read leaves an empty page, not half of one.
    if (!GuardHTMLWndStep(m_log, __LINE__, [&] { read = CTQFile::ReadTextFile(path, text); }))
        SetText(QString(), true);
    else if (read)
        SetText(text, keepScroll);
}

// Outside edit mode the editor may hold old text, since SetText then changes the view alone.
QString CTQGUIHTMLWnd::GetText() const {
    return m_editMode && m_editor ? m_editor->Text() : m_control->WindowText();
}

// Gives 0 without a notifier or without an answer, and the callers take 0 as a refusal. The record
// stays the caller's and is passed by address.
intptr_t CTQGUIHTMLWnd::SendNotifierMessage(EMsg code, SMsg* record) {
    if (!m_notifier)
        return 0;
    return KSWindowMessageEvent::Send(m_notifier.data(), CTQGUIMessages::HTMLCtrlWnd(),
                                      uintptr_t(code), reinterpret_cast<intptr_t>(record))
        .value_or(0);
}

// For id 42 the target is "command:" and the id attribute "42", which OnLink recognises and turns
// back into the number. The caption is put in last, so a "%1" inside it stays as it is.
QString CTQGUIHTMLWnd::BuildCommandLink(uint32_t id, const QString& caption) {
    return QStringLiteral("<a href=\"command:\" id=\"%1\">%2</a>").arg(id).arg(caption);
}

bool CTQGUIHTMLWnd::HasSel() const {
    return m_editor && m_editor->textCursor().hasSelection();
}

void CTQGUIHTMLWnd::LogError(const QString& text, int line) {
    if (m_log)
        m_log->AddError(text, line, u"TQGUIHTMLWnd");
}

void CTQGUIHTMLWnd::OnLink(const QString& target, const QString& id) {
    if (target.isEmpty())
        return;
    if (!CQhtmWnd::IsCommandLink(target)) {
        OnOrdinaryLink(target);
        return;
    }
    SMsg record;
    record.Point = CPoint::FromQPoint(QCursor::pos());
    record.Value = CQhtmWnd::LinkNumber(id.trimmed());
    record.ID = m_notifierId;
    // The value is read after the answer, so a number the notifier wrote into the record is the
    // one posted.
    if (SendNotifierMessage(MsgCommandLink, &record))
        CTQGUIMessages::PostCommand(uint32_t(record.Value));
}

// The control follows ordinary links: web and mail addresses go to the desktop, "#name"
// scrolls to the anchor, and other schemes (files, programs) are not followed.
void CTQGUIHTMLWnd::OnOrdinaryLink(const QString& target) {
    if (target.startsWith(u'#')) {
        m_control->scrollToAnchor(target.mid(1));
        return;
    }
    const QUrl url(target);
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https" || scheme == u"mailto")
        QDesktopServices::openUrl(url);
}

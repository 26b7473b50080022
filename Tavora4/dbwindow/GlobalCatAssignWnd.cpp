#include "dbwindow/GlobalCatAssignWnd.h"

#include "KSWindowMessageEvent.h"
#include "TQCoreResultCodes.h"
#include "TQGUIWinDefs.h"
#include "TQGroup.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "TQXPSupport.h"
#include "WaitCursor.h"
#include "dialogs/DialogBeep.h"
#include "document/TavoraDoc.h"
#include "res/Tavora4Strings.h"
#include "shell/MainFrame.h"
#include "shell/RessourceCache.h"
#include "thumbs/TIIconSupport.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <memory>
#include <utility>

namespace {

constexpr int TextMargin = 5;
constexpr uint32_t ProtectedCategoryId = 13018;

// The key's one-character text: the capital of a letter key, the digit of a digit key.
// Any other key has none, so that it never meets a category without a shortcode.
QString KeyText(int key) {
    const bool letter = key >= Qt::Key_A && key <= Qt::Key_Z;
    const bool digit = key >= Qt::Key_0 && key <= Qt::Key_9;
    return letter || digit ? QString(QChar(char16_t(key))) : QString();
}

// The refusal of a system or sealed category on the one-line status.
QString ProtectedCategoryText() {
    return LoadTavora4String(ProtectedCategoryId).replace(u'\n', u' ');
}

} // namespace

CGlobalCatAssignWnd::CGlobalCatAssignWnd(CTQWinEngine* engine, std::vector<uint32_t> files, bool remove)
    : m_pEngine(engine), m_files(std::move(files)), m_bRemove(remove) {
    s_pOpen = this;
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setProperty("TQCtrlId", ControlId);
}

CGlobalCatAssignWnd::~CGlobalCatAssignWnd() {
    if (s_pOpen == this)
        s_pOpen = nullptr;
    releaseMouse();
}

CGlobalCatAssignWnd* CGlobalCatAssignWnd::Open() {
    return s_pOpen;
}

void CGlobalCatAssignWnd::RunForDocument(CTavoraDoc& document, const std::vector<uint32_t>& files, bool assign) {
    if (ShowGlobalCategoryAssign(CMainFrame::Get(), document.GetWinEngine(), files, !assign) == 0)
        return;
    // The engine is the document's: a key after the document went would reach a
    // destroyed engine.
    CGlobalCatAssignWnd* popup = s_pOpen;
    connect(&document, &QObject::destroyed, popup, [popup] { popup->Abandon(); });
}

bool CGlobalCatAssignWnd::Create(QWidget* parent) {
    if (!parent || !m_pEngine)
        return false;
    setParent(parent);
    resize(PopupWidth, PopupHeight);
    move((parent->width() - PopupWidth) / 2, (parent->height() - PopupHeight) / 2);
    window()->installEventFilter(this);
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
    grabMouse();
    update();
    return true;
}

QRect CGlobalCatAssignWnd::TextRect() const {
    // Inside the one-pixel border.
    const int inset = 1 + TextMargin;
    return rect().adjusted(inset, inset, -inset, -inset);
}

QString CGlobalCatAssignWnd::ShownStatus() const {
    const QFontMetrics metrics(TIIconResources().GUIFont);
    return metrics.elidedText(m_strStatus, Qt::ElideRight, TextRect().width());
}

void CGlobalCatAssignWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QFont& font = TIIconResources().GUIFont;
    painter.setFont(font);
    QRect text = TextRect();
    constexpr int OneLine = Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine;
    painter.drawText(text, OneLine, u"Please type category shortcodes or press ESC to cancel..."_qs);
    text.setTop(text.top() + QFontMetrics(font).height() + TextMargin);
    painter.drawText(text, OneLine, ShownStatus());
}

void CGlobalCatAssignWnd::keyPressEvent(QKeyEvent* event) {
    if (!m_bActive)
        return QWidget::keyPressEvent(event);
    event->accept();
    if (event->key() == Qt::Key_Escape)
        Close();
    else
        Lookup(event->key());
}

void CGlobalCatAssignWnd::Lookup(int key) {
    const CWaitCursor wait;
    const QString text = KeyText(key);
    m_strStatus.clear();
    CTQGroup group;
    if (text.isEmpty() || !FindCategory(text, group)) {
        CDialogBeep::Beep();
        return;
    }
    // Files are never put into or taken out of a system or sealed category by hand: the
    // status line names the reason in place of the category, and nothing is written.
    if (group.IsSystem() || group.IsSealed()) {
        CDialogBeep::Beep();
        m_strStatus = u"(%1): %2"_qs.arg(text, ProtectedCategoryText());
        update();
        return;
    }
    QString name;
    m_pEngine->GetFullGroupName(group.Oid(), name);
    const uint32_t result = Apply(group);
    // A refused write names the engine's reason in place of the category.
    if (result != TQErr::Ok)
        CDialogBeep::Beep();
    m_strStatus = u"(%1): %2"_qs.arg(text, result == TQErr::Ok ? name : CTQWinEngine::GetErrorMessage(result));
    const QPointer<CGlobalCatAssignWnd> alive(this);
    Notify(NotifyAssigned);
    if (alive)
        update();
}

bool CGlobalCatAssignWnd::FindCategory(const QString& shortcode, CTQGroup& group) const {
    std::vector<uint32_t> categories;
    m_pEngine->GetGroups(categories);
    for (uint32_t oid : categories)
        if (m_pEngine->GetGroup(oid, group) == TQErr::Ok && group.Shortcut() == shortcode)
            return true;
    return false;
}

uint32_t CGlobalCatAssignWnd::Apply(CTQGroup& group) {
    const uint32_t changed = m_bRemove ? group.RemoveImage(m_files) : group.AddImage(&m_pEngine->Catalog(), m_files);
    // Files that were all in the category already are no failure.
    if (changed != TQErr::Ok && changed != TQCoreErr::DuplicateOid)
        return changed;
    return m_pEngine->SetGroup(group);
}

void CGlobalCatAssignWnd::CancelMode() {
    if (m_bActive)
        Close();
}

bool CGlobalCatAssignWnd::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window() && event->type() == QEvent::WindowBlocked)
        CancelMode();
    return QWidget::eventFilter(watched, event);
}

void CGlobalCatAssignWnd::Abandon() {
    m_bActive = false;
    m_pEngine = nullptr;
    Destroy();
}

void CGlobalCatAssignWnd::Close() {
    const QPointer<CGlobalCatAssignWnd> alive(this);
    m_bActive = false;
    try {
        CTQXPSupport().AnimateWindow(this, CloseAnimationMs, AW_HIDE | AW_CENTER);
    } catch (...) {
        // Closing goes on: the popup must not stay open without taking keys.
    }
    if (alive)
        Destroy();
}

void CGlobalCatAssignWnd::Destroy() {
    hide();
    releaseMouse();
    if (s_pOpen == this) {
        s_pOpen = nullptr;
        Notify(NotifyClosed);
    }
    deleteLater();
}

void CGlobalCatAssignWnd::Notify(uintptr_t code) {
    KSWindowMessageEvent::Send(QPointer<QObject>(parentWidget()), NotifyMessage, code, 0);
}

int ShowGlobalCategoryAssign(QWidget* parent, CTQWinEngine* engine, const std::vector<uint32_t>& files,
                             bool remove) {
    try {
        if (CGlobalCatAssignWnd* open = CGlobalCatAssignWnd::Open()) {
            open->raise();
            return 0;
        }
        auto popup = std::make_unique<CGlobalCatAssignWnd>(engine, files, remove);
        if (!popup->Create(parent))
            return 0;
        // The parent owns it now; it deletes itself once closed.
        popup.release();
        return 1;
    } catch (...) {
        return 0;
    }
}

#include "shell/TQChildFrame.h"

#include "TQGUIMessages.h"
#include "foundation/TQResources.h"
#include "res/Tavora4Accelerators.h"
#include "shell/TQDocument.h"
#include "shell/TQMultiDocTemplate.h"
#include "shell/TQView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

namespace {

constexpr Qt::KeyboardModifiers TableModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

int Combined(Qt::KeyboardModifiers modifiers, int key) {
    return QKeyCombination(modifiers & TableModifiers, Qt::Key(key)).toCombined();
}

} // namespace

TQChildFrame::TQChildFrame() {
    setAttribute(Qt::WA_DeleteOnClose);
}

TQChildFrame::~TQChildFrame() {
    ClearAccelTable();
}

TQDocument* TQChildFrame::GetActiveDocument() const {
    return m_view ? m_view->GetDocument() : nullptr;
}

void TQChildFrame::SetView(TQView* view) {
    m_view = view;
    setWidget(view);
}

void TQChildFrame::SetActiveView(TQView* view) {
    m_view = view;
}

bool TQChildFrame::OnCreateClient(TQDocument* document) {
    TQMultiDocTemplate* docTemplate = document ? document->GetDocTemplate() : nullptr;
    std::unique_ptr<TQView> view = docTemplate ? docTemplate->CreateView() : nullptr;
    if (!view)
        return false;
    SetView(view.release());
    m_view->SetDocument(document);
    return true;
}

bool TQChildFrame::OnCmdMsg(uint32_t, int, CCmdUI*) {
    return false;
}

bool TQChildFrame::RouteCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (m_view && m_view->OnCmdMsg(id, code, ui))
        return true;
    TQDocument* document = GetActiveDocument();
    if (document && document->OnCmdMsg(id, code, ui))
        return true;
    return OnCmdMsg(id, code, ui);
}

// The main frame binds its keys as window shortcuts; a second shortcut on the same key
// would make both ambiguous. So the frame's table takes its keys before any shortcut is
// looked for: it claims them in the shortcut override of a widget inside the frame, and
// turns the key press that follows into the table's command.
bool TQChildFrame::SetAccelTable(uint32_t id) {
    ClearAccelTable();
    RegisterTavora4Accelerators();
    const std::optional<CTQResources::AccelTable> table = CTQResources::Accelerators(id);
    if (!table || table->empty())
        return false;
    for (const CTQResources::SAccel& accel : *table)
        m_accelerators.emplace(Combined(accel.key.keyboardModifiers(), accel.key.key()), accel.command);
    qApp->installEventFilter(this);
    return true;
}

bool TQChildFrame::ClearAccelTable() {
    if (!m_accelerators.empty())
        qApp->removeEventFilter(this);
    m_accelerators.clear();
    return true;
}

uint32_t TQChildFrame::AcceleratorOf(const QKeyEvent& key) const {
    const auto it = m_accelerators.find(Combined(key.modifiers(), key.key()));
    return it == m_accelerators.end() ? 0 : it->second;
}

bool TQChildFrame::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return QMdiSubWindow::eventFilter(watched, event);
    if (!watched->isWidgetType() || (watched != this && !isAncestorOf(static_cast<QWidget*>(watched))))
        return QMdiSubWindow::eventFilter(watched, event);
    const uint32_t command = AcceleratorOf(static_cast<const QKeyEvent&>(*event));
    if (command == 0)
        return QMdiSubWindow::eventFilter(watched, event);
    event->accept();
    if (type == QEvent::KeyPress)
        CTQGUIMessages::PostCommand(command);
    return true;
}

void TQChildFrame::closeEvent(QCloseEvent* event) {
    TQDocument* document = GetActiveDocument();
    if (document && !document->CanCloseFrame(this)) {
        event->ignore();
        return;
    }
    // The last frame of a document closes the document itself while its views still live,
    // so that the document's close can ask them for their state; the close then takes the
    // frames with it.
    if (document && document->IsLastFrame(this))
        document->OnCloseDocument();
    else if (document)
        document->PreCloseFrame(this);
    QMdiSubWindow::closeEvent(event);
}

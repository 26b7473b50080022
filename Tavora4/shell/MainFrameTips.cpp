// The shared tool-tip provider: every window's tool buttons and controls outside dialogs
// show the tips of their commands through the frame.
#include "shell/MainFrame.h"

#include "TQFormat.h"
#include "TQStringTable.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QDialog>
#include <QHelpEvent>
#include <QToolButton>
#include <QToolTip>

namespace {

enum : uint32_t { IdRepeatMove = 34122, IdRepeatCopy = 34124, IdNoTip = 1001, MoveHistoryText = 185,
                  CopyHistoryText = 186 };
constexpr qsizetype MaxTip = 80;

// The command of a tool button (its action's) or of a control, 0 when it has none.
uint32_t CommandOfWidget(const QWidget* widget) {
    if (const auto* button = qobject_cast<const QToolButton*>(widget); button && button->defaultAction()) {
        const QAction* action = button->defaultAction();
        const QVariant id = action->property("TQCommandId");
        return id.isValid() ? id.toUInt() : action->property("TQCtrlId").toUInt();
    }
    return widget->property("TQCtrlId").toUInt();
}

bool InDialog(const QWidget* widget) { return qobject_cast<const QDialog*>(widget->window()) != nullptr; }

} // namespace

bool CMainFrame::ToolTipText(uint32_t id, QString& prompt, QString& tip) {
    if (id == 0 || id == IdNoTip)
        return false;
    QString text;
    if (id == IdRepeatCopy || id == IdRepeatMove) {
        const CSettings* settings = TavoraApp() ? TavoraApp()->GetSettings() : nullptr;
        const QStringList* history = settings == nullptr ? nullptr
                                     : id == IdRepeatCopy ? &settings->Data.CopyHistory
                                                          : &settings->Data.MoveHistory;
        if (history == nullptr || history->isEmpty())
            return false;
        const uint32_t format = id == IdRepeatCopy ? CopyHistoryText : MoveHistoryText;
        text = TQFormat(TQStringTable::Lookup(format).value_or(QString()), history->front());
    } else if (const std::optional<QString> found = TQStringTable::Lookup(id)) {
        text = *found;
    } else {
        return false;
    }
    const qsizetype newline = text.indexOf(u'\n');
    prompt = text.left(newline);
    tip = newline < 0 ? QString() : text.mid(newline + 1).left(MaxTip);
    return true;
}

bool CMainFrame::OnToolTipText(uint32_t id, const QPoint& pos) {
    QString prompt;
    QString tip;
    if (!ToolTipText(id, prompt, tip))
        return false;
    SetStatusText(prompt);
    if (tip.isEmpty())
        return false;
    QToolTip::showText(pos, tip);
    return true;
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
        return QMainWindow::eventFilter(watched, event);
    const auto* widget = static_cast<const QWidget*>(watched);
    const bool button = qobject_cast<const QToolButton*>(widget) != nullptr;
    // Controls with a tip of their own and the controls of dialogs answer themselves.
    if (!button && (InDialog(widget) || !widget->toolTip().isEmpty()))
        return false;
    const uint32_t id = CommandOfWidget(widget);
    const QPoint pos = static_cast<QHelpEvent*>(event)->globalPos();
    if (id == 0 || OnToolTipText(id, pos))
        return id != 0;
    if (!button)
        return false;
    // The button keeps its own tip but the event goes no further: the bar holding it would
    // answer with the text of its own id and put that over the button's prompt.
    if (!widget->toolTip().isEmpty())
        QToolTip::showText(pos, widget->toolTip(), const_cast<QWidget*>(widget));
    return true;
}

#include "shell/CommandAction.h"

#include "TQGUIMessages.h"
#include "TQStringTable.h"

CCommandAction::CCommandAction(uint32_t id, const QString& text, QObject* parent)
    : QAction(parent), m_id(id) {
    const qsizetype tab = text.indexOf(u'\t');
    setText(tab < 0 ? text : text.left(tab));
    if (tab >= 0)
        setShortcut(QKeySequence(text.mid(tab + 1)));
    setProperty("TQCtrlId", id);
    if (const std::optional<QString> prompt = TQStringTable::Lookup(id)) {
        const qsizetype newline = prompt->indexOf(u'\n');
        setStatusTip(prompt->left(newline));
        if (newline >= 0)
            setToolTip(prompt->mid(newline + 1));
    }
    connect(this, &QAction::triggered, this, [id] { CTQGUIMessages::PostCommand(id); });
}

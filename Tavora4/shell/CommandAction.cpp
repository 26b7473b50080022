#include "shell/CommandAction.h"

#include "TQGUIMessages.h"
#include "TQStringTable.h"

CCommandAction::CCommandAction(uint32_t id, const QString& text, QObject* parent)
    : QAction(parent), m_id(id) {
    // The key after a tab is shown by the menu, not held: the window's accelerator table
    // owns every key.
    setText(text);
    setProperty("TQCtrlId", id);
    if (const std::optional<QString> prompt = TQStringTable::Lookup(id)) {
        const qsizetype newline = prompt->indexOf(u'\n');
        setStatusTip(prompt->left(newline));
        if (newline >= 0)
            setToolTip(prompt->mid(newline + 1));
    }
    connect(this, &QAction::triggered, this, [id] { CTQGUIMessages::PostCommand(id); });
}

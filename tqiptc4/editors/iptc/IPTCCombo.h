#pragma once

#include "FoldedTextIndex.h"
#include "KeywordNotify.h"

#include <QComboBox>
#include <QString>

namespace tqeditors {

class CIPTCComboEdit;

// An entry combo of keywords or categories: Enter, with any modifier, hands a typed text
// to the page and never reaches the dialog; Up and Down do not step through the items
// while the list is closed; typing completes from the items.
class CIPTCCombo : public QComboBox {
public:
    explicit CIPTCCombo(QWidget* parent = nullptr);

    void SetNotifyHandler(KeywordNotifyHandler handler) { m_notify = std::move(handler); }
    CIPTCComboEdit* Edit() const { return m_pEdit; }
    // The combo's exact search: the whole text, without regard to case.
    bool Contains(const QString& text) const { return m_index.Contains(text); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Whether the key is one the combo keeps from the dialog.
    bool TranslateKey(QKeyEvent* event);
    static bool IsTyping(const QKeyEvent& event);

    CIPTCComboEdit* m_pEdit = nullptr;
    KeywordNotifyHandler m_notify;
    CFoldedTextIndex m_index;
};

} // namespace tqeditors

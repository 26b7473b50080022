#pragma once

#include "DialogBase.h"
#include "ExtentListWidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <exception>

class CTQWinEngine;

// The frame of the find dialogs: the list shows what matches the typed text, filled 500 ms
// after the last keystroke (at once after a click on one of the dialog's check boxes);
// "Goto", or a double click, returns the chosen entry's id. Derived dialogs place the
// controls and fill the list.
class CFindListDialog : public CDialogBase {
public:
    enum EControl : uint32_t {
        IdGoto = 1,
        IdCancel = 2,
        IdText = 14600,
        IdMatches = 14601,
    };
    static constexpr int SearchTimerId = 100;
    static constexpr int TypingDelayMs = 500;

    ~CFindListDialog() override;

    void OnInitDialog() override;
    void accept() override;

    // Fills the list for the text now in the edit.
    void Search();

    QLineEdit& TextEdit() { return m_edit; }
    CExtentListWidget& Matches() { return m_list; }
    QPushButton& GotoButton() { return m_goto; }
    QTimer& SearchTimer() { return m_timer; }

protected:
    // sourceName names the dialog in the engine's log.
    CFindListDialog(uint32_t templateId, CTQWinEngine* engine, const QString& text, const QString& sourceName,
                    QWidget* parent);

    // A click on the box searches at once.
    void SearchOnClick(QCheckBox& box);
    // Fills the emptied list for the text: trimmed, in upper case and not empty.
    virtual void Fill(const QString& text) = 0;
    // The chosen entry's id; 0 until "Goto" with a selected entry.
    uint32_t Chosen() const { return m_nChosen; }

    CTQWinEngine* m_engine;
    QLabel m_label;
    QLineEdit m_edit;
    CExtentListWidget m_list;
    QPushButton m_goto;
    QPushButton m_cancel;

private:
    void LogCaught(int line, const std::exception* e) const;

    QString m_strInitial;
    QString m_strSource;
    uint32_t m_nChosen = 0;
    QTimer m_timer;
};

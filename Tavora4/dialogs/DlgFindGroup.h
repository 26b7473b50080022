#pragma once

#include "DialogBase.h"
#include "ExtentListWidget.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <unordered_set>

class CTQGroup;
class CTQWinEngine;

// "Find Category": lists the categories whose name (or, when asked, description) contains
// the typed text, 500 ms after the last keystroke; "Goto" returns the chosen one, which
// the caller selects in its tree. Each category is listed once.
class CDlgFindGroup : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 6363;
    enum EControl : uint32_t {
        IdGoto = 1,
        IdCancel = 2,
        IdDescriptions = 8216,
        IdText = 14600,
        IdMatches = 14601,
    };
    static constexpr int SearchTimerId = 100;
    static constexpr int TypingDelayMs = 500;

    CDlgFindGroup(CTQWinEngine* engine, const QString& text, QWidget* parent = nullptr);
    ~CDlgFindGroup() override;

    void OnInitDialog() override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    void accept() override;

    // The chosen category; 0 until "Goto" with a selected entry.
    uint32_t GetFoundGroup() const { return m_nFound; }
    // Fills the list for the text now in the edit.
    void Search();

    QLineEdit& TextEdit() { return m_edit; }
    QCheckBox& DescriptionsBox() { return m_descriptions; }
    CExtentListWidget& Matches() { return m_list; }
    QPushButton& GotoButton() { return m_goto; }
    QTimer& SearchTimer() { return m_timer; }

private:
    // One pass over the categories; ends at the first that cannot be read.
    void SearchPass(const std::vector<uint32_t>& ids, const QString& text, bool lastPart);
    void AddEntry(uint32_t id);
    void LogCaught(int line, const std::exception* e) const;

    CTQWinEngine* m_engine;
    QString m_strInitial;
    uint32_t m_nFound = 0;
    std::unordered_set<uint32_t> m_listed;
    QLabel m_label;
    QLineEdit m_edit;
    QCheckBox m_descriptions;
    CExtentListWidget m_list;
    QPushButton m_goto;
    QPushButton m_cancel;
    QTimer m_timer;
};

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
#include <vector>

class CTQFolder;
class CTQWinEngine;

// "Find Folder": lists the folders whose own name (or friendly name, or when asked the
// comment) contains the typed text, then every folder whose whole path contains it, so
// that the folders below a match are listed too; each path once. The search runs 500 ms
// after the last keystroke; "Goto" returns the chosen folder.
class CDlgFindFolder : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 2657;
    enum EControl : uint32_t {
        IdGoto = 1,
        IdCancel = 2,
        IdComments = 8217,
        IdFriendlyNames = 8218,
        IdText = 14600,
        IdMatches = 14601,
    };
    static constexpr int SearchTimerId = 100;
    static constexpr int TypingDelayMs = 500;

    CDlgFindFolder(CTQWinEngine* engine, const QString& text, QWidget* parent = nullptr);
    ~CDlgFindFolder() override;

    void OnInitDialog() override;
    void accept() override;

    // The chosen folder; 0 until "Goto" with a selected entry.
    uint32_t GetSelectedFolder() const { return m_nFolder; }
    // Fills the list for the text now in the edit.
    void Search();

    QLineEdit& TextEdit() { return m_edit; }
    QCheckBox& CommentsBox() { return m_comments; }
    QCheckBox& FriendlyNamesBox() { return m_friendly; }
    CExtentListWidget& Matches() { return m_list; }
    QTimer& SearchTimer() { return m_timer; }

private:
    struct SEntry {
        QString Text;
        uint32_t Oid;
    };
    // The folder's path as the list shows it.
    static QString DisplayPath(const CTQFolder& folder);
    bool MatchesName(const CTQFolder& folder, const QString& path, const QString& text) const;
    std::vector<SEntry> FindEntries(const QString& text) const;
    void LogCaught(int line, const std::exception* e) const;

    CTQWinEngine* m_engine;
    QString m_strInitial;
    uint32_t m_nFolder = 0;
    QLabel m_label;
    QLineEdit m_edit;
    QCheckBox m_comments;
    QCheckBox m_friendly;
    CExtentListWidget m_list;
    QPushButton m_goto;
    QPushButton m_cancel;
    QTimer m_timer;
};

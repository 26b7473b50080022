#pragma once

#include "dialogs/FindListDialog.h"

#include <QCheckBox>
#include <QString>
#include <cstdint>
#include <vector>

class CTQFolder;
class CTQWinEngine;

// "Find Folder": lists the folders whose own name (or friendly name, or when asked the
// comment) contains the typed text, then every folder whose whole path contains it, so
// that the folders below a match are listed too; each path once. The search runs 500 ms
// after the last keystroke; "Goto" returns the chosen folder.
class CDlgFindFolder : public CFindListDialog {
public:
    static constexpr uint32_t TemplateId = 2657;
    enum EFolderControl : uint32_t {
        IdComments = 8217,
        IdFriendlyNames = 8218,
    };

    CDlgFindFolder(CTQWinEngine* engine, const QString& text, QWidget* parent = nullptr);
    ~CDlgFindFolder() override;

    void OnInitDialog() override;

    // The chosen folder; 0 until "Goto" with a selected entry.
    uint32_t GetSelectedFolder() const { return Chosen(); }

    QCheckBox& CommentsBox() { return m_comments; }
    QCheckBox& FriendlyNamesBox() { return m_friendly; }

protected:
    void Fill(const QString& text) override;

private:
    struct SEntry {
        QString Text;
        uint32_t Oid;
    };
    // The folder's path as the list shows it.
    static QString DisplayPath(const CTQFolder& folder);
    bool MatchesName(const CTQFolder& folder, const QString& path, const QString& text) const;
    std::vector<SEntry> FindEntries(const QString& text) const;

    QCheckBox m_comments;
    QCheckBox m_friendly;
};

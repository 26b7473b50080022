#pragma once

#include "CheckTreeCtrl.h"
#include "DialogBase.h"

#include <QLabel>
#include <QPushButton>
#include <cstdint>
#include <vector>

class CTQFolder;
class CTQWinEngine;

// "Relocate Files": the selected files are assigned to the folder marked in the tree of the
// database's folders; a folder can be browsed for and added first. Nothing moves on disk.
class CDlgRelocateFile : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 6385;
    enum EControl : uint32_t {
        IdOK = 1,
        IdCancel = 2,
        IdBrowse = 1061,
        IdFolders = 8138,
        IdCount = 8139,
        IdHelp = 57670,
    };

    CDlgRelocateFile(CTQWinEngine& engine, std::vector<uint32_t> files, QWidget* parent = nullptr);
    ~CDlgRelocateFile() override;

    void OnInitDialog() override;
    void accept() override;

    CCheckTreeCtrl& Folders() { return m_tree; }
    QLabel& CountLabel() { return m_count; }

private:
    void OnBrowse();
    void Fill();
    // Gives the file to the target; a failure is logged and the file keeps its folder.
    void Relocate(uint32_t oid, CTQFolder& target);
    void Log(const QString& text) const;
    void LogError(uint32_t code, int line) const;

    CTQWinEngine& m_engine;
    std::vector<uint32_t> m_files;
    CCheckTreeCtrl m_tree;
    QLabel m_count;
    QLabel m_procedure;
    QPushButton m_browse;
    QPushButton m_ok;
    QPushButton m_cancel;
    QPushButton m_help;
};

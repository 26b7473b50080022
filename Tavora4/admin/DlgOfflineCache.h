#pragma once

#include "DialogBase.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <cstdint>

class CTavoraDoc;

// "Off-Line Cache": switches the off-line cache of a folder (and its sub-folders) on or
// off, fills it now, and shows how many images it holds. Without a usable cache folder it
// says so and closes at once.
class CDlgOfflineCache : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 6300;
    enum EControl : uint32_t {
        IdOK = 1,
        IdCancel = 2,
        IdUpdateCache = 1061,
        IdStatistics = 1316,
        IdEnable = 8000,
        IdCount = 8001,
        IdSize = 8002,
        IdTotalSize = 8003,
        IdRecursive = 8108,
        IdHelp = 57670,
    };
    static constexpr uint32_t ClearQuestion = 12900;
    static constexpr uint32_t NoCacheFolderText = 12901;

    CDlgOfflineCache(CTavoraDoc& document, uint32_t folder, QWidget* parent = nullptr);
    ~CDlgOfflineCache() override;

    // Accepted after OK, and when the dialog closed itself for want of a cache folder;
    // Rejected after Cancel.
    int DoModal();
    void OnInitDialog() override;
    void accept() override;

    QCheckBox& EnableBox() { return m_enable; }
    QCheckBox& RecursiveBox() { return m_recursive; }
    QPushButton& UpdateCacheButton() { return m_update; }
    QPushButton& StatisticsButton() { return m_statistics; }
    QLabel& CountLabel() { return m_count; }
    QLabel& SizeLabel() { return m_size; }
    QLabel& TotalSizeLabel() { return m_total; }

private:
    // The cache folder is set and exists or could be made.
    bool HasCacheFolder() const;
    void UpdateControls();
    void ShowStatistics();
    void EnableCaching();

    CTavoraDoc& m_document;
    uint32_t m_nFolder;
    QLabel m_intro;
    QCheckBox m_enable;
    QLabel m_enableNote;
    QCheckBox m_recursive;
    QPushButton m_update;
    QLabel m_updateNote;
    QLabel m_countLabel;
    QLabel m_count;
    QLabel m_sizeLabel;
    QLabel m_size;
    QLabel m_totalLabel;
    QLabel m_total;
    QPushButton m_statistics;
    QPushButton m_ok;
    QPushButton m_cancel;
    QPushButton m_help;
};

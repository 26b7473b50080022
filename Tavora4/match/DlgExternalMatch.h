#pragma once

#include "DialogBase.h"
#include "TQFileDescriptor.h"
#include "TQFileSystemAccessor.h"
#include "TQSelector.h"
#include "match/ExternalMatchEntry.h"

#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class CCmdUI;
class CTQWinEngine;
class CTavoraDoc;
struct SExternalMatchChoice;

// "Match external folders and files": collects folders and groups of single files from
// anywhere on disk and a selection template (or a new interactive selection), and on Run
// turns them into the originals of a selection run, each carrying its database identity
// where the database already holds the file.
class CDlgExternalMatch : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 748;
    enum EControl : uint32_t {
        IdRun = 1,
        IdCancel = 2,
        IdAddFolder = 951,
        IdRemove = 952,
        IdTemplates = 953,
        IdAddFiles = 954,
        IdEntries = 1206,
        IdHelp = 57670,
    };
    enum ERunMode : int32_t { RunInteractive = 1, RunTemplate = 2 };
    // The images of the entries' list.
    enum EEntryImage : int { ImageFolder = 0, ImageFolderTree = 1, ImageFiles = 2 };

    // What the image file dialog is given and answers: its start folder and preview flag
    // in, the chosen files in their order and the preview flag out; false for Cancel.
    struct SFilesRequest {
        QString Folder;
        bool Preview = true;
        QStringList Files;
    };
    using FilesChooser = std::function<bool(QWidget* parent, SFilesRequest& request)>;
    // Answers every dialog's modal run instead of showing it (tests).
    using Runner = std::function<int(CDlgExternalMatch& dialog)>;

    CDlgExternalMatch(CTQWinEngine* engine, QWidget* parent);
    ~CDlgExternalMatch() override;

    // Opens the dialog for the document and hands what Run gathered to its choice; false
    // for Cancel.
    static bool RunForDocument(CTavoraDoc& document, SExternalMatchChoice& choice);
    static FilesChooser SetFilesChooser(FilesChooser chooser);
    static Runner SetRunner(Runner runner);

    // Accepted after Run, also when the run preparation failed; rejected after Cancel or
    // when the templates could not be read, then without showing the dialog.
    int DoModal();
    void OnInitDialog() override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    void OnAddFolder();
    void OnAddFiles();
    void OnRemove();
    // Run.
    void accept() override;

    const std::vector<STQFileDescriptor>& GetDescriptors() const { return m_descriptors; }
    int32_t GetRunMode() const { return m_nRunMode; }
    uint32_t GetTemplateOid() const { return m_nTemplateOid; }
    const CTQSelector& GetSelector() const { return m_selector; }
    const QString& GetLastFolder() const { return m_strLastFolder; }
    bool TemplatesFailed() const { return m_bTemplatesFailed; }

    QListWidget& Entries() { return m_list; }
    QComboBox& Templates() { return m_templates; }
    QPushButton& RunButton() { return m_run; }
    QPushButton& RemoveButton() { return m_remove; }

protected:
    // The stored selection templates, over the engine.
    virtual uint32_t ReadTemplateList(std::vector<uint32_t>& oids);
    virtual uint32_t ReadTemplate(uint32_t oid, CTQSelector& selector);
    // The disk side of a run, over the engine's file-system accessor.
    virtual bool ScanTree(const CTQURI& folder, CTQFileSystemAccessor::FSAFolder& tree, bool recursive);
    virtual bool ListImages(const CTQURI& folder, std::vector<QString>& names);

private:
    bool FillTemplates(const QIcon& icon);
    bool ReadMatchTemplates(std::vector<std::pair<QString, uint32_t>>& kept);
    const SExternalMatchEntry* GetSelectedEntry() const;
    void AddListItem(const QString& text, int image, uint32_t key);
    void RunEntries();
    void AddFolderFiles(const CTQFileSystemAccessor::FSAFolder& node, bool includeSubFolders);
    void ResolveDescriptors();
    void LogCaught(uint32_t code, int line) const;
    // Logs and shows the exception being handled during Run.
    void ReportRunFailure(int line);

    CTQWinEngine* m_engine;
    uint32_t m_nKeyCounter = 0;
    std::map<uint32_t, SExternalMatchEntry> m_entries;
    std::vector<STQFileDescriptor> m_descriptors;
    std::vector<QString> m_masks;
    std::vector<QIcon> m_entryIcons;
    QString m_strLastFolder;
    CTQSelector m_selector;
    uint32_t m_nTemplateOid = 0;
    int32_t m_nRunMode = 0;
    bool m_bTemplatesFailed = false;
    bool m_bFilled = false;
    QListWidget m_list;
    QPushButton m_addFolder;
    QPushButton m_addFiles;
    QPushButton m_remove;
    QLabel m_templateLabel;
    QComboBox m_templates;
    QPushButton m_run;
    QPushButton m_cancel;
    QPushButton m_help;
};

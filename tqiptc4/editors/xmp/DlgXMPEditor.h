#pragma once

#include "ResizableDialog.h"
#include "editors/xmp/DlgXMPEditorToolBar.h"
#include "editors/xmp/XMPWnd.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <cstdint>
#include <memory>
#include <vector>

class CCmdUI;
class CIPTC;
class CTQXMP;

namespace tqeditors {

// "XMP™ Editor": the XMP data of the current file in the property grid, with filters for
// properties and values that follow typing, and commands that save the data as an XMP
// file, load or merge one, import the image's IPTC and EXIF data and add the IPTC Core
// namespace. The dialog changes only the XMP object in memory (save as an XMP file
// aside); the caller writes the files after OK and reads whether anything changed.
class CDlgXMPEditor : public CResizableDialog {
public:
    static constexpr uint32_t TemplateId = 20020;
    static constexpr uint32_t ToolBarId = 20021;
    static constexpr uint32_t AcceleratorsId = 20012;
    enum EControl : uint32_t {
        IdSave = 1, IdClose = 2, IdGrid = 1000, IdPlaceholder = 1026, IdQualified = 20097,
        IdStatus = 20098, IdPropertyFilter = 20108, IdPropertyLabel = 20109, IdValueLabel = 20110,
        IdValueFilter = 20111, IdAliases = 20114, IdAliasBitmap = 20115,
    };
    enum ECommand : uint32_t {
        IdSaveAs = 20096, IdLoad = 20099, IdImport = 20104, IdAddNamespace = 32834, IdHelp = 57670,
    };
    // The filters follow typing after this pause.
    static constexpr int FilterDelay = 250;
    // The IPTC Core schema packet merged by the namespace command.
    static const QString& SchemaFileName();
    // Where the file dialogs start before a folder was kept: the user's documents, else
    // the home folder.
    static QString DefaultFolder();

    CDlgXMPEditor(const QString& schemaFolder, CTQXMP* xmp, CIPTC* iptc, bool readOnly,
                  const std::vector<uint32_t>& files, uint32_t currentOid, QWidget* parent);
    ~CDlgXMPEditor() override;

    // Whether the grid changed the data; valid once the dialog has ended.
    bool IsModified() const { return m_bModified; }

    CXMPWnd* Grid() { return m_grid.get(); }
    QLineEdit* PropertyFilter() { return &m_propertyFilter; }
    QLineEdit* ValueFilter() { return &m_valueFilter; }
    QCheckBox* QualifiedNames() { return &m_qualified; }
    QCheckBox* Aliases() { return &m_aliases; }
    QLabel* Status() { return &m_status; }
    QPushButton* Button(uint32_t id);
    CDlgXMPEditorToolBar* ToolBar() { return &m_toolBar; }
    const QTimer* FilterTimer() const { return &m_filterTimer; }

    // Commands and their states, offered to the grid first. With CN_UPDATE_COMMAND_UI and
    // an item, its state; with CN_COMMAND and no item, the command runs. False for an id
    // that neither knows.
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui);

    void reject() override;
    void done(int result) override;

protected:
    void OnInitDialog() override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void MakeShortcuts();
    void MakeToolBar();
    void PlaceGrid();
    QString Caption() const;
    QString StatusText() const;
    void Refresh();
    // Refreshes after a change of the data and marks it changed.
    void Changed();
    bool OnOwnCommand(uint32_t id, int code, CCmdUI* ui);
    void OnSaveAs();
    void OnLoad();
    void OnImport();
    void OnAddNamespace();
    void OnHelp();
    void UpdateCommandStates();
    void ForcedUpdate();
    void SaveState();

    QString m_schemaFolder;
    CTQXMP* m_pXMP;
    CIPTC* m_pIPTC;
    bool m_bReadOnly;
    std::vector<uint32_t> m_files;
    uint32_t m_nCurrentOid;
    QPointer<QWidget> m_pParent;
    bool m_bModified = false;
    bool m_bInitialised = false;

    QFrame m_placeholder;
    QLabel m_propertyLabel;
    QLineEdit m_propertyFilter;
    QLabel m_valueLabel;
    QLineEdit m_valueFilter;
    QCheckBox m_qualified;
    QCheckBox m_aliases;
    QLabel m_status;
    QPushButton m_save;
    QPushButton m_close;
    QLabel m_aliasBitmap;
    QFrame m_rebar;
    CDlgXMPEditorToolBar m_toolBar;
    std::unique_ptr<CXMPWnd> m_grid;
    std::vector<std::unique_ptr<QShortcut>> m_shortcuts;
    QTimer m_filterTimer;
    QTimer m_idleTimer;
};

} // namespace tqeditors

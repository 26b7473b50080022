#pragma once

#include "DialogBase.h"
#include "propui/XMLSchemaFileChooser.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstdint>

class CCmdUI;

// The options of a property database export to XML: the file, optional references to a
// DTD and a stylesheet, the schema alone or the sets with their records, and whether the
// image property set goes with them. The export module reads the members after OK.
class CDlgImpExpXMLPropDB : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 5037;
    enum EControl : uint32_t {
        IdOk = 1,
        IdCancel = 2,
        IdExportSchemaOnly = 1060,
        IdBrowseFile = 1061,
        IdExportContents = 1064,
        IdFileName = 1144,
        IdDTDFile = 1145,
        IdStylesheetFile = 1146,
        IdExportImageSet = 1147,
        IdUseDTD = 3008,
        IdUseStylesheet = 3009,
        IdBrowseDTD = 11229,
        IdBrowseStylesheet = 11230,
        IdHelp = 57670,
    };
    enum EExportMode : int32_t { ExportSchemaOnly = 0, ExportContents = 1 };

    explicit CDlgImpExpXMLPropDB(QWidget* parent);
    ~CDlgImpExpXMLPropDB() override;

    // The members into the controls, and path completion on the file name.
    void OnInitDialog() override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    void OnBrowseFile();
    void OnBrowseDTD();
    void OnBrowseStylesheet();
    // The controls into the members.
    void accept() override;

    QString m_strFileName;
    bool m_bUseDTD = false;
    QString m_strDTDFile;
    bool m_bUseStylesheet = false;
    QString m_strStylesheetFile;
    int32_t m_nExportMode = ExportSchemaOnly;
    bool m_bExportImageSet = false;

    QLineEdit& FileEdit() { return m_fileName; }
    QLineEdit& DTDEdit() { return m_dtdFile; }
    QLineEdit& StylesheetEdit() { return m_stylesheetFile; }
    QCheckBox& UseDTDBox() { return m_useDTD; }
    QCheckBox& UseStylesheetBox() { return m_useStylesheet; }
    QCheckBox& ExportImageSetBox() { return m_exportImageSet; }
    QRadioButton& SchemaOnlyButton() { return m_schemaOnly; }
    QRadioButton& ContentsButton() { return m_contents; }
    QPushButton& OkButton() { return m_ok; }

private:
    void PlaceControls();
    void PlaceFileRow(QWidget* box, QLineEdit& edit, QPushButton& browse, int32_t editId, int32_t browseId, int y);
    bool IsControlEnabled(uint32_t id) const;
    // The path chosen in a file dialog into edit; Cancel leaves it.
    void ChooseInto(XMLSchemaFileChooser::EKind kind, uint32_t filter, QLineEdit& edit);

    QLabel m_fileLabel;
    QLineEdit m_fileName;
    QPushButton m_browseFile;
    QCheckBox m_useDTD;
    QLineEdit m_dtdFile;
    QPushButton m_browseDTD;
    QCheckBox m_useStylesheet;
    QLineEdit m_stylesheetFile;
    QPushButton m_browseStylesheet;
    QGroupBox m_options;
    QRadioButton m_schemaOnly;
    QRadioButton m_contents;
    QButtonGroup m_mode;
    QCheckBox m_exportImageSet;
    QPushButton m_ok;
    QPushButton m_cancel;
    QPushButton m_help;
};

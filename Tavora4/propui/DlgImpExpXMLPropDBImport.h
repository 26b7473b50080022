#pragma once

#include "DialogBase.h"
#include "STQXMLSchema.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <cstdint>
#include <functional>

class CCmdUI;
class IXMLImportOptions;

// The options of a property schema import: the file, its format, the schema alone or the
// sets with their records, how image files are matched and which of the file's property
// sets to import. Choosing a file reads its schema part to list the sets; OK writes the
// choices into the import's options.
class CDlgImpExpXMLPropDBImport : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 5069;
    enum EControl : uint32_t {
        IdOk = 1,
        IdCancel = 2,
        IdFileName = 3428,
        IdBrowse = 3429,
        IdSchemaOnly = 3430,
        IdContents = 3431,
        IdMapByCRC = 3433,
        IdMapByURI = 3434,
        IdFormat = 3435,
        IdSets = 3436,
        IdDescription = 3437,
        IdHelp = 57670,
    };
    enum EImportMode : int32_t { ImportSchemaOnly = 0, ImportContents = 1 };
    enum EImageMapping : int32_t { MapByCRC = 0, MapByURI = 1 };

    // Reads the schema part of a property database XML file: 10001, or a result code with
    // an error text (empty for the code's own text).
    using SchemaReader = std::function<uint32_t(const QString& path, STQXMLSchema& schema, QString& error)>;
    // Installs the reader every dialog uses and returns the one it replaces.
    static SchemaReader SetSchemaReader(SchemaReader reader);

    CDlgImpExpXMLPropDBImport(IXMLImportOptions* options, QWidget* parent);
    ~CDlgImpExpXMLPropDBImport() override;

    void OnInitDialog() override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    // "...": asks for a schema file and lists its sets.
    void OnBrowse();
    // Empties the list, then lists the sets of the file's schema, the image set first; a
    // file that cannot be read empties the file name and says why.
    void LoadSchemaFile(const QString& path);
    void accept() override;

    int32_t m_nFormat = 0;
    QString m_strFileName;
    int32_t m_nImageMapping = MapByCRC;
    int32_t m_nImportMode = ImportSchemaOnly;

    QLineEdit& FileEdit() { return m_fileName; }
    QComboBox& FormatList() { return m_format; }
    QListWidget& Sets() { return m_sets; }
    QLabel& Description() { return m_description; }
    QRadioButton& SchemaOnlyButton() { return m_schemaOnly; }
    QRadioButton& ContentsButton() { return m_contents; }
    QRadioButton& CRCButton() { return m_byCRC; }
    QRadioButton& URIButton() { return m_byURI; }
    QPushButton& OkButton() { return m_ok; }

private:
    void PlaceControls();
    void PlaceOptions();
    void FillSets();
    void ReadSchema(const QString& path);
    void ShowDescription();
    // The set of a list entry; null for none.
    const STQXMLSchema::SPropertySet* SetOf(const QListWidgetItem* item) const;
    bool AnyChecked(bool imageSetOnly) const;
    // The members and the checked sets, in list order, into the import's options.
    void WriteOptions(IXMLImportOptions& options) const;

    IXMLImportOptions* m_pOptions;
    STQXMLSchema m_schema;
    QLabel m_fileLabel;
    QLineEdit m_fileName;
    QPushButton m_browse;
    QLabel m_formatLabel;
    QComboBox m_format;
    QGroupBox m_options;
    QRadioButton m_schemaOnly;
    QRadioButton m_contents;
    QButtonGroup m_mode;
    QLabel m_mappingLabel;
    QRadioButton m_byCRC;
    QRadioButton m_byURI;
    QButtonGroup m_mapping;
    QLabel m_setsLabel;
    QListWidget m_sets;
    QLabel m_description;
    QLabel m_note;
    QPushButton m_ok;
    QPushButton m_cancel;
    QPushButton m_help;
};

#pragma once

#include "TQProperty.h"
#include "TQWinDefs.h"
#include "VSFlexGrid.h"
#include "VSFlexGridEvents.h"
#include "editors/xmp/XMPGridRow.h"
#include "XMP_Const.h"

#include <QList>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class CCmdUI;
class CIPTC;
class CTQXMP;
class QDialog;
class QMenu;

namespace tqeditors {

// The XMP editor's property grid: the packet of one CTQXMP shown as an outline, one row for
// each schema, array, structure and value, the name in column 0 and the formatted value in
// column 1. Every data row carries a row id as its row data, the key of its record in
// RowRecords(). Rows are filtered by path and by value, coloured by namespace, and the width of
// the name column and the collapsed state of each schema are kept in the profile. The
// grid changes only the CTQXMP it is given.
class CXMPWnd : public CVSFlexGrid, public CVSFlexGridEvents {
public:
    // The profile section and values of the grid.
    static constexpr char16_t kSection[] = u"Settings\\XMPDlg";
    static constexpr char16_t kSortSection[] = u"Settings\\XMP";
    // The alias marker's bitmap.
    static constexpr uint32_t kAliasBitmap = 20028;
    // The first row id of every fill.
    static constexpr int32_t kFirstRowId = 10000;
    // Picks FindRowRecord's variant that first checks that the row is in the grid.
    struct SBounded {};
    static constexpr SBounded Bounded{};

    // The commands of the grid's menu.
    enum ECommand : uint32_t {
        IdDelete = 32824,
        IdEdit = 32825,
        IdAddProperty = 32826,
        IdThesaurus = 32827,
        IdAddLanguage = 32828,
        IdPaste = 32829,
        IdCopyAsVariable = 32830,
        IdCopy = 20095,
        IdSelectAll = 57634,
    };
    static constexpr uint32_t kMenuId = 20023;
    // The private message the grid answers with 0.
    static constexpr uint32_t kPrivateMessage = 1025;
    // The value cell of an array's add-row.
    static const QString& AddRowText();
    // The fixed value lists of the editor.
    static const QString& OrientationList();
    static const QString& RatingList();
    static const QString& LabelList();

    // One entry of the thesaurus command's choice: a value and whether it is chosen.
    struct SChoice {
        CTQProperty value;
        bool marked = false;
    };
    // How the grid runs its modal dialogs (the dialog's result); tests answer them. An empty
    // function goes back to exec().
    using DialogRunner = std::function<int(QDialog& dialog)>;
    static DialogRunner SetDialogRunner(DialogRunner runner);
    // The element chooser of the thesaurus command: the dataset, its entries to mark and the
    // "add synonyms" answer; false for Cancel. Without one the command changes nothing.
    using Chooser = std::function<bool(uint32_t dataset, QList<SChoice>& entries,
                                       bool& addSynonyms, QWidget* parent)>;
    static Chooser SetChooser(Chooser chooser);
    // How the context menu is shown at a screen point; tests record it. An empty function
    // goes back to exec().
    using MenuRunner = std::function<void(QMenu& menu, const QPoint& screen)>;
    static MenuRunner SetMenuRunner(MenuRunner runner);

    CXMPWnd();
    ~CXMPWnd() override;

    void SetIPTC(CIPTC* iptc) { m_iptc = iptc; }
    CIPTC* IPTC() const { return m_iptc; }
    // Makes the grid a child of parent at rect (pixels) with its id and sets it up.
    virtual bool Create(const QString& windowName, uint32_t style, const QRect& rect,
                        QWidget* parent, uint32_t id);
    // Shows xmp: both filters trimmed and upper-cased; keepPosition keeps the top row.
    void Fill(CTQXMP* xmp, bool qualifiedNamespaces, bool includeAliases,
              const QString& propertyFilter, const QString& valueFilter, bool keepPosition);
    bool& ModifiedFlag() { return m_modified; }

    // Rebuilds the rows of xmp.
    void LoadRows(CTQXMP* xmp, bool qualifiedNamespaces, bool keepPosition);
    // The record of a grid row: null for a row without row data or with an id not in
    // RowRecords(). The plain variant takes the grid's word for the row (a row outside it
    // throws); the bounded one answers null for it.
    SXMPGridRow* FindRowRecord(int32_t row);
    SXMPGridRow* FindRowRecord(int32_t row, SBounded);
    // The record of the row's parent node, or of the row itself when it has none.
    SXMPGridRow* FindParentRecord(int32_t row);

    const std::map<int32_t, SXMPGridRow>& RowRecords() const { return m_rows; }
    CTQXMP* XMP() const { return m_xmp; }
    const QString& PropertyFilter() const { return m_propertyFilter; }
    const QString& ValueFilter() const { return m_valueFilter; }

    // A colour moved towards white by n of 255 in each channel, rounded.
    static COLORREF Lighten(COLORREF colour, int n);
    // The background and text colour of a namespace before lightening: the table's for a
    // known schema, the system window colours for any other.
    static std::pair<COLORREF, COLORREF> NamespaceColors(const std::string& uri);
    // The profile value name under which a schema's outline state is kept: the URI with
    // "%", "/" and "\" percent-encoded, since the profile nests groups at those.
    static QString OutlineStateName(const std::string& uri);

    // The editor's list for a row's property: a fixed list, the descriptor's values or the
    // user list after an empty entry, or none (empty).
    QString ValueListFor(const SXMPGridRow& record) const;
    // The thesaurus command's entries: the user list unmarked in its order, then each item
    // of the property marked, added at the end when the list lacks it.
    QList<SChoice> BuildChoices(const QList<CTQProperty>& userList, const std::string& schema,
                                const std::string& path) const;

    // The commands: with code CN_UPDATE_COMMAND_UI and an item, its state; with CN_COMMAND
    // and no item, the command is carried out. False for an id the grid does not know.
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui);
    void OnCommand(uint32_t id);
    bool UpdateCommand(uint32_t id, CCmdUI& ui);
    // Puts the selected rows on the clipboard as lines of text or as variables.
    void CopyRows(bool asVariables);
    // The context menu with each command's state; the caller shows it.
    void BuildMenu(QMenu& menu);

    // The grid's events.
    void AfterUserResizeFG(int32_t row, int32_t col) override;
    void AfterCollapseFG(int32_t row, int16_t state) override;
    void StartEditFG(int32_t row, int32_t col, int32_t* cancel) override;
    void ValidateEditFG(int32_t row, int32_t col, int32_t* cancel) override;
    void AfterEditFG(int32_t row, int32_t col) override;
    void KeyDownFG(int16_t* keyCode, int16_t shift) override;
    void BeforeMouseDownFG(int16_t button, int16_t shift, float x, float y,
                           int32_t* cancel) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    // Appends an item to an array of the data; the one place the grid's commands append.
    virtual void AppendItem(const std::string& schema, const std::string& path,
                            XMP_OptionBits arrayOptions, const std::string& value);

private:
    struct SNode {
        std::string schema;
        std::string path;
        std::string value;
        XMP_OptionBits options = 0;
    };
    struct SColors {
        COLORREF back = 0;
        COLORREF text = 0;
    };

    void Configure();
    // The edit commit of a row with a record; true when the grid must be refilled.
    bool CommitEdit(const SXMPGridRow& record);
    void SetupValueList(const SXMPGridRow& record);
    // Refills keeping the top row, then makes row (clamped) current from column col.
    void Refill(int32_t row, int32_t col);
    void OnEdit();
    void OnPaste();
    void OnCopy();
    void OnSelectAll();
    void OnDelete();
    void OnAddProperty();
    void OnAddLanguage();
    void OnThesaurus();
    // The record the thesaurus command works on and its traits' user list; null for none.
    SXMPGridRow* ThesaurusRecord(uint32_t* dataset = nullptr);
    // Writes the chosen entries into the property of record.
    void StoreChoices(const SXMPGridRow& record, uint32_t dataset, const QList<SChoice>& entries,
                      bool addSynonyms);
    void ShowMenu(float x, float y);
    static int RunDialog(QDialog& dialog);
    void FillRows(bool& added);
    void SetHeaders();
    void AddChildRows(const std::string& schema, const std::string& path,
                      XMP_OptionBits iterOptions, XMP_OptionBits parentOptions, int16_t level);
    void AddSchemaRow(const SNode& node, XMP_OptionBits iterOptions, int16_t level);
    void AddArrayRows(const SNode& node, XMP_OptionBits iterOptions, int16_t level,
                      const SColors& colors);
    void AddStructRows(const SNode& node, XMP_OptionBits iterOptions, int16_t level);
    void AddValueRow(const SNode& node, XMP_OptionBits iterOptions, XMP_OptionBits parentOptions,
                     int16_t level, bool pathPassed, const SColors& colors);
    // Appends a row with its record, its row data and its place in the outline.
    int32_t AddRow(const QString& name, const QString& value, SXMPGridRow record, int16_t level);
    void ColorRow(int32_t row, COLORREF back, COLORREF text, bool bold);
    void FormatValueCell(int32_t row, const SXMPGridRow& record, const QString& formatted);
    void RestoreOutlineStates();
    void ApplyLayout();
    void SetAutoSizeBound(int widthPixels);
    bool PassesPath(const std::string& path) const;
    SColors ColorsOf(const std::string& schema);
    // The last qualifier below a node: its path and value.
    std::pair<std::string, std::string> LastQualifier(const SNode& node, XMP_OptionBits iterOptions) const;
    QString CleanName(const QString& name, const std::string& schema) const;

    CIPTC* m_iptc = nullptr;
    CTQXMP* m_xmp = nullptr;
    bool m_qualifiedNamespaces = false;
    COLORREF m_containerText = 0x010101;
    COLORREF m_containerBack = 0xF0F0F0;
    COLORREF m_greyText = 0x808080;
    COLORREF m_greyBack;
    int32_t m_nextRowId = kFirstRowId;
    bool m_modified = false;
    QString m_propertyFilter;
    QString m_valueFilter;
    bool m_includeAliases = true;
    std::map<int32_t, SXMPGridRow> m_rows;
    // The schema rows of the last fill, whose outline states the profile keeps.
    std::vector<std::pair<int32_t, std::string>> m_schemaRows;
    // The property filter in UTF-8 for the path comparisons, and the colours of the schema
    // met last: nodes come schema by schema.
    std::string m_propertyFilterUTF8;
    std::string m_colorsSchema;
    SColors m_colors;
    bool m_colorsKnown = false;
    bool m_editStarted = false;
};

} // namespace tqeditors

#pragma once

#include "GridCtrl.h"
#include "OleDateTimeSpan.h"
#include "ResizableDialog.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <vector>

class CTQEXIF;

namespace tqeditors {

// "Tavora EXIF Viewer": every EXIF field of one file in a grid of names and values, GPS
// and maker-note fields in their own colours. The date fields and the orientation are
// edited through their dialogs, in the caller's EXIF object; the caller reads which tags
// changed and how each date was edited, and writes the files.
class CDlgEXIFEditor : public CResizableDialog {
public:
    static constexpr uint32_t TemplateId = 139;
    enum EControl : uint32_t {
        IdOK = 1, IdClose = 2, IdGrid = 1009, IdFrame = 1026, IdCopy = 20011, IdHint = 20012, IdHelp = 57670,
    };
    enum ETag : uint32_t {
        TagOrientation = 274, TagDateTime = 306, TagDateTimeOriginal = 36867, TagDateTimeDigitized = 36868,
    };
    static constexpr COLORREF PlainColour = RGB(220, 220, 220);
    static constexpr COLORREF EditableColour = RGB(255, 255, 255);
    static constexpr COLORREF GPSColour = RGB(220, 220, 255);
    static constexpr COLORREF MakerNoteColour = RGB(192, 255, 192);
    static constexpr COLORREF HeaderColour = RGB(0, 128, 0);
    static constexpr COLORREF HeaderTextColour = RGB(255, 255, 255);

    // How a date field was last edited.
    struct SDateEdit {
        uint32_t tag = 0;
        bool relative = false;
        COleDateTimeSpan span;
    };

    // How the nested dialogs run (their result); tests answer them. An empty function goes
    // back to exec().
    using DialogRunner = std::function<int(QDialog& dialog)>;
    static DialogRunner SetDialogRunner(DialogRunner runner);

    CDlgEXIFEditor(CTQEXIF* exif, bool readOnly, QWidget* helpTarget);
    ~CDlgEXIFEditor() override;

    // Read by the caller after the dialog ends.
    const std::set<uint32_t>& ChangedTags() const { return m_changedTags; }
    bool IsEdited() const { return m_bEdited; }
    // The edit of DateTime, DateTimeOriginal or DateTimeDigitized; null for another tag.
    const SDateEdit* DateEdit(uint32_t tag) const;

    // The grid's questions: may the cell be edited (negative: no), and does the edited
    // text stay.
    int OnBeginEdit(int row, int column);
    int OnEndEdit(int row, int column, const QString* text);
    void OnCommand(uint32_t id);

    CGridCtrl* Grid() { return &m_grid; }
    QPushButton* Button(uint32_t id);

protected:
    void OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void BuildControls();
    void CreateGrid();
    void FillGrid();
    void FillFieldRow(int row, qsizetype field);
    void FitColumns();
    qsizetype FieldOfRow(int row) const;
    int AnswerBeginEdit(int row, int column);
    void EditOrientation(int row, qsizetype field);
    void EditDate(int row, qsizetype field);
    void ShowField(int row, qsizetype field);
    void OnCopy();
    void OnHelp();
    static int RunDialog(QDialog& dialog);
    // The place of a date tag's edit record, -1 for another tag.
    static int DateEditSlot(uint32_t tag);

    CTQEXIF* m_pEXIF;
    bool m_bReadOnly;
    QWidget* m_pHelpTarget;
    bool m_bEdited = false;
    bool m_bNamesMeasured = false;
    std::array<SDateEdit, 3> m_dateEdits;
    std::set<uint32_t> m_changedTags;
    // The field of each row, -1 for the maker-note header: the value cells carry the tag,
    // which maker-note fields share with standard ones.
    std::vector<qsizetype> m_rowFields;

    QFrame m_frame;
    CGridCtrl m_grid;
    QPushButton m_copy;
    QLabel m_hint;
    QPushButton m_ok;
    QPushButton m_close;
    QPushButton m_help;
};

} // namespace tqeditors

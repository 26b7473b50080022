#pragma once

#include "DialogBase.h"
#include "TQGUIHTMLWnd.h"
#include "thumbs/ThumbPanelDef.h"
#include "thumbs/UpDownButtons.h"
#include "variables/VarTableRegistration.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <memory>
#include <optional>

class CTQImgVarTable;

// "Customize Thumbnail Panel": the template of one display mode's thumbnail panel in the
// HTML window, switched between its source and a preview for a sample file of the open
// database, and the panel's width and height. The window's own save and load keep
// templates as ".tvtm" files in the presets folder. The record is edited in place and
// holds the text, width and height after OK.
class CDlgThumbViewCustomize : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 6388;
    enum EControl : int32_t {
        IdOk = 1,
        IdCancel = 2,
        IdHTMLWnd = 1000,
        IdWidth = 1313,
        IdHeight = 1314,
        IdWidthSpin = 1321,
        IdHeightSpin = 1322,
        IdFrame = 3062,
        IdBitmap = 6397,
        IdEditPreview = 8155,
        IdHelp = 57670,
    };
    static constexpr uint32_t NotifierId = 1;
    static constexpr int MinSize = 1;
    static constexpr int MaxSize = 999;
    static constexpr char16_t FileFilter[] = u"Thumbnail Panel Presets (*.tvtm)|*.tvtm|All Files (*.*)|*.*||";
    static constexpr char16_t DefaultExtension[] = u".tvtm";

    CDlgThumbViewCustomize(SThumbPanelDef& panel, QWidget* parent);
    // Takes the image table out of the application's parser when it was added.
    ~CDlgThumbViewCustomize() override;

    void OnInitDialog() override;
    void OnEditPreview();
    // Takes the editor's text when it is open, then the width and height when both lie in
    // the range; otherwise the dialog stays open at the edit out of range.
    void accept() override;
    // The HTML window's request for a variable reference: the picked one as "{name}".
    intptr_t OnHTMLWndNotify(int code, CTQGUIHTMLWnd::SMsg* record);

    CTQGUIHTMLWnd& HTMLWnd() { return m_html; }
    QPushButton* Button(int32_t id);
    QLineEdit* Edit(int32_t id) { return id == IdWidth ? &m_width : &m_height; }
    CUpDownButtons* Spin(int32_t id) { return id == IdWidthSpin ? &m_widthSpin : &m_heightSpin; }
    bool HasImageTable() const { return m_registration.has_value(); }

protected:
    bool event(QEvent* event) override;

private:
    void CreateControls();
    void SetUpImageTable();
    void ShowPreview();
    // The edit's number when it lies in the range; else the range message and the edit
    // takes the focus.
    std::optional<int32_t> TakeSize(QLineEdit& edit);

    SThumbPanelDef& m_panel;
    // The edits take an unsigned number, digits only, checked against the range on OK.
    QRegularExpressionValidator m_digits;
    QPushButton m_editPreview;
    QFrame m_frame;
    QLabel m_widthLabel;
    QLineEdit m_width;
    CUpDownButtons m_widthSpin;
    QLabel m_heightLabel;
    QLineEdit m_height;
    CUpDownButtons m_heightSpin;
    QLabel m_bitmap;
    QLabel m_hint;
    QPushButton m_ok;
    QPushButton m_cancel;
    QPushButton m_help;
    CTQGUIHTMLWnd m_html;
    // The table is made before its registration and outlives it.
    std::unique_ptr<CTQImgVarTable> m_table;
    std::optional<CVarTableRegistration> m_registration;
};

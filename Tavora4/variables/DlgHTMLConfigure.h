#pragma once

#include "DialogBase.h"
#include "TQGUIHTMLWnd.h"
#include "variables/HTMLConfigureParams.h"
#include "variables/VarDialogButtons.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <memory>

class CTQImgVarTable;

// The dialog "Tavora HTML Editor": the user edits a short HTML text with variable
// references in the HTML window and previews it filled in for a real image of the open
// database. The window's insert-variable command is answered with the variable list.
class CDlgHTMLConfigure : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 6391;
    static constexpr uint32_t IdEditPreview = 8156;
    static constexpr uint32_t IdNoImageHint = 8160;
    static constexpr uint32_t IdImageHint = 8161;
    static constexpr uint32_t IdDefaults = 1061;
    static constexpr uint32_t IdPlaceholder = 3062;
    static constexpr uint32_t IdHTMLWnd = 1000;
    static constexpr uint32_t NotifierId = 1;

    CDlgHTMLConfigure(SHTMLConfigureParams* params, QWidget* parent);
    // Takes the image table out of the application's parser when it was added.
    ~CDlgHTMLConfigure() override;

    void OnInitDialog() override;
    void OnEditPreview();
    void OnDefaults();
    void OnOK();
    // The HTML window's notification: code 1 asks for a variable reference in the record's
    // text; the reply tells whether there is one.
    intptr_t OnHTMLWndNotify(int code, CTQGUIHTMLWnd::SMsg* record);

    CTQGUIHTMLWnd& HTMLWnd() { return m_html; }
    CTQImgVarTable* ImgVarTable() const { return m_imgTable.get(); }

protected:
    bool event(QEvent* event) override;

private:
    // Binds the image table to the record's file, then expands the text.
    QString Expand(const QString& text);
    void ShowPreview(const QString& text);
    void SetUpImageTable();

    QVBoxLayout m_layout;
    QHBoxLayout m_modeRow;
    QHBoxLayout m_buttonRow;
    QPushButton m_editPreview;
    QLabel m_modeText;
    QLabel m_placeholder;
    QLabel m_imageHint;
    QLabel m_noImageHint;
    QPushButton m_defaults;
    CVarDialogButtons m_buttons;
    CTQGUIHTMLWnd m_html;
    SHTMLConfigureParams* m_params;
    std::unique_ptr<CTQImgVarTable> m_imgTable;
    // Whether the image table stands in the application's parser.
    bool m_tableAdded = false;
};

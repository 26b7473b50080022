#pragma once

#include "TQPropertyPage.h"

#include <QPointer>
#include <QString>
#include <cstdint>

class CCmdUI;
class CDataExchange;
class QComboBox;
class QLineEdit;
class QListWidget;

namespace tqeditors {

class CPSIPTC;

// A page of the IPTC sheet: tool tips from the library's strings, the controls' states
// brought up to date before each input event, F1 to the window that opened the editor, and
// the exchange of single controls with one dataset of the sheet's record. Leaving the page
// stores its controls; coming back to it shows the record again.
class CPPIPTCBase : public TQPropertyPage {
public:
    static constexpr uint32_t QuestionKeywords = 105;
    static constexpr uint32_t QuestionCategories = 106;
    static constexpr uint32_t DsSupplementalCategory = 20;
    static constexpr uint32_t DsKeywords = 25;

    CPPIPTCBase(uint32_t templateId, const QString& caption);
    ~CPPIPTCBase() override;

    // save: the controls go into the record, false when a control holds a value the
    // record cannot take; else the controls show the record. Runs DoDataExchange.
    virtual bool UpdateData(bool save);
    // The page's exchange of its controls; a validation that refuses calls dx.Fail().
    virtual void DoDataExchange(CDataExchange& dx);

    void SetIPTCSheet(CPSIPTC* sheet) { m_pSheet = sheet; }
    // The sheet the page serves: the one set, else the sheet the page was added to.
    CPSIPTC* GetSheet() const;
    // The window that receives the page's help requests.
    void SetHelpTarget(QObject* target) { m_pHelpTarget = target; }
    QObject* HelpTarget() const { return m_pHelpTarget; }

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    // Shows the record again and activates the page anew, as the sheet does after it
    // loaded another file or changed the record.
    void Reload();
    // The page's command handlers, asked by the update pass; none in the base.
    virtual bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui);

    // A tip from the library's string id (the widget's control id when id is 0).
    void AddToolTip(QWidget* widget, uint32_t id = 0);

    // Binds an edit to a dataset, limited to the dataset's length, or to limit when it is
    // above 0.
    void InitEditField(QLineEdit& edit, uint32_t dataset, int limit = 0);
    // An edit's text to or from its dataset (the first value when it holds several).
    void ExchangeEditText(QLineEdit& edit, bool save);
    // A combo's selected or typed text to or from the dataset; a value not in the list is
    // appended and selected when addIfMissing is set.
    void ExchangeComboText(QComboBox& combo, uint32_t dataset, bool save, bool addIfMissing);
    // A list's items to or from a repeatable dataset; duplicate keywords or categories are
    // dropped when the user agrees (droppedDuplicates tells whether any was).
    void ExchangeListItems(QListWidget& list, uint32_t dataset, bool save, bool* droppedDuplicates = nullptr);

    // Whether the update pass runs before each input event; the pages turn it on.
    bool m_bUpdateControls = false;
    // Whether the page's controls get their tips from the strings at initialisation.
    bool m_bAutoToolTips = true;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool OnHelpInfo();
    // The text a save would write: kept at each load, so that a control the user left as
    // shown leaves its dataset as the file has it.
    static void RememberShown(QWidget& control, const QString& text);
    static bool IsAsShown(const QWidget& control, const QString& text);
    static QString ComboSaveText(const QComboBox& combo);
    bool DropDuplicates(uint32_t dataset, bool& asked, bool& drop) const;

    CPSIPTC* m_pSheet = nullptr;
    QPointer<QObject> m_pHelpTarget;
    bool m_bActivated = false;
};

} // namespace tqeditors

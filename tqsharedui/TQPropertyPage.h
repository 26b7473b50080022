#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

class TQPropertySheet;

// One page of a property sheet or wizard: a widget with its template id and caption. The
// sheet initialises a page the first time it shows it in each run of DoModal, as if its
// window were made on first activation and destroyed when the sheet closes.
class TQPropertyPage : public QWidget {
public:
    explicit TQPropertyPage(uint32_t templateId, const QString& caption = QString());
    ~TQPropertyPage() override;

    uint32_t GetTemplateId() const { return m_templateId; }
    const QString& GetCaption() const { return m_caption; }
    void SetCaption(const QString& caption);
    // The sheet the page was added to, or null.
    TQPropertySheet* GetSheet() const { return m_sheet; }

    // Runs once per DoModal before the page first shows; returns true.
    virtual bool OnInitDialog();
    // The page becomes active; false refuses the activation.
    virtual bool OnSetActive();
    // The page is about to lose the activation (another page, OK, Apply); false keeps it.
    virtual bool OnKillActive();
    virtual void OnOK();
    virtual void OnCancel();
    // OK or Apply commits the page: OnOK. False keeps the sheet open on this page.
    virtual bool OnApply();
    // The wizard's Back and Next: -1 stays, 0 goes to the neighbour, any other value to the
    // page with that template id.
    virtual int32_t OnWizardBack();
    virtual int32_t OnWizardNext();
    // The wizard's Finish: false keeps the wizard open.
    virtual bool OnWizardFinish();

    // Marks the page changed (Apply is enabled while any page is) or unchanged.
    void SetModified(bool changed = true);
    bool IsModified() const { return m_modified; }
    // Whether OnInitDialog ran in the current run of the sheet.
    bool IsInitialised() const { return m_initialised; }

private:
    friend class TQPropertySheet;

    uint32_t m_templateId;
    QString m_caption;
    TQPropertySheet* m_sheet = nullptr;
    bool m_modified = false;
    bool m_initialised = false;
};

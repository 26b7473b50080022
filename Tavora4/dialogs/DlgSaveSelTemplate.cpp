/*
 * Stores the caller's selector through m_access, over a stored template or as a new one. accept()
 * keeps a copy of the selector in m_copy and hands the trimmed name to Save(), which goes to
 * SaveOverEntry() for a name in the list and to SaveUnderNewName() otherwise; both write through
 * Write(). The EOutcome that comes back settles the dialog: Stay keeps it open, Saved ends it with
 * IDOK, Failed with IDCANCEL. The selector is changed only after the last question is answered, so
 * Stay leaves it as it was, while a failed write or an exception puts it back from m_copy.
 */
#include "dialogs/DlgSaveSelTemplate.h"

#include "DialogLayout.h"
#include "QDLLogfile.h"
#include "TQException.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "dialogs/ImageStrip.h"
#include "dialogs/SelTemplateAccess.h"
#include "res/Tavora4Strings.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <vector>

namespace {

constexpr char16_t Source[] = u"DlgSaveSelTemplate";
constexpr uint32_t ReplaceQuestion = 5100;
constexpr uint32_t InvalidName = 5101;
// The images of the list: a template, one that needs original images.
constexpr int ImageTemplate = 0;
constexpr int ImageNeedsOriginals = 1;

} // namespace

CDlgSaveSelTemplate::CDlgSaveSelTemplate(CTQWinEngine& engine, CTQSelector& selector, QWidget* parent)
    : CDlgSaveSelTemplate(std::make_unique<CSelTemplateAccess>(engine), selector, parent) {}

CDlgSaveSelTemplate::CDlgSaveSelTemplate(std::unique_ptr<CSelTemplateAccess> access, CTQSelector& selector,
                                         QWidget* parent)
    : CDialogBase(TemplateId, parent), m_access(std::move(access)), m_selector(selector), m_list(new QComboBox),
      m_save(new QPushButton(QStringLiteral("Save"))), m_cancel(new QPushButton(QStringLiteral("Cancel"))) {
    setWindowTitle(QStringLiteral("Save Selection Template"));
    CreateControls();
}

// Defined here because the header only forward-declares CSelTemplateAccess, and the unique_ptr
// needs the complete type to delete it.
CDlgSaveSelTemplate::~CDlgSaveSelTemplate() = default;

void CDlgSaveSelTemplate::CreateControls() {
    using namespace DialogLayout;
    SizeDialog(this, 220, 62);
    m_list->setEditable(true);
    // The name is checked at Save; the list never takes typed names in as entries.
    m_list->setInsertPolicy(QComboBox::NoInsert);
    m_list->setIconSize(QSize(CImageStrip::ImageWidth, CImageStrip::ImageWidth));
    auto* label = new QLabel(QStringLiteral("&Save template as:"));
    label->setBuddy(m_list);
    PlaceControl(this, label, -1, QRect(7, 7, 206, 8));
    PlaceControl(this, m_list, IdTemplates, QRect(7, 18, 206, 14));
    m_save->setDefault(true);
    PlaceControl(this, m_save, IdSave, QRect(109, 41, 50, 14));
    PlaceControl(this, m_cancel, IdCancel, QRect(163, 41, 50, 14));
    connect(m_save, &QPushButton::clicked, this, &CDlgSaveSelTemplate::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Typing decides; picking an entry from the list does not.
    connect(m_list->lineEdit(), &QLineEdit::textEdited, this, &CDlgSaveSelTemplate::UpdateSaveButton);
}

void CDlgSaveSelTemplate::OnInitDialog() {
    CDialogBase::OnInitDialog();
    if (!FillList())
        return EndWithCancel();
    // findData gives -1 when the selector's id belongs to no listed template; the index -1 then
    // clears the name field, and Save starts disabled.
    m_list->setCurrentIndex(m_list->findData(m_selector.Oid()));
    // textEdited is not emitted for text set by code, so the button has to be brought up to date
    // by hand here.
    UpdateSaveButton();
}

// The dialog may not end while it is being shown: the end waits for the dialog's loop.
void CDlgSaveSelTemplate::EndWithCancel() {
    QTimer::singleShot(0, this, [this] { done(IDCANCEL); });
}

// Returns false only when the dialog has to end. An unread list is logged and leaves the combo box
// empty, so a typed name then goes through SaveUnderNewName(), which looks in the store itself.
bool CDlgSaveSelTemplate::FillList() {
    m_list->clear();
    std::vector<CSelTemplateAccess::STemplateEntry> entries;
    bool listRead = false;
    if (const uint32_t code = m_access->ReadTemplatesByName(entries, listRead); code != TQErr::Ok) {
        // Without the list the selector can still be saved under a new name.
        if (!listRead) {
            m_access->LogError(code, __LINE__, Source);
            return true;
        }
        m_access->ReportError(code, __LINE__, Source);
        return false;
    }
    const CImageStrip images(BitmapId);
    // The template id travels as the entry's data; OnInitDialog() finds the selector's own entry
    // by it, and SaveOverEntry() takes the id to write to from it.
    for (const CSelTemplateAccess::STemplateEntry& entry : entries)
        m_list->addItem(images.Icon(entry.needsOriginals ? ImageNeedsOriginals : ImageTemplate), entry.name, entry.id);
    return true;
}

void CDlgSaveSelTemplate::UpdateSaveButton() {
    m_save->setEnabled(!m_list->currentText().isEmpty());
}

void CDlgSaveSelTemplate::accept() {
    // The copy must be taken before Save() runs, since Fail() and the handlers below dereference
    // m_copy.
    m_copy = m_selector;
    // Starts as Failed so that an exception, which skips the assignment from Save(), ends the
    // dialog with IDCANCEL.
    EOutcome outcome = EOutcome::Failed;
    CQDLLogfile* log = m_access->Engine().LogFile();
    try {
        outcome = Save(m_list->currentText().trimmed());
    } catch (const CTQException& e) {
        if (log)
            log->AddError(e, __LINE__, Source);
        TQMessageBox::Show(CTQWinEngine::GetErrorMessage(e.GetCode()), MB_OK | MB_ICONERROR, 19);
        m_selector = *m_copy;
    } catch (const std::exception& e) {
        if (log)
            log->AddError(e, __LINE__, Source);
        TQMessageBox::ShowException(e);
        m_selector = *m_copy;
    } catch (...) {
        m_access->LogError(TQErr::Unknown, __LINE__, Source);
        m_selector = *m_copy;
    }
    if (outcome == EOutcome::Saved)
        done(IDOK);
    else if (outcome == EOutcome::Failed)
        done(IDCANCEL);
}

CDlgSaveSelTemplate::EOutcome CDlgSaveSelTemplate::Save(const QString& name) {
    // Case is ignored here: with "Portraits" in the list, typing "portraits" means that entry and
    // not a second template. The first match wins.
    for (int entry = 0; entry < m_list->count(); ++entry)
        if (m_list->itemText(entry).compare(name, Qt::CaseInsensitive) == 0)
            return SaveOverEntry(entry);
    return SaveUnderNewName(name);
}

CDlgSaveSelTemplate::EOutcome CDlgSaveSelTemplate::SaveOverEntry(int entry) {
    const uint32_t id = m_list->itemData(entry).toUInt();
    // Saving over the selector's own template needs no question; with another id, the selector
    // takes that id only after a Yes, so a declined overwrite has nothing to undo.
    if (id != m_selector.Oid()) {
        if (!ConfirmOverwrite())
            return EOutcome::Stay;
        // The template's contents are replaced; the selector keeps its own name.
        m_selector.Oid() = id;
    }
    return Write(false);
}

CDlgSaveSelTemplate::EOutcome CDlgSaveSelTemplate::SaveUnderNewName(const QString& name) {
    // The length is tested first, so a name of 256 UTF-16 units is refused without asking the
    // engine, while one of 255 goes on to its name check.
    if (name.size() > MaxNameLength || m_access->IsValidSelectionTemplateName(name) != TQErr::Ok) {
        TQMessageBox::Show(LoadTavora4String(InvalidName), MB_OK | MB_ICONERROR, InvalidName);
        return EOutcome::Stay;
    }
    // The list may have missed a template another window stored meanwhile.
    uint32_t code = TQErr::Ok;
    const uint32_t existing = FindStoredTemplate(name, code);
    // FindStoredTemplate() returns 0 both for "not found" and for a failed read, so code must be
    // tested before existing is used; otherwise a failed read would lead to adding a template.
    if (code != TQErr::Ok)
        return Fail(code, __LINE__);
    if (existing != 0 && !ConfirmOverwrite())
        return EOutcome::Stay;
    // Write() passes the whole selector on, so the name has to be in place before either call
    // below.
    m_selector.Properties().Name = name;
    if (existing == 0)
        return Write(true);
    m_selector.Oid() = existing;
    return Write(false);
}

// Reads the stored templates one by one and compares names with case, unlike Save(). The first
// failed read ends the search, as the remaining templates could still hold the name.
uint32_t CDlgSaveSelTemplate::FindStoredTemplate(const QString& name, uint32_t& code) const {
    std::vector<uint32_t> ids;
    if (code = m_access->GetSelectionTemplates(ids); code != TQErr::Ok)
        return 0;
    for (uint32_t id : ids) {
        CTQSelector stored;
        if (code = m_access->GetSelectionTemplate(id, stored); code != TQErr::Ok)
            return 0;
        if (stored.Properties().Name == name)
            return id;
    }
    return 0;
}

bool CDlgSaveSelTemplate::ConfirmOverwrite() const {
    return TQMessageBox::Show(LoadTavora4String(ReplaceQuestion), MB_YESNO | MB_ICONQUESTION, ReplaceQuestion) ==
           IDYES;
}

CDlgSaveSelTemplate::EOutcome CDlgSaveSelTemplate::Write(bool add) {
    const uint32_t code = add ? m_access->AddSelectionTemplate(m_selector) : m_access->SetSelectionTemplate(m_selector);
    return code == TQErr::Ok ? EOutcome::Saved : Fail(code, __LINE__);
}

// Only the selector is put back: the template it came from was not asked to change, and
// the template that failed keeps what it had.
CDlgSaveSelTemplate::EOutcome CDlgSaveSelTemplate::Fail(uint32_t code, int line) {
    // Relies on accept() having filled m_copy, so the saving methods may be called only from
    // there.
    m_selector = *m_copy;
    m_access->ReportError(code, line, Source);
    return EOutcome::Failed;
}

/*
 * Edits ten text datasets of the sheet's record, stores and loads them as named presets, and
 * starts keyword tools that work on the sheet's files. One index ties a row of Fields to its
 * label, edit and thesaurus button. Initialisation must bind the edits to their datasets before
 * data can move; after that UpdateData carries text between edits and record. Commands that need
 * the record go through the sheet and do nothing without one.
 */
#include "PPIPTCCaption.h"

#include "DataExchange.h"
#include "DialogLayout.h"
#include "DlgIPTCTextPreset.h"
#include "DlgPrompt.h"
#include "DlgToolDelKeywords.h"
#include "PSIPTC.h"
#include "TQCmdUI.h"
#include "TQException.h"
#include "TQFormat.h"
#include "TQGUIMessages.h"
#include "TQMessageBox.h"
#include "TQProfile.h"
#include "TQResultCodes.h"
#include "TQStringTable.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "TQWnd.h"
#include "WaitCursor.h"

#include <QApplication>

namespace tqeditors {

namespace {

const QString kModule = QStringLiteral("tqiptc4");
const QString kLimitSection = QStringLiteral("Settings\\IPTCEdit");
const QString kLimitKey = QStringLiteral("LimitFields");
// "Caption &Writer: " has the focus when the page shows.
constexpr uint32_t DsCaptionWriter = 122;

// A string that is not in the table becomes an empty text rather than an error.
QString ModuleString(uint32_t id) {
    return TQStringTable::Lookup(kModule, id).value_or(QString());
}

COLORREF ButtonFace(const QWidget& widget) {
    const QColor face = widget.palette().color(QPalette::Button);
    return RGB(face.red(), face.green(), face.blue());
}

} // namespace

// A row holds edit id, label, dataset, own length limit and button id. Its position matters as
// well: BuildControls takes the vertical place from the same index and makes the first two rows
// taller, so reordering rows means adjusting the layout too.
const std::array<CPPIPTCCaption::SField, CPPIPTCCaption::FieldCount>& CPPIPTCCaption::Fields() {
    static const std::array<SField, FieldCount> fields = {{
        {1004, u"Captio&n: ", 120, 2000, 1030},
        {1006, u"Speci&al Instructions: ", 40, 255, 1035},
        {1027, u"&Object Name: ", 5, 64, 1007},
        {1002, u"&Headline: ", 105, 255, 1013},
        // Wider than the standard's 32: names with titles do not fit in it.
        {1003, u"&Byline: ", 80, 255, 1015},
        {1005, u"Byline Ti&tle: ", 85, 255, 1017},
        {1008, u"C&redit: ", 110, 32, 1019},
        {1009, u"Cop&yright: ", 116, 128, 1021},
        {1010, u"Caption &Writer: ", 122, 32, 1022},
        {1011, u"So&urce: ", 115, 32, 1025},
    }};
    return fields;
}

CPPIPTCCaption::CPPIPTCCaption(CTQWinEngine* engine)
    : CPPIPTCBase(TemplateId, ModuleString(TemplateId)), m_image(engine) {
    // Turns on the base's update pass before input events, which asks OnCmdMsg whether the preset
    // buttons are enabled.
    m_bUpdateControls = true;
    BuildControls();
}

CPPIPTCCaption::~CPPIPTCCaption() = default;

void CPPIPTCCaption::BuildControls() {
    DialogLayout::SizeDialog(this, 330, 196);
    const int tops[FieldCount] = {6, 30, 54, 67, 80, 93, 106, 119, 132, 145};
    for (size_t i = 0; i < Fields().size(); ++i) {
        const SField& field = Fields()[i];
        const int height = i < 2 ? 22 : 12;
        m_labels[i].setText(QString::fromUtf16(field.label));
        m_labels[i].setBuddy(&m_edits[i]);
        DialogLayout::PlaceControl(this, &m_labels[i], -1, QRect(7, tops[i] + 2, 62, 8));
        DialogLayout::PlaceControl(this, &m_edits[i], int32_t(field.editId), QRect(70, tops[i], 170, height));
        DialogLayout::PlaceControl(this, &m_thesaurus[i], int32_t(field.buttonId), QRect(242, tops[i], 12, 12));
        // textEdited fires for the user's typing but not for setText, so loading the record into
        // the edits does not mark it modified. Code that calls setText for a real change has to
        // call SetModified itself.
        connect(&m_edits[i], &QLineEdit::textEdited, this, [this] {
            if (CPSIPTC* sheet = GetSheet())
                sheet->SetModified(true);
        });
        connect(&m_thesaurus[i], &QAbstractButton::clicked, this, [this, i] { OnEditThesaurus(i); });
    }
    DialogLayout::PlaceControl(this, &m_image, IdImage, QRect(260, 6, 64, 64));
    m_file.setWordWrap(true);
    DialogLayout::PlaceControl(this, &m_file, IdFile, QRect(260, 74, 64, 36));
    m_presetLabel.setText(QStringLiteral("&Preset: "));
    m_presetLabel.setBuddy(&m_preset);
    DialogLayout::PlaceControl(this, &m_presetLabel, -1, QRect(7, 164, 62, 8));
    m_preset.setEditable(true);
    // Enter must not add the typed name to the list: names get in through AddPreset, which keeps
    // them sorted.
    m_preset.setInsertPolicy(QComboBox::NoInsert);
    DialogLayout::PlaceControl(this, &m_preset, IdPreset, QRect(70, 162, 110, 12));
    // RunTool receives the row index as the tool number, so the sequence of these entries has to
    // agree with the Tool constants.
    m_tool.addItems({QStringLiteral("Delete specific keyword(s) from all selected files"),
                     QStringLiteral("Add specific keyword(s) to all selected files"),
                     QStringLiteral("Import keywords from all selected files into the keyword thesaurus")});
    DialogLayout::PlaceControl(this, &m_tool, IdTool, QRect(7, 179, 233, 12));
    const std::tuple<QPushButton*, uint32_t, const char16_t*, QRect> buttons[] = {
        {&m_store, IdStore, u"&Store", QRect(184, 161, 44, 14)},
        {&m_load, IdLoad, u"&Load", QRect(230, 161, 44, 14)},
        {&m_delete, IdDelete, u"&Delete", QRect(276, 161, 48, 14)},
        {&m_run, IdRun, u"Run...", QRect(246, 178, 44, 14)},
    };
    for (const auto& [button, id, caption, units] : buttons) {
        button->setText(QString::fromUtf16(caption));
        DialogLayout::PlaceControl(this, button, int32_t(id), units);
        // The id is copied into the lambda by an initialiser, since the loop's structured binding
        // is gone by the time a click arrives.
        connect(button, &QPushButton::clicked, this, [this, id = id] { OnCommand(id); });
    }
    AddTips();
}

// The tips are the page's own: as strings of the library's table every dialog of the
// program with a control of the same id would show them.
void CPPIPTCCaption::AddTips() {
    m_store.setToolTip(QStringLiteral("Stores the current contents as a preset"));
    m_load.setToolTip(QStringLiteral("Loads the selected preset"));
    m_delete.setToolTip(QStringLiteral("Deletes the selected preset"));
    const QString manage = QStringLiteral("Manage Thesaurus");
    m_preset.setToolTip(manage);
    for (CQLButton& button : m_thesaurus)
        button.setToolTip(manage);
}

// The pointer refers to a member of the page, so the caller must not delete it; a dataset without
// a row gives null.
CIPTCEdit* CPPIPTCCaption::Edit(uint32_t dataset) {
    for (size_t i = 0; i < Fields().size(); ++i)
        if (Fields()[i].dataset == dataset)
            return &m_edits[i];
    return nullptr;
}

CQLButton* CPPIPTCCaption::ThesaurusButton(uint32_t dataset) {
    for (size_t i = 0; i < Fields().size(); ++i)
        if (Fields()[i].dataset == dataset)
            return &m_thesaurus[i];
    return nullptr;
}

QPushButton* CPPIPTCCaption::Button(uint32_t id) {
    for (QPushButton* button : {&m_store, &m_load, &m_delete, &m_run})
        if (CTQWnd::GetDlgCtrlID(button) == id)
            return button;
    return nullptr;
}

// The first exchange, made before the edits know their datasets, moves no data.
void CPPIPTCCaption::DoDataExchange(CDataExchange& dx) {
    if (!m_bFieldsBound)
        return;
    for (CIPTCEdit& edit : m_edits)
        ExchangeEditText(edit, dx.m_bSaveAndValidate);
}

bool CPPIPTCCaption::OnInitDialog() {
    // The base already runs an exchange here, which DoDataExchange skips because the fields are
    // not bound yet. The real load is the UpdateData call at the end.
    CPPIPTCBase::OnInitDialog();
    const CWaitCursor wait;
    m_tool.setCurrentIndex(ToolDeleteKeywords);
    for (CQLButton& button : m_thesaurus)
        button.SetBitmaps(ThesaurusBitmap, ButtonFace(*this), ThesaurusBitmapDisabled);
    int limits = CTQProfile::GetInt(kLimitSection, kLimitKey, 0);
    // A missing setting reads as 0 and is written back as OwnLimits, so the choice becomes visible
    // in the profile. Another nonzero value leaves just the dataset's own maximum in force.
    if (limits == 0) {
        limits = OwnLimits;
        CTQProfile::WriteInt(kLimitSection, kLimitKey, limits);
    }
    for (size_t i = 0; i < Fields().size(); ++i) {
        m_edits[i].SetDatasetNumber(Fields()[i].dataset);
        // InitEditField applies a positive limit last, so with OwnLimits the byline accepts 255
        // characters whatever maximum the sheet reports for dataset 80. Passing 0 keeps that
        // reported maximum.
        InitEditField(m_edits[i], Fields()[i].dataset, limits == OwnLimits ? Fields()[i].limit : 0);
    }
    m_bFieldsBound = true;
    m_preset.clear();
    if (CPSIPTC* sheet = GetSheet())
        for (const CIPTC::STemplate& stored : sheet->Record()->Templates())
            AddPreset(stored.name);
    // Filling an empty combo makes its first item current, so the selection is cleared again and
    // no preset appears chosen.
    m_preset.setCurrentIndex(-1);
    m_preset.setEditText(QString());
    // Now that the datasets are known, this fills the edits and remembers their texts, which lets
    // a later save skip the ones left unchanged.
    UpdateData(false);
    return true;
}

bool CPPIPTCCaption::OnSetActive() {
    const bool active = CPPIPTCBase::OnSetActive();
    CPSIPTC* sheet = GetSheet();
    QString path;
    CTQURI uri;
    // The path stays empty when there is no sheet, no engine or no address for the current file;
    // the file text and the image are still refreshed, so nothing of the previous file remains in
    // the label.
    if (sheet && sheet->GetEngine() && sheet->GetEngine()->GetFileURI(sheet->CurrentOid(), uri) == TQErr::Ok)
        path = uri.WindowsPath();
    m_file.setText(TQFormat(ModuleString(FileText), path));
    m_image.LoadImage(path, sheet ? sheet->CurrentOid() : 0);
    if (CIPTCEdit* writer = Edit(DsCaptionWriter))
        writer->setFocus();
    return active;
}

// The sheet closes: the page's contents go into the record and the user is asked about
// unsaved changes.
void CPPIPTCCaption::OnOK() {
    // Storing comes before the question so that QuerySaveChanges takes the edits' latest text into
    // account. If it returns false, the page stays open.
    UpdateData(true);
    if (CPSIPTC* sheet = GetSheet(); !sheet || sheet->QuerySaveChanges())
        CPPIPTCBase::OnOK();
}

void CPPIPTCCaption::OnCancel() {
    // Cancel stores the edits as well: whether changes are kept is decided by the answer to
    // QuerySaveChanges, not by the button pressed.
    UpdateData(true);
    if (CPSIPTC* sheet = GetSheet(); !sheet || sheet->QuerySaveChanges())
        CPPIPTCBase::OnCancel();
}

bool CPPIPTCCaption::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (id != IdStore && id != IdDelete && id != IdLoad)
        return false;
    // Store, Delete and Load share one condition, some text in the preset combo. Run is not
    // claimed above, so its state does not depend on a preset name.
    if (code == CN_UPDATE_COMMAND_UI && ui)
        ui->Enable(!m_preset.currentText().isEmpty());
    return true;
}

void CPPIPTCCaption::OnCommand(uint32_t id) {
    switch (id) {
    case IdStore: OnStorePreset(); break;
    case IdDelete: OnDeletePreset(); break;
    case IdLoad: OnLoadPreset(); break;
    case IdRun: OnRunTool(); break;
    default: break;
    }
}

void CPPIPTCCaption::OnEditThesaurus(size_t field) {
    CPSIPTC* sheet = GetSheet();
    if (!sheet)
        return;
    const uint32_t dataset = Fields()[field].dataset;
    QList<CTQProperty> userList;
    sheet->Record()->GetUserList(dataset, userList);
    CDlgIPTCTextPreset thesaurus(userList, m_edits[field].text(), false, nullptr, this);
    if (thesaurus.exec() != QDialog::Accepted)
        return;
    // setText cuts a text longer than the edit's maximum length. The record receives it at the
    // next saving exchange, because it then differs from the text remembered at load.
    m_edits[field].setText(thesaurus.GetText());
    sheet->SetModified(true);
    // The user list is written back only after acceptance and only if it changed; cancelling drops
    // changes to the list together with the chosen text.
    if (thesaurus.IsListChanged())
        sheet->Record()->SetUserList(dataset, thesaurus.GetEntries());
}

// The combo's exact search: the whole text, without regard to case.
int CPPIPTCCaption::FindPreset(const QString& name) const {
    for (int i = 0; i < m_preset.count(); ++i)
        if (QString::compare(m_preset.itemText(i), name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The combo is sorted: a name goes in at its place.
void CPPIPTCCaption::AddPreset(const QString& name) {
    int row = 0;
    // Equal names are passed over: with Events, News and Sport present, "news" stops at Sport and
    // goes in at row 2.
    while (row < m_preset.count() && QString::compare(m_preset.itemText(row), name, Qt::CaseInsensitive) <= 0)
        ++row;
    m_preset.insertItem(row, name);
}

void CPPIPTCCaption::OnStorePreset() {
    const CWaitCursor wait;
    // StorePreset is given only a name, so the edits must be in the record first. They stay there
    // even if the user then answers no.
    UpdateData(true);
    const QString name = m_preset.currentText().trimmed();
    CPSIPTC* sheet = GetSheet();
    if (name.isEmpty() || !sheet)
        return;
    if (TQMessageBox::Show(ModuleString(QuestionStore), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    sheet->StorePreset(name);
    // Storing under a name already listed must not produce a second row; the lookup ignores case,
    // as the selection below does.
    if (FindPreset(name) < 0)
        AddPreset(name);
    m_preset.setCurrentIndex(FindPreset(name));
}

void CPPIPTCCaption::OnDeletePreset() {
    const QString name = m_preset.currentText();
    CPSIPTC* sheet = GetSheet();
    if (name.isEmpty() || !sheet)
        return;
    if (TQMessageBox::Show(ModuleString(QuestionDelete), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    sheet->DeletePreset(name);
    // The combo may hold a typed name that is not in the list, in which case no row is removed.
    if (const int found = FindPreset(name); found >= 0)
        m_preset.removeItem(found);
}

void CPPIPTCCaption::OnLoadPreset() {
    const CWaitCursor wait;
    const QString name = m_preset.currentIndex() >= 0 ? m_preset.itemText(m_preset.currentIndex())
                                                      : m_preset.currentText();
    CPSIPTC* sheet = GetSheet();
    // A preset that cannot be loaded leaves the edits and the modified state untouched.
    if (name.isEmpty() || !sheet || !sheet->LoadPreset(name))
        return;
    sheet->SetModified(true);
    // Shows the loaded values and remembers them as the new baseline for later saves.
    UpdateData(false);
}

// A tool that fails leaves the page open: the framework's errors are shown, others dropped.
void CPPIPTCCaption::OnRunTool() {
    // Declared outside the try block, the scope still holds while the handler shows its message.
    const TQStringTable::ModuleScope scope(kModule);
    try {
        RunTool(m_tool.currentIndex());
    } catch (const CTQException& e) {
        TQMessageBox::Show(e.GetErrorMessage(), MB_OK | MB_ICONWARNING);
    } catch (...) {
    }
}

void CPPIPTCCaption::RunTool(int tool) {
    CPSIPTC* sheet = GetSheet();
    if (!sheet)
        return;
    switch (tool) {
    case ToolDeleteKeywords:
    case ToolAddKeywords: {
        CDlgToolDelKeywords dialog(sheet, tool, sheet->FileList(), this);
        // The dialog only collects the keywords and the case option; files are touched after it is
        // accepted, using the same tool number the dialog was opened with.
        if (dialog.exec() == QDialog::Accepted)
            sheet->ApplyKeywordTool(tool, dialog.Keywords(), dialog.m_nIgnoreCase != 0);
        return;
    }
    case ToolImportKeywords:
        // The import starts only after OK, and the closing message appears only if it returns
        // without throwing.
        if (ShowCoachMessageOkCancel(CoachImport, CDlgPrompt::IconInformation, 0, QString(), this) != IDOK)
            return;
        sheet->ImportKeywordsToThesaurus();
        ShowCoachMessage(CoachImported, CDlgPrompt::IconInformation, 0, QString(), this);
        return;
    default: return;
    }
}

} // namespace tqeditors

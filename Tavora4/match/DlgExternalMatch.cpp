/*
 * Gathers folders and groups of files in a list, offers the stored templates that work on
 * originals, and hands the outcome of a run to the document. DoModal initialises the dialog and
 * then gives control to an installed runner or to the modal loop; RunForDocument reads the results
 * only after acceptance. A key from a counter ties each list row to its entry in m_entries, so
 * rows and entries have to be added and removed together. Folders are only noted here and are not
 * scanned until Run.
 */
#include "match/DlgExternalMatch.h"

#include "DialogLayout.h"
#include "QDLLogfile.h"
#include "TQCmdUI.h"
#include "TQFileFunctions.h"
#include "TQException.h"
#include "TQFormat.h"
#include "TQGUIMessages.h"
#include "TQImgEngine.h"
#include "TQPathFunctions.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "document/TavoraDoc.h"
#include "document/TavoraDocServices.h"
#include "imageeditor/DlgTQImgFile.h"
#include "match/DlgExternalMatchSelFolder.h"
#include "res/Tavora4Bitmaps.h"
#include "res/Tavora4Strings.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QIcon>
#include <QPixmap>
#include <algorithm>
#include <exception>
#include <memory>
#include <new>
#include <utility>

namespace {

constexpr char16_t SourceName[] = u"DlgExternalMatch";
constexpr uint32_t NewInteractiveText = 95;
constexpr uint32_t GroupOfFilesText = 955;
constexpr uint32_t EntryImages = 749;
constexpr uint32_t TemplateImages = 722;
constexpr int TemplateImage = 1;
constexpr int NewInteractiveImage = 2;

CDlgExternalMatch::FilesChooser& CurrentFilesChooser() {
    static CDlgExternalMatch::FilesChooser chooser;
    return chooser;
}

CDlgExternalMatch::Runner& CurrentRunner() {
    static CDlgExternalMatch::Runner runner;
    return runner;
}

// The image file dialog: several files that must exist, every type the image engine
// reads, its preview decoded by the engine when there is one.
bool ChooseImageFiles(QWidget* parent, CTQImgEngine* engine, CDlgExternalMatch::SFilesRequest& request) {
    // An installed chooser replaces the dialog entirely, and its answer is returned as it is.
    if (const auto& chooser = CurrentFilesChooser())
        return chooser(parent, request);
    CDlgTQImgFile dialog(engine, true, true, parent);
    dialog.SetPreviewEnabled(request.Preview);
    if (!request.Folder.isEmpty())
        dialog.setDirectory(request.Folder);
    const bool chosen = dialog.DoModal() == QDialog::Accepted;
    // The preview flag is written back on Cancel too, the files only on OK.
    request.Preview = dialog.IsPreviewEnabled();
    if (chosen)
        request.Files = dialog.GetResultList();
    return chosen;
}

// The 16-pixel images of a bitmap strip, left to right.
std::vector<QIcon> StripIcons(uint32_t bitmap) {
    const QImage strip = LoadTavora4Bitmap(bitmap);
    std::vector<QIcon> icons;
    // Only whole cells are cut: a strip 40 pixels wide gives two icons, at 0 and 16, and an empty
    // image gives none.
    for (int x = 0; x + 16 <= strip.width(); x += 16)
        icons.emplace_back(QPixmap::fromImage(strip.copy(x, 0, 16, 16)));
    return icons;
}

QIcon IconAt(const std::vector<QIcon>& icons, int index) {
    // A negative index becomes a huge size_t, so it ends in the empty icon as well.
    return size_t(index) < icons.size() ? icons[size_t(index)] : QIcon();
}

CSettings* AppSettings() {
    return TavoraApp() ? TavoraApp()->GetSettings() : nullptr;
}

} // namespace

CDlgExternalMatch::CDlgExternalMatch(CTQWinEngine* engine, QWidget* parent)
    : CDialogBase(TemplateId, parent), m_engine(engine) {
    m_bUpdateControls = true;
    setWindowTitle(u"Match external folders and files"_qs);
    DialogLayout::SizeDialog(this, 286, 178);
    m_list.setViewMode(QListView::ListMode);
    m_list.setSelectionMode(QAbstractItemView::SingleSelection);
    m_list.setSortingEnabled(true);
    m_list.setIconSize(QSize(16, 16));
    DialogLayout::PlaceControl(this, &m_list, IdEntries, QRect(7, 7, 210, 124));
    m_addFolder.setText(u"&Add Folder..."_qs);
    DialogLayout::PlaceControl(this, &m_addFolder, IdAddFolder, QRect(223, 7, 56, 14));
    m_addFiles.setText(u"&Add Files..."_qs);
    DialogLayout::PlaceControl(this, &m_addFiles, IdAddFiles, QRect(223, 25, 56, 14));
    m_remove.setText(u"&Remove"_qs);
    DialogLayout::PlaceControl(this, &m_remove, IdRemove, QRect(223, 43, 56, 14));
    m_templateLabel.setText(u"Selection &Template:"_qs);
    m_templateLabel.setBuddy(&m_templates);
    DialogLayout::PlaceControl(this, &m_templateLabel, -1, QRect(7, 138, 70, 8));
    m_templates.setIconSize(QSize(16, 16));
    DialogLayout::PlaceControl(this, &m_templates, IdTemplates, QRect(80, 136, 137, 100));
    m_run.setText(u"&Run"_qs);
    m_run.setDefault(true);
    DialogLayout::PlaceControl(this, &m_run, IdRun, QRect(121, 157, 50, 14));
    m_cancel.setText(u"Cancel"_qs);
    DialogLayout::PlaceControl(this, &m_cancel, IdCancel, QRect(175, 157, 50, 14));
    m_help.setText(u"&Help"_qs);
    DialogLayout::PlaceControl(this, &m_help, IdHelp, QRect(229, 157, 50, 14));
    connect(&m_addFolder, &QPushButton::clicked, this, [this] { OnAddFolder(); });
    connect(&m_addFiles, &QPushButton::clicked, this, [this] { OnAddFiles(); });
    connect(&m_remove, &QPushButton::clicked, this, [this] { OnRemove(); });
    connect(&m_run, &QPushButton::clicked, this, [this] { accept(); });
    connect(&m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(&m_help, &QPushButton::clicked, this,
            [] { CallHelpHook(HelpIdBase + TemplateId, HelpContext); });
}

CDlgExternalMatch::~CDlgExternalMatch() = default;

// The choice is written only on acceptance; after Cancel it is as the caller passed it. The
// getters refer to members of the local dialog, so their values have to be taken before it goes
// out of scope.
bool CDlgExternalMatch::RunForDocument(CTavoraDoc& document, SExternalMatchChoice& choice) {
    CDlgExternalMatch dialog(&document.m_WinEngine, CTQGUIMessages::TQMainWindow());
    if (dialog.DoModal() != QDialog::Accepted)
        return false;
    choice.Originals = dialog.GetDescriptors();
    choice.Flags = uint32_t(dialog.GetRunMode());
    choice.Template = dialog.GetTemplateOid();
    choice.Selector = dialog.GetSelector();
    return true;
}

// Hands back the chooser that was installed, so the caller can restore it later. An empty function
// brings the real dialog back.
CDlgExternalMatch::FilesChooser CDlgExternalMatch::SetFilesChooser(FilesChooser chooser) {
    return std::exchange(CurrentFilesChooser(), std::move(chooser));
}

CDlgExternalMatch::Runner CDlgExternalMatch::SetRunner(Runner runner) {
    return std::exchange(CurrentRunner(), std::move(runner));
}

int CDlgExternalMatch::DoModal() {
    // Runs ahead of both the runner and exec(), so that either finds the controls filled and a
    // template failure is known before a window appears.
    OnInitDialog();
    if (m_bTemplatesFailed)
        return QDialog::Rejected;
    if (const Runner& runner = CurrentRunner())
        return runner(*this);
    return exec();
}

void CDlgExternalMatch::OnInitDialog() {
    CDialogBase::OnInitDialog();
    const std::vector<QIcon> entryIcons = StripIcons(EntryImages);
    // The icons are pushed in the order of EEntryImage, which makes an entry's image value its
    // index in m_entryIcons.
    for (int image : {ImageFolder, ImageFolderTree, ImageFiles})
        m_entryIcons.push_back(IconAt(entryIcons, image));
    if (const CSettings* settings = AppSettings())
        m_strLastFolder = settings->GetExternalMatchFolder();
    const std::vector<QIcon> templateIcons = StripIcons(TemplateImages);
    // The interactive choice has to stay at index 0, ahead of the templates: accept() tells it
    // from a template by that position, not by its value 0.
    m_templates.addItem(IconAt(templateIcons, NewInteractiveImage), LoadTavora4String(NewInteractiveText), 0u);
    if (!FillTemplates(IconAt(templateIcons, TemplateImage))) {
        // reject() cannot stop DoModal, as no modal loop is running yet. The flag is what makes it
        // return Rejected without showing the dialog.
        m_bTemplatesFailed = true;
        reject();
        return;
    }
    if (m_templates.count() > 0)
        m_templates.setCurrentIndex(0);
}

// The templates are read into a local list first, so a failure halfway adds none of them to the
// combo box.
bool CDlgExternalMatch::FillTemplates(const QIcon& icon) {
    std::vector<std::pair<QString, uint32_t>> kept;
    try {
        if (!ReadMatchTemplates(kept))
            return false;
    } catch (...) {
        // A template that cannot be read is a failing read like any other.
        LogCaught(TQCurrentExceptionCode(), __LINE__);
        return false;
    }
    // The comparison goes by character code, so "Zoo" comes before "apple". Templates with the
    // same name keep the order in which they were read.
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.first, b.first, Qt::CaseSensitive) < 0;
    });
    for (const auto& [name, oid] : kept)
        m_templates.addItem(icon, name, oid);
    return true;
}

bool CDlgExternalMatch::ReadMatchTemplates(std::vector<std::pair<QString, uint32_t>>& kept) {
    std::vector<uint32_t> oids;
    if (ReadTemplateList(oids) != TQErr::Ok)
        return false;
    for (uint32_t oid : oids) {
        CTQSelector selector;
        // One unreadable template fails the whole read, and with it the opening of the dialog.
        if (ReadTemplate(oid, selector) != TQErr::Ok)
            return false;
        // A template that needs no originals would have no use for the gathered files, so it is
        // not offered.
        if (selector.Properties().NeedsOriginals)
            kept.emplace_back(selector.Properties().Name, oid);
    }
    return true;
}

uint32_t CDlgExternalMatch::ReadTemplateList(std::vector<uint32_t>& oids) {
    // Without an engine the read counts as failed, and DoModal returns Rejected.
    return m_engine ? m_engine->GetSelectionTemplates(oids) : TQErr::NotFound;
}

uint32_t CDlgExternalMatch::ReadTemplate(uint32_t oid, CTQSelector& selector) {
    return m_engine ? m_engine->GetSelectionTemplate(oid, selector) : TQErr::NotFound;
}

bool CDlgExternalMatch::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (code != CN_UPDATE_COMMAND_UI || !ui || (id != IdRun && id != IdRemove))
        return CDialogBase::OnCmdMsg(id, code, ui);
    // Run needs at least one entry and Remove a selected one. Other commands and notifications
    // have already gone to the base class.
    ui->Enable(id == IdRun ? m_list.count() > 0 : GetSelectedEntry() != nullptr);
    return true;
}

// Null when no row is selected or its key has no entry. The pointer holds until that entry is
// erased, as a map does not move its elements when others come or go.
const SExternalMatchEntry* CDlgExternalMatch::GetSelectedEntry() const {
    const QList<QListWidgetItem*> selected = m_list.selectedItems();
    if (selected.isEmpty())
        return nullptr;
    const auto found = m_entries.find(selected.front()->data(Qt::UserRole).toUInt());
    return found == m_entries.end() ? nullptr : &found->second;
}

void CDlgExternalMatch::AddListItem(const QString& text, int image, uint32_t key) {
    auto item = std::make_unique<QListWidgetItem>(IconAt(m_entryIcons, image), text);
    // The list sorts itself by text, so a row number says nothing about the order of adding. The
    // key stored in the item is the only way back to its entry.
    item->setData(Qt::UserRole, key);
    // The list owns its items; it sorts the new one into place.
    m_list.addItem(item.release());
}

void CDlgExternalMatch::OnAddFolder() {
    CDlgExternalMatchSelFolder picker(m_engine, this);
    picker.m_strPath = m_strLastFolder;
    // A path that names no existing folder is dropped just like Cancel, and m_strLastFolder stays
    // as it was.
    if (picker.DoModal() != QDialog::Accepted || !FolderExists(picker.m_strPath))
        return;
    m_strLastFolder = picker.m_strPath;
    SExternalMatchEntry entry;
    entry.FolderPath = picker.m_strPath;
    entry.IncludeSubFolders = picker.m_nIncludeSubFolders == 1;
    // The first key is 1. The counter only goes up, so removing an entry does not free its key for
    // a later one.
    const uint32_t key = ++m_nKeyCounter;
    m_entries.emplace(key, entry);
    AddListItem(entry.FolderPath, entry.IncludeSubFolders ? ImageFolderTree : ImageFolder, key);
}

void CDlgExternalMatch::OnAddFiles() {
    const CWaitCursor wait;
    // Called from a button's signal, and exceptions must not travel through Qt's signal delivery.
    // Each kind is therefore caught here and logged.
    try {
        CSettings* settings = AppSettings();
        SFilesRequest request;
        // The preview is on when there are no settings at all, otherwise only for a stored value
        // of 1.
        request.Preview = !settings || settings->Data.FileDialogPreview == 1;
        request.Folder = m_strLastFolder;
        RemoveTrailingSlash(request.Folder);
        // Taken before the dialog opens, so Cancel leaves a gap in the numbering. That does no
        // harm, because keys need only be unique and rising.
        const uint32_t key = ++m_nKeyCounter;
        if (!ChooseImageFiles(CTQGUIMessages::TQMainWindow(), m_engine ? m_engine->ImageEngine() : nullptr, request))
            return;
        if (settings)
            settings->Data.FileDialogPreview = request.Preview ? 1 : 0;
        if (request.Files.isEmpty())
            return;
        SExternalMatchEntry entry;
        entry.FilesGroup = true;
        entry.FilePaths = request.Files;
        // The text counts the paths while the entry still has them; the next statement moves them
        // into the map.
        const QString text = TQFormat(LoadTavora4String(GroupOfFilesText), uint32_t(entry.FilePaths.size()));
        m_entries.emplace(key, std::move(entry));
        AddListItem(text, ImageFiles, key);
    } catch (const CTQException& e) {
        LogCaught(e.GetCode(), __LINE__);
    } catch (const std::exception&) {
        LogCaught(TQErr::Framework, __LINE__);
    } catch (...) {
        LogCaught(TQErr::Unknown, __LINE__);
    }
}

void CDlgExternalMatch::OnRemove() {
    const QList<QListWidgetItem*> selected = m_list.selectedItems();
    if (selected.isEmpty())
        return;
    const uint32_t key = selected.front()->data(Qt::UserRole).toUInt();
    // The entry goes first, and its row follows only if there was one, which keeps the list and
    // the map in step.
    if (m_entries.erase(key) == 0)
        return;
    // Taking the item back from the list hands it to us to delete.
    std::unique_ptr<QListWidgetItem> taken(m_list.takeItem(m_list.row(selected.front())));
}

void CDlgExternalMatch::LogCaught(uint32_t code, int line) const {
    // With no engine or no log file the message is dropped; logging itself must not fail inside a
    // catch block.
    if (CQDLLogfile* log = m_engine ? m_engine->LogFile() : nullptr)
        log->AddError(code, line, SourceName);
}

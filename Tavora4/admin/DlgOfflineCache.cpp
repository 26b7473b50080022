/*
 * Lets the user choose whether a folder's images are kept in the off-line cache, and passes the
 * choice to the document, which holds the cache and the list of cached folders. DoModal first
 * makes sure of the cache folder and only then runs the dialog. The enable box and the recursive
 * box are read when a button is pressed: OK adds folders to the list or clears their cache, while
 * the update button acts at once. Figures are fetched only on request.
 */
#include "admin/DlgOfflineCache.h"

#include "DialogLayout.h"
#include "Locale.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "document/TavoraDoc.h"
#include "res/Tavora4Strings.h"

#include <QDir>
#include <unordered_set>

namespace {

// Shown for a figure that has not been counted yet or could not be counted.
const QString kUnknown = u"?"_qs;

// The division drops the remainder: 1023 bytes show as 0 KB and 2047 bytes as 1 KB.
QString Kilobytes(const CLocale& locale, uint64_t bytes) {
    return locale.FormatNumber(int64_t(bytes / 1024)) + u" KB"_qs;
}

} // namespace

CDlgOfflineCache::CDlgOfflineCache(CTavoraDoc& document, uint32_t folder, QWidget* parent)
    : CDialogBase(TemplateId, parent), m_document(document), m_nFolder(folder) {
    setWindowTitle(u"Off-Line Cache"_qs);
    DialogLayout::SizeDialog(this, 280, 180);
    m_intro.setText(u"The off-line caching feature of Tavora allows you to keep 'screen-size' previews of images on "
                    u"removable media on your hard disk. Tavora will use cache images for the preview window and the "
                    u"slide show."_qs);
    m_intro.setWordWrap(true);
    DialogLayout::PlaceControl(this, &m_intro, -1, QRect(7, 7, 266, 26));
    m_enable.setText(u"Enable off-line caching for this media/folder and all sub-folders"_qs);
    DialogLayout::PlaceControl(this, &m_enable, IdEnable, QRect(7, 38, 266, 10));
    m_enableNote.setText(u"By unchecking this option, you can remove all cached images for this media/folder from "
                         u"the off-line cache on your hard disk"_qs);
    m_enableNote.setWordWrap(true);
    DialogLayout::PlaceControl(this, &m_enableNote, -1, QRect(19, 50, 254, 18));
    m_recursive.setText(u"&Include sub-folders recursively"_qs);
    DialogLayout::PlaceControl(this, &m_recursive, IdRecursive, QRect(7, 72, 266, 10));
    m_update.setText(u"Update cache contents..."_qs);
    DialogLayout::PlaceControl(this, &m_update, IdUpdateCache, QRect(7, 88, 96, 14));
    m_updateNote.setText(u"Click on this button to rescan the folders and to update all cached images now."_qs);
    m_updateNote.setWordWrap(true);
    DialogLayout::PlaceControl(this, &m_updateNote, -1, QRect(109, 87, 164, 18));
    m_countLabel.setText(u"Images cached for this folder:"_qs);
    DialogLayout::PlaceControl(this, &m_countLabel, -1, QRect(7, 116, 120, 8));
    DialogLayout::PlaceControl(this, &m_count, IdCount, QRect(131, 116, 80, 8));
    m_sizeLabel.setText(u"Size of these images:"_qs);
    DialogLayout::PlaceControl(this, &m_sizeLabel, -1, QRect(7, 128, 120, 8));
    DialogLayout::PlaceControl(this, &m_size, IdSize, QRect(131, 128, 80, 8));
    m_totalLabel.setText(u"Total size for all folders:"_qs);
    DialogLayout::PlaceControl(this, &m_totalLabel, -1, QRect(7, 140, 120, 8));
    DialogLayout::PlaceControl(this, &m_total, IdTotalSize, QRect(131, 140, 80, 8));
    m_statistics.setText(u"&Update"_qs);
    DialogLayout::PlaceControl(this, &m_statistics, IdStatistics, QRect(223, 126, 50, 14));
    m_ok.setText(u"OK"_qs);
    m_ok.setDefault(true);
    DialogLayout::PlaceControl(this, &m_ok, IdOK, QRect(115, 159, 50, 14));
    m_cancel.setText(u"Cancel"_qs);
    DialogLayout::PlaceControl(this, &m_cancel, IdCancel, QRect(169, 159, 50, 14));
    m_help.setText(u"&Help"_qs);
    DialogLayout::PlaceControl(this, &m_help, IdHelp, QRect(223, 159, 50, 14));
    // The clicked signal comes from the user only, not from setChecked, which is why OnInitDialog
    // calls UpdateControls itself.
    connect(&m_enable, &QCheckBox::clicked, this, [this] { UpdateControls(); });
    // This runs while the dialog stays open, with the recursive box as it stands at that moment.
    // Cancel afterwards does not take it back.
    connect(&m_update, &QPushButton::clicked, this,
            [this] { m_document.CreateOfflineCache(m_nFolder, m_recursive.isChecked()); });
    connect(&m_statistics, &QPushButton::clicked, this, [this] { ShowStatistics(); });
    connect(&m_ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(&m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(&m_help, &QPushButton::clicked, this, [] { CallHelpHook(HelpIdBase + TemplateId, HelpContext); });
}

CDlgOfflineCache::~CDlgOfflineCache() = default;

int CDlgOfflineCache::DoModal() {
    // Without a cache folder the dialog is never run, so none of the steps in accept happen
    // although the result is Accepted.
    if (!HasCacheFolder()) {
        TQMessageBox::Show(LoadTavora4String(NoCacheFolderText), MB_ICONWARNING);
        return Accepted;
    }
    return exec();
}

bool CDlgOfflineCache::HasCacheFolder() const {
    const QString folder = m_document.GetOfflineCacheFolder();
    // mkpath also succeeds when the folder already exists, so this test creates the folder as a
    // side effect if it is absent. An unset path is ruled out first.
    return !folder.isEmpty() && QDir().mkpath(folder);
}

void CDlgOfflineCache::OnInitDialog() {
    CDialogBase::OnInitDialog();
    for (QLabel* label : {&m_count, &m_size, &m_total})
        label->setText(kUnknown);
    m_enable.setChecked(m_document.IsOfflineCached(m_nFolder, false));
    // Sub-folders are included unless the user unticks the box, both when caching is enabled and
    // when it is cleared.
    m_recursive.setChecked(true);
    UpdateControls();
}

void CDlgOfflineCache::UpdateControls() {
    // While the enable box is unticked the condition ends early and the folder is not checked for
    // being online.
    m_update.setEnabled(m_enable.isChecked() &&
                        m_document.m_WinEngine.FileSys().IsFolderOnline(m_nFolder) == TQErr::Ok);
    // The box stays usable in both states because accept reads it for clearing as well as for
    // enabling.
    m_recursive.setEnabled(true);
}

// A count that cannot be had leaves its labels as they were.
void CDlgOfflineCache::ShowStatistics() {
    // The folder's two figures are reset first, so a failed count shows "?" for them; the total is
    // not reset and keeps its last value.
    m_count.setText(kUnknown);
    m_size.setText(kUnknown);
    const CLocale locale;
    CTavoraDoc::SOfflineCacheStatistics folder{m_nFolder, 0, 0};
    if (m_document.GetOfflineCacheStatistics(folder)) {
        m_count.setText(locale.FormatNumber(folder.Count));
        m_size.setText(Kilobytes(locale, folder.Size));
    }
    // Folder 0 asks for the figures of all folders together; only the size is shown.
    CTavoraDoc::SOfflineCacheStatistics all{0, 0, 0};
    if (m_document.GetOfflineCacheStatistics(all))
        m_total.setText(Kilobytes(locale, all.Size));
}

void CDlgOfflineCache::accept() {
    // An unticked box leads to the question even if the folder was not cached when the dialog
    // opened. Answering No leaves the cache alone, but the dialog still closes as accepted.
    if (m_enable.isChecked())
        EnableCaching();
    else if (TQMessageBox::Show(LoadTavora4String(ClearQuestion), MB_YESNO | MB_ICONQUESTION) == IDYES)
        m_document.ClearOfflineCache(m_nFolder, m_recursive.isChecked());
    CDialogBase::accept();
}

// Merges the folder, and its sub-folders if asked, into the document's list without disturbing the
// order of what is there. With the list 5, 9 and folder 7 having 9 and 12 below it, the wanted
// folders are 7, 9, 12 and the new list is 5, 9, 7, 12.
void CDlgOfflineCache::EnableCaching() {
    std::vector<uint32_t> cached = m_document.GetOfflineFolderList();
    std::unordered_set<uint32_t> listed(cached.begin(), cached.end());
    std::vector<uint32_t> wanted{m_nFolder};
    if (m_recursive.isChecked()) {
        std::vector<uint32_t> below;
        // The result is not looked at: if no sub-folders are delivered, the folder itself is still
        // added.
        m_document.m_WinEngine.GetFolderChildren(m_nFolder, below, true);
        wanted.insert(wanted.end(), below.begin(), below.end());
    }
    for (const uint32_t oid : wanted)
        if (listed.insert(oid).second)
            cached.push_back(oid);
    m_document.SetOfflineFolderList(cached);
}

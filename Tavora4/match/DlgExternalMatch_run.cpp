/*
 * Carries out Run: settles the run mode, expands the gathered entries into file descriptors and
 * looks these up in the database. accept() keeps the order, since RunEntries fills m_descriptors
 * with zero ids and ResolveDescriptors then works on that list. A file the database does not know
 * stays in the list with zero ids and its path on disk.
 */
#include "match/DlgExternalMatch.h"

#include "QDLLogfile.h"
#include "TQException.h"
#include "TQFolderFileNames.h"
#include "TQImgEngine.h"
#include "TQMessageBox.h"
#include "TQPathFunctions.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <exception>
#include <unordered_map>

namespace {

constexpr uint32_t RunFailureHelp = 19;

std::vector<QString> ImageMasks() {
    std::vector<QString> masks;
    // Skipping empty parts keeps a doubled or trailing semicolon from making an empty mask:
    // "a;;b;" gives two masks.
    for (const QString& mask : CTQImgEngine::GetFileMasks().split(u';', Qt::SkipEmptyParts))
        masks.push_back(mask);
    return masks;
}

} // namespace

void CDlgExternalMatch::accept() {
    const CWaitCursor wait;
    try {
        // Index 0 is the interactive choice and -1 an empty box; both lead to an interactive run.
        if (m_templates.currentIndex() <= 0) {
            m_nRunMode = RunInteractive;
        } else {
            m_nRunMode = RunTemplate;
            m_nTemplateOid = m_templates.currentData().toUInt();
            CTQSelector selector;
            // Read into a local first, so a failed read leaves m_selector unchanged.
            if (ReadTemplate(m_nTemplateOid, selector) == TQErr::Ok)
                m_selector = selector;
        }
        RunEntries();
        ResolveDescriptors();
        AddTrailingSlash(m_strLastFolder);
        if (CSettings* settings = TavoraApp() ? TavoraApp()->GetSettings() : nullptr)
            settings->SetExternalMatchFolder(m_strLastFolder);
    } catch (...) {
        ReportRunFailure(__LINE__);
    }
    CDialogBase::accept();
}

void CDlgExternalMatch::ReportRunFailure(int line) {
    try {
        // Throws the exception accept() is handling once more, to sort it by type. Called with no
        // exception in flight, this would terminate the program.
        throw;
    } catch (const CTQException& e) {
        LogCaught(e.GetCode(), line);
        TQMessageBox::Show(CTQWinEngine::GetErrorMessage(e.GetCode()), MB_ICONERROR, RunFailureHelp);
    } catch (const std::exception& e) {
        LogCaught(TQErr::Framework, line);
        TQMessageBox::ShowException(e);
    } catch (...) {
        LogCaught(TQErr::Unknown, line);
    }
}

void CDlgExternalMatch::RunEntries() {
    m_masks = ImageMasks();
    // The map runs by rising key, so descriptors follow the order of adding, not the sorted list
    // on screen.
    for (const auto& [key, entry] : m_entries) {
        if (entry.FilesGroup) {
            for (const QString& path : entry.FilePaths)
                m_descriptors.emplace_back(0, 0, CTQURI(path, false));
            continue;
        }
        CTQFileSystemAccessor::FSAFolder tree;
        tree.URI = CTQURI(entry.FolderPath, true);
        if (ScanTree(tree.URI, tree, entry.IncludeSubFolders))
            AddFolderFiles(tree, entry.IncludeSubFolders);
    }
}

// A folder's own images come before those of its sub-folders. If its names cannot be listed, its
// sub-folders are left out too. The flag is merely passed down; the depth comes from the scanned
// tree.
void CDlgExternalMatch::AddFolderFiles(const CTQFileSystemAccessor::FSAFolder& node, bool includeSubFolders) {
    QString folder = node.URI.WindowsPath();
    AddTrailingSlash(folder);
    std::vector<QString> names;
    if (!ListImages(node.URI, names))
        return;
    for (const QString& name : names)
        m_descriptors.emplace_back(0, 0, CTQURI(folder + name, false));
    for (const auto& sub : node.SubFolders)
        AddFolderFiles(*sub, includeSubFolders);
}

// A folder of thousands of images asks its volume and its place in the database once.
void CDlgExternalMatch::ResolveDescriptors() {
    if (!m_engine)
        return;
    std::unordered_map<QString, uint32_t> folders;
    for (STQFileDescriptor& descriptor : m_descriptors) {
        // A folder that cannot be found is remembered as 0, so it is not asked for again either.
        // For 3000 files in one known folder this makes one LookupFolder call and 3000 LookupFile
        // calls.
        auto [known, added] = folders.try_emplace(descriptor.URI.Path(), 0);
        if (added) {
            const CTQURI folderURI(known->first, true);
            QString label;
            QString serial;
            if (m_engine->FileSys().GetFolderMediaInfo(folderURI, label, serial))
                known->second = m_engine->LookupFolder(folderURI, label, serial);
        }
        const uint32_t folderOid = known->second;
        if (folderOid == 0)
            continue;
        const uint32_t fileOid = m_engine->LookupFile(descriptor.URI.FileName(), folderOid);
        if (fileOid == 0)
            continue;
        descriptor.FolderOid = folderOid;
        descriptor.Oid = fileOid;
        CTQURI stored;
        // If the stored address cannot be read, the descriptor keeps its disk path along with the
        // ids just set.
        if (m_engine->GetFileURI(fileOid, stored) == TQErr::Ok)
            descriptor.URI = stored;
    }
}

bool CDlgExternalMatch::ScanTree(const CTQURI& folder, CTQFileSystemAccessor::FSAFolder& tree, bool recursive) {
    // Without an engine folders add no files, while groups of single files still do.
    return m_engine && m_engine->FileSys().ScanFolder(folder, tree, recursive, this);
}

// The run builds each descriptor from the file's name alone.
bool CDlgExternalMatch::ListImages(const CTQURI& folder, std::vector<QString>& names) {
    return m_engine && CTQFolderFileNames(m_engine->FileSys()).List(folder, m_masks, names);
}

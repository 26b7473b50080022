// Folders on the clipboard: a copied or cut folder of the tree is pasted into another,
// where the file processor copies or moves it with its files and records.
#include "dbwindow/DBRepoTree.h"

#include "TQFolder.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "dbwindow/DBRepoTreeHost.h"
#include "document/FileProcessor.h"
#include "foundation/TQClipboardHelper.h"
#include "res/Tavora4Strings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

constexpr uint32_t kFolderErrorHelp = 19;
constexpr uint32_t kPasteRefused = 13502;

// The path without its trailing separator (a short one too, unlike StripTrailer) and, for
// a path written on Windows, in one case.
QString Comparable(const CTQURI& address) {
    QString path = address.WindowsPath();
    if (path.size() > 1 && (path.endsWith(u'/') || path.endsWith(u'\\')))
        path.chop(1);
    return address.IsPosixAddress() ? path : path.toLower();
}

} // namespace

bool CDBRepoTree::RefusesFolderPaste(const CTQFolder& source, const CTQFolder& target) {
    if (source.MediaID() != target.MediaID())
        return false;
    const QString from = Comparable(source.URI());
    const QString into = Comparable(target.URI());
    const qsizetype last = std::max(from.lastIndexOf(u'/'), from.lastIndexOf(u'\\'));
    const QString parent = last > 0 ? from.left(last) : from.left(last + 1);
    // A path that merely contains the source's counts as inside it.
    return source.Oid() == target.Oid() || into == parent || into.contains(from);
}

bool CDBRepoTree::ClipboardHoldsFolder() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(CTQClipboardHelper::GetFolderFormat());
}

void CDBRepoTree::CopyFolderToClipboard(bool copy) {
    CTQClipboardHelper helper(Engine());
    helper.CopyFolderRef(GetSelectedFolder(), copy);
}

void CDBRepoTree::PasteFolder() {
    CTQWinEngine* engine = Engine();
    if (!engine)
        return;
    CTQClipboardHelper helper(engine);
    bool copy = true;
    const uint32_t source = helper.GetFolderRef(copy);
    if (source == 0) {
        m_host.Beep();
        return;
    }
    const uint32_t target = GetSelectedFolder();
    for (const uint32_t folder : {source, target})
        if (const uint32_t code = m_host.IsFolderOnline(folder); code != TQErr::Ok) {
            TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_ICONERROR, kFolderErrorHelp);
            return;
        }
    CTQFolder from;
    CTQFolder into;
    if (engine->GetFolder(source, from) != TQErr::Ok || engine->GetFolder(target, into) != TQErr::Ok ||
        RefusesFolderPaste(from, into)) {
        TQMessageBox::Show(LoadTavora4String(kPasteRefused), MB_ICONERROR, kPasteRefused);
        return;
    }
    QGuiApplication::clipboard()->clear();
    CopyOrMoveFolder(source, target, !copy);
}

// The tree does not paint while the processor runs; it shows the new states after it.
void CDBRepoTree::CopyOrMoveFolder(uint32_t source, uint32_t target, bool move) {
    setUpdatesEnabled(false);
    try {
        CFileProcessor processor(move ? CFileProcessor::FP_MOVE : CFileProcessor::FP_COPY, Engine(), this,
                                 m_host.Document());
        if (move)
            processor.MoveFolder(source, target, QString());
        else
            processor.CopyFolder(source, target, QString());
    } catch (const std::exception& e) {
        Log(QString::fromUtf8(e.what()), __LINE__);
    }
    m_LastStateRefresh = 0;
    RefreshItemStates(false);
    setUpdatesEnabled(true);
}

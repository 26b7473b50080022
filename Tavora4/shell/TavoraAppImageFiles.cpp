#include "shell/TavoraApp.h"

#include "TQFileDialog.h"
#include "TQFormat.h"
#include "TQGUIMessages.h"
#include "TQImgEngine.h"
#include "TQMessageBox.h"
#include "TQPathFunctions.h"
#include "TQStringTable.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "document/TQDatabaseDocument.h"
#include "imageeditor/TQImageDocument.h"
#include "res/Tavora4Strings.h"
#include "shell/Settings.h"
#include "shell/TQChildFrame.h"
#include "shell/TQMultiDocTemplate.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QScopeGuard>
#include <algorithm>

namespace {

constexpr uint32_t ReadOnlyId = 396;
constexpr uint32_t Success = 10001;

// Local paths are told apart by letter case: only "." and ".." are resolved.
QString FullPath(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The file's place in its database when the document knows it and it is on line;
// otherwise the path the caller gave.
QString EditorPath(const QString& path, const std::vector<int32_t>* oids, int32_t oid,
                   TQDatabaseDocument* database) {
    if (!oids || !database || std::find(oids->begin(), oids->end(), oid) == oids->end())
        return path;
    CTQWinEngine* engine = database->GetWinEngine();
    CTQURI uri;
    if (!engine || engine->GetFileURI(uint32_t(oid), uri) != Success ||
        engine->FileSys().IsFileOnline(uint32_t(oid)) != Success)
        return path;
    return uri.WindowsPath();
}

// "All Files (*)" first, then every type the image engine reads, in the string-table
// form of a filter. Each name ends with its patterns in brackets, since a description
// may hold brackets of its own ("JPEG (JFIF, Exif)") that the dialog would take for them.
QString ImageFileFilter() {
    QString filter = QStringLiteral("All Files (*)|*|");
    for (const CTQImgEngine::SFileDescriptor& descriptor : CTQImgEngine::GetFileDescriptors())
        filter += descriptor.Description + u" ("_qs + descriptor.Patterns.join(u' ') + u")|"_qs +
                  descriptor.Patterns.join(u';') + u'|';
    return filter + u'|';
}

void ActivateFrameOf(TQDocument* document) {
    for (TQView* view : document->GetViews()) {
        QWidget* widget = view;
        while (widget && !qobject_cast<QMdiSubWindow*>(widget))
            widget = widget->parentWidget();
        auto* frame = qobject_cast<QMdiSubWindow*>(widget);
        if (!frame)
            continue;
        if (QMdiArea* area = frame->mdiArea())
            area->setActiveSubWindow(frame);
        if (QWidget* main = CTQGUIMessages::TQMainWindow(); main && main != frame) {
            main->raise();
            main->activateWindow();
        }
        return;
    }
}

} // namespace

TQImageDocument* CTavoraApp::FindImageDocument(const QString& path) const {
    if (!m_pImgDocTemplate)
        return nullptr;
    const QString full = FullPath(path);
    for (const QPointer<TQDocument>& document : m_pImgDocTemplate->GetDocuments())
        if (document && !document->IsClosed() && FullPath(document->GetPathName()) == full)
            return dynamic_cast<TQImageDocument*>(document.data());
    return nullptr;
}

TQImageDocument* CTavoraApp::OpenImageInEditor(const QString& path, uint32_t openFlags,
                                               const std::vector<int32_t>* oids, int32_t oid,
                                               TQDatabaseDocument* database) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    try {
        if (!m_pImgDocTemplate)
            return nullptr;
        const QString file = EditorPath(path, oids, oid, database);
        if (TQImageDocument* open = FindImageDocument(file)) {
            ActivateFrameOf(open);
            return open;
        }
        auto* document = dynamic_cast<TQImageDocument*>(m_pImgDocTemplate->OpenDocumentFile(file, true));
        if (!document)
            return nullptr;
        document->SetOpenFlags(document->GetOpenFlags() | openFlags);
        if (oids)
            document->SetNavigationList(*oids, oid, database);
        if (!QFileInfo::exists(file) || openFlags != 0) {
            RegisterTavora4Strings();
            document->SetTitle(TQFormat(u"%s %s", document->GetTitle(),
                                        TQStringTable::Lookup(ReadOnlyId).value_or(QString())));
        }
        return document;
    } catch (const std::exception& e) {
        TQMessageBox::ShowException(e);
    } catch (...) {
    }
    return nullptr;
}

void CTavoraApp::OnOpenImageFromFile() {
    if (!m_pSettings)
        return;
    QString folder = m_pSettings->Data.ImageOpenFolder;
    RemoveTrailingSlash(folder);
    TQFileDialog dialog(CTQGUIMessages::TQMainWindow(), QStringLiteral("Open Image"), folder,
                        ImageFileFilter(), true);
    // Cameras and older systems write "IMG_0001.JPG": the patterns match either case.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    if (dialog.Run() != QDialog::Accepted || dialog.GetPathName().isEmpty())
        return;
    const QString path = dialog.GetPathName();
    QString chosenFolder = GetFolderOfPath(path);
    AddTrailingSlash(chosenFolder);
    m_pSettings->Data.ImageOpenFolder = chosenFolder;
    OpenImageInEditor(path, dialog.IsReadOnly() ? ReadOnlyFlag : 0);
}

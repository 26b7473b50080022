// Renaming an original's file in place by its name on the card.
#include "match/RSOrgControl.h"

#include "KSWindowMessageEvent.h"
#include "QDLLogfile.h"
#include "TQGUIWinDefs.h"
#include "TQMessageBox.h"
#include "foundation/TQResources.h"
#include "res/Tavora4Pictures.h"
#include "TQResultCodes.h"
#include "TQSystemMessages.h"
#include "TQWinEngine.h"
#include "document/TavoraDoc.h"
#include "match/ResultWnd.h"
#include "shell/TavoraApp.h"
#include "thumbs/RenameName.h"
#include "thumbs/ThumbListEdit.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>

namespace {

constexpr uint32_t ES_AUTOHSCROLL = 0x0080u;
// The box of a refused name: the system's text, with the error icon.
constexpr uint32_t kRefusedStyle = MB_OK | MB_ICONERROR;

void Beep() {
    QApplication::beep();
}

} // namespace

// Maps a viewport position to its row and fills item with that row's rectangle. QRect::right() is
// left + width - 1, while CRect takes the edge past the last pixel, hence the + 1: a row at left 0
// with width 200 has right() 199 and gets a CRect right of 200. When no row is hit the result is
// -1 and item is left untouched.
int CRSOrgControl::RowAt(const QPoint& at, CRect& item) const {
    const QModelIndex index = m_view.indexAt(at);
    if (!index.isValid())
        return -1;
    const QRect r = m_view.visualRect(index);
    item = CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    return index.row();
}

bool CRSOrgControl::OnSetCursor(const QPoint& at) {
    CRect item;
    const int row = RowAt(at, item);
    // The row test has to come first, because item holds a rectangle only when RowAt found a row.
    const bool over = row >= 0 && GetNameRect(item).ToQRect().contains(at) && !IsItemReadOnly(GetItem(row));
    if (!over) {
        m_view.viewport()->unsetCursor();
        return false;
    }
    RegisterTavora4Pictures();
    const QIcon icon = CTQResources::Icon(RenameCursor);
    const QList<QSize> sizes = icon.availableSizes();
    const QPixmap picture = icon.pixmap(sizes.isEmpty() ? QSize(16, 16) : sizes.front());
    // The hot spot sits one pixel from the left edge and two up from the height: for a picture 16
    // pixels high that is (1, 14).
    m_view.viewport()->setCursor(QCursor(picture, 1, picture.height() - 2));
    return true;
}

void CRSOrgControl::OnMousePress(const QPoint& at) {
    CRect item;
    const int row = RowAt(at, item);
    if (row >= 0 && GetNameRect(item).ToQRect().contains(at) && !IsItemReadOnly(GetItem(row)))
        BeginRename(row);
}

// An original with Oid 0 carries its own address in the record; for the others the engine is asked
// on each call. The result is false when there is no engine or its lookup fails.
bool CRSOrgControl::ReadItemURI(const SOriginalItem& item, CTQURI& uri) const {
    if (item.Oid == 0) {
        uri = item.URI;
        return true;
    }
    const CTQWinEngine* engine = Engine();
    return engine && engine->GetFileURI(item.Oid, uri) == TQErr::Ok;
}

bool CRSOrgControl::BeginRename(int row) {
    const SOriginalItem* item = GetItem(row);
    if (!item)
        return false;
    // Closes an edit that may still be open on another row, without renaming anything there.
    DestroyEditor();
    try {
        const QRect r = m_view.visualRect(m_model.index(row));
        const CRect name = GetNameRect(CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1));
        // The name rectangle is in viewport coordinates, but the edit is a child of this control,
        // so the viewport's offset is added: with the viewport at (2, 2), a name starting at x 40
        // puts the edit at 42.
        const QPoint origin = m_view.viewport()->mapTo(this, QPoint(0, 0));
        CTQURI uri;
        ReadItemURI(*item, uri);
        auto edit = std::make_unique<CThumbListEdit>();
        if (!edit->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL,
                          CRect(name.left + origin.x(), name.top + origin.y(), name.right + origin.x(),
                                name.bottom + origin.y()),
                          this, RenameEditId))
            return false;
        // Up to here the unique_ptr frees the edit on an early return or an exception. From now on
        // m_editor holds it and DestroyEditor disposes of it, also from the catch block below.
        m_editor = edit.release();
        m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
        m_editor->setFont(m_view.font());
        m_editor->SetText(uri.FileName());
        m_editor->raise();
        m_editor->setFocus();
        m_nRenameRow = row;
        return true;
    } catch (...) {
        DestroyEditor();
        return false;
    }
}

// The edit may be the sender of the report that ends it, so it goes once its event is done.
void CRSOrgControl::DestroyEditor() {
    m_nRenameRow = -1;
    // m_editor is emptied before the focus is taken away, so a call that comes back into EndRename
    // during clearFocus finds no edit and changes nothing on disk.
    QPointer<CThumbListEdit> editor = std::exchange(m_editor, nullptr);
    if (!editor)
        return;
    editor->clearFocus();
    editor->hide();
    editor->deleteLater();
}

// Ends the edit and returns whether the matter is closed. Cancelling, a missing edit or record,
// and an empty text all close it with nothing renamed. A refused name beeps and opens a new edit
// on the same row, which shows the current file name again rather than the typed text.
bool CRSOrgControl::EndRename(bool cancel) {
    // Kept in a local because DestroyEditor resets m_nRenameRow to -1, while the refusal path
    // still needs the row for BeginRename.
    const int row = m_nRenameRow;
    SOriginalItem* item = GetItem(row);
    if (cancel || !m_editor || !item) {
        DestroyEditor();
        return true;
    }
    try {
        m_view.setFocus();
        const QString text = m_editor->GetText();
        if (text.isEmpty()) {
            DestroyEditor();
            return true;
        }
        CTQURI oldUri;
        if (!ReadItemURI(*item, oldUri) || oldUri.AsString().isEmpty()) {
            LogText(u"Probably invalid original URI"_qs, __LINE__);
            return false;
        }
        const QString name = CheckedFileName(text, oldUri.FileName());
        if (name.isEmpty() || !RenameOnDisk(*item, oldUri, name)) {
            Beep();
            DestroyEditor();
            BeginRename(row);
            return false;
        }
        DestroyEditor();
        return true;
    } catch (const std::exception& e) {
        TQMessageBox::ShowException(e);
    } catch (...) {
        LogError(TQErr::Error, __LINE__);
    }
    DestroyEditor();
    return false;
}

// Moves the file, then the record; a refused record moves the file back. Never replaces a
// file of the new name.
bool CRSOrgControl::RenameOnDisk(SOriginalItem& item, const CTQURI& oldUri, const QString& name) {
    CTQWinEngine* engine = Engine();
    if (!engine)
        return false;
    const CTQURI newUri(oldUri.URIPath() + name, false);
    // Confirming an unchanged name counts as success and touches neither the disk nor the catalog.
    if (newUri == oldUri)
        return true;
    if (engine->FileSys().MoveFileW(oldUri, newUri, true) != TQErr::Ok) {
        // A box appears only when a file of the new name exists; after other failures the user
        // just gets the beep from EndRename.
        if (engine->FileSys().FileExists(newUri))
            TQMessageBox::Show(GetSystemErrorText(engine->FileSys().GetLastError()), kRefusedStyle);
        return false;
    }
    uint32_t result = TQErr::Ok;
    // An original with Oid 0 has no catalog record to rename, so result stays Ok and the move
    // alone completes the job.
    if (item.Oid != 0) {
        result = engine->RenameFile(item.Oid, name);
        if (result != TQErr::Ok) {
            LogError(result, __LINE__);
            engine->FileSys().MoveFileW(newUri, oldUri, true);
        }
    }
    if (result != TQErr::Ok) {
        LogError(result, __LINE__);
        return true;
    }
    // oldUri is the caller's own copy, not a reference to item.URI, so it still holds the old
    // address for ReplaceResultAddress below.
    item.URI = newUri;
    item.File.Properties().Name = name;
    item.Described = false;
    if (item.Oid != 0) {
        if (const uint32_t code = engine->GetFile(item.Oid, item.File); code != TQErr::Ok)
            LogError(code, __LINE__);
    } else if (m_document) {
        m_document->ReplaceResultAddress(oldUri, newUri);
        if (m_window)
            m_window->ReselectOriginal();
    }
    Repaint();
    return true;
}

bool CRSOrgControl::event(QEvent* event) {
    if (event->type() != KSWindowMessageEvent::EventType())
        return IRSOrgControl::event(event);
    auto& message = static_cast<KSWindowMessageEvent&>(*event);
    // An LParam of 0 cancels the edit; another value accepts the text.
    if (message.Message() == CThumbListEdit::Message() && message.WParam() == 0)
        EndRename(message.LParam() == 0);
    // Window messages that are not the edit's report are consumed here as well, with the same
    // reply of 0.
    message.SetReply(0);
    return true;
}

// Renaming a file in place and finding a file by the first letters of its name.
#include "thumbs/ThumbControlEx.h"

#include "TQCatFile.h"
#include "TQGUIWinDefs.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "shell/RessourceCache.h"
#include "shell/TavoraApp.h"
#include "thumbs/TIIcon.h"
#include "thumbs/TIIconSupport.h"
#include "thumbs/RenameName.h"
#include "thumbs/ThumbListEdit.h"
#include "thumbs/ThumbRenameHost.h"


namespace {

// The Win32 edit styles for several lines of text and for scrolling down while typing.
constexpr uint32_t ES_MULTILINE = 0x0004u;
constexpr uint32_t ES_AUTOVSCROLL = 0x0040u;

bool IsBusy() {
    const CTavoraApp* app = TavoraApp();
    return app && app->IsIdleLocked();
}

} // namespace

// Mode 1 opens the editor; another mode only makes the cell the sole selected and focused one and
// reports success. A file that can't be changed returns false, but the selection has moved by
// then.
bool CThumbControlEx::BeginRename(int index, int mode) {
    m_prefix.clear();
    if (!m_engine || !m_engine->IsMutable() || IsBusy()) {
        Beep();
        return false;
    }
    CTIIcon* icon = GetIcon(index);
    if (!icon)
        return false;
    ClearItemStates();
    SetItemSelected(index, true);
    SetFocusItem(index, true);
    if (mode != 1)
        return true;
    if (!m_engine->FileSys().IsFileMutable(icon->GetFile()))
        return false;
    if (OpenEditor(index))
        return true;
    // OpenEditor can fail after it has stored the edit, so what it left behind is cleared here.
    DestroyEditor();
    return false;
}

bool CThumbControlEx::OpenEditor(int index) {
    DestroyEditor();
    try {
        const CTIIcon* icon = GetIcon(index);
        CTQCatFile record;
        if (const uint32_t code = m_engine->GetFile(icon->GetFile(), record); code != TQErr::Ok) {
            TIIconLogError(code, __LINE__);
            return false;
        }
        const CRessourceCache& resources = TIIconResources();
        const CRect cell = CThumbControlWnd::GetItemRect(index);
        // The caption rectangle is relative to its cell and the edit is placed in the view, so the
        // cell's corner is added. Three more text lines give a long name room to wrap.
        CRect box = icon->GetCaptionRect();
        box.bottom += 3 * resources.GUIMetrics.Height;
        box.left += cell.left;
        box.right += cell.left;
        box.top += cell.top;
        box.bottom += cell.top;
        if (cell.bottom < box.bottom) {
            // An edit reaching below the cell is moved up, keeping its height. With a cell bottom
            // of 300 and a box from 280 to 338, it moves up 38 and covers 242 to 300.
            const int32_t up = box.bottom - cell.bottom;
            box.top -= up;
            box.bottom -= up;
        }
        // Held by the unique_ptr until Create succeeds, so a failed edit is freed on return.
        auto edit = std::make_unique<CThumbListEdit>();
        if (!edit->Create(WS_CHILD | WS_VISIBLE | CThumbListEdit::WS_BORDER | ES_MULTILINE |
                              ES_AUTOVSCROLL,
                          box, this, RenameEditId))
            return false;
        // The control owns it as its child from now on.
        m_editor = edit.release();
        m_editor->setFont(resources.GUIFont);
        m_editor->SetText(record.Properties().Name);
        m_editor->setFocus();
        // Index and state are set last. A report from the edit before this point finds index -1,
        // and EndRename then takes no text.
        m_renameIndex = index;
        m_renameState = 1;
        return true;
    } catch (...) {
        TIIconLogCaught(__LINE__);
        return false;
    }
}

// The edit may be the sender of the report that ends it, so it goes when its event is done.
// The rename ends before the edit hides: the focus it gives up reports once more.
void CThumbControlEx::DestroyEditor() {
    Discard(std::exchange(m_editor, nullptr));
    m_renameIndex = -1;
    m_renameState = 0;
}

void CThumbControlEx::Discard(QPointer<CThumbListEdit> editor) {
    if (!editor)
        return;
    // Its report of the lost focus comes now, while no rename is open.
    editor->clearFocus();
    editor->hide();
    editor->deleteLater();
}

// Ends the rename and, unless cancelled, hands the new name to the host. True covers a cancelled
// rename, no open rename and a refused name whose editor was opened again; false means the cell is
// gone or an exception was caught.
bool CThumbControlEx::EndRename(bool cancel) {
    try {
        QString text;
        const int index = m_renameIndex;
        const bool take = !cancel && m_editor && index >= 0;
        if (take && m_renameState == 1)
            text = m_editor->GetText();
        // Editor, index and state are cleared before the focus moves. Moving it makes the edit
        // report again, and that nested call must find no rename to finish.
        QPointer<CThumbListEdit> editor = std::exchange(m_editor, nullptr);
        m_renameIndex = -1;
        m_renameState = 0;
        if (take && !GetIcon(index)) {
            Discard(editor);
            return false;
        }
        if (take)
            setFocus();
        Discard(editor);
        // Empty text stands for a cancel, for no open rename and for a name the user emptied: the
        // file keeps its name.
        if (text.isEmpty())
            return true;
        const uint32_t file = GetIcon(index)->GetFile();
        CTQCatFile record;
        if (const uint32_t code = m_engine->GetFile(file, record); code != TQErr::Ok)
            TIIconLogError(code, __LINE__);
        const QString name = CheckedName(text, record.Properties().Name);
        CThumbRenameHost* host = CThumbRenameHost::Find(this);
        if (name.isEmpty())
            Beep();
        // When the name or the host refuses, the editor opens again on the same cell, filled with
        // the name from the record and not with what was typed.
        if (name.isEmpty() || !host || !host->RenameFile(file, name))
            BeginRename(index, 1);
        return true;
    } catch (const std::exception& e) {
        TIIconLogCaught(__LINE__);
        TQMessageBox::ShowException(e);
    } catch (...) {
        TIIconLogCaught(__LINE__);
    }
    DestroyEditor();
    return false;
}

QString CThumbControlEx::CheckedName(const QString& typed, const QString& oldName) {
    return CheckedFileName(typed, oldName);
}

// Adds the typed character to the prefix and returns the first matching cell, or the current focus
// if there is none. With Alps, Beach, Berlin and the focus on Alps, B gives Beach, E stays there,
// and R gives Berlin.
int CThumbControlEx::AdjustFocusForKey(uint32_t key) {
    const int focus = CThumbControlWnd::GetFocusIndex();
    const auto now = Now();
    // A pause between keys starts a new prefix.
    if (now - m_lastKey >= TypeAheadPause)
        m_prefix.clear();
    m_lastKey = now;
    // A key being pressed types its text; a caller's key code types itself.
    QChar typed{char16_t(key)};
    if (m_inKey)
        typed = m_keyText.isEmpty() ? QChar() : m_keyText.front();
    if (!typed.isLetterOrNumber())
        return focus;
    m_prefix = (m_prefix + typed).toUpper();
    const int count = CThumbControlWnd::GetItemCount();
    // The search begins at the focused cell itself, so a longer prefix can stay on it, and wraps
    // round the end. Without a focus it begins at the first cell.
    const int start = std::max(focus, 0);
    for (int step = 0; step < count; ++step) {
        const int i = (start + step) % count;
        if (GetIcon(i)->GetName().toUpper().startsWith(m_prefix))
            return i;
    }
    return focus;
}

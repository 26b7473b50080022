// The commands of the HTML window: routing and enabling, the editor's clipboard and undo,
// the HTML fragments and the dialogs that fill them, and opening and saving the source.
#include "TQGUIHTMLWnd.h"

#include "FileDialogFilter.h"
#include "HTMLEdit.h"
#include "HTMLWndCommands.h"
#include "HTMLWndGuard.h"
#include "QhtmWnd.h"
#include "TQCmdUI.h"
#include "TQFile.h"
#include "TQPathFunctions.h"
#include "TQProfile.h"

#include <QColorDialog>
#include <QCursor>
#include <QFileDialog>
#include <QFontDialog>
#include <QTextCursor>
#include <algorithm>

namespace {

using namespace HTMLWndCommand;

// The profile section that keeps the last folders, one for HTML files and one for images, so that
// choosing a picture does not move the folder for pages.
const QString kSection = QStringLiteral("Settings\\HTMLEdit");
const QString kLastDir = QStringLiteral("LastDir");
const QString kLastImgDir = QStringLiteral("LastImgDir");
const QString kImageFilter = QStringLiteral(
    "JPEG Images (*.jpg;*.jpeg)|*.jpg;*.jpeg|GIF Images (*.gif)|*.gif|PNG Images (*.png)|*.png||");
constexpr int kMinPoints = 3;
constexpr int kMaxPoints = 999;

// One set for the whole process, made at first use. A function present in it takes the place of
// the matching Qt dialog; an empty one leaves Qt's in use.
CTQGUIHTMLWnd::Dialogs& TheDialogs() {
    static CTQGUIHTMLWnd::Dialogs dialogs;
    return dialogs;
}

std::optional<QColor> AskColor(const QColor& initial) {
    if (TheDialogs().color)
        return TheDialogs().color(initial);
    const QColor colour = QColorDialog::getColor(initial);
    // A cancelled dialog returns an invalid colour, which becomes an empty result.
    return colour.isValid() ? std::optional<QColor>(colour) : std::nullopt;
}

std::optional<QFont> AskFont() {
    if (TheDialogs().font)
        return TheDialogs().font();
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok);
    return ok ? std::optional<QFont>(font) : std::nullopt;
}

// An empty result means that nothing was chosen, and the callers then stop before they touch the
// profile or a file.
QString AskFile(bool open, const QString& folder, const QString& filter, const QString& suffix) {
    if (TheDialogs().file)
        return TheDialogs().file(open, folder, filter, suffix);
    QFileDialog dialog(nullptr, QString(), folder, filter);
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The suffix is stored with its dot, so ".html" is passed as "html"; the dialog adds it to a
    // name typed without one, and "page" becomes "page.html".
    dialog.setDefaultSuffix(suffix.startsWith(u'.') ? suffix.mid(1) : suffix);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
               ? dialog.selectedFiles().front()
               : QString();
}

// The drive and folder part of a chosen file.
QString FolderOf(const QString& path) {
    QString drive;
    QString folder;
    SplitPathEx(path, &drive, &folder, nullptr, nullptr);
    return drive + folder;
}

// Two digits for each channel, with a leading zero where needed: red 255, green 10 and blue 0 give
// "#FF0A00".
QString HexColor(const QColor& colour) {
    return QStringLiteral("#%1%2%3")
        .arg(colour.red(), 2, 16, QChar(u'0'))
        .arg(colour.green(), 2, 16, QChar(u'0'))
        .arg(colour.blue(), 2, 16, QChar(u'0'))
        .toUpper();
}

// The ids this window answers for; OnCmdMsg passes others to CTQWnd. A new command needs a case
// here besides its entry in kFragments or its case in RunCommand, or it is not reached through
// OnCmdMsg.
bool IsCommand(uint32_t id) {
    switch (id) {
    case FileOpen: case FileSave: case EditCopy: case EditCut: case EditPaste: case EditUndo:
    case InsertTable: case InsertRow: case InsertCol: case FontBold: case FontItalic:
    case FontSelector: case Color: case InsertBody: case InsertLink: case InsertImage:
    case InsertVar: case InsertSpacer:
        return true;
    default:
        return false;
    }
}

// What one command writes before and after the selected text. The pointers refer to string
// literals, which live as long as the program.
struct Fragment {
    uint32_t id;
    const char16_t* open;
    const char16_t* close;
};

// RunCommand searches this table before its switch, so a command listed here needs no case there.
// An empty closing part, as for the spacer, leaves the selected text behind the inserted one.
constexpr Fragment kFragments[] = {
    {FontBold, u"<b>", u"</b>"},
    {FontItalic, u"<i>", u"</i>"},
    {InsertRow, u"<tr>", u"</tr>"},
    {InsertCol, u"<td>", u"</td>"},
    {InsertTable,
     u"<table cellpadding=\"0\" cellspacing=\"0\" border=\"1\" width=\"100%\">\r\n"
     u"<tr><td bgcolor=\"#AEAEAE\">Column Value</td></tr>",
     u"\r\n</table>"},
    {InsertBody,
     u"<html>\r\n\t<body bgcolor=\"#ffffff\" marginleft=\"0\" margintop=\"0\" "
     u"marginright=\"0\" marginbottom=\"0\">\r\n\r\n",
     u"\r\n\t</body>\r\n</html>"},
    {InsertLink, u"<a href=\"http://YourSite\">", u"YourSite</a>"},
    {InsertSpacer,
     u"<img src=\"{Application.Bitmaps}/appres/space.gif\" width=\"10\" height=\"10\" "
     u"border=\"0\">",
     u""},
};

} // namespace

// Replaces the whole set for all windows: a function left empty in the new set brings Qt's dialog
// back, even if the old set had one.
void CTQGUIHTMLWnd::SetDialogs(Dialogs dialogs) {
    TheDialogs() = std::move(dialogs);
}

// True means that the message was taken. A command of this window is taken even while it is
// disabled: it then does nothing and does not go on to CTQWnd.
bool CTQGUIHTMLWnd::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    // The shown page takes copying itself.
    if (!m_editMode && id == EditCopy && m_control->isVisible()) {
        if (code == CN_UPDATE_COMMAND_UI && ui)
            ui->Enable(m_control->textCursor().hasSelection());
        else if (code == CN_COMMAND && !ui)
            m_control->copy();
        return true;
    }
    if (!IsCommand(id))
        return CTQWnd::OnCmdMsg(id, code, ui);
    if (code == CN_UPDATE_COMMAND_UI) {
        if (ui)
            ui->Enable(IsEnabled(id));
        return true;
    }
    if (code == CN_COMMAND && !ui && IsEnabled(id))
        RunCommand(id);
    return code == CN_COMMAND;
}

// These commands work on the editor, so they are off while the page is shown. Copy, cut and paste
// stay enabled in edit mode even with nothing selected or an empty clipboard.
bool CTQGUIHTMLWnd::IsEnabled(uint32_t id) const {
    if (!m_editMode || !m_editor)
        return false;
    if (id == EditUndo)
        return m_editor->document()->isUndoAvailable();
    if (id == InsertVar)
        return m_showVarButton;
    return true;
}

// The cases use m_editor without a test; OnCmdMsg calls this after IsEnabled, which is false
// without an editor. The result is false for an id that neither the table nor the switch knows.
bool CTQGUIHTMLWnd::RunCommand(uint32_t id) {
    for (const Fragment& fragment : kFragments) {
        if (fragment.id == id) {
            InsertFragment(QString::fromUtf16(fragment.open), QString::fromUtf16(fragment.close));
            return true;
        }
    }
    switch (id) {
    case EditCopy: m_editor->copy(); break;
    case EditCut: m_editor->cut(); break;
    case EditPaste: m_editor->paste(); break;
    case EditUndo: m_editor->undo(); break;
    case FileOpen: OnFileOpen(); break;
    case FileSave: OnFileSave(); break;
    case Color: OnHtmlColor(); break;
    case FontSelector: OnHtmlFontselector(); break;
    case InsertImage: OnHtmlInsertimage(); break;
    case InsertVar: OnHtmlInsertvar(); break;
    default: return false;
    }
    return true;
}

void CTQGUIHTMLWnd::InsertFragment(const QString& open, const QString& close) {
    if (!m_editor)
        return;
    QTextCursor cursor = m_editor->textCursor();
    const int start = std::max(0, cursor.selectionStart());
    const int end = std::max(start, cursor.selectionEnd());
    // Anchor at the start and caret at the end, whichever way the text was selected, so that the
    // range is the same for both directions.
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    // Inserting replaces the selection, so its text is put back between the two parts. Bold around
    // characters 4 to 7 writes 3 + 3 + 4 = 10 characters and leaves the caret at 14. Line breaks
    // come as paragraph separators here, and insertText turns them into lines again.
    const QString selected = cursor.selectedText();
    // One edit, so that undo takes the whole fragment back; the caret lands after it.
    cursor.insertText(open + selected + close);
    // The cursor is a copy of the editor's, so its new position has to be handed back.
    m_editor->setTextCursor(cursor);
    m_editor->ensureCursorVisible();
}

// Writes the bare value, such as "#000000", and no tag around it; a cancelled dialog leaves the
// text unchanged.
void CTQGUIHTMLWnd::OnHtmlColor() {
    if (const std::optional<QColor> colour = AskColor(Qt::black))
        InsertFragment(HexColor(*colour));
}

void CTQGUIHTMLWnd::OnHtmlFontselector() {
    const std::optional<QFont> font = AskFont();
    if (!font)
        return;
    const QString face = font->family().isEmpty() ? QStringLiteral("Arial,Helvetica")
                                                   : font->family();
    // The fraction is dropped, so 10.5 becomes 10. A font sized in pixels reports -1 points, which
    // the clamp raises to 3.
    const int points = std::clamp(int(font->pointSizeF()), kMinPoints, kMaxPoints);
    // Qt's dialog picks no colour: the tag carries black, the classic dialog's default.
    InsertFragment(QStringLiteral("<font face=\"%1\" size=\"%2pt\" color=\"%3\">")
                       .arg(face)
                       .arg(points)
                       .arg(HexColor(Qt::black)),
                   QStringLiteral("</font>"));
}

void CTQGUIHTMLWnd::OnHtmlInsertimage() {
    // The profile and the dialog run inside the guard, so an exception from either is logged and
    // the editor keeps its text.
    GuardHTMLWndStep(m_log, __LINE__, [&] {
        const QString path = AskFile(true, CTQProfile::GetString(kSection, kLastImgDir),
                                     FileDialogFilter(kImageFilter), QString());
        if (path.isEmpty())
            return;
        CTQProfile::WriteString(kSection, kLastImgDir, FolderOf(path));
        // The name as it is: a backslash is a name character here, and the markup
        // characters a name may hold are written as entities, so the tag stays whole.
        InsertFragment(QStringLiteral("<img src=\"%1\" border=\"0\">").arg(path.toHtmlEscaped()));
    });
}

// Asks the notifier for the text: it gets the mouse position and its id in the record and writes
// its choice into Text. Without a notifier the answer is 0, and nothing is inserted.
void CTQGUIHTMLWnd::OnHtmlInsertvar() {
    SMsg record;
    record.Point = CPoint::FromQPoint(QCursor::pos());
    record.ID = m_notifierId;
    if (SendNotifierMessage(MsgInsertVariable, &record) && !record.Text.isEmpty())
        InsertFragment(record.Text);
}

// The folder this window used comes first; while that is empty, the last one written to the
// profile is taken.
QString CTQGUIHTMLWnd::StartFolder() const {
    return m_saveLoadDir.isEmpty() ? CTQProfile::GetString(kSection, kLastDir) : m_saveLoadDir;
}

// Called once a path is chosen and before the file is touched, so the folder is kept even when
// reading or writing then fails.
void CTQGUIHTMLWnd::RememberFolder(const QString& path) {
    m_saveLoadDir = FolderOf(path);
    CTQProfile::WriteString(kSection, kLastDir, m_saveLoadDir);
}

void CTQGUIHTMLWnd::OnFileOpen() {
    GuardHTMLWndStep(m_log, __LINE__, [&] {
        const QString path =
            AskFile(true, StartFolder(), FileDialogFilter(m_fileFilter), m_defaultExtension);
        if (path.isEmpty())
            return;
        RememberFolder(path);
        QString text;
        // The text goes to the editor as it was read, without the replacements SetText makes, and
        // the page shows it when edit mode ends. A read that returns false leaves the editor as it
        // was. Loading clears the undo history, so undo does not bring the former text back.
        if (CTQFile::ReadTextFile(path, text))
            m_editor->setPlainText(text);
    });
}

// Writes the editor's text with CR LF line ends as UTF-16LE, whatever encoding the file had when
// it was opened. A write that returns false is logged here, one that throws is logged by the
// guard; the editor keeps its text in both cases.
void CTQGUIHTMLWnd::OnFileSave() {
    GuardHTMLWndStep(m_log, __LINE__, [&] {
        const QString path =
            AskFile(false, StartFolder(), FileDialogFilter(m_fileFilter), m_defaultExtension);
        if (path.isEmpty())
            return;
        RememberFolder(path);
        // A refused write is an error like any other, not a silent success.
        if (!CTQFile::WriteTextFile(path, m_editor->Text(), CTQFile::eEncodingUTF16LE))
            LogError(QStringLiteral("The HTML source could not be saved to '%1'").arg(path),
                     __LINE__);
    });
}

/*
 * Turns a template into the page shown for one file, and gives derived panels the shared steps
 * around that: storing the files, refreshing now or later, editing and the menu. SetFiles picks
 * the shown file; a panel's Refresh can then pass its template through Expand, which lends a table
 * of that file's variables to the application's parser, and hand the result to Show. A refresh
 * that cannot run yet sets m_pending, which showEvent picks up. In edit mode the Show functions do
 * nothing, so LeaveEditMode ends the mode first and refreshes afterwards. Focus changes switch the
 * host window's accelerator table between viewing and editing.
 */
#include "thumbs/ThumbPropHTMLBase.h"

#include "HTMLEdit.h"
#include "QDLLogfile.h"
#include "QhtmWnd.h"
#include "TQCmdUI.h"
#include "TQFormat.h"
#include "TQGUIHTMLRenderer.h"
#include "TQGUIMessages.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQStringTable.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "document/TQDatabaseDocument.h"
#include "foundation/TQClipboardHelper.h"
#include "foundation/TQResources.h"
#include "WaitCursor.h"
#include "res/Tavora4Menus.h"
#include "res/Tavora4Strings.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"
#include "thumbs/ThumbFrameHost.h"
#include "thumbs/ThumbPanelPreset.h"
#include "thumbs/ThumbPropHTMLResources.h"
#include "variables/DlgVarList.h"
#include "variables/TQImgVarTable.h"
#include "variables/TQVar.h"
#include "variables/TQVarParser.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QMenu>
#include <QTextDocument>

namespace {

constexpr char16_t Source[] = u"ThumbPropWnd";
// The category lists are built as HTML by design: their markup must stay markup.
constexpr char16_t CategoriesHTML[] = u"Image.CategoriesHTML";
constexpr char16_t CategoriesHTMLFullName[] = u"Image.CategoriesHTMLFullName";
// Filled in by TQFormat with the row height and then the kind; the doubled percent sign comes out
// as a single one in the width.
constexpr char16_t NoInformationFormat[] =
    u"<html><body><table cellpadding=\"4\" border=\"0\" width=\"100%%\"><tr height=\"%d\"><td "
    u"align=\"center\" valign=\"middle\">Image has no %s "
    u"information.</td></tr></table></body></html>";
// Room the "no information" table leaves below itself.
constexpr int NoInformationMargin = 12;

// One picker for the whole process, created on first use, so setting it affects every panel.
CThumbPropHTMLBase::VarPicker& ThePicker() {
    static CThumbPropHTMLBase::VarPicker picker;
    return picker;
}

CTQVarParser* AppParser() {
    const CTavoraApp* app = TavoraApp();
    return app ? app->GetVarParser() : nullptr;
}

// Registers the strings before the lookup; an id without a string gives an empty text.
QString Text(uint32_t id) {
    RegisterTavora4Strings();
    return TQStringTable::Lookup(id).value_or(QString());
}

// The template with every reference that is not HTML by design asked for in its encoded
// form ("{^name}"), so that a value's "&" or "<" shows as typed and its markup as text.
QString EncodeReferences(const QString& text) {
    // For example "<b>{A}</b> {^B}" becomes "<b>{^A}</b> {^B}": the text between references is
    // copied as it stands, and each reference is rewritten at most once.
    QString out;
    out.reserve(text.size() + text.size() / 16);
    qsizetype i = 0;
    qsizetype brace = 0;
    while ((brace = text.indexOf(u'{', i)) >= 0) {
        out += QStringView(text).sliced(i, brace - i);
        qsizetype next = 0;
        QString name;
        // A brace that starts no variable name is copied literally, and the scan resumes one
        // character later, so in "{{A}" the second brace still gets its chance.
        if (!CTQVarParser::ReadVarName(text, brace, next, name)) {
            out += u'{';
            i = brace + 1;
            continue;
        }
        // A name that already starts with "^" is kept, or it would get a second one.
        const bool keep = name.startsWith(u'^') || name == QStringView(CategoriesHTML) ||
                          name == QStringView(CategoriesHTMLFullName);
        out += keep ? QStringView(text).sliced(brace, next - brace).toString()
                    : u"{^"_qs + name + u'}';
        i = next;
    }
    out += QStringView(text).sliced(i);
    return out;
}

// A heuristic on the template's text. Expand and Show both decide by it, and must agree: one
// encodes the values for HTML, the other leaves an HTML page unwrapped.
bool IsHTML(const QString& templateText) {
    return Qt::mightBeRichText(templateText);
}

// A plain template's text as a page that keeps its lines and tabs.
QString PlainPage(const QString& text) {
    // Encodes the whole text, values included, so Expand must leave the values of a plain template
    // unencoded.
    return u"<html><body><pre>"_qs + CTQGUIHTMLRenderer::HTMLEncode(text) +
           u"</pre></body></html>"_qs;
}

QString PickVariable(QWidget* parent) {
    if (ThePicker())
        return ThePicker()(parent);
    CDlgVarList list(false, nullptr, parent);
    return list.exec() == QDialog::Accepted ? list.GetSelectedVar().GetName() : QString();
}

// Keeps a table in the application's parser for one scope.
class CParserTableScope {
public:
    // Holds references, so the parser and the table must outlive the scope. The callers declare
    // the table first, which makes it the last to be destroyed, after RemoveTable has taken it out
    // of the parser by name.
    CParserTableScope(CTQVarParser& parser, CTQImgVarTable& table)
        : m_parser(parser), m_table(table) {
        m_parser.AddTable(&m_table);
    }
    ~CParserTableScope() { m_parser.RemoveTable(m_table.GetName()); }
    CParserTableScope(const CParserTableScope&) = delete;
    CParserTableScope& operator=(const CParserTableScope&) = delete;

private:
    CTQVarParser& m_parser;
    CTQImgVarTable& m_table;
};

} // namespace

void CThumbPropHTMLBase::SetVarPicker(VarPicker picker) {
    ThePicker() = std::move(picker);
}

CThumbPropHTMLBase::CThumbPropHTMLBase() = default;

CThumbPropHTMLBase::~CThumbPropHTMLBase() = default;

// Keeps the panel's own log pointer and the base window's log the same.
void CThumbPropHTMLBase::UseLog(CQDLLogfile* log) {
    m_panelLog = log;
    SetLogFile(log);
}

int CThumbPropHTMLBase::OnCreate() {
    ShowVarButton(true);
    UseLog(CTavoraApp::GetLogFile());
    if (CTQGUIHTMLWnd::OnCreate() == -1)
        return -1;
    // The window names itself as the receiver of the notifications, which WindowProc then handles.
    SetNotifierWindow(this, NotifierId);
    SetFileMasks(QString::fromUtf16(CThumbPanelPreset::Filter),
                 QString::fromUtf16(CThumbPanelPreset::DefaultExtension));
    SetSaveLoadDir(CThumbPanelPreset::PresetFolder());
    setFocusPolicy(Qt::StrongFocus);
    // The inner control takes the focus itself, so its focus changes reach this class through
    // eventFilter.
    HtmlControl().installEventFilter(this);
    return 0;
}

// Stores the pointers without owning them. The engine's log replaces the application's log from
// OnCreate; an engine without one leaves the present log in place.
void CThumbPropHTMLBase::AttachEngine(CTQWinEngine* engine, TQDatabaseDocument* document) {
    m_engine = engine;
    m_document = document;
    if (engine && engine->LogFile())
        UseLog(engine->LogFile());
}

// With files 7 and 9, a focus of 9 shows 9 and a focus of 0 shows 7; with no files and no focus
// the shown file is 0, for which Expand returns its text unchanged. An earlier "no data" verdict
// is dropped here.
void CThumbPropHTMLBase::SetFiles(const std::vector<uint32_t>& files, uint32_t focused) {
    m_files = files;
    m_shown = focused != 0 || files.empty() ? focused : files.front();
    m_hasData = true;
}

QString CThumbPropHTMLBase::GetFilePath(uint32_t oid) {
    CTQURI uri;
    if (!m_engine || m_engine->GetFileURI(oid, uri) != Success)
        return QString();
    return GetPath(uri);
}

QString CThumbPropHTMLBase::GetPath(const CTQURI& uri) const {
    return uri.WindowsPath();
}

// Unlike GetFilePath, this logs a failure, under the line the caller passes in. A missing engine
// counts as an unknown error, and path is left untouched on failure.
bool CThumbPropHTMLBase::FindFilePath(uint32_t oid, QString& path, int line) {
    CTQURI uri;
    const uint32_t code = m_engine ? m_engine->GetFileURI(oid, uri) : uint32_t(TQErr::Unknown);
    if (code != Success) {
        if (m_panelLog)
            m_panelLog->AddError(code, line, Source);
        return false;
    }
    path = GetPath(uri);
    return true;
}

void CThumbPropHTMLBase::LogCurrentException(int line) {
    if (!m_panelLog)
        return;
    try {
        // Rethrows the exception being handled to learn its type; with none in flight this would
        // end the program, hence the call from a catch block.
        throw;
    } catch (const std::exception& e) {
        m_panelLog->AddError(e, line, Source);
    } catch (...) {
        m_panelLog->AddError(TQErr::Unknown, line, Source);
    }
}

// Returns early where there is nothing to fill in, which saves building a variable table.
QString CThumbPropHTMLBase::Expand(const QString& text) {
    if (!text.contains(u'{') || m_shown == 0 || !m_document)
        return text;
    CTQImgVarTable table(m_document);
    return Expand(text, table, table.DefineVariables() == Success);
}

QString CThumbPropHTMLBase::Expand(const QString& text, CTQImgVarTable& table, bool defined) {
    CTQVarParser* parser = AppParser();
    // The order matters: the table is asked to load the image after the cheaper checks have
    // passed. Whenever one fails, the text comes back with its references unexpanded.
    if (!text.contains(u'{') || m_shown == 0 || !defined || !parser ||
        table.SetImage(m_shown, false) != Success)
        return text;
    const CParserTableScope scope(*parser, table);
    QString result;
    // Only an HTML template gets encoded references. In a plain one, PlainPage encodes the result
    // later; doing both would turn "&" into "&amp;amp;" and show "&amp;" to the user.
    parser->Parse(IsHTML(text) ? EncodeReferences(text) : text, result, true,
                  CTQVarParser::EBudget::Document);
    return result;
}

void CThumbPropHTMLBase::Show(const QString& templateText, const QString& expanded) {
    if (GetEditMode())
        return;
    // Judges the template, not the expansion, so a value that contains markup does not turn a
    // plain template into an HTML page.
    SetText(IsHTML(templateText) ? expanded : PlainPage(expanded), true);
}

void CThumbPropHTMLBase::ShowEmpty(bool keepScroll) {
    if (!GetEditMode())
        SetText(QString(), keepScroll);
}

void CThumbPropHTMLBase::ShowNoInformation(const QString& kind) {
    // The row takes the window's height less the margin: 300 pixels give a row of 288, which
    // centres the message.
    if (!GetEditMode())
        SetText(TQFormat(NoInformationFormat, height() - NoInformationMargin, kind), true);
}

SSettingsData* CThumbPropHTMLBase::SettingsData() {
    const CTavoraApp* app = TavoraApp();
    CSettings* settings = app ? app->GetSettings() : nullptr;
    return settings ? &settings->Data : nullptr;
}

// Returns a reference, so assigning to it changes the settings record itself, or the panel's own
// text when there is no record.
QString& CThumbPropHTMLBase::SettingsTemplate(QString SSettingsData::*field) {
    SSettingsData* data = SettingsData();
    return data ? data->*field : DetachedTemplate();
}

QString CThumbPropHTMLBase::DefaultTemplate(const QString& presetFile, uint32_t stringId) {
    if (!Template().isEmpty())
        return Template();
    QString text;
    if (CThumbPanelPreset::ReadDefault(presetFile, text))
        return text;
    // The string's line feeds become carriage return and line feed pairs.
    return Text(stringId).replace(QChar(u'\n'), u"\r\n"_qs);
}

QString CThumbPropHTMLBase::ReadablePath(const QString& path) {
    // The on-line test is about m_shown, so path must be that file's path.
    if (m_engine->FileSys().IsFileOnline(m_shown) == Success)
        return path;
    return m_document ? m_document->GetOfflineCacheImagePath(m_shown, true) : QString();
}

void CThumbPropHTMLBase::SetFilesWithFormatCheck(const std::vector<uint32_t>& files,
                                                 uint32_t focused,
                                                 bool (*supported)(const QString& path),
                                                 const QString& kind) {
    // The qualified call avoids virtual dispatch, which would lead back here from a panel whose
    // SetFiles override calls this function. With several files, or without a path, no check runs
    // and m_hasData stays true.
    CThumbPropHTMLBase::SetFiles(files, focused);
    const QString path = files.size() == 1 ? GetFilePath(m_shown) : QString();
    if (!path.isEmpty()) {
        m_hasData = supported(path);
        if (!m_hasData)
            ShowNoInformation(kind);
    }
    // Without a check, the last file's verdict does not stand: a window it disabled
    // would never refresh again. The refresh sets the real state.
    setEnabled(m_hasData);
    // IsShowing also needs an enabled window. After a failed format check the refresh therefore
    // stays pending, and the "no information" page remains until the window is next shown.
    if (IsShowing()) {
        m_pending = false;
        Refresh();
    } else {
        m_pending = true;
    }
}

// What the XMP and user panels share: they refresh at once when they show, else later.
void CThumbPropHTMLBase::RefreshOrWait() {
    if (IsShowing()) {
        m_pending = false;
        Refresh();
        // Read after Refresh, which may have cleared the flag.
        if (!m_hasData) {
            setEnabled(false);
            ShowEmpty(false);
        }
    } else {
        m_pending = true;
        ShowEmpty();
    }
}

void CThumbPropHTMLBase::showEvent(QShowEvent* event) {
    CTQGUIHTMLWnd::showEvent(event);
    if (m_pending) {
        // Cleared before refreshing, so that a show event arriving during Refresh does not start a
        // second one.
        m_pending = false;
        Refresh();
    }
}

void CThumbPropHTMLBase::SetEditMode(bool on) {
    // Setting the present mode again does nothing; otherwise the editor's text would be replaced,
    // or the save question asked, without need.
    if (on == GetEditMode())
        return;
    if (!on) {
        LeaveEditMode();
        return;
    }
    if (EnablesForEditing())
        setEnabled(true);
    CTQGUIHTMLWnd::SetEditMode(true);
    if (CHTMLEdit* editor = Editor())
        editor->setPlainText(EditorStartText());
}

void CThumbPropHTMLBase::LeaveEditMode() {
    // Read while edit mode is still on, when the text is the edited template; in view mode GetText
    // gives the expanded page.
    const QString edited = GetText();
    if (edited != Template()) {
        const int answer = TQMessageBox::Show(Text(SaveChangesQuestion), MB_YESNO | MB_ICONQUESTION,
                                              SaveChangesQuestion);
        // Yes stores the text through the Template reference. Any other answer puts the stored
        // template back into the editor, and edit mode ends either way.
        if (answer == IDYES)
            Template() = edited;
        else if (CHTMLEdit* editor = Editor())
            editor->setPlainText(Template());
    }
    CTQGUIHTMLWnd::SetEditMode(false);
    Refresh();
}

// Serves both the query for a command's state, which brings a ui object, and the command itself,
// which comes without one. Copy is taken over in view mode; in edit mode it goes on to the base
// class.
bool CThumbPropHTMLBase::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (id == ConfigureCommand) {
        if (code == CN_UPDATE_COMMAND_UI && ui) {
            ui->Enable(true);
            ui->SetCheck(GetEditMode() ? 1 : 0);
        } else if (code == CN_COMMAND && !ui) {
            SetEditMode(!GetEditMode());
        }
        return true;
    }
    if (id == CopyCommand && !GetEditMode()) {
        if (code == CN_UPDATE_COMMAND_UI && ui)
            ui->Enable(true);
        else if (code == CN_COMMAND && !ui)
            CopyShownHTML();
        return true;
    }
    return CTQGUIHTMLWnd::OnCmdMsg(id, code, ui);
}

// The page as it is shown: the expanded HTML, not the template.
void CThumbPropHTMLBase::CopyShownHTML() {
    CTQClipboardHelper(m_engine).CopyHTML(GetText());
}

uint32_t CThumbPropHTMLBase::TrackPopupMenu(QMenu& menu, const QPoint& screen) {
    return CTQResources::CommandOf(menu.exec(screen));
}

void CThumbPropHTMLBase::contextMenuEvent(QContextMenuEvent* event) {
    Tavora4Menus::Register();
    std::unique_ptr<QMenu> menu = CTQResources::Menu(
        GetEditMode() ? Tavora4Menus::PropPanelEditMenu : Tavora4Menus::PropPanelViewMenu);
    if (!menu)
        return;
    // The items take the main frame's images of their commands.
    for (QAction* action : menu->actions())
        if (action->icon().isNull())
            action->setIcon(CTQResources::Icon(CTQResources::CommandOf(action)));
    // Asks OnCmdMsg for the state of each item; an item that no handler answers for keeps the
    // state it was loaded with.
    for (QAction* action : menu->actions()) {
        CCmdUI ui;
        ui.m_nID = CTQResources::CommandOf(action);
        if (ui.m_nID != 0 && OnCmdMsg(ui.m_nID, CN_UPDATE_COMMAND_UI, &ui))
            action->setEnabled(ui.IsEnabled());
    }
    if (const uint32_t command = TrackPopupMenu(*menu, event->globalPos()))
        OnCmdMsg(command, CN_COMMAND, nullptr);
}

void CThumbPropHTMLBase::SetFrameAccelTable(uint32_t id) {
    if (CThumbFrameHost* host = CThumbFrameHost::Find(this))
        host->SetAccelTable(id);
}

void CThumbPropHTMLBase::ClearFrameAccelTable() {
    if (CThumbFrameHost* host = CThumbFrameHost::Find(this))
        host->ClearAccelTable();
}

void CThumbPropHTMLBase::focusInEvent(QFocusEvent* event) {
    CTQGUIHTMLWnd::focusInEvent(event);
    // Passes the focus on to the control the user works in, the editor or the page, keeping the
    // reason for the change.
    QWidget* inner = GetEditMode() ? static_cast<QWidget*>(Editor()) : &HtmlControl();
    if (inner && inner->isVisible())
        inner->setFocus(event->reason());
    SetFrameAccelTable(GetEditMode() ? ThumbPropHTMLResources::EditAccelTable
                                     : ThumbPropHTMLResources::ViewAccelTable);
}

// The shown page has the focus in view mode: the property window's keys apply.
bool CThumbPropHTMLBase::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &HtmlControl() && !GetEditMode()) {
        if (event->type() == QEvent::FocusIn)
            SetFrameAccelTable(ThumbPropHTMLResources::ViewAccelTable);
        else if (event->type() == QEvent::FocusOut)
            ClearFrameAccelTable();
    }
    // The event goes on to the base class, so watching the focus does not swallow it.
    return CTQGUIHTMLWnd::eventFilter(watched, event);
}

intptr_t CThumbPropHTMLBase::WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // For this message lParam carries a pointer to the notification record, which OnInsertVariable
    // fills in place.
    if (message == CTQGUIMessages::HTMLCtrlWnd())
        return OnHTMLNotify(int(wParam), reinterpret_cast<SMsg*>(lParam));
    return CTQGUIHTMLWnd::WindowProc(message, wParam, lParam);
}

intptr_t CThumbPropHTMLBase::OnHTMLNotify(int code, SMsg* record) {
    switch (code) {
    case MsgInsertVariable:
        return OnInsertVariable(record);
    case MsgEditSetFocus:
        SetFrameAccelTable(ThumbPropHTMLResources::EditAccelTable);
        return 0;
    case MsgEditKillFocus:
        ClearFrameAccelTable();
        return 0;
    default:
        // A "command:" link does nothing here.
        return 0;
    }
}

// Returns 1 when the record's text has been filled in, and 0 for a cancelled choice, a missing
// parser or document, or a failure. A picked name "A" is handed back as "{A}".
intptr_t CThumbPropHTMLBase::OnInsertVariable(SMsg* record) {
    CTQVarParser* parser = AppParser();
    if (!record || !m_document || !parser)
        return 0;
    try {
        const CWaitCursor wait;
        CTQImgVarTable table(m_document);
        if (table.DefineVariables() != Success || table.SetImage(m_shown, true) != Success)
            return 0;
        // The table stays in the parser while the picker is open and leaves it on every way out,
        // exceptions included.
        const CParserTableScope scope(*parser, table);
        const QString name = PickVariable(this);
        if (name.isEmpty())
            return 0;
        record->Text = TQFormat(u"{%s}", name);
        return 1;
    } catch (...) {
        // Exceptions end here with a log entry, so they do not pass through the window procedure.
        LogCurrentException(__LINE__);
        return 0;
    }
}

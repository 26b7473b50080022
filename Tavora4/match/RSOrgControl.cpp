#include "match/RSOrgControl.h"

#include "QDLLogfile.h"
#include "SelLimits.h"
#include "TQCmdUI.h"
#include "TQGUIWinDefs.h"
#include "TQFolder.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "document/TavoraDoc.h"
#include "match/RSOrgCardDelegate.h"
#include "match/RSOrgControlCommands.h"
#include "match/RSOrgControlMenu.h"
#include "match/ResultWnd.h"
#include "shell/ResultHistory.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>

namespace {

CRSOrgControl::CommandHandler& Commands() {
    static CRSOrgControl::CommandHandler handler = &CRSOrgControlCommands::Handle;
    return handler;
}

bool ColorCodingOn() {
    const CTavoraApp* app = TavoraApp();
    const CSettings* settings = app ? app->GetSettings() : nullptr;
    return settings && settings->Data.ShowColorCoding != 0;
}

// The run's limits ask to leave out the originals that found nothing.
bool HidesOriginalsWithoutMatches(const CTQSelector& selector) {
    CTQMemFile stream;
    if (!selector.GetFeature(QString::fromUtf16(SSelLimits::Key), stream))
        return false;
    SSelLimits limits;
    limits.Reset();
    try {
        limits.Load(&stream, true);
    } catch (...) {
        return false;
    }
    return limits.OnlyWithMatches != 0;
}

bool HasMatches(const STQResultSetEntry& entry) {
    return std::any_of(entry.Matches.begin(), entry.Matches.end(),
                       [&](const STQResultSetEntry::SMatch& match) { return match.Oid != entry.Original.Oid; });
}

} // namespace

CRSOrgControl::CommandHandler CRSOrgControl::SetCommandHandler(CommandHandler handler) {
    return std::exchange(Commands(), std::move(handler));
}

CRSOrgControl::CRSOrgControl() : m_delegate(std::make_unique<CRSOrgCardDelegate>(*this)) {
    m_view.setParent(this);
    m_view.setModel(&m_model);
    m_view.setItemDelegate(m_delegate.get());
    m_view.setUniformItemSizes(true);
    m_view.setSelectionMode(QAbstractItemView::SingleSelection);
    m_view.setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_view.setMouseTracking(true);
    m_view.viewport()->installEventFilter(this);
    m_view.installEventFilter(this);
    connect(m_view.selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!m_quiet)
            OnSelChange();
    });
    m_decoders.setMaxThreadCount(1);
    TakeFont();
}

CRSOrgControl::~CRSOrgControl() {
    m_view.viewport()->removeEventFilter(this);
    m_view.removeEventFilter(this);
    DestroyEditor();
    m_decoders.clear();
    m_decoders.waitForDone();
}

void CRSOrgControl::TakeFont() {
    CTavoraApp* app = TavoraApp();
    int height = 0;
    int leading = 0;
    if (app) {
        const CRessourceCache& resources = app->GetResourceCache();
        m_view.setFont(resources.GUIFont);
        height = resources.GUIMetrics.Height;
        leading = resources.GUIMetrics.ExternalLeading;
    }
    if (height <= 0) {
        const QFontMetrics metrics(m_view.font());
        height = metrics.height();
        leading = std::max(0, metrics.leading());
    }
    m_nLineHeight = height + leading + 4;
    m_nStripHeight = (2 * height) / 3;
}

CTQWinEngine* CRSOrgControl::Engine() const {
    return m_document ? m_document->GetWinEngine() : nullptr;
}

int CRSOrgControl::ItemHeightFor(int boxHeight) const {
    return std::max(6 * m_nLineHeight, boxHeight) + 2 * m_nVertMargin;
}

// A narrow list gives the thumbnail at most half its width, never more than its height.
void CRSOrgControl::ApplyBoxRule() {
    const int width = m_view.viewport()->width();
    if (width > 0)
        m_nBoxWidth = std::min(m_nBoxHeight, width / 2);
}

void CRSOrgControl::Init(CTavoraDoc* document, CResultWnd* window) {
    m_document = document;
    m_window = window;
    TakeFont();
    if (CTavoraApp* app = TavoraApp()) {
        // The ground between and below the cards.
        QPalette palette = m_view.palette();
        palette.setColor(QPalette::Base, QColorOf(app->GetResourceCache().ThCtrlBkColor));
        m_view.setPalette(palette);
    }
    if (CTQWinEngine* engine = Engine()) {
        const STQThumbInfoNew info = engine->GetThumbInfo();
        m_nBoxWidth = int(std::min<uint32_t>(info.MaxWidth, MaxBoxSide));
        m_nBoxHeight = int(std::min<uint32_t>(info.MaxHeight, MaxBoxSide));
    }
    ApplyBoxRule();
    m_nItemHeight = ItemHeightFor(m_nBoxHeight) + (ColorCodingOn() ? m_nStripHeight : 0);
}

void CRSOrgControl::ShowResult(uint32_t resultNumber) {
    DestroyEditor();
    m_quiet = true;
    m_model.Reset({}, m_nItemHeight);
    m_quiet = false;
    m_nLastShownRow = -1;
    m_records.clear();
    m_oidKeys.clear();
    m_oidIndexed = false;
    m_keptThumbnails.clear();
    ++m_generation;
    m_nResultNumber = resultNumber;
    const SResultEntry* entry = m_document ? m_document->FindResultEntry(int32_t(resultNumber)) : nullptr;
    if (!entry) {
        LogText(u"Result record not found"_qs, __LINE__);
        setEnabled(false);
        return;
    }
    if (!entry->Selector.Properties().NeedsOriginals) {
        if (m_window)
            m_window->SelectOriginal(1, false);
        hide();
        setEnabled(false);
        return;
    }
    const bool skipEmpty = HidesOriginalsWithoutMatches(entry->Selector);
    const std::vector<STQResultSetEntry>& entries = entry->ResultSet.Properties().Entries;
    std::vector<int32_t> keys;
    std::vector<uint32_t> oids;
    keys.reserve(entries.size());
    oids.reserve(entries.size());
    m_records.reserve(entries.size());
    for (const STQResultSetEntry& original : entries) {
        if (skipEmpty && !HasMatches(original))
            continue;
        const auto key = int32_t(keys.size());
        m_records.emplace_back(std::in_place, original);
        keys.push_back(key);
        oids.push_back(original.Original.Oid);
    }
    const int fillHeight = m_nItemHeight;
    CTQEngine::SThumbSetInfo sizes;
    if (CTQWinEngine* engine = Engine(); engine && engine->GetThumbSetInfo(oids, sizes) == TQErr::Ok) {
        m_nBoxWidth = std::min(sizes.MaxWidth, MaxBoxSide);
        m_nBoxHeight = std::min(sizes.MaxHeight, MaxBoxSide);
    }
    m_nItemHeight = ItemHeightFor(m_nBoxHeight);
    ApplyBoxRule();
    if (ColorCodingOn())
        m_nItemHeight += m_nStripHeight;
    m_quiet = true;
    m_model.Reset(std::move(keys), fillHeight);
    m_quiet = false;
    if (isHidden())
        show();
    setEnabled(true);
    SetCurSel(GetCount() > 0 ? 0 : -1);
    OnSelChange();
}

int CRSOrgControl::GetCurSel() const {
    const QModelIndex current = m_view.selectionModel()->currentIndex();
    return current.isValid() && m_view.selectionModel()->isSelected(current) ? current.row() : -1;
}

void CRSOrgControl::SetCurSel(int row) {
    m_quiet = true;
    if (row < 0 || row >= GetCount())
        m_view.selectionModel()->clear();
    else
        m_view.selectionModel()->setCurrentIndex(m_model.index(row), QItemSelectionModel::ClearAndSelect);
    m_quiet = false;
}

void CRSOrgControl::OnSelChange() {
    const int row = GetCurSel();
    if (row != m_nLastShownRow) {
        if (const SOriginalItem* item = GetItem(row)) {
            m_nLastShownRow = row;
            if (m_window)
                m_window->SelectOriginal(item->EntryNumber, false);
        }
    }
    if (row == m_nLastShownRow && row < 0) {
        if (m_window)
            m_window->SelectOriginal(0, true);
        setEnabled(false);
    }
}

bool CRSOrgControl::HasPrevious() const {
    return GetCount() > 0 && GetCurSel() >= 1;
}

void CRSOrgControl::SelectPrevious() {
    if (const int row = GetCurSel(); row > 0) {
        SetCurSel(row - 1);
        OnSelChange();
    }
}

bool CRSOrgControl::HasNext() const {
    return GetCount() > 0 && GetCurSel() < GetCount() - 1;
}

void CRSOrgControl::SelectNext() {
    if (const int row = GetCurSel(); row < GetCount() - 1) {
        SetCurSel(row + 1);
        OnSelChange();
    }
}

CRSOrgControl::SOriginalItem* CRSOrgControl::GetItem(int row) {
    if (row < 0)
        return nullptr;
    return FindRecord(m_model.KeyAt(row));
}

CRSOrgControl::SOriginalItem* CRSOrgControl::FindRecord(int32_t key) {
    if (key < 0 || size_t(key) >= m_records.size() || !m_records[size_t(key)])
        return nullptr;
    return &*m_records[size_t(key)];
}

const CRSOrgControl::SOriginalItem* CRSOrgControl::GetItem(int row) const {
    return const_cast<CRSOrgControl*>(this)->GetItem(row);
}

void CRSOrgControl::IndexOids() const {
    if (m_oidIndexed)
        return;
    for (size_t key = 0; key < m_records.size(); ++key)
        if (m_records[key])
            m_oidKeys[m_records[key]->Oid].push_back(int32_t(key));
    m_oidIndexed = true;
}

int CRSOrgControl::FindRowByOID(uint32_t oid) const {
    IndexOids();
    const auto found = m_oidKeys.find(oid);
    return found == m_oidKeys.end() || found->second.empty() ? -1 : m_model.RowOfKey(found->second.front());
}

bool CRSOrgControl::IsBusy() const {
    const CTavoraApp* app = TavoraApp();
    return app && app->IdleLockCount() > 0;
}

bool CRSOrgControl::IsDatabaseWritable() const {
    const CTQWinEngine* engine = Engine();
    return engine && engine->IsMutable() && !IsBusy();
}

bool CRSOrgControl::IsItemOnline(const SOriginalItem* item) const {
    const CTQWinEngine* engine = Engine();
    if (!item || !engine)
        return false;
    if (item->Oid != 0)
        return engine->FileSys().IsFileOnline(item->Oid) == TQErr::Ok;
    return engine->FileSys().FileExists(item->URI);
}

bool CRSOrgControl::IsItemReadOnly(const SOriginalItem* item) const {
    const CTQWinEngine* engine = Engine();
    if (!item || !engine)
        return false;
    return item->Oid != 0 ? !engine->FileSys().IsFileMutable(item->Oid) : !engine->FileSys().IsFileMutable(item->URI);
}

CRect CRSOrgControl::GetNameRect(const CRect& item) const {
    return CRect(item.left + m_nBoxWidth + 2 * m_nHorzMargin, item.top + m_nVertMargin,
                 RectWidth(item) - m_nHorzMargin, item.top + m_nLineHeight);
}

QString CRSOrgControl::GetMediaSerial(uint32_t oid) const {
    const CTQWinEngine* engine = Engine();
    uint32_t folderOid = 0;
    CTQFolder folder;
    QString label;
    QString serial;
    if (!engine || engine->GetFileFolder(oid, folderOid) != TQErr::Ok ||
        engine->GetFolder(folderOid, folder) != TQErr::Ok ||
        !engine->FileSys().GetFolderMediaInfo(folder.URI(), label, serial))
        return {};
    return serial;
}

// Updates reach the handler also without a record, so that it disables its commands; a
// command without a record does nothing.
bool CRSOrgControl::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (m_editor && m_editor->OnCmdMsg(id, ui))
        return true;
    if (code != CN_UPDATE_COMMAND_UI && !GetItem(GetCurSel()))
        return false;
    if (id == RenameCommand && code == CN_COMMAND && !ui) {
        const SOriginalItem* item = GetItem(GetCurSel());
        return IsItemOnline(item) && IsDatabaseWritable() && !IsItemReadOnly(item) && BeginRename(GetCurSel());
    }
    const CommandHandler& handler = Commands();
    return handler && handler(*this, id, code, ui);
}

void CRSOrgControl::LogError(uint32_t code, int line) const {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddError(code, line, u"RSOrgControl");
}

void CRSOrgControl::LogText(const QString& text, int line) const {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddError(text, line, u"RSOrgControl");
}

void CRSOrgControl::Repaint() {
    m_view.viewport()->update();
}

void CRSOrgControl::resizeEvent(QResizeEvent* event) {
    IRSOrgControl::resizeEvent(event);
    m_view.setGeometry(rect());
}

bool CRSOrgControl::OnKeyPress(QKeyEvent* key) {
    if (key->key() == Qt::Key_Delete) {
        const SOriginalItem* item = GetItem(GetCurSel());
        if (item && IsDatabaseWritable() && IsItemOnline(item)) {
            const CommandHandler& handler = Commands();
            if (handler)
                handler(*this, DeleteCommand, CN_COMMAND, nullptr);
        }
        return true;
    }
    if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) {
        if (m_window)
            m_window->PostSwitchPanes();
        return true;
    }
    return false;
}

void CRSOrgControl::OnKeyboardContextMenu() {
    const QModelIndex current = m_view.selectionModel()->currentIndex();
    if (!current.isValid())
        return;
    const QPoint at = m_view.visualRect(current).center();
    CRSOrgControlMenu(*this).Show(at, m_view.viewport()->mapToGlobal(at));
}

bool CRSOrgControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_view) {
        if (event->type() == QEvent::KeyPress)
            return OnKeyPress(static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::ContextMenu) {
            OnKeyboardContextMenu();
            return true;
        }
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            Repaint();
        return false;
    }
    if (watched != m_view.viewport())
        return false;
    if (event->type() == QEvent::MouseMove)
        OnSetCursor(static_cast<QMouseEvent*>(event)->position().toPoint());
    if (event->type() == QEvent::ContextMenu) {
        const auto* request = static_cast<QContextMenuEvent*>(event);
        CRSOrgControlMenu(*this).Show(request->pos(), request->globalPos());
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        CRSOrgControlCommands(*this).DoubleClick();
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        // The view selects the line first, so the click renames the line it selected.
        m_view.viewport()->removeEventFilter(this);
        QCoreApplication::sendEvent(m_view.viewport(), event);
        m_view.viewport()->installEventFilter(this);
        OnMousePress(at);
        return true;
    }
    return false;
}

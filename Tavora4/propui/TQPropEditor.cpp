#include "propui/TQPropEditor.h"

#include "KSWindowMessage.h"
#include "KSWindowMessageEvent.h"
#include "QDLLogfile.h"
#include "TQMessageBox.h"
#include "TQPropDB.h"
#include "TQWinEngine.h"
#include "propui/DlgPropDBReferencePicker.h"
#include "propui/PropWndCombo.h"
#include "propui/PropWndDateTime.h"
#include "propui/PropWndEdit.h"
#include "propui/PropWndRefCombo.h"
#include "thumbs/ThumbFrameHost.h"
#include "shell/TavoraApp.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScrollBar>
#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t Ok = 10001;
// A column's display height beyond this is a damaged definition, not a wish.
constexpr uint32_t MaxDisplayLines = 100;

} // namespace

CTQPropEditor::CTQPropEditor(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    m_linkTimer.setParent(this);
    m_linkTimer.setObjectName(QStringLiteral("TQPropEditorLinkTimer9981"));
    m_linkTimer.setSingleShot(true);
    m_linkTimer.setInterval(LinkTimerMs);
    connect(&m_linkTimer, &QTimer::timeout, this, [this] { OnTimer(LinkTimerId); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        viewport()->update();
        if (m_scrollingItself)
            return;
        m_scrollPos = value;
        StopEdit(false);
    });
    CreateButtonPictures();
    SetUpFonts(font());
}

CTQPropEditor::~CTQPropEditor() {
    m_closingEditor = true;
}

uint32_t CTQPropEditor::EditorMessage() {
    static const uint32_t message = KSWindowMessage::Register(QStringLiteral("Tavora_TQPropEditorMsg"));
    return message;
}

const std::vector<CTQPropEditor::SAccel>& CTQPropEditor::FrameAccelTable() {
    static const std::vector<SAccel> table{
        {QKeySequence(Qt::CTRL | Qt::Key_C), 57634},
        {QKeySequence(Qt::CTRL | Qt::Key_V), 57637},
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), 57643},
        {QKeySequence(Qt::Key_F3), 34331},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 32962},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), 32963},
        {QKeySequence(Qt::CTRL | Qt::Key_X), 57635},
        {QKeySequence(Qt::CTRL | Qt::Key_Z), 57643},
    };
    return table;
}

// The record picker dialog without Clear: a copy always takes a value from a record.
CTQPropEditor::RecordPicker& CTQPropEditor::Picker() {
    static RecordPicker picker = [](CTQPropEditor& editor, uint32_t set,
                                    uint32_t column) -> std::optional<uint32_t> {
        CDlgPropDBReferencePicker dialog(editor.m_engine, set, column, false,
                                         u"rTQPropEditRefPickerPos"_qs, &editor);
        if (dialog.exec() != IDOK)
            return std::nullopt;
        return dialog.m_nPickedRecord;
    };
    return picker;
}

CTQPropEditor::LinkOpener& CTQPropEditor::Opener() {
    static LinkOpener opener = [](const QString& link) { return CTavoraApp::OpenWithBrowser(link); };
    return opener;
}

CTQPropEditor::RecordPicker CTQPropEditor::SetRecordPicker(RecordPicker picker) {
    return std::exchange(Picker(), std::move(picker));
}

CTQPropEditor::LinkOpener CTQPropEditor::SetLinkOpener(LinkOpener opener) {
    return std::exchange(Opener(), std::move(opener));
}

void CTQPropEditor::Init(CTQWinEngine* engine, bool frameAccelerators) {
    m_engine = engine;
    m_frameAccelerators = frameAccelerators;
    if (m_initialised)
        return;
    setAttribute(Qt::WA_AlwaysShowToolTips);
    m_scrollPos = 0;
    // The program's default font for windows, and the same underlined for hyperlinks.
    SetUpFonts(QApplication::font());
    setFont(m_font);
    m_initialised = true;
}

void CTQPropEditor::SetUpFonts(const QFont& font) {
    m_font = font;
    m_underlined = font;
    m_underlined.setUnderline(true);
    const QFontMetrics metrics(m_font);
    m_lineHeight = metrics.height() + 2;
    m_externalLeading = std::max(0, metrics.leading());
}

CTQPropDB* CTQPropEditor::Database() const {
    return m_engine ? m_engine->GetPropertyDatabase() : nullptr;
}

int CTQPropEditor::RowHeight(const CTQTable::STQColumn& column) const {
    const int lines = int(std::clamp<uint32_t>(column.displayHint, 1, MaxDisplayLines));
    return lines * m_lineHeight + (lines - 1) * m_externalLeading + 8;
}

int CTQPropEditor::LabelTextWidth(const QString& label) const {
    return QFontMetrics(m_font).horizontalAdvance(label);
}

void CTQPropEditor::RecomputeLabelWidth() {
    int widest = 0;
    for (const SEntry& entry : m_entries)
        widest = std::max(widest, LabelTextWidth(m_rows.at(entry.key).label));
    m_labelWidth = widest + LabelExtra;
}

void CTQPropEditor::SetItems(const std::vector<STQPropEditorItem>& items) {
    const int top = GetTopIndex();
    StopEdit(true);
    m_modified = false;
    m_entries.clear();
    m_rows.clear();
    m_lastKey = 0;
    m_curSel = -1;
    m_hotRow = -1;
    m_entries.reserve(items.size());
    for (const STQPropEditorItem& item : items) {
        const uint32_t key = ++m_lastKey;
        m_rows.emplace(key, item);
        m_entries.push_back({key, RowHeight(item.column)});
    }
    RecomputeLabelWidth();
    UpdateScrollRange();
    ScrollTo(top);
    viewport()->update();
}

void CTQPropEditor::GetItems(std::vector<STQPropEditorItem>& items) const {
    items.clear();
    for (const auto& [key, row] : m_rows)
        if (row.kind == STQPropEditorItem::KindProperty)
            items.push_back(row);
}

const STQPropEditorItem* CTQPropEditor::GetRow(int index) const {
    if (index < 0 || index >= GetCount())
        return nullptr;
    const auto it = m_rows.find(m_entries[size_t(index)].key);
    return it == m_rows.end() ? nullptr : &it->second;
}

STQPropEditorItem* CTQPropEditor::Row(int index) {
    return const_cast<STQPropEditorItem*>(std::as_const(*this).GetRow(index));
}

int CTQPropEditor::GetTopIndex() const {
    return verticalScrollBar()->value();
}

void CTQPropEditor::UpdateScrollRange() {
    // The last top row is the first from which the rest of the list fits the window.
    const int height = viewport()->height();
    int top = GetCount();
    int used = 0;
    while (top > 0 && used + m_entries[size_t(top - 1)].height <= height)
        used += m_entries[size_t(--top)].height;
    m_scrollingItself = true;
    verticalScrollBar()->setRange(0, std::min(top, std::max(0, GetCount() - 1)));
    verticalScrollBar()->setPageStep(std::max(1, GetCount() - top));
    verticalScrollBar()->setSingleStep(1);
    m_scrollingItself = false;
}

void CTQPropEditor::ScrollTo(int index) {
    m_scrollingItself = true;
    verticalScrollBar()->setValue(index);
    m_scrollingItself = false;
}

void CTQPropEditor::EnsureVisible(int index) {
    if (index < GetTopIndex()) {
        ScrollTo(index);
        return;
    }
    while (GetTopIndex() < index && GetItemRect(index).bottom() >= viewport()->height() &&
           GetTopIndex() < verticalScrollBar()->maximum())
        ScrollTo(GetTopIndex() + 1);
}

QRect CTQPropEditor::GetItemRect(int index) const {
    if (index < 0 || index >= GetCount())
        return {};
    const int top = GetTopIndex();
    int y = 0;
    for (int i = std::min(top, index); i < std::max(top, index); ++i)
        y += m_entries[size_t(i)].height;
    if (index < top)
        y = -y;
    return QRect(0, y, viewport()->width(), m_entries[size_t(index)].height);
}

QRect CTQPropEditor::GetButtonRect(int index) const {
    const QRect item = GetItemRect(index);
    return QRect(item.left() + 4, item.top() + 4, ButtonSize, ButtonSize);
}

int CTQPropEditor::ItemFromPoint(const QPoint& point) const {
    if (point.x() < 0 || point.x() >= viewport()->width() || point.y() < 0)
        return -1;
    int y = 0;
    for (int i = GetTopIndex(); i < GetCount(); ++i) {
        y += m_entries[size_t(i)].height;
        if (point.y() < y)
            return i;
        if (y >= viewport()->height())
            break;
    }
    return -1;
}

bool CTQPropEditor::InValueArea(int index, const QPoint& point) const {
    return GetItemRect(index).contains(point) && point.x() > m_labelWidth;
}

bool CTQPropEditor::IsUsableReference(const CTQTable::STQColumn& column) const {
    return column.valueType == CTQProperty::eReference && column.referencedSet != 0 &&
           column.referencedColumn != 0;
}

bool CTQPropEditor::ReadReferencedSet(const CTQTable::STQColumn& column, CTQTable& set) const {
    CTQPropDB* database = Database();
    set = CTQTable(column.referencedSet);
    return database && database->GetTable(set) == Ok;
}

uint32_t CTQPropEditor::ReferencedRecord(const CTQProperty& value) {
    if (value.GetType() != CTQProperty::eReference && value.GetType() != CTQProperty::eUInt)
        return 0;
    uint32_t record = 0;
    std::memcpy(&record, value.Data().value.data(), sizeof record);
    return record;
}

QString CTQPropEditor::ValueText(const STQPropEditorItem& row) const {
    if (row.column.valueType != CTQProperty::eReference)
        return row.value.String();
    const uint32_t record = ReferencedRecord(row.value);
    CTQPropDB* database = Database();
    if (!IsUsableReference(row.column) || record == 0 || !database)
        return {};
    STQPropColumnData cell;
    if (database->GetColumn(row.column.referencedSet, record, row.column.referencedColumn, cell) != Ok)
        return {};
    return cell.value.String();
}

int CTQPropEditor::ButtonIndex(int index) const {
    const STQPropEditorItem* row = GetRow(index);
    if (!row || row->kind != STQPropEditorItem::KindProperty)
        return -1;
    if (row->column.valueType == CTQProperty::eReference) {
        // A reference expands its record or shows no button: its button never copies.
        CTQTable set;
        if (!IsUsableReference(row->column) || !ReadReferencedSet(row->column, set) ||
            set.Columns().size() < 2)
            return -1;
        return row->expanded ? 2 : 0;
    }
    if (row->readOnly)
        return -1;
    return row->column.valueType == CTQProperty::eURL ? 6 : 4;
}

QString CTQPropEditor::ToolTipText(const QPoint& point) const {
    const int index = ItemFromPoint(point);
    const STQPropEditorItem* row = GetRow(index);
    if (!row || point.x() <= m_labelWidth)
        return {};
    return row->column.description;
}

void CTQPropEditor::EditItem(int index) {
    if (index < 0)
        index = m_scrollPos;
    if (index < 0 || index >= GetCount())
        return;
    m_curSel = index;
    // Scrolled first, so that the in-place editor opens where the row then lies.
    ScrollTo(index);
    StartEdit(index);
}

void CTQPropEditor::EndEdit(bool discard) {
    if (m_editRow >= 0)
        StopEdit(discard);
}

void CTQPropEditor::MoveEdit(bool backwards) {
    const int from = m_editRow;
    StopEdit(false);
    const int count = GetCount();
    if (count == 0)
        return;
    int target = 0;
    if (backwards)
        target = from <= 0 ? count - 1 : from - 1;
    else
        target = from + 1 >= count ? 0 : from + 1;
    m_curSel = target;
    EnsureVisible(target);
    StartEdit(target);
}

void CTQPropEditor::ExpandReference(int index, bool expand) {
    // Rows below move: an edit open elsewhere ends first, so it keeps its own row.
    if (m_editRow >= 0 && m_editRow != index)
        StopEdit(false);
    STQPropEditorItem* row = Row(index);
    if (!row)
        return;
    try {
        if (!expand) {
            while (const STQPropEditorItem* next = GetRow(index + 1)) {
                if (next->kind != STQPropEditorItem::KindSubRow)
                    break;
                m_rows.erase(m_entries[size_t(index + 1)].key);
                m_entries.erase(m_entries.begin() + index + 1);
            }
            RecomputeLabelWidth();
            Row(index)->expanded = false;
        } else {
            CTQTable set;
            if (!ReadReferencedSet(row->column, set))
                return;
            CTQPropDB::Record cells;
            const uint32_t record = ReferencedRecord(row->value);
            const bool haveCells =
                record != 0 && Database()->GetRecord(row->column.referencedSet, record, cells) == Ok;
            std::vector<CTQTable::STQColumn> columns = set.Columns();
            std::stable_sort(columns.begin(), columns.end(), [](const auto& a, const auto& b) {
                return a.displayOrder < b.displayOrder;
            });
            int at = index + 1;
            for (const CTQTable::STQColumn& column : columns) {
                STQPropEditorItem sub;
                sub.kind = STQPropEditorItem::KindSubRow;
                sub.readOnly = true;
                sub.label = column.name;
                sub.setOid = row->column.referencedSet;
                sub.column = column;
                sub.database = Database();
                CTQTable::Cells::const_iterator cell;
                if (haveCells && CTQTable::GetColumnData(column.columnOid, std::as_const(cells), cell))
                    sub.value = cell->value;
                const uint32_t key = ++m_lastKey;
                m_entries.insert(m_entries.begin() + at++, {key, RowHeight(column)});
                m_labelWidth = std::max(m_labelWidth, LabelTextWidth(sub.label) + LabelExtra);
                m_rows.emplace(key, std::move(sub));
            }
            Row(index)->expanded = true;
        }
    } catch (const std::exception& e) {
        LogException(e.what(), __LINE__);
    }
    UpdateScrollRange();
    viewport()->update();
}

void CTQPropEditor::MarkChanged(int index) {
    if (STQPropEditorItem* row = Row(index))
        row->modified = true;
    m_modified = true;
    viewport()->update();
    KSWindowMessageEvent::Send(QPointer<QObject>(parentWidget()), EditorMessage(), 0, index);
}

void CTQPropEditor::LogException(const char* what, int line) const {
    CQDLLogfile* log = m_engine ? m_engine->LogFile() : nullptr;
    if (!log)
        return;
    if (what)
        log->AddError(10003, QString::fromUtf8(what), line, u"TQPropEditor");
    else
        log->AddError(10002, line, u"TQPropEditor");
}

bool CTQPropEditor::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    return m_edit && m_edit->hasFocus() && m_edit->OnCmdMsg(id, code, ui);
}

void CTQPropEditor::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    if (m_frameAccelerators)
        if (CThumbFrameHost* host = CThumbFrameHost::Find(this))
            host->SetAccelTable(FrameAccelTableId);
}

void CTQPropEditor::focusOutEvent(QFocusEvent* event) {
    ReleaseButton();
    QAbstractScrollArea::focusOutEvent(event);
    if (m_frameAccelerators)
        if (CThumbFrameHost* host = CThumbFrameHost::Find(this))
            host->ClearAccelTable();
}

void CTQPropEditor::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRange();
    if (m_editRow < 0)
        return;
    // The in-place editor follows the new size, holding the row's stored value.
    const int row = m_editRow;
    StopEdit(true);
    StartEdit(row);
}

bool CTQPropEditor::event(QEvent* event) {
    if (event->type() == KSWindowMessageEvent::EventType()) {
        auto* message = static_cast<KSWindowMessageEvent*>(event);
        if (OnEditorMessage(*message)) {
            message->SetReply(0);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

bool CTQPropEditor::OnEditorMessage(const KSWindowMessageEvent& message) {
    const uint32_t id = message.Message();
    const bool refCombo = id == CPropWndRefCombo::Message();
    if (id != CPropWndEdit::Message() && id != CPropWndCombo::Message() &&
        id != CPropWndDateTime::Message() && !refCombo)
        return false;
    if (m_closingEditor)
        return true;
    if (message.WParam() == 0) {
        if (message.LParam() == 0) {
            StopEdit(true);
        } else {
            m_modified = true;
            StopEdit(false);
        }
    } else if (message.WParam() == 1) {
        MoveEdit(message.LParam() != 0);
    } else if (message.WParam() == 2 && refCombo) {
        OnReferenceChanged();
    }
    return true;
}

void CTQPropEditor::OnReferenceChanged() {
    STQPropEditorItem* row = Row(m_editRow);
    if (!row || !row->expanded || !m_refCombo)
        return;
    row->value.SetNull();
    row->value.SetReference(m_refCombo->GetValue());
    const int index = m_editRow;
    ExpandReference(index, false);
    ExpandReference(index, true);
}

// The tabs, the lists and the bar's copy of the configuration: creation, loading, saving
// and the check for a newer stored copy.
#include "thumbs/OCCTab.h"

#include "KSWindowMessage.h"
#include "KSWindowMessageEvent.h"
#include "QDLLogfile.h"
#include "TQBlobStore.h"
#include "TQProfile.h"
#include "TQWinEngine.h"
#include "TQWnd.h"
#include "WaitCursor.h"
#include "res/Tavora4Bitmaps.h"
#include "res/Tavora4Strings.h"
#include "shell/RessourceCache.h"
#include "shell/TavoraApp.h"
#include "thumbs/ThumbLog.h"

#include <QEvent>
#include <QIcon>
#include <QPixmap>
#include <QScrollBar>

namespace {

constexpr char16_t kSource[] = u"ThumbOCContainer";
constexpr int kDetail = 4;
const QString kSection = QStringLiteral("OCC");
const QString kActiveTab = QStringLiteral("ActiveTab");

void LogInfo(QStringView text, int line) {
    if (CQDLLogfile* log = CTavoraApp::GetLogFile())
        log->AddInformal(text, kDetail, line, kSource);
}

// The row at the top of the list's view, -1 for an empty list.
int TopRow(const COCCListBox& list) { return list.indexAt(QPoint(1, 1)).row(); }

void ScrollToRow(COCCListBox& list, int row) {
    if (row > 0 && row < list.count())
        list.scrollToItem(list.item(row), QAbstractItemView::PositionAtTop);
}

} // namespace

COCCTab::COCCTab(QWidget* pane, TQDatabaseDocument* document)
    : QWidget(pane), m_pane(pane), m_tabs(this), m_config(nullptr, document) {
    CTQWnd::SetDlgCtrlID(this, ControlId);
    setFocusPolicy(Qt::StrongFocus);
    m_reload.setObjectName(QStringLiteral("OCCReload"));
    m_reload.setSingleShot(true);
    m_reload.setInterval(0);
    connect(&m_reload, &QTimer::timeout, this, [this] { LoadConfiguration(m_config.Id); });
}

COCCTab::~COCCTab() {
    CTQProfile::WriteInt(kSection, kActiveTab, m_activeKind);
    // Every change of the bar was saved when it was made: when another bar has stored a
    // newer copy since, writing this one back would lose that bar's buttons.
    if (m_config.Id != 0 && !StoredIsNewer())
        SaveConfiguration(m_config.Id);
}

uint32_t COCCTab::Message() {
    static const uint32_t message = KSWindowMessage::Register(QStringLiteral("Tavora_ThumbOCCMsg"));
    return message;
}

void COCCTab::Create() {
    if (CTavoraApp* app = TavoraApp())
        setFont(app->GetResourceCache().GUIFont);
    m_tabs.setFont(font());
    m_tabs.setExpanding(false);
    m_tabs.setIconSize(QSize(ImageWidth, ImageWidth));
    const QImage strip = LoadTavora4Bitmap(TabBitmap);
    const QStringList names = LoadTavora4String(KindNamesString).split(u';');
    for (int i = 0; i < names.size(); ++i) {
        const QRect cell(i * ImageWidth, 0, ImageWidth, strip.height());
        const int tab = m_tabs.addTab(names[i]);
        if (!strip.isNull() && cell.right() < strip.width())
            m_tabs.setTabIcon(tab, QIcon(QPixmap::fromImage(strip.copy(cell))));
    }
    for (int k = 0; k < OCCKindCount; ++k) {
        auto list = std::make_unique<COCCListBox>(this);
        CTQWnd::SetDlgCtrlID(list.get(), FirstListId + uint32_t(k));
        list->Setup();
        list->installEventFilter(this);
        m_lists[size_t(k)] = std::move(list);
    }
    connect(&m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (!m_selecting && index >= 0)
            SelectKind(index);
    });
    const int stored = CTQProfile::GetInt(kSection, kActiveTab, 0);
    SelectKind(stored < 0 || stored > OCCKindCount - 1 ? 0 : stored);
    LayOutLists();
}

void COCCTab::AttachEngine(CTQWinEngine* engine) {
    m_engine = engine;
    m_config.SetEngine(engine);
    if (!engine)
        return;
    uint32_t id = engine->GetActiveOCC();
    CTQBlobStore* store = engine->GetOCC();
    int64_t count = 0;
    if (store && store->GetCount(count) == 0 && count == 0) {
        // A store without records gets its first configuration, empty.
        id = 0;
        m_config.Save(id);
        m_loadedStamp = m_config.Stamp;
    }
    LoadConfiguration(store && id != 0 && store->HasOid(id) ? id : 1);
}

void COCCTab::LoadConfiguration(uint32_t id) {
    if (!m_engine || id == 0)
        return;
    const CWaitCursor wait;
    LogInfo(u"Loading OCC items", __LINE__);
    try {
        // A failed load leaves an empty configuration behind: the bar keeps its own copy
        // and lists then, so that no later save writes the empty one over the record.
        COCCConfig loaded(m_engine, m_config.GetDocument());
        if (!loaded.Load(id))
            return;
        m_config = loaded;
        m_loadedStamp = m_config.Stamp;
        // Most notices that ask for a reload change no button, and a list that would get
        // the rows it has keeps them, with its place and its current row.
        bool refilled = false;
        for (int k = 0; k < OCCKindCount; ++k) {
            COCCListBox& list = List(k);
            const COCCConfig::ItemList& items = m_config.Items(EOCCKind(k));
            if (list.IsFilledWith(items))
                continue;
            const int top = TopRow(list);
            list.Fill(items);
            ScrollToRow(list, top);
            refilled = true;
        }
        if (refilled)
            update();
        // Naming the active record writes the database's settings: a reload of the same
        // record has nothing to write.
        if (m_engine->GetActiveOCC() != m_config.Id)
            m_engine->SetActiveOCC(m_config.Id);
        LogInfo(u"Done", __LINE__);
    } catch (...) {
        LogThumbException(__LINE__, kSource);
        LogInfo(u"Failed", __LINE__);
    }
}

void COCCTab::SaveConfiguration(uint32_t id) {
    if (!m_engine)
        return;
    const CWaitCursor wait;
    LogInfo(u"Saving OCC items", __LINE__);
    try {
        if (m_engine->IsOpen()) {
            m_config.Save(id);
            m_loadedStamp = m_config.Stamp;
        }
        LogInfo(u"Done", __LINE__);
    } catch (...) {
        LogThumbException(__LINE__, kSource);
        LogInfo(u"Failed", __LINE__);
    }
}

bool COCCTab::StoredStamp(double& stamp) {
    if (!m_engine || !m_engine->IsOpen())
        return false;
    CTQBlobStore* store = m_engine->GetOCC();
    // Only the time stamp is wanted: no byte of the record is copied.
    char none = 0;
    return store && store->Get(m_config.Id, &none, 0, &stamp) == 0;
}

bool COCCTab::StoredIsNewer() {
    double stamp = 0;
    return StoredStamp(stamp) && stamp > m_loadedStamp;
}

void COCCTab::ReloadIfNewer() {
    if (!StoredIsNewer())
        return;
    LoadConfiguration(m_config.Id);
}

void COCCTab::SelectKind(int kind) {
    if (kind < 0 || kind >= OCCKindCount)
        return;
    ReloadIfNewer();
    m_selecting = true;
    m_tabs.setCurrentIndex(kind);
    m_selecting = false;
    for (const auto& list : m_lists) {
        list->setEnabled(false);
        list->hide();
    }
    List(kind).setEnabled(true);
    List(kind).show();
    m_activeKind = kind;
}

// A pending reload already runs at the next turn of the event loop: starting the timer
// again for each of a thousand notices would only cost a thousand timer registrations.
void COCCTab::RequestReload() {
    if (!m_reload.isActive())
        m_reload.start();
}

void COCCTab::LayOutLists() {
    const int top = m_tabs.sizeHint().height();
    m_tabs.setGeometry(0, 0, width(), top);
    const QRect area(0, top, width(), std::max(0, height() - top));
    for (const auto& list : m_lists) {
        list->setGeometry(area);
        list->update();
    }
}

// The rows' heights follow the width: the configuration is filled in again.
void COCCTab::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOutLists();
    RequestReload();
}

void COCCTab::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    ReloadIfNewer();
    List(m_activeKind).setFocus();
}

void COCCTab::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    ReloadIfNewer();
}

bool COCCTab::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && watched == &List(m_activeKind))
        ReloadIfNewer();
    return QWidget::eventFilter(watched, event);
}

bool COCCTab::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        ReloadIfNewer();
    if (event->type() == KSWindowMessageEvent::EventType()) {
        auto* message = static_cast<KSWindowMessageEvent*>(event);
        if (message->Message() == COCCListBox::NotifyMessage && message->LParam() != 0) {
            OnListNotify(uint32_t(message->WParam()),
                         *reinterpret_cast<const COCCListBox::SNotify*>(message->LParam()));
            message->SetReply(0);
            return true;
        }
    }
    if (event->type() == QEvent::WhatsThis && m_pane)
        return QCoreApplication::sendEvent(m_pane, event);
    return QWidget::event(event);
}

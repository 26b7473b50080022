/*
 * Builds new names for a list of files, shows them beside the old ones and hands the list back
 * once the names pass the checks. SetFiles gives m_renamer its items; OnInitDialog then fills the
 * boxes, loads the stored settings and schedules the first preview. Edits to the mask, the numbers
 * or the case option start m_previewTimer, which leads to UpdatePreview; that rebuilds the names
 * in place, and RefreshList marks duplicates and refreshes the model. Sorting and moving reorder
 * the same items and end in UpdatePreview too. OnOK previews once more before it checks, saves and
 * accepts.
 */
#include "document/DlgSmartRename.h"

#include "DialogLayout.h"
#include "KSWindowMessageEvent.h"
#include "QDLLogfile.h"
#include "TQCatFile.h"
#include "TQException.h"
#include "TQFormat.h"
#include "TQMessageBox.h"
#include "TQProfile.h"
#include "TQResultCodes.h"
#include "TQSorter.h"
#include "TQStringTable.h"
#include "TQThumb.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "document/SRMaskCombo.h"
#include "document/SRRenameListModel.h"
#include "document/SRSpinBox.h"
#include "document/SmartRenameRun.h"
#include "document/TQDatabaseDocument.h"
#include "foundation/DisplayGamma.h"
#include "foundation/TQResources.h"
#include "foundation/TQVarButton.h"
#include "res/Tavora4Html.h"
#include "res/Tavora4Pictures.h"
#include "res/Tavora4Strings.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <unordered_map>
#include <utility>

namespace {

constexpr char16_t Source[] = u"DlgSmartRename";
const QString Section = QStringLiteral("SmartRenamer");
constexpr uint32_t TextOldName = 10500;
constexpr uint32_t TextNewName = 10501;
constexpr uint32_t TextManual = 10502;
constexpr uint32_t TextReadOnlyLeftOut = 10503;
constexpr uint32_t TextDuplicates = 10506;
constexpr uint32_t TextEmptyName = 10507;
constexpr uint32_t TipHtml = 6480;
constexpr int TipWidth = 400;
constexpr uint32_t TipAlign = 4;
constexpr int FramePixels = 2;
// The proportions of the thumbnails in the list.
constexpr int ThumbWidthParts = 4;
constexpr int ThumbHeightParts = 3;

const char16_t* const DefaultMasks[] = {u"*###", u"img_{Image.EXIFDateYYYYMMDD}_######"};
// The position of a text is the mode number: UpdatePreview passes the box's index to BuildNewNames
// and SaveSettings stores it, so a new order would change the meaning of stored settings.
const char16_t* const NumberingModes[] = {u"Remove existing numbering", u"Remove leading numbers",
                                          u"Remove trailing numbers", u"Don't change existing numbers"};

// Held in a function so that the runner is built on first use, whatever the order in which other
// statics start. It stays empty until SetRunner is called, and DoModal takes empty as "show the
// dialog".
CDlgSmartRename::Runner& RunnerSeam() {
    static CDlgSmartRename::Runner runner;
    return runner;
}

// Registers the table before the lookup, so callers need no set-up of their own. An unknown id
// gives an empty string, not an error.
QString Text(uint32_t id) {
    RegisterTavora4Strings();
    return TQStringTable::Lookup(u"Tavora4"_qs, id).value_or(QString());
}

// Null when there is no application object. FillMasks then offers the default masks, and OnOK
// leaves out the mask history.
CSettings* AppSettings() {
    CTavoraApp* app = TavoraApp();
    return app ? app->GetSettings() : nullptr;
}

// A folder and a new name folded for comparing without regard to case.
struct SNameKey {
    uint32_t Folder;
    QString Name;
    bool operator==(const SNameKey&) const = default;
};
struct SNameKeyHash {
    // The folder serves as the seed, so equal names in different folders normally get different
    // hashes.
    size_t operator()(const SNameKey& key) const { return qHash(key.Name, key.Folder); }
};

// A label whose mnemonic goes to the control beside it.
QLabel* Label(const char16_t* text, QWidget* buddy) {
    auto* label = new QLabel(QString::fromUtf16(text));
    label->setBuddy(buddy);
    return label;
}

} // namespace

// Gives back the runner that was installed before, so a caller can put it back when done.
CDlgSmartRename::Runner CDlgSmartRename::SetRunner(Runner runner) {
    return std::exchange(RunnerSeam(), std::move(runner));
}

// Members are initialised in the order of their declaration, so m_renamer already exists when the
// model is made from its items.
CDlgSmartRename::CDlgSmartRename(TQDatabaseDocument* document, const CQDLBlobDB::SSelector& source,
                                 QWidget* parent)
    : CDialogBase(TemplateId, parent), m_document(document), m_renamer(document), m_source(source),
      m_previewTimer(this), m_model(std::make_unique<CSRRenameListModel>(m_renamer.GetItems())),
      m_stateIcons(RenameStateIcons()), m_mask(new CSRMaskCombo), m_variables(new CTQVarButton),
      m_caseSensitive(new QCheckBox(u"Case-sensiti&ve"_qs)), m_sortPreset(new QComboBox),
      m_numbering(new QComboBox), m_start(new CSRSpinBox), m_step(new CSRSpinBox),
      m_keepHighest(new QCheckBox(u"&Keep highest series number used  "_qs)),
      m_thumbnails(new QCheckBox(u"Sho&w thumbnails"_qs)), m_list(new QTreeView), m_up(new QPushButton),
      m_down(new QPushButton), m_warning(new QLabel(u"Duplicate File Name Warning!"_qs)),
      m_ok(new QPushButton(u"OK"_qs)), m_cancel(new QPushButton(u"Cancel"_qs)),
      m_help(new QPushButton(u"&Help"_qs)) {
    setWindowTitle(u"Smart Rename"_qs);
    m_previewTimer.setSingleShot(true);
    m_model->SetPicture([this](const SRenameEntry& entry) { return RowPicture(entry); });
    // The controls come first: filling the numbering box changes its index, which must not start
    // the timer yet, and ConnectControls needs the selection model that the list gets with its
    // model.
    CreateControls();
    ConnectControls();
}

CDlgSmartRename::~CDlgSmartRename() {
    m_previewTimer.stop();
    // The list is a child widget and outlives the members, which are destroyed before the base
    // class deletes its children. Without this line the view would still be tied to m_model while
    // that is being deleted.
    m_list->setModel(nullptr);
}

void CDlgSmartRename::CreateControls() {
    using namespace DialogLayout;
    SizeDialog(this, 324, 252);
    PlaceControl(this, Label(u"&Mask:", m_mask), -1, QRect(7, 9, 40, 8));
    PlaceControl(this, m_mask, IdMask, QRect(50, 7, 225, 14));
    PlaceControl(this, m_variables, IdVariables, QRect(279, 7, 16, 14));
    PlaceControl(this, &m_tipPlace, IdTip, QRect(301, 8, 12, 12));
    // m_tip finds its control by id, so m_tipPlace has to be placed under IdTip before this call.
    m_tip.SubclassDlgItem(IdTip, this);
    PlaceControl(this, m_caseSensitive, IdCaseSensitive, QRect(50, 25, 100, 10));
    PlaceControl(this, Label(u"Sort &Preset:", m_sortPreset), -1, QRect(7, 42, 42, 8));
    PlaceControl(this, m_sortPreset, IdSortPreset, QRect(50, 40, 120, 14));
    PlaceControl(this, m_numbering, IdNumbering, QRect(177, 40, 140, 14));
    PlaceControl(this, Label(u"&Sequence starts at:", m_start), -1, QRect(7, 61, 70, 8));
    PlaceControl(this, m_start, IdStart, QRect(80, 59, 70, 14));
    PlaceControl(this, Label(u"S&tep: ", m_step), -1, QRect(160, 61, 25, 8));
    PlaceControl(this, m_step, IdStep, QRect(187, 59, 60, 14));
    PlaceControl(this, m_keepHighest, IdKeepHighest, QRect(7, 78, 150, 10));
    PlaceControl(this, m_thumbnails, IdThumbnails, QRect(177, 78, 100, 10));
    PlaceControl(this, m_list, IdList, QRect(7, 93, 290, 130));
    PlaceControl(this, m_up, IdUp, QRect(301, 93, 16, 16));
    PlaceControl(this, m_down, IdDown, QRect(301, 112, 16, 16));
    PlaceControl(this, m_warning, IdDuplicateWarning, QRect(7, 232, 130, 12));
    PlaceControl(this, m_ok, IdOk, QRect(157, 231, 50, 14));
    PlaceControl(this, m_cancel, IdCancel, QRect(211, 231, 50, 14));
    PlaceControl(this, m_help, IdHelp, QRect(267, 231, 50, 14));
    for (const char16_t* mode : NumberingModes)
        m_numbering->addItem(QString::fromUtf16(mode));
    // A label does not paint its own Window colour unless it fills its background, so without this
    // the red would not show.
    m_warning->setAutoFillBackground(true);
    QPalette warning = m_warning->palette();
    warning.setColor(QPalette::Window, Qt::red);
    warning.setColor(QPalette::WindowText, Qt::white);
    m_warning->setPalette(warning);
    m_warning->hide();
    m_list->setModel(m_model.get());
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    RegisterTavora4Pictures();
    m_up->setIcon(CTQResources::Icon(IdRenameUpPicture));
    m_down->setIcon(CTQResources::Icon(IdRenameDownPicture));
    m_ok->setDefault(true);
}

void CDlgSmartRename::ConnectControls() {
    connect(&m_previewTimer, &QTimer::timeout, this, &CDlgSmartRename::UpdatePreview);
    connect(m_mask, &QComboBox::editTextChanged, this, &CDlgSmartRename::RestartPreviewTimer);
    connect(m_mask, &QComboBox::currentIndexChanged, this, &CDlgSmartRename::RestartPreviewTimer);
    connect(m_start, &QSpinBox::valueChanged, this, &CDlgSmartRename::RestartPreviewTimer);
    connect(m_step, &QSpinBox::valueChanged, this, &CDlgSmartRename::RestartPreviewTimer);
    connect(m_numbering, &QComboBox::currentIndexChanged, this, &CDlgSmartRename::RestartPreviewTimer);
    connect(m_caseSensitive, &QCheckBox::toggled, this, &CDlgSmartRename::RestartPreviewTimer);
    connect(m_thumbnails, &QCheckBox::toggled, this, &CDlgSmartRename::RefreshList);
    // The signal activated comes only from a choice by the user. Setting the index in code, as
    // LoadSettings and MoveSelected do, therefore sorts nothing.
    connect(m_sortPreset, &QComboBox::activated, this, &CDlgSmartRename::OnSortPreset);
    connect(m_up, &QPushButton::clicked, this, &CDlgSmartRename::OnUp);
    connect(m_down, &QPushButton::clicked, this, &CDlgSmartRename::OnDown);
    connect(m_ok, &QPushButton::clicked, this, &CDlgSmartRename::OnOK);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, this, [this] { CallHelpHook(HelpIdBase + GetTemplateId(), HelpContext); });
    // This is the selection model the list received in setModel. A later setModel would create
    // another one, and the connection would have to be made again.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CDlgSmartRename::UpdateMoveButtons);
}

CTQWinEngine* CDlgSmartRename::Engine() const {
    return m_document ? m_document->GetWinEngine() : nullptr;
}

// Collects into a local list and hands it over only at the end, so a failure halfway leaves the
// items of m_renamer as they were. A read-only file is no failure: it is skipped and one warning
// covers all of them.
bool CDlgSmartRename::SetFiles(const std::vector<uint32_t>& files) {
    CTQWinEngine* engine = Engine();
    if (!engine)
        return false;
    std::vector<SRenameEntry> entries;
    entries.reserve(files.size());
    bool leftOut = false;
    try {
        for (const uint32_t oid : files) {
            CTQURI uri;
            // The error is thrown to the handler below, which logs it with its source line and
            // turns it into false.
            if (const uint32_t code = engine->GetFileURI(oid, uri); code != TQErr::Ok)
                throw CTQException(code, 0, QString::fromUtf16(Source), __LINE__);
            if (!engine->FileSys().IsFileMutable(uri)) {
                leftOut = true;
                continue;
            }
            uint32_t folder = 0;
            engine->GetFileFolder(oid, folder);
            // Both name fields start as the present file name, so the list shows unchanged names
            // until the first preview has run.
            entries.push_back({uri.FileName(), oid, folder, uri.FileName(), 0, false});
        }
    } catch (const CTQException& e) {
        if (CQDLLogfile* log = engine->LogFile())
            log->AddError(e, e.GetSourceLine(), Source);
        return false;
    }
    m_renamer.SetItems(entries);
    if (leftOut)
        TQMessageBox::Show(Text(TextReadOnlyLeftOut), MB_OK | MB_ICONWARNING, 0);
    return true;
}

int CDlgSmartRename::DoModal() {
    if (const Runner& runner = RunnerSeam())
        return runner(*this);
    return exec();
}

void CDlgSmartRename::RenameFiles(TQDatabaseDocument* document, const CQDLBlobDB::SSelector& source,
                                  const std::vector<uint32_t>& files, QWidget* parent) {
    if (!document)
        return;
    CDlgSmartRename dialog(document, source, parent);
    // When SetFiles fails the dialog is never shown. The list is copied out after acceptance, so
    // the rename works on its own entries and not on those of the dialog.
    if (!dialog.SetFiles(files) || dialog.DoModal() != QDialog::Accepted)
        return;
    std::vector<SRenameEntry> entries;
    dialog.GetRenameList(entries);
    ::RunSmartRename(document, entries);
}

void CDlgSmartRename::GetRenameList(std::vector<SRenameEntry>& entries) {
    entries = m_renamer.GetItems();
}

void CDlgSmartRename::OnInitDialog() {
    CDialogBase::OnInitDialog();
    m_variables->SetEditTarget(m_mask->Edit());
    m_caseSensitive->setChecked(false);
    for (CSRSpinBox* spin : {m_start, m_step}) {
        // Setting a range can move the value, which would start the preview timer. The start may
        // be 0, but the step is at least 1, since with a step of 0 the numbers would not advance.
        const QSignalBlocker block(spin);
        spin->setRange(spin == m_start ? 0 : 1, MaxNumber);
    }
    m_model->SetHeaders(Text(TextOldName), Text(TextNewName));
    FillSortPresets();
    FillMasks();
    // Has to follow the ranges and the two fill calls: a spin box clamps a value to its current
    // range, and the stored preset and mask are looked up among the items of their boxes.
    LoadSettings();
    m_tip.SetAlign(TipAlign);
    m_tip.SetTipWidth(TipWidth);
    RegisterTavora4Html();
    m_tip.LoadResource(Tavora4Html::Module, TipHtml, Tavora4Html::Type);
    // Splits the visible width between the two columns, less two pixels each: a width of 400 gives
    // 198. The lower bound of 0 covers a viewport that has almost no width yet.
    const int half = std::max(0, m_list->viewport()->width() / 2 - 2);
    m_list->header()->resizeSection(0, half);
    m_list->header()->resizeSection(1, half);
    // LoadSettings only selects the stored preset, so the sort has to be run here. Index 0 is the
    // manual order and needs none.
    if (m_sortPreset->currentIndex() > 0)
        OnSortPreset(m_sortPreset->currentIndex());
    RefreshList();
    UpdateMoveButtons();
    m_previewTimer.start(FirstPreviewMs);
}

void CDlgSmartRename::FillSortPresets() {
    const QSignalBlocker block(m_sortPreset);
    m_sortPreset->clear();
    // The manual order must stay at index 0: OnSortPreset sorts only for an index above 0,
    // MoveSelected goes back to 0, and LoadSettings falls back to it when the stored preset is not
    // offered.
    m_sortPreset->addItem(Text(TextManual));
    if (CTQWinEngine* engine = Engine())
        for (const CTQSortDefinition& definition : engine->SortDefinitions())
            if (!definition.IsLightTableSort() || m_source.Oid != 0)
                m_sortPreset->addItem(definition.Name());
    m_sortPreset->setCurrentIndex(0);
}

void CDlgSmartRename::FillMasks() {
    const QSignalBlocker block(m_mask);
    m_mask->clear();
    const CSettings* settings = AppSettings();
    if (settings && !settings->Data.RenameMaskHistory.isEmpty()) {
        m_mask->addItems(settings->Data.RenameMaskHistory);
    } else {
        for (const char16_t* mask : DefaultMasks)
            m_mask->addItem(QString::fromUtf16(mask));
    }
    m_mask->setCurrentIndex(0);
}

// Blocks the signals of the controls it sets wherever they would start the timer, as the first
// preview is scheduled by OnInitDialog. The keep-highest box has no connected signal and needs no
// blocker.
void CDlgSmartRename::LoadSettings() {
    const QSignalBlocker blockStart(m_start);
    const QSignalBlocker blockStep(m_step);
    const QSignalBlocker blockMask(m_mask);
    m_step->setValue(CTQProfile::GetInt(Section, u"Step"_qs, 1));
    const int series = CTQProfile::GetInt(Section, u"Series"_qs, 0);
    // A NextSeries of 0 or more also means that the keep-highest box was checked. With 57 stored,
    // the box is checked and numbering starts at 57; with -1 stored and Series at 10, the box is
    // clear and it starts at 10.
    const int next = CTQProfile::GetInt(Section, u"NextSeries"_qs, -1);
    m_keepHighest->setChecked(next >= 0);
    m_nextSeries = next >= 0 ? next : 0;
    m_start->setValue(next >= 0 ? next : series);
    {
        const QSignalBlocker blockNumbering(m_numbering);
        // Limits a stored value to the four modes, so a stored 9 selects index 3 instead of
        // leaving the box without a selection.
        m_numbering->setCurrentIndex(std::clamp(CTQProfile::GetInt(Section, u"Numbering"_qs, 0), 0, 3));
    }
    {
        const QSignalBlocker blockThumbs(m_thumbnails);
        m_thumbnails->setChecked(CTQProfile::GetInt(Section, u"Thumbs"_qs, 0) != 0);
    }
    {
        const QSignalBlocker blockCase(m_caseSensitive);
        m_caseSensitive->setChecked(CTQProfile::GetInt(Section, u"CaseSense"_qs, 0) != 0);
    }
    const int preset = m_sortPreset->findText(CTQProfile::GetString(Section, u"SortPreset"_qs), Qt::MatchFixedString);
    {
        const QSignalBlocker blockPreset(m_sortPreset);
        m_sortPreset->setCurrentIndex(std::max(preset, 0));
    }
    // The comparison ignores case. A mask that is no longer in the box gives -1 and thereby
    // selects the first entry, which is the most recent one when there is a history.
    const int mask = m_mask->findText(CTQProfile::GetString(Section, u"Mask"_qs), Qt::MatchFixedString);
    m_mask->setCurrentIndex(std::max(mask, 0));
}

void CDlgSmartRename::SaveSettings() {
    CTQProfile::WriteInt(Section, u"Step"_qs, m_step->value());
    CTQProfile::WriteInt(Section, u"Series"_qs, m_start->value());
    // Writes -1 for a clear box, which is how LoadSettings tells the two cases apart.
    CTQProfile::WriteInt(Section, u"NextSeries"_qs, m_keepHighest->isChecked() ? m_nextSeries : -1);
    CTQProfile::WriteInt(Section, u"Numbering"_qs, m_numbering->currentIndex());
    CTQProfile::WriteInt(Section, u"Thumbs"_qs, m_thumbnails->isChecked() ? 1 : 0);
    CTQProfile::WriteInt(Section, u"CaseSense"_qs, m_caseSensitive->isChecked() ? 1 : 0);
    if (m_sortPreset->currentIndex() >= 0)
        CTQProfile::WriteString(Section, u"SortPreset"_qs, m_sortPreset->currentText());
    CTQProfile::WriteString(Section, u"Mask"_qs, m_mask->currentText());
}

void CDlgSmartRename::RestartPreviewTimer() {
    // Starting a running timer begins its delay anew, so a burst of typing leads to one preview,
    // half a second after the last key.
    m_previewTimer.start(PreviewDelayMs);
}

bool CDlgSmartRename::event(QEvent* event) {
    if (event->type() == KSWindowMessageEvent::EventType()) {
        auto* message = static_cast<KSWindowMessageEvent*>(event);
        // The variables button reports with this message; with an LParam of 1 the names are
        // rebuilt at once instead of after the delay. Other messages go on to the base class.
        if (message->Message() == CTQVarButton::NotifyMessage() && message->LParam() == 1) {
            UpdatePreview();
            return true;
        }
    }
    return CDialogBase::event(event);
}

void CDlgSmartRename::UpdatePreview() {
    // Calls also come directly, from OnOK or after a move. Stopping the timer drops a pending
    // preview that would only repeat this one.
    m_previewTimer.stop();
    CWaitCursor wait;
    m_renamer.SetMask(m_mask->currentText());
    const int start = std::min(m_start->value(), MaxNumber);
    const int step = std::min(m_step->value(), MaxNumber);
    {
        // Writing the values back without the blockers could emit valueChanged and start the timer
        // again from within the preview.
        const QSignalBlocker blockStart(m_start);
        const QSignalBlocker blockStep(m_step);
        m_start->setValue(start);
        m_step->setValue(step);
    }
    // The names are written into the items themselves. The result is kept because SaveSettings
    // stores it as the next start when the keep-highest box is checked.
    m_nextSeries = m_renamer.BuildNewNames(start, step, m_numbering->currentIndex(), m_caseSensitive->isChecked(), false);
    RefreshList();
}

// Works in two passes, because the first of two equal names is not known to be a duplicate until
// the second is seen. With "a.jpg" and "A.JPG" in folder 7, both share one counter that ends at 2,
// and both get State 1; "a.jpg" in folder 8 keeps 0.
bool CDlgSmartRename::MarkDuplicates(std::vector<SRenameEntry>& entries) {
    std::unordered_map<SNameKey, uint32_t, SNameKeyHash> counts;
    counts.reserve(entries.size());
    // Pointers to the counters save a second folding and lookup of each name. They stay valid
    // while the map grows, since an unordered_map does not move its elements when it rehashes.
    std::vector<const uint32_t*> countOf;
    countOf.reserve(entries.size());
    for (const SRenameEntry& entry : entries)
        countOf.push_back(&(++counts[SNameKey{entry.FolderOID, entry.NewName.toCaseFolded()}]));
    bool any = false;
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].State = *countOf[i] > 1 ? 1 : 0;
        any = any || entries[i].State != 0;
    }
    return any;
}

void CDlgSmartRename::RefreshList() {
    CWaitCursor wait;
    // Must come before the model is refreshed, since RowPicture chooses the icon or the red frame
    // by the State set here.
    const bool duplicates = MarkDuplicates(m_renamer.GetItems());
    const int height = m_thumbnails->isChecked() ? style()->pixelMetric(QStyle::PM_LargeIconSize) : 16;
    // Thumbnails get a 4:3 box: a large icon size of 48 gives 64 by 48. Thumbnail takes its height
    // from this size, so it has to be set before rows are drawn.
    m_list->setIconSize(m_thumbnails->isChecked() ? QSize(height * ThumbWidthParts / ThumbHeightParts, height)
                                                  : RenameStateSize);
    m_model->Refresh();
    m_warning->setVisible(duplicates);
    UpdateMoveButtons();
}

QPixmap CDlgSmartRename::RowPicture(const SRenameEntry& entry) {
    // The first state icon is for a unique name and the second for a duplicate. With fewer than
    // two icons the row has no picture.
    if (!m_thumbnails->isChecked())
        return m_stateIcons.size() > 1 ? m_stateIcons[entry.State ? 1 : 0] : QPixmap();
    return Thumbnail(entry);
}

// Looks up the record and the picture on each call and keeps nothing. If the engine, the record or
// the thumbnail cannot be had, the result is a null pixmap and the row merely shows no picture.
QPixmap CDlgSmartRename::Thumbnail(const SRenameEntry& entry) {
    CTQWinEngine* engine = Engine();
    const QSize size = m_list->iconSize();
    CTQCatFile record;
    if (!engine || engine->GetFile(entry.FileOID, record) != TQErr::Ok)
        return {};
    QPixmap picture;
    if (record.Properties().Flags & IconOnlyFlag) {
        QIcon icon;
        if (engine->FileSys().GetIcon(record.Properties().Name, icon))
            picture = icon.pixmap(size.height());
    } else {
        CTQThumb thumb;
        std::unique_ptr<QImage> bitmap;
        if (engine->GetThumb(entry.FileOID, thumb) == TQErr::Ok &&
            engine->ExtractThumb(thumb, bitmap, DisplayGamma(), CTQWinEngine::SScaleInfo(), nullptr, true) ==
                TQErr::Ok &&
            bitmap && !bitmap->isNull())
            picture = QPixmap::fromImage(bitmap->scaledToHeight(size.height(), Qt::SmoothTransformation));
    }
    if (entry.State && !picture.isNull()) {
        QPainter painter(&picture);
        painter.setPen(QPen(Qt::red, FramePixels, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        // The pen is two pixels wide and centred on its line, so moving the rectangle in by one
        // pixel keeps the whole frame inside the picture.
        painter.drawRect(QRectF(picture.rect()).adjusted(1, 1, -1, -1));
    }
    return picture;
}

// Sorts the file ids and then brings the entries into the same order. If the sort fails, the error
// is logged and the order stays; the preview is rebuilt in either case.
void CDlgSmartRename::OnSortPreset(int index) {
    CTQWinEngine* engine = Engine();
    if (index > 0 && engine) {
        CWaitCursor wait;
        CTQSortDefinition definition;
        // A preset that the engine no longer knows by this name is replaced by the default sort
        // definition.
        if (!engine->GetSortDefinition(m_sortPreset->itemText(index), definition))
            engine->GetSortDefinition(engine->DefaulSortDefinition(), definition);
        CTQSorter sorter;
        sorter.Create(*engine, definition);
        std::vector<SRenameEntry>& entries = m_renamer.GetItems();
        std::vector<uint32_t> oids;
        oids.reserve(entries.size());
        for (const SRenameEntry& entry : entries)
            oids.push_back(entry.FileOID);
        if (const uint32_t code = sorter.Sort(oids, m_source, false); code != TQErr::Ok) {
            LogError(code, __LINE__);
        } else {
            std::unordered_map<uint32_t, std::vector<size_t>> at;
            // Filled from the back so that back() yields the lowest position first. For the ids 5,
            // 7, 5 the positions of 5 are stored as 2, 0; the first 5 in the sorted ids takes
            // entry 0 and the second entry 2, so repeated files keep their relative order.
            for (size_t i = entries.size(); i-- > 0;)
                at[entries[i].FileOID].push_back(i);
            std::vector<SRenameEntry> sorted;
            sorted.reserve(entries.size());
            for (const uint32_t oid : oids) {
                auto found = at.find(oid);
                if (found == at.end() || found->second.empty())
                    continue;
                sorted.push_back(entries[found->second.back()]);
                found->second.pop_back();
            }
            // The new order is taken only when every entry was placed. Otherwise files would drop
            // out of the list, so the old order stays.
            if (sorted.size() == entries.size()) {
                m_renamer.SetItems(sorted);
            } else if (CQDLLogfile* log = engine->LogFile(); log && log->GetLogLevel() >= 4) {
                log->AddError(u"ASSERT failed"_qs, __LINE__, Source);
            }
        }
    }
    UpdatePreview();
}

int CDlgSmartRename::SelectedRow() const {
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void CDlgSmartRename::OnUp() {
    MoveSelected(-1);
}

void CDlgSmartRename::OnDown() {
    MoveSelected(1);
}

void CDlgSmartRename::MoveSelected(int by) {
    std::vector<SRenameEntry>& entries = m_renamer.GetItems();
    const int row = SelectedRow();
    const int target = row + by;
    // The row needs its own test: with nothing selected it is -1, and a move down would give the
    // target 0, which is a valid row.
    if (row < 0 || target < 0 || size_t(target) >= entries.size())
        return;
    std::swap(entries[size_t(row)], entries[size_t(target)]);
    // The swap carries the new names along with the files, so they are rebuilt for the new order.
    // The selection is set afterwards, on the refreshed model, so that it follows the moved file
    // and the button can be pressed again.
    UpdatePreview();
    const QModelIndex moved = m_model->index(target, 0);
    m_list->selectionModel()->select(moved, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_list->setCurrentIndex(moved);
    m_list->scrollTo(moved);
    const QSignalBlocker block(m_sortPreset);
    // After a move by hand the list no longer follows the preset, so the box returns to the manual
    // order.
    m_sortPreset->setCurrentIndex(0);
    UpdateMoveButtons();
}

void CDlgSmartRename::UpdateMoveButtons() {
    const int row = SelectedRow();
    m_up->setEnabled(row > 0);
    // In a list of five rows, row 4 is the last and 4 + 1 < 5 fails, so down is disabled; with no
    // selection the row is -1 and both buttons are.
    m_down->setEnabled(row >= 0 && row + 1 < m_model->rowCount());
}

void CDlgSmartRename::OnOK() {
    CWaitCursor wait;
    // The timer may still be waiting after the last edit. Without this call the checks would pass,
    // and the caller receive, names made from an older mask.
    UpdatePreview();
    for (const SRenameEntry& entry : m_renamer.GetItems()) {
        // Nothing before the extension: the name would be the suffix alone.
        if (entry.NewName.isEmpty() || entry.NewName.startsWith(u'.')) {
            TQMessageBox::Show(TQFormat(Text(TextEmptyName), entry.OldName), MB_OK | MB_ICONWARNING, 0);
            return;
        }
    }
    // Counts again on the current items to get the answer for this decision. The dialog stays
    // open, with the duplicates marked in the list.
    if (MarkDuplicates(m_renamer.GetItems())) {
        TQMessageBox::Show(Text(TextDuplicates), MB_OK | MB_ICONWARNING, 0);
        return;
    }
    if (CSettings* settings = AppSettings()) {
        QStringList& masks = settings->Data.RenameMaskHistory;
        const QString mask = m_mask->currentText();
        // Removing the mask before putting it in front keeps it from appearing twice. Using the
        // third of ten masks again only moves it up, while a new one makes eleven and pushes out
        // the oldest.
        masks.removeAll(mask);
        masks.prepend(mask);
        while (masks.size() > RememberedMasks)
            masks.removeLast();
    }
    SaveSettings();
    accept();
}

void CDlgSmartRename::LogError(uint32_t code, int line) const {
    // Without an engine or its log file the error is dropped silently.
    if (CQDLLogfile* log = Engine() ? Engine()->LogFile() : nullptr)
        log->AddError(code, line, Source);
}

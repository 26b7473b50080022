/*
 * Lets the user compose named sort orders by moving fields between a list of available fields and
 * an ordered sequence, then saving that sequence under a name. LoadPreset spreads a stored
 * definition over the two lists, and Save turns the sequence back into criteria. m_definitions is
 * the working list; the combo reaches it through m_presetIds, which FillPresets must rebuild
 * whenever a definition is added or removed. Edits set m_bChanged, which brings up a question
 * before another preset is chosen or the dialog is accepted. The edits run through Guarded, which
 * cancels the dialog when one throws.
 */
#include "dialogs/DlgSortDefinition.h"

#include "DialogLayout.h"
#include "QDLLogfile.h"
#include "TQException.h"
#include "TQFormat.h"
#include "TQMessageBox.h"
#include "TQProfile.h"
#include "TQResultCodes.h"
#include "TQTable.h"
#include "TQWinEngine.h"
#include "TQXMPDB.h"
#include "WaitCursor.h"
#include "res/Tavora4Bitmaps.h"
#include "res/Tavora4Strings.h"

#include <QIcon>
#include <QLineEdit>
#include <QPixmap>
#include <QSignalBlocker>
#include <algorithm>
#include <array>
#include <exception>

namespace {

constexpr char16_t Source[] = u"DlgSortDefinition";
constexpr uint32_t SaveQuestion = 650;
constexpr uint32_t InvalidName = 651;
constexpr int32_t LightTable = STQSortItemDefinition::LightTable;
constexpr int32_t XMPValue = STQSortItemDefinition::XMPValue;
constexpr int32_t Property = STQSortItemDefinition::Property;

// The fixed fields in the order they are added.
constexpr std::array<int32_t, 13> FixedFields = {0, 1, 2, 15, 8, 7, 13, 3, 12, 4, 5, 6, 10};

// Only the first criterion decides, so emptiness is tested before front() is read. A definition
// without criteria counts as not reserved.
bool IsReserved(const CTQSortDefinition& definition) {
    return !definition.Items().empty() && definition.Items().front().Attribute == LightTable;
}

// The move buttons' pictures: light grey is the button face of the palette.
QIcon ButtonBitmap(uint32_t id, const QColor& face) {
    // The pixels are handled as 32-bit QRgb values, so the bitmap must be in a 32-bit format. qRgb
    // sets the alpha to 255, so the grey is replaced only where it is fully opaque.
    QImage image = LoadTavora4Bitmap(id);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == qRgb(192, 192, 192))
                line[x] = face.rgb();
    }
    return QIcon(QPixmap::fromImage(image));
}

// Names in the order of the combo: alphabetical, case ignored, then exact.
bool NameLess(const QString& a, const QString& b) {
    // Names that differ only in case give 0 here and are then ordered by their characters, so
    // "Date" comes before "date" whatever their order in the working list.
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

} // namespace

CDlgSortDefinition::CDlgSortDefinition(CTQWinEngine& engine, const QString& title, QWidget* parent)
    : CDialogBase(TemplateId, parent), m_engine(engine), m_strTitle(title), m_filterTimer(this) {
    m_bAutoToolTips = false;
    // The controls must exist before Connect runs: it takes the line edit of m_presets, which is
    // there only once the combo has been made editable.
    CreateControls();
    Connect();
}

CDlgSortDefinition::~CDlgSortDefinition() {
    // The filter field is empty until OnInitDialog loads it, so a dialog that was built but not
    // started would overwrite the stored filter with an empty text. The filter is kept after
    // Cancel as well as after OK.
    if (m_bStarted)
        CTQProfile::WriteString(u"Settings\\SortDef"_qs, u"Filter"_qs, m_filter.text());
}

void CDlgSortDefinition::CreateControls() {
    using namespace DialogLayout;
    SizeDialog(this, 330, 236);
    m_availableLabel.setText(u"Available sort &fields: "_qs);
    m_availableLabel.setBuddy(&m_available);
    PlaceControl(this, &m_availableLabel, -1, QRect(7, 7, 130, 8));
    PlaceControl(this, &m_available, IdAvailable, QRect(7, 18, 130, 150));
    m_add.setText(u">>"_qs);
    PlaceControl(this, &m_add, IdAdd, QRect(143, 70, 30, 14));
    m_remove.setText(u"<<"_qs);
    PlaceControl(this, &m_remove, IdRemove, QRect(143, 90, 30, 14));
    m_sequenceLabel.setText(u"Sort sequence &definition:"_qs);
    m_sequenceLabel.setBuddy(&m_sequence);
    PlaceControl(this, &m_sequenceLabel, -1, QRect(179, 7, 120, 8));
    PlaceControl(this, &m_sequence, IdSequence, QRect(179, 18, 120, 150));
    PlaceControl(this, &m_up, IdUp, QRect(305, 70, 18, 18));
    PlaceControl(this, &m_down, IdDown, QRect(305, 92, 18, 18));
    m_filterLabel.setText(u"Show only fields containing: "_qs);
    m_filterLabel.setBuddy(&m_filter);
    PlaceControl(this, &m_filterLabel, -1, QRect(7, 174, 130, 8));
    PlaceControl(this, &m_filter, IdFilter, QRect(7, 185, 130, 13));
    m_presets.setEditable(true);
    // Names are taken in by Save, never by the combo itself.
    m_presets.setInsertPolicy(QComboBox::NoInsert);
    PlaceControl(this, &m_presets, IdPresets, QRect(179, 185, 120, 13));
    m_save.setText(u"&Save"_qs);
    PlaceControl(this, &m_save, IdSave, QRect(179, 202, 58, 14));
    m_delete.setText(u"&Delete"_qs);
    PlaceControl(this, &m_delete, IdDelete, QRect(241, 202, 58, 14));
    m_ok.setText(u"OK"_qs);
    m_ok.setDefault(true);
    PlaceControl(this, &m_ok, IdOk, QRect(219, 219, 50, 14));
    m_cancel.setText(u"Cancel"_qs);
    PlaceControl(this, &m_cancel, IdCancel, QRect(273, 219, 50, 14));
    m_filterTimer.setObjectName(QString::number(FilterTimerId));
    m_filterTimer.setSingleShot(true);
}

void CDlgSortDefinition::Connect() {
    connect(&m_add, &QPushButton::clicked, this, [this] { AddField(); });
    connect(&m_remove, &QPushButton::clicked, this, [this] { RemoveField(); });
    connect(&m_up, &QPushButton::clicked, this, [this] { MoveUp(); });
    connect(&m_down, &QPushButton::clicked, this, [this] { MoveDown(); });
    connect(&m_save, &QPushButton::clicked, this, [this] { OnSave(); });
    connect(&m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(&m_ok, &QPushButton::clicked, this, [this] { accept(); });
    // reject is not overridden here, so Cancel drops unsaved edits without the question that
    // accept asks.
    connect(&m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    m_available.m_onDoubleClick = [this](int) { AddField(); };
    m_sequence.m_onDoubleClick = [this](int) { RemoveField(); };
    m_sequence.m_onDirectionToggled = [this](int) {
        m_bChanged = true;
        UpdateButtons();
    };
    connect(&m_available, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(&m_sequence, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    // activated comes from a choice by the user, not from setCurrentIndex, so selecting an entry
    // in code does not load the preset a second time.
    connect(&m_presets, &QComboBox::activated, this, [this](int index) { OnPresetSelected(index); });
    // textEdited reports typing but not texts set by the code. SelectPreset relies on m_strCurrent
    // still holding the old name when the combo already shows the newly chosen one.
    connect(m_presets.lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) { m_strCurrent = text; });
    connect(&m_presets, &QComboBox::editTextChanged, this, [this] { UpdateButtons(); });
    // Starting a running timer begins its wait again, so a quickly typed word leads to a single
    // fill after its last letter.
    connect(&m_filter, &QLineEdit::textChanged, this, [this] { m_filterTimer.start(FilterDelayMs); });
    connect(&m_filterTimer, &QTimer::timeout, this, [this] {
        Guarded(__LINE__, [this] {
            FillAvailableFields();
            UpdateButtons();
        });
    });
}

QPushButton& CDlgSortDefinition::Button(EControl id) {
    switch (id) {
    case IdAdd:
        return m_add;
    case IdRemove:
        return m_remove;
    case IdUp:
        return m_up;
    case IdDown:
        return m_down;
    case IdSave:
        return m_save;
    case IdDelete:
        return m_delete;
    case IdCancel:
        return m_cancel;
    // An id without a button of its own, such as IdFilter, also ends here and yields the OK
    // button.
    default:
        return m_ok;
    }
}

void CDlgSortDefinition::OnInitDialog() {
    CDialogBase::OnInitDialog();
    m_bStarted = true;
    Guarded(__LINE__, [this] {
        const QColor face = palette().color(QPalette::Button);
        m_up.setIcon(ButtonBitmap(208, face));
        m_down.setIcon(ButtonBitmap(209, face));
        {
            // textChanged would start the filter timer and fill the list once more after the
            // delay. The text is set before FillAvailableFields below, which already applies it.
            const QSignalBlocker quiet(&m_filter);
            m_filter.setText(CTQProfile::GetString(u"Settings\\SortDef"_qs, u"Filter"_qs));
        }
        m_available.SetOptions(true, false);
        m_sequence.SetOptions(false, true);
        setWindowTitle(TQFormat(u"Sort Presets for %s", m_strTitle));
        // This fill is needed even though LoadPreset fills the list again: without presets
        // SelectPreset is not called, and the list would stay empty.
        FillAvailableFields();
        FillPresets();
        if (m_presets.count() > 0)
            SelectPreset(0);
        // Loading the preset filled the list again: its first entry is selected after it.
        m_available.SelectRow(0);
        UpdateButtons();
    });
}

// Each number in FixedFields needs a case here, or its field is listed without a text. Property
// columns and XMP tags are not named here: their entries take the text from the column or the tag.
QString CDlgSortDefinition::FieldText(int32_t type) {
    switch (type) {
    case 0:
        return u"Similarity"_qs;
    case 1:
        return u"File Name"_qs;
    case 2:
        return u"Smart File Name"_qs;
    case 3:
        return u"Folder"_qs;
    case 4:
        return u"File Size"_qs;
    case 5:
        return u"Image Width"_qs;
    case 6:
        return u"Image Height"_qs;
    case 7:
        return u"Windows File Date and Time"_qs;
    case 8:
        return u"File Format"_qs;
    case 10:
        return u"Categories"_qs;
    case 12:
        return u"Friendly Folder Name"_qs;
    case 13:
        return u"Image Date and Time (EXIF)"_qs;
    case 15:
        return u"Numeric File Name"_qs;
    default:
        return QString();
    }
}

// For "xmp/a//b" the first slash has no slash beside it and gets a blank, while the other two see
// each other and get none: the result is "xmp/ a//b". The result is for display and for finding
// list entries; the tag itself is kept in the entry's key.
QString CDlgSortDefinition::XMPDisplayText(const QString& tag) {
    if (!tag.contains(u'/'))
        return tag;
    QString shown;
    shown.reserve(tag.size() + 8);
    const qsizetype length = tag.size();
    for (qsizetype i = 0; i < length; ++i) {
        shown += tag[i];
        if (tag[i] != u'/')
            continue;
        const bool pairedBefore = i > 0 && tag[i - 1] == u'/';
        const bool pairedAfter = i + 1 < length && tag[i + 1] == u'/';
        if (!pairedBefore && !pairedAfter)
            shown += u' ';
    }
    return shown;
}

// Prepares the filter for a single comparison: "  date " becomes "DATE", which "Windows File Date
// and Time" contains. A filter of blanks becomes empty and lets every text pass.
bool CDlgSortDefinition::PassesFilter(const QString& text, const QString& filter) {
    return Passes(text, filter.trimmed().toUpper());
}

// The filter upper-cased and trimmed once for a whole list; the texts are compared without
// regard to case instead of being upper-cased one by one.
bool CDlgSortDefinition::Passes(const QString& text, const QString& wanted) {
    return wanted.isEmpty() || QStringView(text).trimmed().contains(wanted, Qt::CaseInsensitive);
}

void CDlgSortDefinition::FillAvailableFields() {
    // The former state is put back at the end instead of plain true, so a caller that has switched
    // painting off keeps it off.
    const bool updates = m_available.updatesEnabled();
    m_available.setUpdatesEnabled(false);
    m_available.Clear();
    std::vector<SSortFieldItem>& items = m_available.Items();
    // The fixed fields are added without a look at the filter, so they stay listed whatever it
    // says. Their key is empty and their id 0, as the type alone identifies them.
    for (int32_t type : FixedFields)
        items.push_back({FieldText(type), type, 0, QString(), this, 0});
    // The flag is set even when a read returned an error code: the error is logged once, the later
    // fills do not ask the engine again, and the dialog works with the fields it has.
    if (!m_bFieldsRead) {
        ReadPropertyFields();
        ReadTagFields();
        m_bFieldsRead = true;
    }
    const QString filter = m_filter.text().trimmed().toUpper();
    items.reserve(items.size() + m_readFields.size());
    for (const SSortFieldItem& field : m_readFields)
        if (Passes(field.text, filter))
            items.push_back(field);
    // The loops above changed only the vector behind Items(); Rebuild has to follow before the
    // widget's rows can match it.
    m_available.Rebuild();
    m_available.setUpdatesEnabled(updates);
    m_available.viewport()->update();
}

void CDlgSortDefinition::ReadPropertyFields() {
    CTQTable table;
    if (const uint32_t code = m_engine.GetImagePropertiesTable(table); code != TQErr::Ok) {
        if (CQDLLogfile* log = m_engine.LogFile())
            log->AddError(code, __LINE__, Source);
        return;
    }
    // Text and key are both the column name. Save later writes the key and the column's id into
    // the criterion, so both must be kept with the entry.
    for (const STQTableColumn& column : table.Columns())
        m_readFields.push_back({column.name, Property, 0, column.name, this, column.columnOid});
}

void CDlgSortDefinition::ReadTagFields() {
    const CWaitCursor wait;
    std::vector<SFTITag> tags;
    if (const uint32_t code = m_engine.GetXMPFTITags(tags, false); code != TQErr::Ok) {
        if (CQDLLogfile* log = m_engine.LogFile())
            log->AddError(code, __LINE__, Source);
        return;
    }
    m_readFields.reserve(m_readFields.size() + tags.size());
    // The text is the spaced form for reading, the key the unchanged tag. Save writes the key, so
    // the added blanks do not get into a preset.
    for (const SFTITag& tag : tags)
        m_readFields.push_back({XMPDisplayText(tag.tag), XMPValue, 0, tag.tag, this, tag.id});
}

// Starts from a full list of available fields, which brings back those used by the preset shown
// before, and then takes out each field the new preset uses. A criterion whose field is not
// listed, because the filter hides it or the database lacks it, still goes into the sequence, so
// saving does not lose it. m_bChanged is left to the callers.
void CDlgSortDefinition::LoadPreset(const CTQSortDefinition& definition) {
    FillAvailableFields();
    m_sequence.Clear();
    std::vector<SSortFieldItem>& items = m_sequence.Items();
    for (const STQSortItemDefinition& criterion : definition.Items()) {
        const int32_t type = criterion.Attribute;
        SSortFieldItem entry{FieldText(type), type, int32_t(criterion.Order), criterion.PropertyName, this,
                             int64_t(criterion.PropertyId)};
        if (type == Property) {
            entry.text = criterion.PropertyName;
        } else if (type == XMPValue) {
            // A tag criterion has its name in XMPTag, so the key taken from PropertyName above is
            // replaced. Without this Save would write the wrong name back.
            entry.text = criterion.XMPTag;
            entry.key = criterion.XMPTag;
            entry.id = 0;
        }
        items.push_back(entry);
        // A tag is listed under its display text: it is found by its name.
        const int listed = type == XMPValue ? m_available.FindText(XMPDisplayText(entry.key))
                                            : m_available.FindText(entry.text);
        // The shown text alone does not identify a tag: a property column may be named just like a
        // tag's spaced form. The entry is therefore taken out only when its key is the tag as
        // well.
        if (listed >= 0 && (type != XMPValue || m_available.Item(listed).key == entry.key))
            m_available.TakeItem(listed);
    }
    m_sequence.Rebuild();
}

// Keeps exceptions from leaving a Qt slot, which Qt does not support. The result is true when the
// edit ran to its end, and an early return inside the edit counts as that. Once the dialog is
// ending, further edits are refused with false, so a late click or timer changes nothing.
template <class Edit>
bool CDlgSortDefinition::Guarded(int line, Edit&& edit) {
    if (m_bEnding)
        return false;
    try {
        edit();
        return true;
    } catch (const std::exception& e) {
        LogCaught(line, &e);
    } catch (...) {
        LogCaught(line, nullptr);
    }
    EndWithCancel();
    return false;
}

void CDlgSortDefinition::LogCaught(int line, const std::exception* e) const {
    CQDLLogfile* log = m_engine.LogFile();
    if (!log)
        return;
    // The dynamic_cast of a null pointer gives null, so the catch-all case passes both tests and
    // reaches the last branch. The program's own exception type is tried first, so that it reaches
    // its own AddError overload.
    if (const auto* own = dynamic_cast<const CTQException*>(e))
        log->AddError(*own, line, Source);
    else if (e)
        log->AddError(*e, line, Source);
    else
        log->AddError(u"...", line, Source);
}

// A dialog being shown may not end yet: the end waits for its loop. Nothing is edited
// or handed back meanwhile.
void CDlgSortDefinition::EndWithCancel() {
    // The flag is set before the call is queued, so that events handled in between already find
    // Guarded closed.
    m_bEnding = true;
    // With this as the context object, Qt drops the queued call if the dialog is destroyed first.
    QTimer::singleShot(0, this, [this] { done(IDCANCEL); });
}

void CDlgSortDefinition::MoveToSequence(int available, int row) {
    // InsertItem returns the row where the entry ended up, and that row is selected, so the next
    // AddField puts its field right behind this one.
    const int placed = m_sequence.InsertItem(row, m_available.TakeItem(available));
    m_sequence.SelectRow(placed);
    // The entry after the taken one has moved up to the same row. Taking row 4 of five entries
    // leaves four, and min(4, 3) selects row 3; an emptied list gives -1, no selection.
    m_available.SelectRow(std::min(available, m_available.count() - 1));
}

void CDlgSortDefinition::AddField() {
    Guarded(__LINE__, [this] {
        const int available = m_available.SelectedRow();
        if (available < 0)
            return;
        const int selected = m_sequence.SelectedRow();
        // The field goes below the selected criterion, or to the top of the sequence when none is
        // selected.
        MoveToSequence(available, selected >= 0 ? selected + 1 : 0);
        Edited(m_sequence);
    });
}

void CDlgSortDefinition::Edited(CSDListBox& focus) {
    m_bChanged = true;
    UpdateButtons();
    if (focus.count() > 0)
        focus.setFocus();
}

void CDlgSortDefinition::RemoveField() {
    Guarded(__LINE__, [this] {
        const int selected = m_sequence.SelectedRow();
        if (selected < 0)
            return;
        SSortFieldItem item = m_sequence.TakeItem(selected);
        // An entry from a loaded preset shows the plain tag. It gets its spaced text back before
        // it is sorted in, since LoadPreset looks tags up by that text.
        if (item.type == XMPValue)
            item.text = XMPDisplayText(item.key);
        m_available.SelectRow(m_available.InsertSorted(item));
        Edited(m_available);
    });
}

void CDlgSortDefinition::MoveUp() {
    Guarded(__LINE__, [this] {
        m_sequence.setFocus();
        const int selected = m_sequence.SelectedRow();
        // Covers both no selection (-1) and the first row, which has nothing above it.
        if (selected <= 0)
            return;
        m_sequence.SwapItems(selected, selected - 1);
        // The selection follows the moved entry, so repeated clicks carry the same criterion
        // further up.
        m_sequence.SelectRow(selected - 1);
        m_bChanged = true;
        UpdateButtons();
    });
}

void CDlgSortDefinition::MoveDown() {
    Guarded(__LINE__, [this] {
        const int selected = m_sequence.SelectedRow();
        // The last row has nothing below it, so a swap there would reach past the end of the list.
        if (m_sequence.count() <= 1 || selected < 0 || selected >= m_sequence.count() - 1)
            return;
        m_sequence.SwapItems(selected, selected + 1);
        m_sequence.SelectRow(selected + 1);
        m_bChanged = true;
        UpdateButtons();
    });
}

QString CDlgSortDefinition::StandardName() const {
    CTQSortDefinition standard;
    m_engine.GetStandardSortDefinition(standard);
    return standard.Name();
}

void CDlgSortDefinition::UpdateButtons() {
    const int entries = m_sequence.count();
    const int selected = m_sequence.SelectedRow();
    const QString text = m_presets.currentText();
    // Remove and Add are enabled by the number of entries alone; RemoveField and AddField check
    // the selection themselves.
    m_remove.setEnabled(entries > 0);
    m_add.setEnabled(m_available.count() > 0);
    m_up.setEnabled(entries > 0 && selected > 0);
    m_down.setEnabled(entries > 0 && selected < entries - 1);
    m_save.setEnabled(!text.isEmpty() && entries > 0);
    // The standard preset cannot be deleted. StandardName asks the engine at each call and
    // therefore stands last, where it is reached only with a listed preset selected.
    m_delete.setEnabled(!text.isEmpty() && HasSelectedPreset() && text != StandardName());
}

// Typing over an entry's text leaves no entry selected, as long as it differs.
bool CDlgSortDefinition::HasSelectedPreset() const {
    const int entry = m_presets.currentIndex();
    return entry >= 0 && m_presets.itemText(entry) == m_presets.currentText();
}

const CTQSortDefinition* CDlgSortDefinition::PresetOf(int entry) const {
    // An entry of -1 has no item data, which toInt() turns into 0. The ids start at 1, so 0 is not
    // found and the result is null. The pointer leads into m_definitions and holds only until that
    // vector changes.
    const auto found = m_presetIds.find(m_presets.itemData(entry).toInt());
    return found == m_presetIds.end() ? nullptr : &m_definitions[found->second];
}

// Must run after each insertion or removal in m_definitions, because the map holds positions in
// that vector. With the definitions "b", a reserved one and "A", positions 0 and 2 are shown: "A"
// gets id 1 for position 2, and "b" gets id 2 for position 0. The callers choose the current entry
// afterwards.
void CDlgSortDefinition::FillPresets() {
    const QSignalBlocker quiet(&m_presets);
    m_presets.clear();
    m_presetIds.clear();
    std::vector<size_t> shown;
    for (size_t index = 0; index < m_definitions.size(); ++index)
        if (!IsReserved(m_definitions[index]))
            shown.push_back(index);
    std::stable_sort(shown.begin(), shown.end(), [this](size_t a, size_t b) {
        return NameLess(m_definitions[a].Name(), m_definitions[b].Name());
    });
    int id = 0;
    for (size_t index : shown) {
        m_presets.addItem(m_definitions[index].Name(), ++id);
        m_presetIds[id] = index;
    }
}

// The entry with exactly the name; the search without regard to case only when none has it.
int CDlgSortDefinition::FindPreset(const QString& name) const {
    // Save tells names apart by case, so "Date" and "date" can both be listed and the exact match
    // has to win. The result is -1 when neither search finds an entry.
    const int exact = m_presets.findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    return exact >= 0 ? exact : m_presets.findText(name, Qt::MatchFixedString);
}

void CDlgSortDefinition::OnPresetSelected(int index) {
    Guarded(__LINE__, [this, index] { SelectPreset(index); });
}

void CDlgSortDefinition::SelectPreset(int index) {
    if (index < 0 || index >= m_presets.count())
        return;
    // The name is copied before the question, since a save may shift the rows and make index point
    // to another preset.
    const QString name = m_presets.itemText(index);
    // The combo already shows the new choice here, so the question and the save use m_strCurrent,
    // the name of the preset being left.
    AskSaveChanges(m_strCurrent);
    // Saving under a new name refills the combo: the chosen entry is found again.
    const int entry = FindPreset(name);
    {
        const QSignalBlocker quiet(&m_presets);
        m_presets.setCurrentIndex(entry);
    }
    m_strCurrent = name;
    if (const CTQSortDefinition* definition = PresetOf(entry))
        LoadPreset(*definition);
    UpdateButtons();
}

void CDlgSortDefinition::AskSaveChanges(const QString& name) {
    if (!m_bChanged)
        return;
    const QString question = TQFormat(LoadTavora4String(SaveQuestion), name);
    if (TQMessageBox::Show(question, MB_YESNO | MB_ICONQUESTION, SaveQuestion) == IDYES)
        Save(name);
    // A No also clears the flag, so the same edits are not asked about twice. The stored criteria
    // then stay as they were last saved.
    m_bChanged = false;
}

void CDlgSortDefinition::OnSave() {
    Guarded(__LINE__, [this] { Save(m_presets.currentText()); });
}

// Saves the sequence under the name: a new preset, or the criteria of the one of that
// name. A sequence without a name has nowhere to go.
void CDlgSortDefinition::Save(const QString& name) {
    m_bChanged = false;
    if (name.isEmpty())
        return;
    std::vector<STQSortItemDefinition> criteria;
    criteria.reserve(m_sequence.Items().size());
    for (const SSortFieldItem& entry : m_sequence.Items()) {
        STQSortItemDefinition& criterion = criteria.emplace_back();
        criterion.Attribute = entry.type;
        criterion.Order = entry.direction == 0 ? STQSortItemDefinition::Ascending : STQSortItemDefinition::Descending;
        // A tag is stored by its name alone. For the other types the key and id are written; fixed
        // fields taken from the available list have an empty key and the id 0.
        if (entry.type == XMPValue) {
            criterion.XMPTag = entry.key;
        } else {
            criterion.PropertyName = entry.key;
            criterion.PropertyId = uint32_t(entry.id);
        }
    }
    // The search includes the reserved definitions that the combo hides. A name typed by chance
    // like one of theirs leads to the message below instead of a second definition of that name.
    const auto same = std::find_if(m_definitions.begin(), m_definitions.end(),
                                   [&](const CTQSortDefinition& definition) { return definition.Name() == name; });
    if (same == m_definitions.end()) {
        CTQSortDefinition& added = m_definitions.emplace_back();
        added.Name() = name;
        added.Items() = std::move(criteria);
        // The new definition gets its combo entry and id only through this refill, so it must come
        // before FindPreset.
        FillPresets();
        const QSignalBlocker quiet(&m_presets);
        m_presets.setCurrentIndex(FindPreset(name));
        UpdateButtons();
    } else if (IsReserved(*same)) {
        TQMessageBox::Show(LoadTavora4String(InvalidName), MB_OK | MB_ICONINFORMATION, InvalidName);
    } else {
        // Only the criteria are replaced. Names and positions stay, so the combo and m_presetIds
        // remain valid without a refill.
        same->Items() = std::move(criteria);
    }
}

void CDlgSortDefinition::OnDelete() {
    Guarded(__LINE__, [this] {
        if (!HasSelectedPreset())
            return;
        m_bChanged = false;
        // The row is remembered now, because FillPresets empties the combo before
        // SelectAfterDelete needs it.
        const int old = m_presets.currentIndex();
        if (m_presets.currentText() != StandardName()) {
            // at() throws when the id is unknown; Guarded then logs that and cancels the dialog
            // instead of erasing some other definition.
            const size_t index = m_presetIds.at(m_presets.itemData(old).toInt());
            m_definitions.erase(m_definitions.begin() + std::ptrdiff_t(index));
        }
        // Erasing has shifted the positions of all later definitions, so the ids must be assigned
        // anew before PresetOf is used again.
        FillPresets();
        SelectAfterDelete(old);
        UpdateButtons();
    });
}

void CDlgSortDefinition::SelectAfterDelete(int old) {
    if (m_presets.count() == 0) {
        m_presets.setEditText(QString());
        m_strCurrent.clear();
        m_sequence.Clear();
        // With no preset left, the refill gives back the fields that the cleared sequence had
        // taken from the available list.
        FillAvailableFields();
        return;
    }
    // The preset after the deleted one moves into its row. Deleting row 1 of four selects row 1
    // again, while deleting row 3 leaves three entries and min(3, 2) selects row 2.
    const int entry = std::min(old, m_presets.count() - 1);
    {
        const QSignalBlocker quiet(&m_presets);
        m_presets.setCurrentIndex(entry);
    }
    m_strCurrent = m_presets.itemText(entry);
    if (const CTQSortDefinition* definition = PresetOf(entry))
        LoadPreset(*definition);
}

void CDlgSortDefinition::CollectFinalList() {
    std::vector<CTQSortDefinition> kept;
    // The reserved definitions come first and keep their order; the shown presets follow in the
    // order of the combo.
    for (const CTQSortDefinition& definition : m_definitions)
        if (IsReserved(definition))
            kept.push_back(definition);
    for (int entry = 0; entry < m_presets.count(); ++entry) {
        const CTQSortDefinition* definition = PresetOf(entry);
        // A preset whose criteria were all removed is dropped here. One that became reserved
        // because its light-table criterion was moved to the front has been copied by the loop
        // above, so it is skipped to avoid a duplicate.
        if (definition && !definition->Items().empty() && !IsReserved(*definition))
            kept.push_back(*definition);
    }
    // PresetOf reads m_definitions throughout the loop, so the list is replaced only at the end.
    // From here on m_presetIds no longer fits it, which is why this is the last step before
    // closing.
    m_definitions = std::move(kept);
}

void CDlgSortDefinition::accept() {
    const bool collected = Guarded(__LINE__, [this] {
        // Here the combo still shows the name being edited, so its text is used. The question
        // comes before the collecting, because a Yes can add or change a definition.
        AskSaveChanges(m_presets.currentText());
        CollectFinalList();
    });
    // After an exception the cancel is already queued, and accepting as well would hand a
    // half-collected list to the caller.
    if (collected)
        CDialogBase::accept();
}

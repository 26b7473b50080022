/*
 * Builds and runs a page for categories, keywords, location, dates and status. The constructor
 * creates the controls and their connections; OnInitDialog then fills the lists, sets m_bBound and
 * loads the fields, and until that flag is set DoDataExchange does nothing. Buttons placed by
 * PlaceButton report their id to OnCommand, which passes it to the matching handler, while
 * OnCmdMsg decides whether a command is enabled. User edits reach the sheet's modified flag
 * through MarkModified.
 */
#include "PPIPTCKeywords.h"

#include "DataExchange.h"
#include "DialogLayout.h"
#include "PSIPTC.h"
#include "TQCmdUI.h"
#include "TQGUIMessages.h"
#include "TQGUIWinDefs.h"
#include "TQStringTable.h"
#include "TQWnd.h"
#include "WaitCursor.h"

#include <QGuiApplication>
#include <QMenu>

namespace tqeditors {

namespace {

const QString kModule = QStringLiteral("tqiptc4");
constexpr uint32_t ThesaurusBitmap = 130;
constexpr uint32_t ThesaurusBitmapDisabled = 134;
constexpr uint32_t RemoveBitmap = 132;
constexpr uint32_t RemoveBitmapDisabled = 133;
constexpr uint32_t AddBitmap = 137;
constexpr uint32_t AddBitmapDisabled = 138;
constexpr uint32_t AddAllBitmap = 20007;
constexpr uint32_t AddAllBitmapDisabled = 20008;
constexpr uint32_t MenuBitmap = 748;
constexpr uint32_t MenuBitmapDisabled = 749;
// The select buttons share MenuBitmap with the date menus but have a disabled picture of their
// own.
constexpr uint32_t SelectBitmapDisabled = 751;
// Both limits count characters. QLineEdit::setMaxLength also cuts text set by code, so a longer
// value would be shortened when it is put into the field.
constexpr int LocationLimit = 32;
constexpr int ZoneLimit = 5;

// Holds one state for the whole process, created on first use. It starts empty, which makes
// IsCtrlHeld ask the keyboard.
CPPIPTCKeywords::CtrlState& CtrlStateHook() {
    static CPPIPTCKeywords::CtrlState state;
    return state;
}

// Packs the palette's button colour into a COLORREF for SetBitmaps; the alpha part is dropped.
COLORREF ButtonFace(const QWidget& widget) {
    const QColor face = widget.palette().color(QPalette::Button);
    return RGB(face.red(), face.green(), face.blue());
}

} // namespace

// Each row joins a thesaurus button, the combo it belongs to and the dataset. OnCommand searches
// this table first, so a new thesaurus button needs a row here and no case in the switch. The
// table is built once and the reference stays valid until the program ends.
const std::array<CPPIPTCKeywords::SThesaurus, 10>& CPPIPTCKeywords::ThesaurusButtons() {
    static const std::array<SThesaurus, 10> buttons = {{
        {IdCategoryThesaurus, IdCategory, DsCategory},
        {IdCategoryEntryThesaurus, IdCategoryEntry, DsSupplementalCategory},
        {IdKeywordEntryThesaurus, IdKeywordEntry, DsKeywords},
        {IdEditStatusThesaurus, IdEditStatus, DsEditStatus},
        {IdProgramThesaurus, IdProgram, DsProgram},
        {IdFixtureThesaurus, IdFixture, DsFixture},
        {IdCityThesaurus, IdCity, DsCity},
        {IdLocationThesaurus, IdLocation, DsLocation},
        {IdProvinceThesaurus, IdProvince, DsProvince},
        {IdTransmissionThesaurus, IdTransmission, DsTransmission},
    }};
    return buttons;
}

CPPIPTCKeywords::CPPIPTCKeywords()
    : CPPIPTCBase(TemplateId, TQStringTable::Lookup(kModule, TemplateId).value_or(QString())) {
    m_bUpdateControls = true;
    // Tips with ids that other dialogs use for other texts are the page's own.
    m_bAutoToolTips = false;
    BuildControls();
}

CPPIPTCKeywords::~CPPIPTCKeywords() = default;

// Installs a replacement for the keyboard query and returns the former one, so that a caller can
// put it back afterwards. Passing an empty state restores the real query.
CPPIPTCKeywords::CtrlState CPPIPTCKeywords::SetCtrlState(CtrlState state) {
    return std::exchange(CtrlStateHook(), std::move(state));
}

bool CPPIPTCKeywords::IsCtrlHeld() {
    if (CtrlStateHook())
        return CtrlStateHook()();
    // queryKeyboardModifiers asks the window system for the present state of the keys, whereas
    // keyboardModifiers would give the state as of the last event received.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

void CPPIPTCKeywords::AddLabel(const char16_t* text, QWidget* buddy, const QRect& units) {
    auto label = std::make_unique<QLabel>(QString::fromUtf16(text));
    label->setBuddy(buddy);
    DialogLayout::PlaceControl(this, label.get(), -1, units);
    // The vector keeps the label alive for as long as the page. Moving the unique_ptr does not
    // move the label itself, so the pointer given to PlaceControl stays valid.
    m_labels.push_back(std::move(label));
}

// NoInsert matters for editable combos: by default Qt appends the typed text to the list when
// Return is pressed, which would mix unsaved entries with the filled ones.
void CPPIPTCKeywords::PlaceCombo(QComboBox& combo, uint32_t id, bool editable, const QRect& units) {
    combo.setEditable(editable);
    if (editable)
        combo.setInsertPolicy(QComboBox::NoInsert);
    DialogLayout::PlaceControl(this, &combo, int32_t(id), units);
}

void CPPIPTCKeywords::PlaceButton(QAbstractButton& button, uint32_t id, const QRect& units) {
    DialogLayout::PlaceControl(this, &button, int32_t(id), units);
    // The id is captured by value, so one handler serves all buttons. The clicked signal comes
    // from the user and not from setChecked, so resetting a check box in code runs no command.
    connect(&button, &QAbstractButton::clicked, this, [this, id] { OnCommand(id); });
}

void CPPIPTCKeywords::BuildControls() {
    DialogLayout::SizeDialog(this, 330, 196);
    BuildCategories();
    BuildKeywords();
    BuildLocation();
    BuildDates();
    BuildStatus();
    BuildMenus();
    // Must come after the Build methods that place the combos: it connects to the line edit only
    // where a combo is already editable, and a combo made editable later would miss its textEdited
    // connection.
    ConnectModified();
    AddTips();
}

void CPPIPTCKeywords::BuildCategories() {
    AddLabel(u"&Category: ", &m_category, QRect(7, 6, 44, 8));
    PlaceCombo(m_category, IdCategory, true, QRect(52, 4, 90, 12));
    PlaceButton(m_categoryThesaurus, IdCategoryThesaurus, QRect(145, 4, 12, 12));
    AddLabel(u"&Supplemental Categories: ", &m_categoryEntry, QRect(7, 18, 150, 8));
    DialogLayout::PlaceControl(this, &m_categoryEntry, IdCategoryEntry, QRect(7, 27, 98, 11));
    PlaceButton(m_selectCategories, IdSelectCategories, QRect(107, 27, 12, 11));
    PlaceButton(m_categoryEntryThesaurus, IdCategoryEntryThesaurus, QRect(120, 27, 12, 11));
    PlaceButton(m_addCategory, IdAddCategory, QRect(133, 27, 12, 11));
    PlaceButton(m_removeCategory, IdRemoveCategory, QRect(146, 27, 12, 11));
    m_forceCategories.setText(QStringLiteral("Mark as edited (force update)"));
    // A check box goes through PlaceButton like the push buttons, so ticking it also ends in
    // OnCommand.
    PlaceButton(m_forceCategories, IdForceCategories, QRect(7, 39, 150, 9));
    DialogLayout::PlaceControl(this, &m_categories, IdCategoryList, QRect(7, 49, 151, 31));
    m_categories.SetDataset(DsSupplementalCategory);
}

void CPPIPTCKeywords::BuildKeywords() {
    AddLabel(u"&Keywords: ", &m_keywordEntry, QRect(7, 82, 150, 8));
    DialogLayout::PlaceControl(this, &m_keywordEntry, IdKeywordEntry, QRect(7, 91, 85, 11));
    PlaceButton(m_selectKeywords, IdSelectKeywords, QRect(94, 91, 12, 11));
    PlaceButton(m_keywordEntryThesaurus, IdKeywordEntryThesaurus, QRect(107, 91, 12, 11));
    PlaceButton(m_addKeyword, IdAddKeyword, QRect(120, 91, 12, 11));
    PlaceButton(m_addAllKeywords, IdAddAllKeywords, QRect(133, 91, 12, 11));
    PlaceButton(m_removeKeyword, IdRemoveKeyword, QRect(146, 91, 12, 11));
    m_forceKeywords.setText(QStringLiteral("Mark as edited (force update)"));
    PlaceButton(m_forceKeywords, IdForceKeywords, QRect(7, 103, 150, 9));
    DialogLayout::PlaceControl(this, &m_keywords, IdKeywordList, QRect(7, 113, 151, 48));
    m_keywords.SetDataset(DsKeywords);
    // One handler serves both lists and both entry combos, so OnKeywordNotify has to tell them
    // apart by the message and its record.
    const auto notify = [this](uint32_t message, const SKeywordNotify& record) {
        return OnKeywordNotify(message, record);
    };
    for (CKWListBox* list : {&m_keywords, &m_categories}) {
        list->SetNotifyHandler(notify);
        connect(list, &QListWidget::itemDoubleClicked, this, [this, list] { OnListDoubleClick(*list); });
    }
    for (CIPTCCombo* entry : {&m_keywordEntry, &m_categoryEntry})
        entry->SetNotifyHandler(notify);
    connect(&m_keywordEntry, &QComboBox::activated, this, [this](int index) { OnTakeKeyword(index); });
    connect(&m_categoryEntry, &QComboBox::activated, this, [this](int index) { OnTakeCategory(index); });
}

void CPPIPTCKeywords::BuildLocation() {
    m_locationBox.setTitle(QStringLiteral(" Location: "));
    DialogLayout::PlaceControl(this, &m_locationBox, -1, QRect(164, 0, 160, 75));
    // Each row gives label, combo, id, whether it is editable, and the thesaurus button with its
    // id. The country rows are fixed choices without a button, hence the null pointer that the
    // loop tests.
    const std::tuple<const char16_t*, QComboBox*, uint32_t, bool, CQLButton*, uint32_t> rows[] = {
        {u"Cit&y: ", &m_city, IdCity, true, &m_cityThesaurus, IdCityThesaurus},
        {u"&Province / State: ", &m_province, IdProvince, true, &m_provinceThesaurus, IdProvinceThesaurus},
        {u"Country C&ode: ", &m_countryCode, IdCountryCode, false, nullptr, 0},
        {u"Co&untry: ", &m_country, IdCountry, false, nullptr, 0},
        {u"Location: ", &m_location, IdLocation, true, &m_locationThesaurus, IdLocationThesaurus},
        {u"Original &Transmission Reference: ", &m_transmission, IdTransmission, true, &m_transmissionThesaurus,
         IdTransmissionThesaurus},
    };
    // The six rows are 11 units apart, at 8, 19, 30, 41, 52 and 63. The last one ends at 74, just
    // inside the box, which is 75 high, so a seventh row would need a taller box.
    int top = 8;
    for (const auto& [label, combo, id, editable, button, buttonId] : rows) {
        AddLabel(label, combo, QRect(169, top + 2, 58, 8));
        PlaceCombo(*combo, id, editable, QRect(228, top, 80, 11));
        if (button)
            PlaceButton(*button, buttonId, QRect(310, top, 12, 11));
        top += 11;
    }
    // lineEdit() is null for a combo that is not editable, so this relies on the loop above having
    // made m_location editable.
    m_location.lineEdit()->setMaxLength(LocationLimit);
    // Code and country select each other by index, which requires both lists to have the same
    // order and the same blank entry at 0. As setCurrentIndex does not emit activated, the two
    // connections cannot call each other endlessly.
    connect(&m_countryCode, &QComboBox::activated, this, [this](int index) { m_country.setCurrentIndex(index); });
    connect(&m_country, &QComboBox::activated, this, [this](int index) { m_countryCode.setCurrentIndex(index); });
}

// Pairs an editor with a check box that says whether there is a value, because a date or time
// editor cannot be empty. The box takes the left end and the editor starts 11 units further right
// with the same right edge: a place at 204 that is 60 wide leaves the editor 215 and a width of
// 49.
void CPPIPTCKeywords::PlacePicker(QDateTimeEdit& edit, QCheckBox& box, uint32_t id, const QRect& units) {
    DialogLayout::PlaceControl(this, &box, -1, QRect(units.x(), units.y() + 1, 10, 10));
    DialogLayout::PlaceControl(this, &edit, int32_t(id), units.adjusted(11, 0, 0, 0));
    box.setToolTip(QStringLiteral("No value when cleared"));
    // The toggled signal also fires when code checks the box, so the editor follows a loaded
    // value; clicked, used for the modified mark, comes from the user alone.
    connect(&box, &QCheckBox::toggled, &edit, &QWidget::setEnabled);
    connect(&box, &QCheckBox::clicked, this, [this] { MarkModified(); });
    connect(&edit, &QDateTimeEdit::dateTimeChanged, this, [this] { MarkModified(); });
    // The box starts unchecked and emits no toggled signal for that, so the editor has to be
    // disabled here to match.
    edit.setEnabled(false);
}

void CPPIPTCKeywords::BuildDates() {
    m_dateBox.setTitle(QStringLiteral(" Local Date and Time: "));
    DialogLayout::PlaceControl(this, &m_dateBox, -1, QRect(164, 76, 160, 70));
    // The second element is the top of the row. The created and release rows are 24 units apart,
    // which leaves room between them for the time zone rows at 97 and 121.
    const std::tuple<const char16_t*, int, QDateEdit*, QCheckBox*, uint32_t, CQLButton*, uint32_t> days[] = {
        {u"Create&d: ", 85, &m_created, &m_createdValue, IdCreated, &m_createdMenu, IdCreatedMenu},
        {u"&Release: ", 109, &m_release, &m_releaseValue, IdRelease, &m_releaseMenu, IdReleaseMenu},
    };
    for (const auto& [label, top, edit, box, id, menu, menuId] : days) {
        AddLabel(label, edit, QRect(169, top + 2, 34, 8));
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        PlacePicker(*edit, *box, id, QRect(204, top, 60, 11));
        PlaceButton(*menu, menuId, QRect(265, top, 10, 11));
    }
    const std::tuple<int, QTimeEdit*, QCheckBox*, uint32_t, CQLButton*, uint32_t> times[] = {
        {85, &m_createdTime, &m_createdTimeValue, IdCreatedTime, &m_createdTimeMenu, IdCreatedTimeMenu},
        {109, &m_releaseTime, &m_releaseTimeValue, IdReleaseTime, &m_releaseTimeMenu, IdReleaseTimeMenu},
    };
    // The times use the same tops as the dates, 85 and 109, so that date and time of one event
    // stand on one line.
    for (const auto& [top, edit, box, id, menu, menuId] : times) {
        edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        PlacePicker(*edit, *box, id, QRect(277, top, 34, 11));
        PlaceButton(*menu, menuId, QRect(312, top, 10, 11));
    }
    const std::tuple<int, QCheckBox*, uint32_t, QLineEdit*, uint32_t, CQLButton*, uint32_t> zones[] = {
        {97, &m_createdFromEXIF, IdCreatedFromEXIF, &m_createdZone, IdCreatedZone, &m_createdZoneMenu,
         IdCreatedZoneMenu},
        {121, &m_releaseFromEXIF, IdReleaseFromEXIF, &m_releaseZone, IdReleaseZone, &m_releaseZoneMenu,
         IdReleaseZoneMenu},
    };
    for (const auto& [top, box, boxId, edit, editId, menu, menuId] : zones) {
        box->setText(QStringLiteral("Set from EXIF date/time"));
        // Placed as a button so that a click reaches OnSetFromEXIF through OnCommand, with false
        // for the created and true for the release values.
        PlaceButton(*box, boxId, QRect(169, top, 95, 10));
        AddLabel(u"Time zone: ", edit, QRect(265, top + 1, 30, 8));
        edit->setMaxLength(ZoneLimit);
        DialogLayout::PlaceControl(this, edit, int32_t(editId), QRect(295, top, 16, 11));
        PlaceButton(*menu, menuId, QRect(312, top, 10, 11));
        connect(edit, &QLineEdit::textEdited, this, [this] { MarkModified(); });
    }
    m_exifZone.setText(QStringLiteral("EXIF time-&zone..."));
    PlaceButton(m_exifZone, IdEXIFZone, QRect(169, 133, 80, 11));
}

void CPPIPTCKeywords::BuildStatus() {
    m_statusBox.setTitle(QStringLiteral(" Status: "));
    DialogLayout::PlaceControl(this, &m_statusBox, -1, QRect(164, 148, 160, 46));
    AddLabel(u"&Edit Status: ", &m_editStatus, QRect(169, 159, 58, 8));
    PlaceCombo(m_editStatus, IdEditStatus, true, QRect(228, 157, 80, 11));
    PlaceButton(m_editStatusThesaurus, IdEditStatusThesaurus, QRect(310, 157, 12, 11));
    AddLabel(u"Priority: ", &m_urgency, QRect(169, 171, 58, 8));
    PlaceCombo(m_urgency, IdUrgency, false, QRect(228, 169, 80, 11));
    // The position equals the priority: "5 Medium" is at index 5, and 0 means none. Inserting an
    // entry would shift the numbers after it.
    m_urgency.addItems({QStringLiteral("None"), QStringLiteral("1 High"), QStringLiteral("2"), QStringLiteral("3"),
                        QStringLiteral("4"), QStringLiteral("5 Medium"), QStringLiteral("6"), QStringLiteral("7"),
                        QStringLiteral("8 Low")});
    AddLabel(u"Ob&ject Cycle: ", &m_objectCycle, QRect(169, 183, 58, 8));
    PlaceCombo(m_objectCycle, IdObjectCycle, false, QRect(228, 181, 80, 11));
    // The blank choice comes last, at index 3, unlike the country lists, where it comes first.
    m_objectCycle.addItems({QStringLiteral("Morning"), QStringLiteral("Evening"), QStringLiteral("Both"), QString()});
    m_otherBox.setTitle(QStringLiteral(" Other: "));
    DialogLayout::PlaceControl(this, &m_otherBox, -1, QRect(4, 162, 156, 32));
    AddLabel(u"Originating Program: ", &m_program, QRect(9, 172, 58, 8));
    PlaceCombo(m_program, IdProgram, true, QRect(68, 170, 76, 11));
    PlaceButton(m_programThesaurus, IdProgramThesaurus, QRect(146, 170, 12, 11));
    AddLabel(u"Fixture Identifier: ", &m_fixture, QRect(9, 183, 58, 8));
    PlaceCombo(m_fixture, IdFixture, true, QRect(68, 181, 76, 11));
    PlaceButton(m_fixtureThesaurus, IdFixtureThesaurus, QRect(146, 181, 12, 11));
}

// Every change of a field's text or choice marks the record modified.
void CPPIPTCKeywords::ConnectModified() {
    // The signals activated and textEdited report the user's actions only, so filling the lists or
    // selecting an entry in code does not mark the record through these connections. The casts
    // give the list one element type, as the first three members have classes of their own.
    for (QComboBox* combo : {static_cast<QComboBox*>(&m_category), static_cast<QComboBox*>(&m_categoryEntry),
                             static_cast<QComboBox*>(&m_keywordEntry), &m_city, &m_province, &m_countryCode,
                             &m_country, &m_location, &m_transmission, &m_program, &m_fixture, &m_objectCycle,
                             &m_urgency, &m_editStatus}) {
        connect(combo, &QComboBox::activated, this, [this] { MarkModified(); });
        if (combo->isEditable())
            connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this] { MarkModified(); });
    }
}

// Entering a thousand keywords marks the record once: the caption follows each change.
void CPPIPTCKeywords::MarkModified() {
    if (CPSIPTC* sheet = GetSheet(); sheet && !sheet->IsModified())
        sheet->SetModified(true);
}

// The tips are the page's own: as strings of the library's table every dialog of the
// program with a control of the same id would show them.
void CPPIPTCKeywords::AddTips() {
    const QString manage = QStringLiteral("Manage Thesaurus");
    for (QWidget* widget : std::initializer_list<QWidget*>{
             &m_categoryEntryThesaurus, &m_keywordEntryThesaurus, &m_cityThesaurus, &m_provinceThesaurus,
             &m_editStatusThesaurus, &m_programThesaurus, &m_fixtureThesaurus, &m_transmissionThesaurus,
             &m_category, &m_urgency})
        widget->setToolTip(manage);
    m_categoryEntry.setToolTip(
        QStringLiteral("Enter categories and press <Return>. Use ; to separate multiple categories."));
    m_keywordEntry.setToolTip(QStringLiteral("Enter keywords and press <Return>. Use ; to separate multiple "
                                             "keywords. <Ctrl>+<Return> to add synonyms too"));
    const QString remove = QStringLiteral("Removes the selected text (<Del>, Ctrl+Double-click)");
    m_removeCategory.setToolTip(remove);
    m_removeKeyword.setToolTip(remove);
    const QString add = QStringLiteral("Adds the selected text to the thesaurus (Double-click)");
    m_addCategory.setToolTip(add);
    m_addKeyword.setToolTip(add);
    m_addAllKeywords.setToolTip(QStringLiteral("Add all keywords to the thesaurus"));
    m_selectKeywords.setToolTip(QStringLiteral("Select Keywords"));
    m_selectCategories.setToolTip(QStringLiteral("Select Categories"));
}

void CPPIPTCKeywords::SetBitmaps() {
    const COLORREF face = ButtonFace(*this);
    for (CQLButton* button : {&m_categoryThesaurus, &m_transmissionThesaurus, &m_categoryEntryThesaurus,
                              &m_provinceThesaurus, &m_programThesaurus, &m_keywordEntryThesaurus,
                              &m_fixtureThesaurus, &m_editStatusThesaurus, &m_cityThesaurus, &m_locationThesaurus})
        button->SetBitmaps(ThesaurusBitmap, face, ThesaurusBitmapDisabled);
    for (CQLButton* button : {&m_removeCategory, &m_removeKeyword})
        button->SetBitmaps(RemoveBitmap, RGB(255, 0, 0), RemoveBitmapDisabled);
    for (CQLButton* button : {&m_addKeyword, &m_addCategory})
        button->SetBitmaps(AddBitmap, face, AddBitmapDisabled);
    m_addAllKeywords.SetBitmaps(AddAllBitmap, face, AddAllBitmapDisabled);
    for (CQLButton* button : {&m_createdMenu, &m_releaseMenu, &m_createdTimeMenu, &m_releaseTimeMenu,
                              &m_createdZoneMenu, &m_releaseZoneMenu})
        button->SetBitmaps(MenuBitmap, face, MenuBitmapDisabled);
    for (CQLButton* button : {&m_selectKeywords, &m_selectCategories})
        button->SetBitmaps(MenuBitmap, face, SelectBitmapDisabled);
}

// The order counts: the base class comes first, while m_bBound is still false, then the lists are
// filled, and only then are the fields loaded. Loading earlier would find empty lists in which no
// entry could be selected.
bool CPPIPTCKeywords::OnInitDialog() {
    CPPIPTCBase::OnInitDialog();
    m_forceCategories.setChecked(false);
    m_forceKeywords.setChecked(false);
    if (CPSIPTC* sheet = GetSheet()) {
        // Both force flags start cleared together with their check boxes, so a tick from an
        // earlier use of the sheet does not carry over.
        sheet->SetForceKeywords(false);
        sheet->SetForceCategories(false);
    }
    SetBitmaps();
    {
        // The block ends the wait cursor as soon as the lists are filled, before the fields are
        // loaded.
        const CWaitCursor wait;
        FillCombo(DsCountry, m_country, false);
        // The blank goes in after the filling and into both country lists alike; in only one of
        // them it would shift every pairing of code and country by one.
        m_country.insertItem(0, QString());
        FillCombo(DsCountryCode, m_countryCode, false);
        m_countryCode.insertItem(0, QString());
        const std::pair<uint32_t, QComboBox*> userLists[] = {
            {DsEditStatus, &m_editStatus}, {DsProgram, &m_program},   {DsFixture, &m_fixture},
            {DsCity, &m_city},             {DsLocation, &m_location}, {DsProvince, &m_province},
            {DsTransmission, &m_transmission}, {DsSupplementalCategory, &m_categoryEntry},
            {DsKeywords, &m_keywordEntry},
        };
        for (const auto& [dataset, combo] : userLists)
            FillCombo(dataset, *combo, true);
        FillCombo(DsCategory, m_category, false);
    }
    // From here on DoDataExchange moves data, so the flag must be set before the UpdateData call
    // that loads the fields.
    m_bBound = true;
    UpdateData(false);
    return true;
}

// Finds a combo by its control id and returns null for an unknown id. The combos are listed by
// hand here and in ConnectModified, so a new one has to be added to both.
QComboBox* CPPIPTCKeywords::Combo(uint32_t id) {
    for (QComboBox* combo : {static_cast<QComboBox*>(&m_category), static_cast<QComboBox*>(&m_categoryEntry),
                             static_cast<QComboBox*>(&m_keywordEntry), &m_city, &m_province, &m_countryCode,
                             &m_country, &m_location, &m_transmission, &m_program, &m_fixture, &m_objectCycle,
                             &m_urgency, &m_editStatus})
        if (CTQWnd::GetDlgCtrlID(combo) == id)
            return combo;
    return nullptr;
}

QAbstractButton* CPPIPTCKeywords::Button(uint32_t id) {
    // Looking at direct children only leaves out buttons that belong to the inside of other
    // controls; the result is null when no button has the id.
    for (QAbstractButton* button : findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        if (CTQWnd::GetDlgCtrlID(button) == id)
            return button;
    return nullptr;
}

// Returns the editor together with its value box, or two null pointers for an id that is not one
// of the four date and time fields, so callers with other ids must test the result.
CPPIPTCKeywords::SPicker CPPIPTCKeywords::Picker(uint32_t id) {
    switch (id) {
    case IdCreated: return {&m_created, &m_createdValue};
    case IdCreatedTime: return {&m_createdTime, &m_createdTimeValue};
    case IdRelease: return {&m_release, &m_releaseValue};
    case IdReleaseTime: return {&m_releaseTime, &m_releaseTimeValue};
    default: return {nullptr, nullptr};
    }
}

// Answers for commands whose state this page decides. Remove and add need a selected row, and as
// rows count from 0, a selection of 0 is valid and only a negative one disables them. The four
// time zone commands are enabled at all times. For other ids it returns false, and it never
// carries out a command itself.
bool CPPIPTCKeywords::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    bool enabled = true;
    switch (id) {
    case IdRemoveCategory:
    case IdAddCategory: enabled = m_categories.Selected() >= 0; break;
    case IdRemoveKeyword:
    case IdAddKeyword: enabled = m_keywords.Selected() >= 0; break;
    case CmdCreatedLocalZone:
    case CmdCreatedDefaultZone:
    case CmdReleaseLocalZone:
    case CmdReleaseDefaultZone: break;
    default: return false;
    }
    if (code == CN_UPDATE_COMMAND_UI && ui)
        ui->Enable(enabled);
    return true;
}

void CPPIPTCKeywords::OnCommand(uint32_t id) {
    // Thesaurus buttons are recognised by the table and all go to one handler, which receives the
    // id to find its row again.
    for (const SThesaurus& thesaurus : ThesaurusButtons())
        if (thesaurus.buttonId == id)
            return OnThesaurusButton(id);
    switch (id) {
    case IdCreatedMenu:
    case IdReleaseMenu:
    case IdCreatedTimeMenu:
    case IdReleaseTimeMenu:
    case IdCreatedZoneMenu:
    case IdReleaseZoneMenu: return OnMenuButton(id);
    case IdCreatedFromEXIF: return OnSetFromEXIF(false);
    case IdReleaseFromEXIF: return OnSetFromEXIF(true);
    case IdForceCategories: return OnForce(false);
    case IdForceKeywords: return OnForce(true);
    case IdEXIFZone: return OnEXIFZone();
    case IdRemoveKeyword: return OnRemove(m_keywords);
    case IdRemoveCategory: return OnRemove(m_categories);
    case IdAddKeyword: return OnAddToThesaurus(true);
    case IdAddCategory: return OnAddToThesaurus(false);
    case IdAddAllKeywords: return OnAddAllKeywords();
    case IdSelectKeywords: return OnSelectKeywords();
    case IdSelectCategories: return OnSelectCategories();
    // Ids that belong to no button above are taken as entries of the page's menus.
    default: return OnMenuCommand(id);
    }
}

// Acts only when the box has just been ticked; the sheet is marked modified as well, so that the
// forced update counts as a change even if no field was edited.
void CPPIPTCKeywords::OnForce(bool keywords) {
    QCheckBox& box = keywords ? m_forceKeywords : m_forceCategories;
    CPSIPTC* sheet = GetSheet();
    if (!box.isChecked() || !sheet)
        return;
    sheet->SetModified(true);
    if (keywords)
        sheet->SetForceKeywords(true);
    else
        sheet->SetForceCategories(true);
}

// The first exchange, made before the combos hold their lists, moves no data.
void CPPIPTCKeywords::DoDataExchange(CDataExchange& dx) {
    if (!m_bBound)
        return;
    // Loading is left entirely to LoadFields, so the DDX calls below run in the saving direction
    // only.
    if (!dx.m_bSaveAndValidate)
        return LoadFields();
    DDX_Check(dx, m_createdFromEXIF, m_bCreatedFromEXIF);
    DDX_Check(dx, m_releaseFromEXIF, m_bReleaseFromEXIF);
    DDX_Text(dx, m_createdZone, m_strCreatedZone);
    DDX_Text(dx, m_releaseZone, m_strReleaseZone);
    // Runs last so that the EXIF choices and time zones are already in the members when the
    // remaining fields are saved.
    SaveFields(dx);
}

} // namespace tqeditors

/*
 * Runs the panel beside the tree, which shows one property's definition and writes it back.
 * ShowColumn loads a definition into the controls with m_bLoading set, so that the change signals
 * this causes do not count as edits; afterwards each edit goes through MarkModified, which also
 * enables the reset button. For a reference the three lists depend on each other: the set fills
 * the link list, and either choice empties the record list, which is read again when it drops
 * down. SaveColumn reads the definition named by m_shown afresh, puts the panel's values into it
 * and writes it, with ParseDefault handling the numeric types.
 */
#include "propui/PPDBPropsMetaDataEdit.h"

#include "DialogBase.h"
#include "Locale.h"
#include "TQMessageBox.h"
#include "TQPropDB.h"
#include "TQWinEngine.h"
#include "TQWnd.h"
#include "WaitCursor.h"
#include "propui/PropUIStrings.h"
#include "propui/PropWndDateTime.h"

#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QtEndian>
#include <limits>
#include <optional>

namespace {

constexpr uint32_t HelpDatabaseError = 19;
// These places are in dialog units and are mapped to pixels when a control is placed.
constexpr QRect TypeLabelPlace(205, 7, 60, 8);
constexpr QRect TypeNamePlace(270, 7, 135, 8);
constexpr QRect DescriptionLabelPlace(205, 20, 60, 8);
constexpr QRect DescriptionPlace(205, 30, 200, 40);
// The three rows below the description are shared by controls of different types: the first holds
// the default value's text, yes/no list or date picker, or the set list of a reference.
// ShowTypeControls shows the ones that fit, so controls sharing a place must not be visible
// together.
constexpr QRect FirstLabelPlace(205, 78, 60, 8);
constexpr QRect FirstPlace(270, 76, 135, 14);
constexpr QRect SecondLabelPlace(205, 96, 60, 8);
constexpr QRect SecondPlace(270, 94, 135, 14);
constexpr QRect HeightPlace(270, 94, 30, 14);
constexpr QRect HeightSpinPlace(300, 94, 10, 14);
constexpr QRect ThirdLabelPlace(205, 114, 60, 8);
constexpr QRect ThirdPlace(270, 112, 135, 14);
constexpr QRect CurrencyPlace(270, 112, 60, 14);

constexpr const char16_t* Currencies[] = {
    u"ADP", u"AED", u"AFA", u"ALL", u"AMD", u"ANG", u"AON", u"AOR", u"ARS", u"ATS", u"AUD", u"AWG",
    u"AZM", u"BAM", u"BBD", u"BDT", u"BEF", u"BGL", u"BGN", u"BHD", u"BIF", u"BMD", u"BND", u"BRL",
    u"BSD", u"BTN", u"BWP", u"BYR", u"BZD", u"CAD", u"CDF", u"CHF", u"CLF", u"CLP", u"CNY", u"COP",
    u"CRC", u"CUP", u"CVE", u"CYP", u"CZK", u"DEM", u"DJF", u"DKK", u"DOP", u"DZD", u"ECS", u"ECV",
    u"EEK", u"EGP", u"ERN", u"ESP", u"ETB", u"EUR", u"FIM", u"FJD", u"FKP", u"FRF", u"GBP", u"GEL",
    u"GHC", u"GIP", u"GMD", u"GNF", u"GRD", u"GTQ", u"GWP", u"GYD", u"HKD", u"HNL", u"HRK", u"HTG",
    u"HUF", u"IDR", u"IEP", u"ILS", u"INR", u"IQD", u"IRR", u"ISK", u"ITL", u"JMD", u"JOD", u"JPY",
    u"KES", u"KGS", u"KHR", u"KMF", u"KPW", u"KRW", u"KWD", u"KYD", u"KZT", u"LAK", u"LBP", u"LKR",
    u"LRD", u"LSL", u"LTL", u"LUF", u"LVL", u"LYD", u"MAD", u"MDL", u"MGF", u"MKD", u"MMK", u"MNT",
    u"MOP", u"MRO", u"MTL", u"MUR", u"MVR", u"MWK", u"MXN", u"MXV", u"MYR", u"MZM", u"NAD", u"NGN",
    u"NIO", u"NLG", u"NOK", u"NPR", u"NZD", u"OMR", u"PAB", u"PEN", u"PGK", u"PHP", u"PKR", u"PLN",
    u"PTE", u"PYG", u"QAR", u"ROL", u"RUB", u"RUR", u"RWF", u"SAR", u"SBD", u"SCR", u"SDD", u"SEK",
    u"SGD", u"SHP", u"SIT", u"SKK", u"SLL", u"SOS", u"SRG", u"STD", u"SVC", u"SYP", u"SZL", u"THB",
    u"TJR", u"TJS", u"TMM", u"TND", u"TOP", u"TPE", u"TRL", u"TTD", u"TWD", u"TZS", u"UAH", u"UGX",
    u"USD", u"USN", u"USS", u"UYU", u"UZS", u"VEB", u"VND", u"VUV", u"WST", u"XAF", u"XAG", u"XAU",
    u"XBA", u"XBB", u"XBC", u"XBD", u"XCD", u"XDR", u"XFO", u"XFU", u"XOF", u"XPD", u"XPF", u"XPT",
    u"XTS", u"YER", u"YUM", u"ZAL", u"ZAR", u"ZMK", u"ZRN", u"ZWD",
};

// The record a Reference value points to.
uint32_t ReferencedRecord(const CTQProperty& value) {
    // The type is checked first, since only a reference's bytes hold a record id. They are stored
    // low byte first: 05 01 00 00 is record 261. 0 stands for no record, and ShowColumn tests for
    // it.
    return value.GetType() == CTQProperty::eReference ? qFromLittleEndian<uint32_t>(value.Data().value.data()) : 0;
}

// Gives 0 when nothing is selected, the same value as the set list's first entry carries, so
// callers have one test for no choice.
uint32_t ItemData(const QComboBox& list) {
    return list.currentIndex() < 0 ? 0 : list.currentData().toUInt();
}

// Data that is not in the list leaves the current selection as it is.
void SelectData(QComboBox& list, uint32_t data) {
    const int index = list.findData(data);
    if (index >= 0)
        list.setCurrentIndex(index);
}

// The integer in a number text already reduced to digits, signs and decimal separators:
// an optional sign, then the digits up to the first other character (the fraction is cut
// toward zero); none when the value does not fit 64 bits.
std::optional<std::pair<bool, uint64_t>> ReadInteger(const QString& text) {
    qsizetype i = 0;
    // The sign is noted before it is skipped; a plus is skipped too and means nothing further.
    const bool negative = i < text.size() && text[i] == u'-';
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    uint64_t value = 0;
    for (; i < text.size() && text[i].isDigit(); ++i) {
        const auto digit = uint64_t(text[i].unicode() - u'0');
        // Tests for overflow before multiplying, as the product itself would wrap. With value
        // 1844674407370955161 a digit 5 still passes and gives the largest 64-bit number, while a
        // digit 6 lowers the limit to 1844674407370955160 and is refused.
        if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    // Zero drops its sign, so "-0" and "-0.5" read as plain 0 and are accepted for unsigned types
    // too. Text without a leading digit also gives 0.
    return std::pair{negative && value != 0, value};
}

// The ends have different types because no single 64-bit type holds both the signed minimum and
// the unsigned maximum.
struct SRange {
    qint64 low;
    quint64 high;
};

// The range of an integer type; the signed 64-bit range's low end is its own minimum.
SRange RangeOf(CTQProperty::EType type) {
    switch (type) {
    case CTQProperty::eInt:
        return {std::numeric_limits<int32_t>::min(), uint64_t(std::numeric_limits<int32_t>::max())};
    case CTQProperty::eUInt:
        return {0, std::numeric_limits<uint32_t>::max()};
    case CTQProperty::eInt64:
        return {std::numeric_limits<int64_t>::min(), uint64_t(std::numeric_limits<int64_t>::max())};
    // Types not named above get the whole unsigned 64-bit range.
    default:
        return {0, std::numeric_limits<uint64_t>::max()};
    }
}

QString RangeMessage(const SRange& range) {
    return u"Please enter an integer between %1 and %2."_qs.arg(range.low).arg(range.high);
}

} // namespace

const std::vector<QString>& CPPDBPropsMetaDataEdit::CurrencyCodes() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<QString> codes = [] {
        std::vector<QString> all;
        for (const char16_t* code : Currencies)
            all.push_back(QString::fromUtf16(code));
        return all;
    }();
    return codes;
}

void CPPDBPropsMetaDataEdit::MakePanelControls() {
    // The date picker is missing from this list because MakeDateControl places it, each time it
    // makes a new one.
    PlaceControls({
        {&m_typeLabel, TypeLabelPlace, IdTypeLabel},
        {&m_typeName, TypeNamePlace, IdTypeName},
        {&m_descriptionLabel, DescriptionLabelPlace, IdDescriptionLabel},
        {&m_description, DescriptionPlace, IdDescription},
        {&m_defaultLabel, FirstLabelPlace, IdDefaultLabel},
        {&m_defaultText, FirstPlace, IdDefaultText},
        {&m_defaultBool, FirstPlace, IdDefaultBool},
        {&m_heightLabel, SecondLabelPlace, IdHeightLabel},
        {&m_heightEdit, HeightPlace, IdHeight},
        {&m_heightSpin, HeightSpinPlace, IdHeightSpin},
        {&m_currencyLabel, ThirdLabelPlace, IdCurrencyLabel},
        {&m_currency, CurrencyPlace, IdCurrency},
        {&m_setLabel, FirstLabelPlace, IdSetLabel},
        {&m_setList, FirstPlace, IdSet},
        {&m_linkLabel, SecondLabelPlace, IdLinkLabel},
        {&m_linkList, SecondPlace, IdLink},
        {&m_recordLabel, ThirdLabelPlace, IdRecordLabel},
        {&m_recordList, ThirdPlace, IdRecord},
    });
    // A label's mnemonic moves to the next control, as the template's tab order has it.
    const struct {
        QLabel& label;
        const char16_t* text;
        QWidget* buddy;
    } labels[] = {
        {m_typeLabel, u"Data T&ype:", &m_description},   {m_descriptionLabel, u"Descrip&tion:", &m_description},
        {m_defaultLabel, u"&Default:", &m_defaultText},  {m_heightLabel, u"Display &Height: ", &m_heightEdit},
        {m_currencyLabel, u"C&urrency: ", &m_currency}, {m_setLabel, u"Property &Set:", &m_setList},
        {m_linkLabel, u"&Link by field: ", &m_linkList}, {m_recordLabel, u"&Default:", &m_recordList},
    };
    for (const auto& l : labels) {
        l.label.setText(QString::fromUtf16(l.text));
        l.label.setBuddy(l.buddy);
    }
    // The order matters: ShowColumn and SaveColumn take index 0 for true and index 1 for false.
    m_defaultBool.addItems({PropUIString(144), PropUIString(145)});
    for (const QString& code : CurrencyCodes())
        m_currency.addItem(code);
    // The validator keeps out everything but digits, yet lets an empty field or a number such as
    // 99 through; ReadDisplayHeight checks the range when the panel is saved.
    m_heightDigits.setRegularExpression(QRegularExpression(u"[0-9]*"_qs));
    m_heightEdit.setValidator(&m_heightDigits);
    m_heightSpin.setRange(MinDisplayHeight, MaxDisplayHeight);
    // A scroll bar's value normally grows downward. The two inversions together make moving up
    // raise the height, for the arrows as well as for keys and wheel.
    m_heightSpin.setInvertedControls(true);
    m_heightSpin.setInvertedAppearance(true);
    m_heightEdit.setText(QString::number(MinDisplayHeight));
    // The up-down control writes its number into its buddy, which stays free to type in.
    connect(&m_heightSpin, &QScrollBar::valueChanged, this,
            [this](int value) { m_heightEdit.setText(QString::number(value)); });
    // Connected after the lists and the height have been filled, since adding the first entry to
    // an empty combo box selects it and would be taken for a user's edit.
    const auto edited = [this] { MarkModified(); };
    connect(&m_description, &QPlainTextEdit::textChanged, this, edited);
    connect(&m_defaultText, &QLineEdit::textChanged, this, edited);
    connect(&m_heightEdit, &QLineEdit::textChanged, this, edited);
    connect(&m_recordList, &QComboBox::currentIndexChanged, this, edited);
    connect(&m_defaultBool, &QComboBox::currentIndexChanged, this, edited);
    // These three have handlers of their own, as a choice in them changes other controls besides
    // marking the panel modified.
    connect(&m_setList, &QComboBox::currentIndexChanged, this, [this] { OnSetChoice(); });
    connect(&m_linkList, &QComboBox::currentIndexChanged, this, [this] { OnLinkChoice(); });
    connect(&m_currency, &QComboBox::currentIndexChanged, this, [this] { OnCurrencyChoice(); });
    m_recordList.SetBeforeDrop([this] { OnRecordDropDown(); });
    // A picker has to exist from the start, because ShowTypeControls and ClearColumn use it for
    // properties of other types too.
    MakeDateControl(CTQProperty::eDate);
}

// The picker's form is fixed when it is made: a property of the other form gets a new one.
void CPPDBPropsMetaDataEdit::MakeDateControl(CTQProperty::EType type) {
    const uint32_t style = CPropWndDateTime::DTS_SHOWNONE | CPropWndDateTime::EnterIsOwnKey |
                           (type == CTQProperty::eTime ? CPropWndDateTime::DTS_TIMEFORMAT
                                                       : CPropWndDateTime::DTS_LONGDATEFORMAT);
    // The present picker is kept when it already has the right form. Types other than eTime count
    // as the date form.
    if (m_defaultDate && m_defaultDate->IsTimeFormat() == (type == CTQProperty::eTime))
        return;
    // This destroys the old picker together with its connections, so id, position and signals are
    // set up again for the new one. It starts hidden, and ShowTypeControls shows it; ShowColumn
    // therefore calls that after this method.
    m_defaultDate = std::make_unique<CPropWndDateTime>(style, this);
    m_defaultDate->setGeometry(CDialogBase::MapDialogRect(FirstPlace, font()));
    CTQWnd::SetDlgCtrlID(m_defaultDate.get(), IdDefaultDate);
    m_defaultDate->hide();
    const auto edited = [this] { MarkModified(); };
    connect(&m_defaultDate->NoneBox(), &QCheckBox::toggled, this, edited);
    connect(&m_defaultDate->Field(), &QDateTimeEdit::dateTimeChanged, this, edited);
}

void CPPDBPropsMetaDataEdit::MarkModified(bool modified) {
    // Loading ignores calls in both directions, so a call that is to clear the mark has to come
    // after m_bLoading is reset.
    if (m_bLoading)
        return;
    m_bModified = modified;
    m_reset.setEnabled(modified);
}

void CPPDBPropsMetaDataEdit::MarkRecordListUnfilled() {
    // Emptying the list changes its current index, which would otherwise mark the panel modified.
    const QSignalBlocker block(m_recordList);
    m_recordList.clear();
    m_bRecordListFilled = false;
}

void CPPDBPropsMetaDataEdit::ShowGroup(std::initializer_list<QWidget*> controls, bool show) {
    for (QWidget* control : controls) {
        control->setEnabled(show);
        control->setVisible(show);
    }
}

void CPPDBPropsMetaDataEdit::ShowTypeControls(CTQProperty::EType type) {
    m_typeName.setText(CTQProperty::GetTypeName(type));
    const bool reference = type == CTQProperty::eReference;
    const bool date = type == CTQProperty::eDate || type == CTQProperty::eTime;
    const bool boolean = type == CTQProperty::eBool;
    ShowGroup({&m_setList, &m_linkList, &m_recordList, &m_setLabel, &m_linkLabel, &m_recordLabel}, reference);
    ShowGroup({m_defaultDate.get()}, date);
    // The text field serves the types without a control of their own: strings, URLs, numbers and
    // currency amounts.
    ShowGroup({&m_defaultText}, !reference && !date && !boolean);
    ShowGroup({&m_defaultBool}, boolean);
    ShowGroup({&m_currency, &m_currencyLabel}, type == CTQProperty::eCurrency);
    ShowGroup({&m_heightEdit, &m_heightSpin, &m_heightLabel}, type == CTQProperty::eString);
    // A reference has its own label for the default, in the third row beside the record list.
    ShowGroup({&m_defaultLabel}, !reference);
}

void CPPDBPropsMetaDataEdit::ClearColumn() {
    const CWaitCursor wait;
    // Without the block, clearing the description would report an edit to a property that is no
    // longer shown.
    const QSignalBlocker block(m_description);
    ShowGroup({&m_setList, &m_linkList, &m_recordList, &m_setLabel, &m_linkLabel, &m_recordLabel,
               m_defaultDate.get(), &m_defaultText, &m_defaultBool, &m_currency, &m_currencyLabel,
               &m_heightEdit, &m_heightSpin, &m_heightLabel, &m_defaultLabel},
              false);
    m_typeLabel.hide();
    m_descriptionLabel.hide();
    m_typeName.clear();
    m_typeName.hide();
    m_reset.hide();
    m_description.clear();
    m_description.setEnabled(false);
    m_description.hide();
    MarkRecordListUnfilled();
}

void CPPDBPropsMetaDataEdit::ShowColumn(const CTQTable::STQColumn& column, uint32_t set) {
    m_bLoading = true;
    // A stored height outside the limits is brought to the nearer one: 0 shows as 1, and 25 as 10.
    m_heightSpin.setValue(int(std::clamp<uint32_t>(column.displayHint, MinDisplayHeight, MaxDisplayHeight)));
    // Needed although the spin control writes to this field itself, because it does so only when
    // its value changes. If the user typed 7 while the spin stood at 3 and the next property's
    // height is 3, the 7 would remain.
    m_heightEdit.setText(QString::number(m_heightSpin.value()));
    m_description.setPlainText(column.description);
    // SaveColumn takes over the description only if this flag has been set again by an edit.
    m_description.document()->setModified(false);
    m_description.setEnabled(true);
    for (QWidget* control : std::initializer_list<QWidget*>{&m_description, &m_typeLabel, &m_descriptionLabel,
                                                             &m_reset, &m_typeName})
        control->show();
    m_setList.clear();
    m_linkList.clear();
    const CTQProperty& value = column.defaultValue;
    if (column.valueType == CTQProperty::eReference) {
        // The order here is fixed: the set must be chosen before OnSetChoice can list its columns,
        // and the link before the record is added, since choosing a link empties the record list.
        FillSetList(set);
        SelectData(m_setList, column.referencedSet);
        // Called directly because SelectData sends no signal when the index stays the same, as for
        // a reference with no set chosen yet, which stays at index 0.
        OnSetChoice();
        SelectData(m_linkList, column.referencedColumn);
        const uint32_t record = ReferencedRecord(value);
        STQPropColumnData cell;
        // Just the current default record is read, so that showing a property does not read the
        // whole set. The list still counts as unfilled, and OnRecordDropDown fetches the rest and
        // selects this record again.
        if (!value.IsNull() && column.referencedSet && column.referencedColumn && record &&
            m_pDB->GetColumn(column.referencedSet, record, column.referencedColumn, cell) == 10001) {
            m_recordList.addItem(cell.value.String(), record);
            m_recordList.setCurrentIndex(0);
        }
    }
    if (column.valueType == CTQProperty::eDate || column.valueType == CTQProperty::eTime) {
        MakeDateControl(column.valueType);
        m_defaultDate->SetValue(value.IsNull() ? std::nullopt : std::optional<double>(value.Double()));
    } else if (column.valueType == CTQProperty::eBool) {
        // A null default is shown as false.
        m_defaultBool.setCurrentIndex(!value.IsNull() && value.Double() != 0 ? 0 : 1);
    } else {
        m_defaultText.setText(value.IsNull() ? QString() : value.String());
    }
    if (column.valueType == CTQProperty::eCurrency) {
        // The signal would run OnCurrencyChoice, which rewrites the default text even while the
        // panel is loading.
        const QSignalBlocker block(m_currency);
        const int index = m_currency.findText(column.currencySymbol, Qt::MatchFixedString);
        if (index >= 0)
            m_currency.setCurrentIndex(index);
    }
    ShowTypeControls(column.valueType);
    // Reset before MarkModified, which would otherwise ignore the call and leave the mark of the
    // previous property.
    m_bLoading = false;
    MarkModified(false);
}

void CPPDBPropsMetaDataEdit::FillSetList(uint32_t ownSet) {
    const QSignalBlocker block(m_setList);
    // The first entry carries 0 and stands for no set; OnSetChoice and OnRecordDropDown rely on it
    // being at index 0.
    m_setList.addItem(PropUIString(102), 0u);
    std::vector<uint32_t> sets;
    if (m_pDB->GetTables(sets) != 10001)
        return;
    for (const uint32_t oid : sets) {
        CTQTable set(oid);
        // The property's own set is left out, and so is a set that cannot be read.
        if (oid != ownSet && m_pDB->GetTable(set) == 10001)
            m_setList.addItem(set.Properties().name, oid);
    }
    m_setList.setCurrentIndex(0);
}

void CPPDBPropsMetaDataEdit::OnSetChoice() {
    MarkModified();
    // Keeps the clearing and refilling from running OnLinkChoice for each change; the record list
    // is emptied once, directly.
    const QSignalBlocker block(m_linkList);
    m_linkList.clear();
    MarkRecordListUnfilled();
    CTQTable set(ItemData(m_setList));
    if (m_setList.currentIndex() < 1 || m_pDB->GetTable(set) != 10001)
        return;
    for (const CTQTable::STQColumn& column : set.Properties().columns)
        m_linkList.addItem(column.name, column.columnOid);
    // The set's first column becomes the link until another is chosen. In a set without columns
    // nothing is selected, and ItemData then gives 0.
    m_linkList.setCurrentIndex(0);
}

void CPPDBPropsMetaDataEdit::OnLinkChoice() {
    const CWaitCursor wait;
    MarkModified();
    // The records are listed by their value in the link column, so another link makes the listed
    // texts wrong.
    MarkRecordListUnfilled();
}

void CPPDBPropsMetaDataEdit::OnRecordDropDown() {
    const uint32_t setOid = ItemData(m_setList);
    const uint32_t link = ItemData(m_linkList);
    // Nothing is read when the list is already filled, or when no set or no link column is chosen.
    if (m_bRecordListFilled || m_setList.currentIndex() < 1 || link == 0)
        return;
    const CWaitCursor wait;
    // Taken before the list is cleared, so that the same record can be selected again after
    // filling.
    const uint32_t remembered = ItemData(m_recordList);
    CTQTable set(setOid);
    if (m_pDB->GetTable(set) != 10001)
        return;
    std::vector<uint32_t> records;
    if (m_pDB->GetRecordOids(setOid, records, nullptr) == 10001) {
        const QSignalBlocker block(m_recordList);
        m_recordList.clear();
        int noted = -1;
        for (const uint32_t record : records) {
            STQPropColumnData cell;
            if (m_pDB->GetColumn(setOid, record, link, cell) != 10001)
                continue;
            if (record == remembered)
                noted = m_recordList.count();
            m_recordList.addItem(cell.value.String(), record);
        }
        // Set even when noted is -1: the first record added to the empty list was selected
        // automatically, and would become the default merely because the user opened the list.
        m_recordList.setCurrentIndex(noted);
    }
    // From here on the list opens without reading the database, until a new set, link or property
    // empties it.
    m_bRecordListFilled = true;
}

void CPPDBPropsMetaDataEdit::OnCurrencyChoice() {
    MarkModified();
    // An empty text means no default, and a change of currency must not turn it into an amount of
    // zero.
    if (m_defaultText.text().isEmpty())
        return;
    CTQProperty value;
    // The amount is read back from the shown text and formatted anew with the chosen currency.
    value.SetCurrency(CLocale().ParseNumber(m_defaultText.text()), m_currency.currentText());
    m_defaultText.setText(value.String());
}

bool CPPDBPropsMetaDataEdit::ReadDisplayHeight(uint32_t& height) {
    bool ok = false;
    height = m_heightEdit.text().toUInt(&ok);
    // An empty field fails the conversion and is refused like 0 or 11.
    if (ok && height >= uint32_t(MinDisplayHeight) && height <= uint32_t(MaxDisplayHeight))
        return true;
    TQMessageBox::Show(u"Please enter an integer between %1 and %2."_qs.arg(MinDisplayHeight).arg(MaxDisplayHeight),
                       MB_OK | MB_ICONWARNING);
    m_heightEdit.setFocus();
    m_heightEdit.selectAll();
    return false;
}

// An integer default is read as an integer of its type, so that 64-bit values keep every
// digit and a value beyond the type's range is refused instead of wrapped.
bool CPPDBPropsMetaDataEdit::ParseDefault(CTQTable::STQColumn& column) {
    // Null is the starting point, so an empty text removes a default stored earlier.
    column.defaultValue.SetNull();
    const QString text = m_defaultText.text();
    const CTQProperty::EType type = column.valueType;
    // Set before the test for empty text, because the currency belongs to the property even when
    // it has no default amount.
    if (type == CTQProperty::eCurrency)
        column.currencySymbol = m_currency.currentText();
    if (text.isEmpty())
        return true;
    if (type == CTQProperty::eDouble || type == CTQProperty::eCurrency) {
        const double n = CLocale().ParseNumber(text);
        if (type == CTQProperty::eDouble)
            column.defaultValue.SetDouble(n);
        else
            column.defaultValue.SetCurrency(n, column.currencySymbol);
        return true;
    }
    const SRange range = RangeOf(type);
    const auto read = ReadInteger(CLocale().NormalizeNumber(text));
    // A negative number is compared by its magnitude. The low end is raised by 1 before it is
    // negated, as the 64-bit minimum has no positive counterpart: for eInt, -(-2147483648 + 1) + 1
    // gives 2147483648, so -2147483648 passes and -2147483649 does not. Types whose range starts
    // at 0 refuse negative numbers.
    const bool fits = read && (read->first ? read->second <= uint64_t(-(range.low + 1)) + 1 && range.low < 0
                                           : read->second <= range.high);
    if (!fits) {
        TQMessageBox::Show(RangeMessage(range), MB_OK | MB_ICONWARNING);
        m_defaultText.setFocus();
        m_defaultText.selectAll();
        return false;
    }
    // Subtracting from an unsigned zero gives the two's complement pattern: for -5 it is 2^64 - 5,
    // which the casts below turn back into -5.
    const uint64_t bits = read->first ? uint64_t(0) - read->second : read->second;
    switch (type) {
    case CTQProperty::eInt:
        column.defaultValue.SetInt(int32_t(int64_t(bits)));
        break;
    case CTQProperty::eUInt:
        column.defaultValue.SetInt(uint32_t(bits));
        break;
    case CTQProperty::eInt64:
        column.defaultValue.SetInt64(int64_t(bits));
        break;
    default:
        column.defaultValue.SetInt64(bits);
        break;
    }
    return true;
}

bool CPPDBPropsMetaDataEdit::SaveColumn() {
    uint32_t height = 0;
    // Checked for each type, though only strings store it. For the others the field is hidden and
    // holds the valid number ShowColumn put there.
    if (!ReadDisplayHeight(height))
        return false;
    // The definition is read afresh so that whatever the panel does not show, such as name and
    // display order, is written back as the database has it.
    CTQTable::STQColumn column;
    if (m_shown.kind != NodeProperty || !m_pDB ||
        m_pDB->TableGetColumn(m_shown.set, m_shown.property, column) != 10001)
        return false;
    // An exception ends in false with the modified mark still set, so the edits do not pass for
    // saved.
    try {
        if (m_description.document()->isModified())
            column.description = m_description.toPlainText();
        switch (column.valueType) {
        case CTQProperty::eString:
            column.displayHint = height;
            column.defaultValue.SetString(m_defaultText.text());
            break;
        case CTQProperty::eURL:
            column.defaultValue.SetURL(m_defaultText.text());
            break;
        case CTQProperty::eDate:
        case CTQProperty::eTime: {
            // Stays null when the picker has no value.
            column.defaultValue.SetNull();
            if (const std::optional<double> when = m_defaultDate->GetValue()) {
                if (column.valueType == CTQProperty::eDate)
                    column.defaultValue.SetDate(*when, CTQProperty::NoBias);
                else
                    column.defaultValue.SetTime(*when, CTQProperty::NoBias);
            }
            break;
        }
        case CTQProperty::eBool:
            column.defaultValue.SetBool(m_defaultBool.currentIndex() == 0);
            break;
        case CTQProperty::eReference:
            column.referencedSet = ItemData(m_setList);
            column.referencedColumn = ItemData(m_linkList);
            // Without a selected record the default is null, which is also the case when no set is
            // chosen, as the record list is then empty.
            column.defaultValue.SetNull();
            if (m_recordList.currentIndex() >= 0)
                column.defaultValue.SetReference(ItemData(m_recordList));
            break;
        default:
            // ParseDefault has already told the user what is wrong and put the focus in the field.
            if (!ParseDefault(column))
                return false;
            break;
        }
        const uint32_t code = m_pDB->TableModifyColumn(m_shown.set, column);
        if (code == 10001) {
            // The mark is cleared only after the database has accepted the definition; until then
            // RunCommand keeps trying to save before it runs a command.
            MarkModified(false);
            return true;
        }
        // The user cannot leave the property: they are told why.
        TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_OK | MB_ICONERROR, HelpDatabaseError);
    } catch (...) {
    }
    return false;
}

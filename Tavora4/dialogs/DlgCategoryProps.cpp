// The category properties dialog's controls, its opening and its enabling rules.
#include "dialogs/DlgCategoryProps.h"

#include "DialogLayout.h"
#include "KSWindowMessageEvent.h"
#include "TQCmdUI.h"
#include "TQGUIMessages.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQStringTable.h"
#include "TQToolBar.h"
#include "TQToolBarDefs.h"
#include "TQToolBarResource.h"
#include "TQWinEngine.h"
#include "TQXMPDB.h"
#include "WaitCursor.h"
#include "WidgetCmdUI.h"
#include "res/Tavora4Pictures.h"
#include "res/Tavora4Strings.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <QApplication>
#include <QColorDialog>

#include <algorithm>
#include <string>
#include <utility>

namespace {

// Registered during static initialisation, so that LoadToolBar finds the bar by its resource id
// when a dialog opens. PlaceRebar counts on exactly one entry here being 0 and no button.
const CTQToolBarResource::Registrar Buttons(
    u"Tavora4"_qs, CDlgCategoryProps::ToolBarResource,
    CSize{CDlgCategoryProps::ButtonWidth, CDlgCategoryProps::ButtonHeight},
    {CDlgCategoryProps::CmdOr, CDlgCategoryProps::CmdAnd, CDlgCategoryProps::CmdNot,
     CDlgCategoryProps::CmdParentheses, 0, CDlgCategoryProps::CmdCategory, CDlgCategoryProps::CmdFolder,
     CDlgCategoryProps::CmdPersSel, CDlgCategoryProps::CmdFormulaHelp});

// One flag for the whole run, shared by all dialogs of this kind; the reference lets callers read
// and set it.
bool& ColorCodingAsked() {
    static bool asked = false;
    return asked;
}

// COLORREF keeps red in its lowest byte, QRgb keeps blue there, so the value can't be copied as it
// is: 0x000080FF is red 255, green 128, blue 0.
QRgb ToRgb(COLORREF color) {
    return qRgb(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

// The reverse of ToRgb: red 255, green 128, blue 0 give 0x000080FF. The alpha value is dropped.
COLORREF ToColorRef(const QColor& color) {
    return COLORREF(color.red()) | COLORREF(color.green()) << 8 | COLORREF(color.blue()) << 16;
}

// Folds as QString::toCaseFolded does, onto the end of one buffer for all names: ASCII
// names, the usual ones, are folded in place there, in loops the compiler vectorises.
void AppendFolded(const QString& name, std::u16string& keys) {
    const char16_t* unit = reinterpret_cast<const char16_t*>(name.utf16());
    const size_t size = size_t(name.size());
    // ORs all units together: the result reaches 0x80 exactly when at least one unit is not ASCII,
    // so one test after the loop replaces a branch for each character.
    char16_t bits = 0;
    for (size_t i = 0; i < size; ++i)
        bits |= unit[i];
    if (bits >= 0x80) {
        const QString folded = name.toCaseFolded();
        keys.append(reinterpret_cast<const char16_t*>(folded.utf16()), size_t(folded.size()));
        return;
    }
    // The offset is taken before the buffer grows and the pointer after it, since resize may move
    // the data.
    const size_t offset = keys.size();
    keys.resize(offset + size);
    char16_t* key = keys.data() + offset;
    // The difference wraps as an unsigned 16-bit value, so one comparison checks both ends of A to
    // Z: 'C' gives 2 and gets 32 added, '@' gives 0xFFFF and stays.
    for (size_t i = 0; i < size; ++i)
        key[i] = char16_t(unit[i] + (char16_t(unit[i] - u'A') < 26 ? u'a' - u'A' : 0));
}

// The field list's order: without regard to case, names that fold alike by their units.
bool FieldNameLess(QStringView foldedA, const QString& a, QStringView foldedB, const QString& b) {
    // The second comparison makes the order total: "Title" and "title" fold alike, yet "Title"
    // always comes first. SortedNames needs this to bring equal names together, and IndexOfName to
    // search by halves.
    const int order = foldedA.compare(foldedB);
    return order != 0 ? order < 0 : a < b;
}

// Sorts by merging the ascending runs the entries already hold, pairwise: a few runs take
// a few linear passes, and no more comparisons than a sort are ever made.
template <class Entry, class Less> void MergeRuns(std::vector<Entry>& entries, const Less& less) {
    // Holds the start of each ascending run and, last, the end. For 1 3 2 5 4 the bounds are 0, 2,
    // 4, 5; the first pass merges the first two runs and leaves 0, 4, 5, the second leaves 0, 5,
    // and two bounds mean one sorted run. An empty list gives 0, 0 and is not touched.
    std::vector<size_t> bounds{0};
    for (size_t i = 1; i < entries.size(); ++i)
        if (less(entries[i], entries[i - 1]))
            bounds.push_back(i);
    bounds.push_back(entries.size());
    while (bounds.size() > 2) {
        std::vector<size_t> merged;
        size_t run = 0;
        for (; run + 2 < bounds.size(); run += 2) {
            std::inplace_merge(entries.begin() + bounds[run], entries.begin() + bounds[run + 1],
                               entries.begin() + bounds[run + 2], less);
            merged.push_back(bounds[run]);
        }
        // Carries over the end bound and, with an odd number of runs, the start of the last run,
        // which had no partner in this pass.
        merged.insert(merged.end(), bounds.begin() + run, bounds.end());
        bounds = std::move(merged);
    }
}

// A name's place in the shared key buffer, as an offset and not a pointer because the buffer may
// still move while names are added. The name itself belongs to the caller and must stay in place
// until SortedNames has moved it out.
struct SNameKey {
    size_t offset;
    size_t length;
    QString* name;
};

// The names in the field list's order, each once, moved into the list. The index gives
// its tags in the order of their code units, which is the list's except where names
// differ in case or are not ASCII: its runs of names alike in case need only be merged.
QStringList SortedNames(const std::vector<QString*>& names) {
    // An estimate that spares regrowth for ASCII names; folding other names may change their
    // length, and the buffer then grows as needed.
    size_t units = 0;
    for (const QString* name : names)
        units += size_t(name->size());
    std::u16string keys;
    keys.reserve(units);
    std::vector<SNameKey> entries;
    entries.reserve(names.size());
    for (QString* name : names) {
        const size_t offset = keys.size();
        AppendFolded(*name, keys);
        entries.push_back({offset, keys.size() - offset, name});
    }
    const auto key = [&keys](const SNameKey& entry) {
        return QStringView(keys.data() + entry.offset, qsizetype(entry.length));
    };
    const auto less = [&key](const SNameKey& a, const SNameKey& b) {
        return FieldNameLess(key(a), *a.name, key(b), *b.name);
    };
    MergeRuns(entries, less);
    // Compares the names themselves and not their folded keys, so names that differ in case both
    // stay. Dropping neighbours is enough, since the sort has put equal names side by side.
    const auto last = std::unique(entries.begin(), entries.end(),
                                  [](const SNameKey& a, const SNameKey& b) { return *a.name == *b.name; });
    QStringList sorted;
    sorted.reserve(qsizetype(last - entries.begin()));
    // Empties the caller's strings: whoever passes the pointers must not read those names
    // afterwards.
    for (auto entry = entries.begin(); entry != last; ++entry)
        sorted.push_back(std::move(*entry->name));
    return sorted;
}

// The row of a name in a list in the field list's order, -1 when it holds no such name.
int IndexOfName(const QStringList& sorted, const QString& name) {
    // The wanted name is folded once, the rows as the search meets them. The list must be in the
    // order SortedNames makes, or the halving search may miss a name.
    const QString folded = name.toCaseFolded();
    const auto found = std::lower_bound(sorted.begin(), sorted.end(), name,
                                        [&folded](const QString& row, const QString& wanted) {
                                            return FieldNameLess(row.toCaseFolded(), row, folded, wanted);
                                        });
    // lower_bound gives the first row that is not less, which may be another name or the end. The
    // comparison is exact: "title" is not found in a list that holds just "Title".
    return found != sorted.end() && *found == name ? int(found - sorted.begin()) : -1;
}

} // namespace

// Only builds the controls; the category is read in Open, so a dialog made for an unreadable one
// fails there and not here.
CDlgCategoryProps::CDlgCategoryProps(uint32_t category, CTQWinEngine* engine, QWidget* parent)
    : CDialogBase(TemplateId, parent), m_category(category), m_engine(engine) {
    RegisterTavora4Strings();
    BuildControls();
    m_bUpdateControls = true;
}

// The rules stop before the bar goes, since its removal moves the focus.
CDlgCategoryProps::~CDlgCategoryProps() {
    // UpdateControls uses m_toolBar unchecked, so a focus change after the reset has to find this
    // flag cleared.
    m_bReady = false;
    m_toolBar.reset();
    m_rebar.reset();
}

// Ids such as 10005 mean other things in the engine's table.
QString CDlgCategoryProps::DialogString(uint32_t id) {
    return TQStringTable::Lookup(u"Tavora4"_qs, id).value_or(QString());
}

// Lets the question about colour coding come up again in the same run.
void CDlgCategoryProps::ForgetColorCodingQuestion() {
    ColorCodingAsked() = false;
}

void CDlgCategoryProps::BuildControls() {
    using DialogLayout::PlaceControl;
    DialogLayout::SizeDialog(this, 320, 284);
    m_descriptionLabel.setText(u"&Description:"_qs);
    m_descriptionLabel.setBuddy(&m_description);
    PlaceControl(this, &m_descriptionLabel, -1, QRect(7, 7, 100, 8));
    PlaceControl(this, &m_description, IdDescription, QRect(7, 17, 306, 30));
    m_formulaLabel.setText(u"&Expression:"_qs);
    m_formulaLabel.setBuddy(&m_formula);
    PlaceControl(this, &m_formulaLabel, -1, QRect(7, 52, 100, 8));
    // Never shown: its rectangle alone matters, as the place where PlaceRebar puts the formula's
    // tool bar.
    PlaceControl(this, &m_placeholder, IdPlaceholder, QRect(193, 46, 120, 14));
    m_placeholder.hide();
    m_placeholder.setEnabled(false);
    PlaceControl(this, &m_formula, IdFormula, QRect(7, 62, 306, 40));
    BuildDefinitionControls();
    BuildOptionControls();
    m_ok.setText(u"OK"_qs);
    m_ok.setDefault(true);
    PlaceControl(this, &m_ok, IdOk, QRect(149, 264, 50, 14));
    m_cancel.setText(u"Cancel"_qs);
    PlaceControl(this, &m_cancel, IdCancel, QRect(205, 264, 50, 14));
    m_help.setText(u"&Help"_qs);
    PlaceControl(this, &m_help, IdHelp, QRect(261, 264, 50, 14));
    connect(&m_ok, &QPushButton::clicked, this, &CDlgCategoryProps::accept);
    connect(&m_cancel, &QPushButton::clicked, this, &CDlgCategoryProps::reject);
    connect(&m_help, &QPushButton::clicked, this,
            [this] { CallHelpHook(HelpIdBase + GetTemplateId(), HelpContext); });
    // Filling the two texts in Open also sends these signals; ApplyColorCodingRule ignores them
    // until m_bReady is set.
    connect(&m_description, &QPlainTextEdit::textChanged, this, [this] { ApplyColorCodingRule(); });
    connect(&m_formula, &QPlainTextEdit::textChanged, this, [this] { ApplyColorCodingRule(); });
    for (QCheckBox* box : {&m_autoGroup, &m_substring})
        connect(box, &QCheckBox::toggled, this, [this] { UpdateControls(); });
    // The rule for CmdCategory depends on whether the formula has the focus, so a focus change
    // must run the rules again.
    connect(qApp, &QApplication::focusChanged, this, [this] { UpdateControls(); });
}

void CDlgCategoryProps::BuildDefinitionControls() {
    using DialogLayout::PlaceControl;
    m_autoGroup.setText(u"Auto-group images based on this XMP field or field pattern:"_qs);
    PlaceControl(this, &m_autoGroup, IdAutoGroup, QRect(7, 108, 306, 10));
    // The box shows this string list directly, which lets FillFieldList replace the rows in one
    // step.
    m_field.setModel(&m_fieldList);
    m_field.setEditable(true);
    m_field.setInsertPolicy(QComboBox::InsertAlphabetically);
    m_field.setToolTip(u"\"%\" stands for any number of characters"_qs);
    PlaceControl(this, &m_field, IdField, QRect(17, 120, 296, 14));
    m_substring.setText(u"Group name is substring of XMP field:"_qs);
    PlaceControl(this, &m_substring, IdSubstring, QRect(17, 138, 140, 10));
    m_startLabel.setText(u"Start: "_qs);
    m_startLabel.setBuddy(&m_start);
    PlaceControl(this, &m_startLabel, -1, QRect(160, 139, 22, 8));
    PlaceControl(this, &m_start, IdStart, QRect(184, 137, 30, 12));
    m_lengthLabel.setText(u"Length: "_qs);
    m_lengthLabel.setBuddy(&m_length);
    PlaceControl(this, &m_lengthLabel, -1, QRect(220, 139, 26, 8));
    PlaceControl(this, &m_length, IdLength, QRect(248, 137, 30, 12));
    m_numeric.setText(u"Treat field value as numeric"_qs);
    PlaceControl(this, &m_numeric, IdNumeric, QRect(17, 152, 150, 10));
    m_autoUpdate.setText(u"Automatically update category on database changes. Else manually update the "
                         u"category via the 'Refresh' menu command."_qs);
    PlaceControl(this, &m_autoUpdate, IdAutoUpdate, QRect(17, 164, 296, 10));
    m_autoUpdate.hide();
    m_autoUpdate.setEnabled(false);
}

void CDlgCategoryProps::BuildOptionControls() {
    using DialogLayout::PlaceControl;
    m_noRecursion.setText(u"Only return images assigned to this category, don't include images from child "
                          u"categories "_qs);
    PlaceControl(this, &m_noRecursion, IdNoRecursion, QRect(7, 178, 306, 10));
    m_colorCoding.setText(u"Enable &Color Coding (categories without expressions only)"_qs);
    PlaceControl(this, &m_colorCoding, IdColorCoding, QRect(7, 192, 200, 10));
    m_color.setText(u"Color Code"_qs);
    PlaceControl(this, &m_color, IdColor, QRect(213, 190, 60, 14));
    m_seal.setText(u"&Seal this category to prevent manual assignments of images "_qs);
    PlaceControl(this, &m_seal, IdSeal, QRect(7, 206, 306, 10));
    m_shortcodeLabel.setText(u"Shortcode: "_qs);
    m_shortcodeLabel.setBuddy(&m_shortcode);
    PlaceControl(this, &m_shortcodeLabel, -1, QRect(7, 222, 40, 8));
    m_shortcode.setMaxLength(1);
    PlaceControl(this, &m_shortcode, IdShortcode, QRect(50, 220, 20, 12));
    m_actionLabel.setText(u"If an image is assi&gned to this category, perform the following action:"_qs);
    m_actionLabel.setBuddy(&m_action);
    PlaceControl(this, &m_actionLabel, -1, QRect(7, 236, 306, 8));
    // The row number is the value kept in m_nAction, and ShowRecord maps the stored flags to 0, 1
    // and 2. A change in the order here must be made there too.
    m_action.addItems({u"Do nothing"_qs, u"Un-assign the image from all other categories"_qs,
                       u"Un-assign the image from all categories with the same parent as this category"_qs});
    PlaceControl(this, &m_action, IdAction, QRect(7, 246, 306, 14));
    // clicked and not toggled: the question in OnColorCodingClicked is meant for the user's own
    // click, while ApplyColorCodingRule sets the box with setChecked, which sends toggled but not
    // clicked.
    connect(&m_colorCoding, &QCheckBox::clicked, this, [this] { OnColorCodingClicked(); });
    connect(&m_color, &QPushButton::clicked, this, [this] { OnColorClicked(); });
}

int CDlgCategoryProps::exec() {
    // Opened before the base class runs the dialog, so that one whose opening fails returns
    // IDCANCEL without being shown.
    OnInitDialog();
    if (m_bEndedAtOpening)
        return IDCANCEL;
    return CDialogBase::exec();
}

void CDlgCategoryProps::OnInitDialog() {
    // exec opens the dialog itself; should OnInitDialog be called again, the controls must not be
    // filled twice nor a second tool bar be made.
    if (m_bOpened)
        return;
    m_bOpened = true;
    CDialogBase::OnInitDialog();
    m_bEndedAtOpening = !Open();
    if (m_bEndedAtOpening)
        setResult(IDCANCEL);
}

// False without an engine, when the category can't be read or when the tool bar can't be made. The
// order counts: ShowRecord sets members that Exchange(false) then puts into the controls, and the
// rules run last, on filled controls.
bool CDlgCategoryProps::Open() {
    if (!m_engine || m_engine->GetGroup(m_category, m_stored) != TQErr::Ok)
        return false;
    m_strShortcode = m_stored.Shortcut();
    setWindowTitle(u"Properties for '%1'"_qs.arg(m_stored.Name()));
    if (!CreateFormulaToolBar())
        return false;
    ShowRecord();
    FillFieldList();
    m_autoGroup.setChecked(!m_stored.FTITag().isEmpty());
    m_autoUpdate.setChecked(m_stored.Flags() & FlagAutoUpdate);
    m_substring.setChecked(m_stored.FTISubStrStart() > 0);
    // Start and length count just when the stored start is 1 or more: start 5 with length -1 gives
    // 5 and 0, start 0 gives 0 and 0 whatever the length.
    const bool substring = m_stored.FTISubStrStart() >= 1;
    m_nStart = substring ? uint32_t(m_stored.FTISubStrStart()) : 0;
    m_nLength = substring ? uint32_t(std::max(m_stored.FTISubStrLen(), 0)) : 0;
    m_seal.setChecked(m_stored.Flags() & CTQGroup::GroupSealed);
    m_numeric.setChecked(m_stored.FTIFlags() & 0x1);
    Exchange(false);
    // Set after Exchange(false): ApplyColorCodingRule reads the controls back, and the empty
    // number fields before that point would bring up ReadNumber's message.
    m_bReady = true;
    ApplyColorCodingRule();
    return true;
}

std::unique_ptr<CTQToolBar> CDlgCategoryProps::MakeToolBar(QFrame* rebar) {
    // The buttons' tips are this program's texts, whatever other tables hold the ids.
    const TQStringTable::ModuleScope scope(u"Tavora4"_qs);
    auto bar = std::make_unique<CTQToolBar>();
    if (!bar->CreateEx(rebar, TBSTYLE_FLAT | TBSTYLE_TOOLTIPS, CBRS_ALIGN_TOP, CRect{0, 0, 0, 0}, IdBand) ||
        !bar->LoadToolBar(ToolBarResource))
        return nullptr;
    return bar;
}

bool CDlgCategoryProps::CreateFormulaToolBar() {
    // Both parts are built in locals and become members when nothing can fail any more, so a
    // failed creation leaves m_rebar and m_toolBar as they were.
    auto rebar = std::make_unique<QFrame>(this);
    rebar->setFrameShape(QFrame::NoFrame);
    rebar->setProperty("TQCtrlId", uint32_t(IdRebar));
    std::unique_ptr<CTQToolBar> bar = MakeToolBar(rebar.get());
    if (!bar)
        return false;
    RegisterTavora4Pictures();
    bar->setIconSize(QSize(ButtonWidth, ButtonHeight));
    bar->SetImages(IdFormulaToolBarHot, IdFormulaToolBarNormal, ButtonWidth, ButtonHeight);
    bar->SetOwner(this);
    m_rebar = std::move(rebar);
    m_toolBar = std::move(bar);
    // Reads m_toolBar and m_rebar, so it has to follow the two moves.
    PlaceRebar();
    m_rebar->show();
    return true;
}

// The band is as wide as the buttons and one button high plus two; the rebar sits in the
// placeholder's rectangle, flush with its right and bottom edges.
void CDlgCategoryProps::PlaceRebar() {
    // Takes off the one 0 entry of the registered list: nine entries, eight buttons.
    const int buttons = m_toolBar->GetCount() - 1;
    const CSize button = m_toolBar->GetButtonSize();
    const QSize hint = m_toolBar->sizeHint();
    // The size hint wins where it is larger: eight buttons 20 wide make 160, but a hint of 170
    // gives a band of 170, so that nothing is cut off.
    const QSize band(std::max(buttons * int(button.cx), hint.width()), std::max(int(button.cy) + 2, hint.height()));
    const QRect place = m_placeholder.geometry();
    // QRect::right() is the last column inside, hence the + 1: a placeholder at 100 with width 120
    // has right() 219 and its edge at 220, and a band of 90 starts at 130. A band wider than the
    // placeholder reaches out to its left.
    m_rebar->setGeometry(QRect(place.right() + 1 - band.width(), place.bottom() + 1 - band.height(),
                               band.width(), band.height()));
    m_toolBar->setGeometry(QRect(QPoint(0, 0), band));
}

void CDlgCategoryProps::ShowRecord() {
    m_description.setPlainText(m_stored.Description());
    m_formula.setPlainText(m_stored.Expression(&m_engine->Catalog()));
    m_color.m_clrColor = m_stored.Color();
    const uint32_t flags = m_stored.Flags();
    // GroupExclusive wins when both flags are set; the numbers are the rows of the action list.
    m_nAction = flags & CTQGroup::GroupExclusive ? 1 : flags & CTQGroup::GroupExclusiveInParent ? 2 : 0;
    m_nNoRecursion = flags & CTQGroup::GroupOwnFilesOnly ? 1 : 0;
    // A category with an expression starts with this option off, in line with OnCmdMsg, which
    // disables the box while there is a formula.
    if (!m_formula.toPlainText().isEmpty())
        m_nNoRecursion = 0;
}

// Every tag of the XMP full-text index joins the sorted list once; the category's own
// field is selected, or put into the edit when the list does not hold it. The list is
// set whole: one model change for thousands of tags.
void CDlgCategoryProps::FillFieldList() {
    const CWaitCursor wait;
    std::vector<SFTITag> tags;
    // When the tags can't be read the list keeps its rows, and the category's own field is still
    // shown below.
    if (m_engine->GetXMPFTITags(tags, true) == TQErr::Ok) {
        QStringList listed = m_fieldList.stringList();
        std::vector<QString*> names;
        names.reserve(size_t(listed.size()) + tags.size());
        // Looping by non-const reference gives this copy its own strings, so moving them out in
        // SortedNames does not empty the model's list. Both listed and tags must be complete
        // before pointers into them are taken, and are not read after the call.
        for (QString& name : listed)
            names.push_back(&name);
        for (SFTITag& tag : tags)
            names.push_back(&tag.tag);
        m_fieldList.setStringList(SortedNames(names));
    }
    const QString& tag = m_stored.FTITag();
    if (tag.isEmpty())
        return;
    const int index = IndexOfName(m_fieldList.stringList(), tag);
    if (index >= 0)
        m_field.setCurrentIndex(index);
    else
        m_field.setEditText(tag);
}

// With save false the members go into the controls, with save true the controls into the members.
// Saving checks everything before it writes the first member, so refused input leaves them all
// unchanged.
bool CDlgCategoryProps::Exchange(bool save) {
    if (!save) {
        m_action.setCurrentIndex(m_nAction);
        m_noRecursion.setChecked(m_nNoRecursion != 0);
        m_shortcode.setText(m_strShortcode);
        m_start.setText(QString::number(m_nStart));
        m_length.setText(QString::number(m_nLength));
        return true;
    }
    const QString shortcode = m_shortcode.text();
    if (shortcode.size() > 1) {
        TQMessageBox::Show(u"Please enter no more than 1 character for \"Shortcode\"."_qs, MB_OK | MB_ICONWARNING);
        m_shortcode.setFocus();
        m_shortcode.selectAll();
        return false;
    }
    uint32_t start = 0;
    uint32_t length = 0;
    // Stops at the first bad field, so that the user gets one message and the focus lands on the
    // field it names.
    if (!ReadNumber(m_start, u"Start"_qs, start) || !ReadNumber(m_length, u"Length"_qs, length))
        return false;
    m_nAction = m_action.currentIndex();
    m_nNoRecursion = m_noRecursion.isChecked() ? 1 : 0;
    m_strShortcode = shortcode;
    m_nStart = start;
    m_nLength = length;
    return true;
}

bool CDlgCategoryProps::ReadNumber(QLineEdit& edit, const QString& field, uint32_t& value) {
    bool ok = false;
    // An empty text, letters, a minus sign or a number too large for 32 bits clear ok and lead to
    // the same message as a number above the limit; " 12 " is read as 12. On failure value is not
    // written.
    const uint32_t number = edit.text().trimmed().toUInt(&ok);
    if (ok && number <= NumberLimit) {
        value = number;
        return true;
    }
    TQMessageBox::Show(u"Please enter an integer between 0 and %1 for \"%2\"."_qs.arg(NumberLimit).arg(field),
                       MB_OK | MB_ICONWARNING);
    edit.setFocus();
    edit.selectAll();
    return false;
}

// With a formula the box keeps its state (the rules disable it); without one it shows
// what the stored record says.
void CDlgCategoryProps::ApplyColorCodingRule() {
    if (!m_bReady)
        return;
    // When Exchange refuses the input the box stays as it is; the enabling rules below run either
    // way.
    if (Exchange(true) && m_formula.toPlainText().isEmpty())
        m_colorCoding.setChecked(m_stored.Flags() & FlagColorCoding);
    UpdateControls();
}

void CDlgCategoryProps::OnColorCodingClicked() {
    // Switching the option off never asks, and neither does a second switch-on in the same run.
    if (!m_colorCoding.isChecked() || ColorCodingAsked())
        return;
    CSettings* settings = Settings();
    if (!settings || settings->Data.ShowColorCoding)
        return;
    // Without settings, or with ShowColorCoding already on, this point isn't reached and the
    // question stays open. Once it is shown, a No counts as asked too.
    ColorCodingAsked() = true;
    if (TQMessageBox::Show(DialogString(ColorCodingString), MB_YESNO | MB_ICONQUESTION, ColorCodingString) ==
        IDYES)
        settings->Data.ShowColorCoding = 1;
}

void CDlgCategoryProps::OnColorClicked() {
    QColor color = QColor::fromRgb(ToRgb(m_color.m_clrColor));
    if (!PickColor(color))
        return;
    m_color.m_clrColor = ToColorRef(color);
    // Assigning the field does not repaint the button, so the new colour has to be asked for.
    m_color.update();
}

bool CDlgCategoryProps::PickColor(QColor& color) {
    // A cancelled colour dialog returns an invalid colour; the caller's colour then stays
    // unchanged.
    const QColor chosen = QColorDialog::getColor(color, this);
    if (!chosen.isValid())
        return false;
    color = chosen;
    return true;
}

// Null without an application object; callers have to check.
CSettings* CDlgCategoryProps::Settings() const {
    const CTavoraApp* app = TavoraApp();
    return app ? app->GetSettings() : nullptr;
}

bool CDlgCategoryProps::event(QEvent* e) {
    // Commands arrive as a window message whose WParam carries the command id. They are handled
    // here, before the base class sees them.
    if (e->type() == KSWindowMessageEvent::EventType()) {
        auto& message = static_cast<KSWindowMessageEvent&>(*e);
        if (message.Message() == CTQGUIMessages::Command()) {
            OnCommand(uint32_t(message.WParam()));
            return true;
        }
    }
    const bool handled = CDialogBase::event(e);
    // The rules run after the base class, so they see the state the event has led to. Paint is
    // left out because enabling or disabling a control can ask for a repaint, and that would bring
    // the rules back again and again.
    if (m_bReady && e->type() != QEvent::Paint)
        UpdateControls();
    return handled;
}

void CDlgCategoryProps::UpdateControls() {
    // Enabling and disabling controls sends events and may move the focus, both of which lead back
    // here; m_bUpdating stops that recursion.
    if (m_bUpdating || !m_bReady)
        return;
    m_bUpdating = true;
    CWidgetCmdUI::UpdateDialogControls(this, this, false);
    m_toolBar->OnIdleUpdateCmdUI(this, false);
    m_bUpdating = false;
}

// Answers the questions UpdateControls raises about what is enabled; other codes go to the base
// class.
bool CDlgCategoryProps::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (code != CN_UPDATE_COMMAND_UI)
        return CDialogBase::OnCmdMsg(id, code, ui);
    // Auto-grouping and a formula exclude each other. With the auto-group box off and a formula
    // entered, plain is true and noFormula false: the formula, shortcode and action stay enabled,
    // recursion and colour do not. With the box on both are false, and the field is enabled
    // instead.
    const bool plain = !m_autoGroup.isChecked();
    const bool noFormula = plain && m_formula.toPlainText().isEmpty();
    switch (id) {
    case IdFormula: case IdShortcode: case IdAction: case IdRebar: case IdSeal:
    case CmdOr: case CmdAnd: case CmdNot: case CmdParentheses:
        ui->Enable(plain);
        return true;
    case IdNoRecursion: case IdColorCoding: case IdColor:
        ui->Enable(noFormula);
        return true;
    case IdField: case IdAutoUpdate:
        ui->Enable(!plain);
        return true;
    case IdStart: case IdLength:
        ui->Enable(m_substring.isChecked());
        return true;
    case CmdCategory:
        // Needs the focus in the formula itself, not just a formula that may be edited.
        ui->Enable(m_formula.hasFocus());
        return true;
    case CmdFolder:
        ui->Enable(HasFolderPicker());
        return true;
    case CmdPersSel: case CmdFormulaHelp:
        ui->Enable(true);
        return true;
    // Ids without a rule of their own are left to the base class.
    default:
        return CDialogBase::OnCmdMsg(id, code, ui);
    }
}

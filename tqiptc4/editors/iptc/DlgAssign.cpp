#include "DlgAssign.h"

#include "DialogLayout.h"
#include "DlgIPTCTextPreset.h"
#include "TQIPTC.h"
#include "TQProfile.h"
#include "TQWnd.h"
#include "WaitCursor.h"
#include "editors/common/EditorHelp.h"

#include <algorithm>
#include <unordered_set>

namespace tqeditors {

namespace {

const QString kSection = QStringLiteral("Settings\\IPTCEditor");
const QString kFilterKey = QStringLiteral("AsgnFilterStr");
const QString kSynonymsKey = QStringLiteral("AddSyn");
const QString kPlacementKey = QStringLiteral("WP");

} // namespace

CDlgAssign::CDlgAssign(uint32_t dataset, std::vector<SEntry> entries, const QString& caption, bool synonymsOption,
                       CIPTC* iptc, QWidget* parent)
    : CResizableDialog(parent), m_nDataset(dataset), m_entries(std::move(entries)), m_caption(caption),
      m_bSynonymsOption(synonymsOption), m_pIPTC(iptc) {
    setWindowTitle(QStringLiteral("Choose Elements"));
    m_timer.setSingleShot(true);
    m_timer.setInterval(FilterDelayMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTimer(FilterTimer); });
    BuildControls();
}

CDlgAssign::~CDlgAssign() = default;

void CDlgAssign::BuildControls() {
    DialogLayout::SizeDialog(this, 200, 220);
    DialogLayout::PlaceControl(this, &m_list, IdList, QRect(7, 7, 186, 150));
    m_synonyms.setText(QStringLiteral("Include S&ynonyms"));
    DialogLayout::PlaceControl(this, &m_synonyms, IdSynonyms, QRect(7, 161, 120, 10));
    m_filterLabel.setText(QStringLiteral("&Filter:"));
    m_filterLabel.setBuddy(&m_filter);
    DialogLayout::PlaceControl(this, &m_filterLabel, IdFilterLabel, QRect(7, 178, 30, 8));
    DialogLayout::PlaceControl(this, &m_filter, IdFilter, QRect(38, 176, 89, 12));
    const std::tuple<QPushButton*, uint32_t, const char16_t*, QRect> buttons[] = {
        {&m_thesaurus, IdThesaurus, u"&Thesaurus...", QRect(133, 161, 60, 14)},
        {&m_ok, IdOK, u"OK", QRect(133, 180, 60, 14)},
        {&m_cancel, IdCancel, u"Cancel", QRect(133, 198, 60, 14)},
        {&m_help, IdHelp, u"Help", QRect(70, 198, 57, 14)},
    };
    for (const auto& [button, id, caption, units] : buttons) {
        button->setText(QString::fromUtf16(caption));
        DialogLayout::PlaceControl(this, button, int32_t(id), units);
        connect(button, &QPushButton::clicked, this, [this, id = id] { OnCommand(id); });
    }
    m_ok.setDefault(true);
}

QPushButton* CDlgAssign::Button(uint32_t id) {
    for (QPushButton* button : {&m_ok, &m_cancel, &m_thesaurus, &m_help})
        if (CTQWnd::GetDlgCtrlID(button) == id)
            return button;
    return nullptr;
}

void CDlgAssign::OnInitDialog() {
    CResizableDialog::OnInitDialog();
    const CWaitCursor wait;
    const QString filter = CTQProfile::GetString(kSection, kFilterKey);
    m_filter.setText(filter);
    // Connected after the stored text went in: opening fills the list once.
    connect(&m_filter, &QLineEdit::textChanged, this, [this] { m_timer.start(); });
    if (!m_caption.isEmpty())
        setWindowTitle(m_caption);
    m_list.SetIPTC(m_bSynonymsOption ? m_pIPTC : nullptr);
    FillList();
    AddAnchor(&m_list, ANCHOR_TOP_LEFT, ANCHOR_BOTTOM_RIGHT);
    for (QWidget* control : std::initializer_list<QWidget*>{&m_synonyms, &m_filterLabel, &m_filter})
        AddAnchor(control, ANCHOR_BOTTOM_LEFT);
    for (QWidget* control : std::initializer_list<QWidget*>{&m_ok, &m_cancel, &m_thesaurus, &m_help})
        AddAnchor(control, ANCHOR_BOTTOM_RIGHT);
    // An unreadable or misplaced stored placement leaves the dialog where it is.
    EnablePlacementPersistence(kSection, kPlacementKey);
    m_synonyms.setChecked(CTQProfile::GetInt(kSection, kSynonymsKey, 1) != 0);
    m_synonyms.setEnabled(m_bSynonymsOption);
    m_synonyms.setVisible(m_bSynonymsOption);
    if (filter.isEmpty()) {
        m_list.setFocus();
        return;
    }
    m_filter.setFocus();
    m_filter.selectAll();
}

uint32_t CDlgAssign::NewNumber(size_t entry) {
    m_index.push_back(entry);
    return ++m_nLastNumber;
}

// The marks the user set go into the entries first: a line the new filter hides would
// otherwise lose them.
void CDlgAssign::FillList() {
    const CWaitCursor wait;
    TakeChecks();
    ClearLines();
    const QString filter = m_filter.text().trimmed().toUpper();
    std::vector<std::pair<QString, size_t>> shown;
    shown.reserve(m_entries.size());
    for (size_t i = 0; i < m_entries.size(); ++i) {
        QString text = m_entries[i].value.String();
        if (filter.isEmpty() || text.toUpper().contains(filter))
            shown.emplace_back(std::move(text), i);
    }
    std::stable_sort(shown.begin(), shown.end(),
                     [](const auto& a, const auto& b) { return CKeyListBox::Before(a.first, b.first); });
    std::vector<std::unique_ptr<CKeyListBox::CLine>> lines;
    lines.reserve(shown.size());
    for (const auto& [text, entry] : shown)
        lines.push_back(std::make_unique<CKeyListBox::CLine>(text, NewNumber(entry), m_entries[entry].checked));
    m_list.AppendSorted(std::move(lines));
}

// The numbers go on from the last one given out: a line of an earlier fill never finds
// an entry of this one.
void CDlgAssign::ClearLines() {
    m_list.clear();
    m_index.clear();
    m_nFirstNumber = m_nLastNumber;
}

// The lines are in letter order, the entries in the caller's: the marks are gathered in a
// small array first and go into the entries in one pass in their order, which spares a
// cache miss per line over a large list.
void CDlgAssign::TakeChecks() {
    enum : int8_t { Unseen = -1 };
    std::vector<int8_t> marks(m_entries.size(), Unseen);
    for (int row = 0; row < m_list.count(); ++row) {
        const QListWidgetItem* line = m_list.item(row);
        const uint32_t number = CKeyListBox::Number(line);
        if (number > m_nFirstNumber && number - m_nFirstNumber <= m_index.size())
            marks[m_index[number - m_nFirstNumber - 1]] = line->checkState() == Qt::Checked ? 1 : 0;
    }
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (marks[i] != Unseen)
            m_entries[i].checked = marks[i] != 0;
}

void CDlgAssign::OnTimer(int timer) {
    if (timer != FilterTimer)
        return;
    m_timer.stop();
    FillList();
}

void CDlgAssign::OnCommand(uint32_t id) {
    switch (id) {
    case IdOK: accept(); break;
    case IdCancel: reject(); break;
    case IdThesaurus: OnThesaurus(); break;
    case IdHelp: CEditorHelp::PassToParent(this); break;
    default: break;
    }
}

void CDlgAssign::accept() {
    {
        const CWaitCursor wait;
        TakeChecks();
    }
    m_nIncludeSynonyms = m_synonyms.isChecked() ? 1 : 0;
    CTQProfile::WriteInt(kSection, kSynonymsKey, m_nIncludeSynonyms);
    CResizableDialog::accept();
}

void CDlgAssign::done(int result) {
    m_timer.stop();
    CTQProfile::WriteString(kSection, kFilterKey, m_filter.text());
    CResizableDialog::done(result);
}

void CDlgAssign::OnThesaurus() {
    if (!m_pIPTC)
        return;
    QList<CTQProperty> userList;
    m_pIPTC->GetUserList(m_nDataset, userList);
    CIPTC::SynonymMap synonyms;
    const bool hasSynonyms = m_pIPTC->GetSynonymList(m_nDataset, synonyms);
    const QListWidgetItem* current = m_list.currentItem();
    const QString selected = current && current->isSelected() ? current->text() : QString();
    CDlgIPTCTextPreset thesaurus(userList, selected, false, hasSynonyms ? &synonyms : nullptr, nullptr);
    if (thesaurus.exec() != QDialog::Accepted)
        return;
    if (thesaurus.IsListChanged()) {
        m_pIPTC->SetUserList(m_nDataset, thesaurus.GetEntries());
        if (hasSynonyms)
            m_pIPTC->SetSynonymList(m_nDataset, synonyms);
        TakeChecks();
        AddEntries(thesaurus.GetEntries());
        FillList();
    }
    if (thesaurus.IsPickedByDoubleClick())
        CheckPicked(thesaurus.GetText());
}

// The thesaurus's values first, in its order, each checked when its line is; then the
// entries it does not hold, as they were.
void CDlgAssign::AddEntries(const QList<CTQProperty>& userList) {
    std::unordered_map<QString, bool> lines;
    lines.reserve(size_t(m_list.count()));
    for (int row = 0; row < m_list.count(); ++row)
        lines.emplace(m_list.item(row)->text(), m_list.item(row)->checkState() == Qt::Checked);
    std::vector<SEntry> entries;
    entries.reserve(size_t(userList.size()) + m_entries.size());
    std::unordered_set<QString> listed;
    listed.reserve(size_t(userList.size()));
    for (const CTQProperty& value : userList) {
        const QString text = value.String();
        const auto line = lines.find(text);
        entries.push_back({value, line != lines.end() && line->second});
        listed.insert(text);
    }
    for (SEntry& entry : m_entries)
        if (!listed.count(entry.value.String()))
            entries.push_back(std::move(entry));
    m_entries = std::move(entries);
    // The lines' numbers lead to the old entries: they go with them.
    ClearLines();
}

// The user chose the text: its line is checked and selected, and a text the filter hides
// comes in as a line of its own, for the entry of that text or a new one.
void CDlgAssign::CheckPicked(const QString& text) {
    QListWidgetItem* line = m_list.FindExact(text);
    if (!line) {
        const auto same = std::find_if(m_entries.begin(), m_entries.end(),
                                       [&](const SEntry& entry) { return entry.value.String() == text; });
        size_t entry = size_t(same - m_entries.begin());
        if (same == m_entries.end()) {
            CTQProperty value;
            value.SetString(text);
            m_entries.push_back({value, true});
            entry = m_entries.size() - 1;
        }
        line = m_list.AddLine(text, NewNumber(entry), true);
    }
    line->setCheckState(Qt::Checked);
    m_list.clearSelection();
    m_list.setCurrentItem(line);
    line->setSelected(true);
}

} // namespace tqeditors

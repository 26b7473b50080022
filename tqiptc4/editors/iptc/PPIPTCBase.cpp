#include "PPIPTCBase.h"

#include "PSIPTC.h"
#include "DataExchange.h"
#include "StringToolTips.h"
#include "TQMessageBox.h"
#include "TQProperty.h"
#include "TQStringTable.h"
#include "WaitCursor.h"
#include "WidgetCmdUI.h"
#include "editors/common/EditorHelp.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <unordered_set>
#include <utility>

namespace tqeditors {

namespace {

const QString kModule = QStringLiteral("tqiptc4");
// The dataset an edit is bound to, and the text a control showed at its last load.
constexpr char DatasetProperty[] = "TQIPTCDataset";
constexpr char ShownProperty[] = "TQIPTCShown";

} // namespace

CPPIPTCBase::CPPIPTCBase(uint32_t templateId, const QString& caption)
    : TQPropertyPage(templateId, caption) {
    qApp->installEventFilter(this);
}

CPPIPTCBase::~CPPIPTCBase() {
    qApp->removeEventFilter(this);
}

bool CPPIPTCBase::UpdateData(bool save) {
    return CDataExchange::Run(this, save, [this](CDataExchange& dx) { DoDataExchange(dx); });
}

void CPPIPTCBase::DoDataExchange(CDataExchange&) {}

CPSIPTC* CPPIPTCBase::GetSheet() const {
    return m_pSheet ? m_pSheet : dynamic_cast<CPSIPTC*>(TQPropertyPage::GetSheet());
}

bool CPPIPTCBase::OnInitDialog() {
    UpdateData(false);
    const CWaitCursor wait;
    m_bActivated = false;
    if (m_bAutoToolTips)
        CStringToolTips::AddAll(this, kModule);
    CWidgetCmdUI::UpdateDialogControls(this, this, false);
    return true;
}

// The first activation follows the initialisation's load; every later one shows the
// record again, which other pages or the sheet may have changed meanwhile.
bool CPPIPTCBase::OnSetActive() {
    if (m_bActivated)
        UpdateData(false);
    m_bActivated = true;
    return TQPropertyPage::OnSetActive();
}

void CPPIPTCBase::Reload() {
    UpdateData(false);
    m_bActivated = false;
    OnSetActive();
}

bool CPPIPTCBase::OnKillActive() {
    return UpdateData(true) && TQPropertyPage::OnKillActive();
}

bool CPPIPTCBase::OnCmdMsg(uint32_t, int, CCmdUI*) {
    return false;
}

void CPPIPTCBase::AddToolTip(QWidget* widget, uint32_t id) {
    CStringToolTips::Add(widget, id, kModule);
}

void CPPIPTCBase::InitEditField(QLineEdit& edit, uint32_t dataset, int limit) {
    edit.setProperty(DatasetProperty, dataset);
    CTQIPTCINI::STagInfo tag;
    if (CPSIPTC* sheet = GetSheet(); sheet && sheet->GetTagInfo(dataset, tag) && tag.MAXLEN > 0)
        edit.setMaxLength(tag.MAXLEN);
    if (limit > 0)
        edit.setMaxLength(limit);
}

void CPPIPTCBase::RememberShown(QWidget& control, const QString& text) {
    control.setProperty(ShownProperty, text);
}

bool CPPIPTCBase::IsAsShown(const QWidget& control, const QString& text) {
    const QVariant shown = control.property(ShownProperty);
    return shown.isValid() && shown.toString() == text;
}

// An edit or combo the user left as it was loaded leaves its dataset alone: writing its
// text back would cut a repeated dataset to its first value and turn an absent one into an
// empty value, which a save of only the modified fields then writes into every file.
void CPPIPTCBase::ExchangeEditText(QLineEdit& edit, bool save) {
    CPSIPTC* sheet = GetSheet();
    const uint32_t dataset = edit.property(DatasetProperty).toUInt();
    if (!sheet)
        return;
    if (save) {
        if (!IsAsShown(edit, edit.text()))
            sheet->SetFieldText(dataset, edit.text());
        return;
    }
    edit.setText(QString());
    QList<CTQProperty> values;
    sheet->GetFieldValues(dataset, values);
    if (!values.isEmpty())
        edit.setText(values.front().String());
    RememberShown(edit, edit.text());
}

QString CPPIPTCBase::ComboSaveText(const QComboBox& combo) {
    if (combo.currentIndex() >= 0)
        return combo.itemText(combo.currentIndex());
    return combo.isEditable() ? combo.currentText() : QString();
}

void CPPIPTCBase::ExchangeComboText(QComboBox& combo, uint32_t dataset, bool save, bool addIfMissing) {
    CPSIPTC* sheet = GetSheet();
    if (!sheet)
        return;
    if (save) {
        const QString text = ComboSaveText(combo);
        if (!IsAsShown(combo, text))
            sheet->SetFieldText(dataset, text);
        return;
    }
    combo.setCurrentIndex(-1);
    if (combo.isEditable())
        combo.setEditText(QString());
    QList<CTQProperty> values;
    sheet->GetFieldValues(dataset, values);
    if (!values.isEmpty()) {
        const QString text = values.front().String();
        int index = combo.findText(text, Qt::MatchFixedString);
        if (index < 0 && addIfMissing) {
            combo.addItem(text);
            index = combo.count() - 1;
        }
        combo.setCurrentIndex(index);
    }
    RememberShown(combo, ComboSaveText(combo));
}

// The question is asked at the first duplicate of a save, and its answer holds for the rest.
bool CPPIPTCBase::DropDuplicates(uint32_t dataset, bool& asked, bool& drop) const {
    if (!asked) {
        asked = true;
        const uint32_t question = dataset == DsKeywords ? QuestionKeywords
                                  : dataset == DsSupplementalCategory ? QuestionCategories : 0;
        drop = question && TQMessageBox::Show(TQStringTable::Lookup(kModule, question).value_or(QString()),
                                              MB_YESNO | MB_ICONQUESTION) != IDNO;
    }
    return drop;
}

void CPPIPTCBase::ExchangeListItems(QListWidget& list, uint32_t dataset, bool save, bool* droppedDuplicates) {
    CPSIPTC* sheet = GetSheet();
    if (!sheet)
        return;
    QList<CTQProperty> values;
    if (!save) {
        list.clear();
        sheet->GetFieldValues(dataset, values);
        // One insertion for all of them: the list and its index react once.
        QStringList texts;
        texts.reserve(values.size());
        for (const CTQProperty& value : std::as_const(values))
            texts.append(value.String());
        list.addItems(texts);
        return;
    }
    if (droppedDuplicates)
        *droppedDuplicates = false;
    // Equal string values are equal texts: the texts seen so far answer in constant time.
    std::unordered_set<QString> seen;
    bool asked = false;
    bool drop = false;
    for (int i = 0; i < list.count(); ++i) {
        const QString text = list.item(i)->text();
        if (text.isEmpty())
            continue;
        if (!seen.insert(text).second && DropDuplicates(dataset, asked, drop)) {
            if (droppedDuplicates)
                *droppedDuplicates = true;
            continue;
        }
        CTQProperty value;
        value.SetString(text);
        values.append(value);
    }
    sheet->SetFieldValues(dataset, values);
}

bool CPPIPTCBase::OnHelpInfo() {
    return CEditorHelp::Request(m_pHelpTarget, CEditorHelp::TopicIPTC);
}

// A dialog opened over the page hands its Help command to the page, which asks the
// window that opened the editor, as its own help does.
bool CPPIPTCBase::event(QEvent* event) {
    if (CEditorHelp::IsHelpCommand(event)) {
        OnHelpInfo();
        return true;
    }
    const auto handler = [this](uint32_t id, int code, CCmdUI* ui) { return OnCmdMsg(id, code, ui); };
    return CWidgetCmdUI::AnswerUpdateCmdUI(event, handler) || TQPropertyPage::event(event);
}

bool CPPIPTCBase::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget != this && !isAncestorOf(widget)) || !CWidgetCmdUI::IsInputEvent(event->type()))
        return false;
    if (m_bUpdateControls)
        CWidgetCmdUI::UpdateDialogControls(this, this, false);
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1)
        return OnHelpInfo();
    return false;
}

} // namespace tqeditors

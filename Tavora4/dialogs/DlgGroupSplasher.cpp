#include "dialogs/DlgGroupSplasher.h"

#include "DialogLayout.h"
#include "KSWindowMessageEvent.h"
#include "QDLLogfile.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "WaitCursor.h"
#include "res/Tavora4Strings.h"

#include <QAbstractItemDelegate>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace {

constexpr char16_t SourceName[] = u"DlgGroupSplasher";
// The name an item had before its label edit.
constexpr int NameRole = Qt::UserRole;

} // namespace

CDlgGroupSplasher::CDlgGroupSplasher(CTQWinEngine* engine, std::vector<uint32_t> files, QWidget* parent)
    : CDialogBase(TemplateId, parent), m_engine(engine), m_files(std::move(files)) {
    RegisterTavora4Strings();
    setWindowTitle(u"Category Splashers"_qs);
    DialogLayout::SizeDialog(this, 330, 222);
    m_listLabel.setText(u"A&vailable Splashers:"_qs);
    DialogLayout::PlaceControl(this, &m_listLabel, -1, QRect(7, 7, 120, 8));
    m_list.setSortingEnabled(true);
    m_list.setSelectionMode(QAbstractItemView::SingleSelection);
    m_list.setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    DialogLayout::PlaceControl(this, &m_list, IdList, QRect(7, 18, 120, 150));
    m_add.setText(u"&Add"_qs);
    DialogLayout::PlaceControl(this, &m_add, IdAdd, QRect(7, 172, 58, 14));
    m_delete.setText(u"De&lete"_qs);
    DialogLayout::PlaceControl(this, &m_delete, IdDelete, QRect(69, 172, 58, 14));
    m_renameHint.setText(u"Click once on the name to rename a splasher"_qs);
    m_renameHint.setWordWrap(true);
    DialogLayout::PlaceControl(this, &m_renameHint, -1, QRect(7, 190, 120, 16));
    m_codeHint.setText(u"The shortcode allows you to execute the splasher quickly from the splasher dialog box"_qs);
    m_codeHint.setWordWrap(true);
    DialogLayout::PlaceControl(this, &m_codeHint, -1, QRect(135, 7, 188, 16));
    m_codeLabel.setText(u"S&hortcode:"_qs);
    DialogLayout::PlaceControl(this, &m_codeLabel, -1, QRect(135, 27, 40, 8));
    DialogLayout::PlaceControl(this, &m_code, IdCode, QRect(178, 25, 145, 12));
    m_treeLabel.setText(u"Select &categories to set with this splasher:"_qs);
    DialogLayout::PlaceControl(this, &m_treeLabel, -1, QRect(135, 42, 188, 8));
    DialogLayout::PlaceControl(this, &m_tree, IdTree, QRect(135, 52, 188, 100));
    m_setCategories.setText(u"&Set categories of selected image(s)"_qs);
    DialogLayout::PlaceControl(this, &m_setCategories, IdSetCategories, QRect(135, 155, 188, 14));
    m_setExplanation.setText(u"If you click this button, Tavora will use the categories of the selected image(s) "
                             u"as the basis for your splasher."_qs);
    m_setExplanation.setWordWrap(true);
    DialogLayout::PlaceControl(this, &m_setExplanation, IdSetExplanation, QRect(135, 172, 188, 16));
    m_ok.setText(u"OK"_qs);
    m_ok.setDefault(true);
    DialogLayout::PlaceControl(this, &m_ok, IdOk, QRect(163, 202, 50, 14));
    m_cancel.setText(u"Cancel"_qs);
    DialogLayout::PlaceControl(this, &m_cancel, IdCancel, QRect(218, 202, 50, 14));
    m_help.setText(u"&Help"_qs);
    DialogLayout::PlaceControl(this, &m_help, IdHelp, QRect(273, 202, 50, 14));
    connect(&m_list, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* current, QListWidgetItem* previous) { OnCurrentChanged(current, previous); });
    connect(&m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { OnRenamed(item); });
    connect(m_list.itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] { OnEditEnded(); });
    connect(&m_code, &QLineEdit::textChanged, this, [this] { m_bModified = true; });
    connect(&m_add, &QPushButton::clicked, this, [this] { Add(); });
    connect(&m_delete, &QPushButton::clicked, this, [this] { Delete(); });
    connect(&m_setCategories, &QPushButton::clicked, this, [this] { SetCategoriesOfFiles(); });
    connect(&m_ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(&m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(&m_help, &QPushButton::clicked, this,
            [this] { CallHelpHook(HelpIdBase + GetTemplateId(), HelpContext); });
}

CDlgGroupSplasher::~CDlgGroupSplasher() = default;

void CDlgGroupSplasher::OnInitDialog() {
    const CWaitCursor wait;
    CDialogBase::OnInitDialog();
    m_bModified = false;
    if (m_files.empty()) {
        m_setCategories.hide();
        m_setCategories.setEnabled(false);
        m_setExplanation.hide();
    }
    if (!Fill())
        return;
    ShowCurrent();
}

bool CDlgGroupSplasher::Fill() {
    {
        const QSignalBlocker block(m_list);
        m_list.clear();
        m_splashers = m_engine ? m_engine->GroupSplashers() : std::vector<SGroupSplasher>();
        for (const SGroupSplasher& splasher : m_splashers) {
            auto* item = new QListWidgetItem(splasher.Name, &m_list);
            item->setData(NameRole, splasher.Name);
            item->setFlags(item->flags() | Qt::ItemIsEditable);
        }
        if (m_list.count() > 0)
            m_list.setCurrentRow(0);
    }
    std::vector<uint32_t> ids;
    uint32_t code = m_engine ? m_engine->GetGroups(ids) : TQErr::Unknown;
    if (code == TQErr::Ok)
        code = m_tree.FillCategories(m_engine, ids, false, false, false);
    if (code == TQErr::Ok)
        return true;
    Fail(code, __LINE__);
    return false;
}

// The dialog may not end while it is being shown: the end waits for its loop.
void CDlgGroupSplasher::Fail(uint32_t code, int line) {
    if (CQDLLogfile* log = m_engine ? m_engine->LogFile() : nullptr)
        log->AddError(code, line, SourceName);
    TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_OK | MB_ICONERROR);
    QTimer::singleShot(0, this, [this] { done(QDialog::Rejected); });
}

CDlgGroupSplasher::SGroupSplasher* CDlgGroupSplasher::Named(const QString& name) {
    const auto found = std::find_if(m_splashers.begin(), m_splashers.end(),
                                    [&name](const SGroupSplasher& splasher) { return splasher.Name == name; });
    return found != m_splashers.end() ? &*found : nullptr;
}

CDlgGroupSplasher::SGroupSplasher* CDlgGroupSplasher::Current() {
    const QList<QListWidgetItem*> selected = m_list.selectedItems();
    return selected.isEmpty() ? nullptr : Named(selected.front()->data(NameRole).toString());
}

bool CDlgGroupSplasher::TakeOver() {
    return TakeOver(Current());
}

bool CDlgGroupSplasher::TakeOver(SGroupSplasher* splasher) {
    if (!splasher)
        return true;
    const QString code = m_code.text().trimmed();
    if (code.isEmpty()) {
        TQMessageBox::Show(LoadTavora4String(InvalidCodeId), MB_OK | MB_ICONERROR, InvalidCodeId);
        return false;
    }
    for (const SGroupSplasher& other : m_splashers)
        if (&other != splasher && other.Code == code) {
            TQMessageBox::Show(LoadTavora4String(DuplicateCodeId).replace(u"%s"_qs, other.Name),
                               MB_OK | MB_ICONERROR, DuplicateCodeId);
            return false;
        }
    std::vector<uint32_t> ticked;
    m_tree.GetCheckedItems(ticked);
    splasher->Groups = CBitVector(ticked);
    splasher->Code = code;
    m_bModified = false;
    return true;
}

void CDlgGroupSplasher::ShowCurrent() {
    const SGroupSplasher* splasher = Current();
    m_delete.setEnabled(splasher != nullptr);
    m_tree.setEnabled(splasher != nullptr);
    m_code.setEnabled(splasher != nullptr);
    if (!splasher)
        return;
    std::vector<uint32_t> ticked;
    splasher->Groups.ForEachSet([&ticked](uint32_t id) { ticked.push_back(id); });
    m_tree.SetCheckedItems(ticked, false);
    m_code.setText(splasher->Code);
}

void CDlgGroupSplasher::OnCurrentChanged(QListWidgetItem* current, QListWidgetItem* previous) {
    if (previous && !TakeOver(Named(previous->data(NameRole).toString()))) {
        // The user stays on the splasher whose code is wrong.
        const QSignalBlocker block(m_list);
        m_list.setCurrentItem(previous, QItemSelectionModel::ClearAndSelect);
        return;
    }
    if (current && !current->isSelected()) {
        const QSignalBlocker block(m_list);
        current->setSelected(true);
    }
    ShowCurrent();
}

void CDlgGroupSplasher::OnRenamed(QListWidgetItem* item) {
    const QString old = item->data(NameRole).toString();
    const QString name = item->text().trimmed();
    if (name.isEmpty() || name == old)
        return Restore(item, old);
    if (Named(name)) {
        TQMessageBox::Show(LoadTavora4String(DuplicateNameId), MB_OK | MB_ICONWARNING, DuplicateNameId);
        Restore(item, old);
        // The item is found again by its name: it may be gone when the request comes.
        QTimer::singleShot(0, this, [this, old] {
            const QList<QListWidgetItem*> found = m_list.findItems(old, Qt::MatchExactly);
            if (!found.isEmpty())
                m_list.editItem(found.front());
        });
        return;
    }
    if (SGroupSplasher* splasher = Named(old))
        splasher->Name = name;
    Restore(item, name);
}

void CDlgGroupSplasher::Restore(QListWidgetItem* item, const QString& text) {
    const QSignalBlocker block(m_list);
    item->setText(text);
    item->setData(NameRole, text);
}

void CDlgGroupSplasher::OnEditEnded() {
    QListWidgetItem* const added = std::exchange(m_added, nullptr);
    if (added)
        m_list.setCurrentItem(added, QItemSelectionModel::ClearAndSelect);
}

QString CDlgGroupSplasher::DefaultName() const {
    // Numbered upward from the item count, skipping what any splasher is named or coded,
    // so that items and splashers stay one to one.
    const QString format = LoadTavora4String(DefaultNameId);
    for (int n = m_list.count();; ++n) {
        const QString name = QString(format).replace(u"%d"_qs, QString::number(n));
        if (std::none_of(m_splashers.begin(), m_splashers.end(), [&name](const SGroupSplasher& splasher) {
                return splasher.Name == name || splasher.Code == name;
            }))
            return name;
    }
}

void CDlgGroupSplasher::Add() {
    SGroupSplasher splasher;
    splasher.Name = DefaultName();
    splasher.Code = splasher.Name;
    m_splashers.push_back(splasher);
    QListWidgetItem* item = nullptr;
    {
        const QSignalBlocker block(m_list);
        item = new QListWidgetItem(splasher.Name, &m_list);
        item->setData(NameRole, splasher.Name);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    m_added = item;
    m_list.setFocus();
    m_delete.setEnabled(true);
    m_code.setEnabled(true);
    m_tree.setEnabled(true);
    QTimer::singleShot(0, this, [this, item] {
        if (m_added == item)
            m_list.editItem(item);
    });
}

void CDlgGroupSplasher::Delete() {
    const QList<QListWidgetItem*> selected = m_list.selectedItems();
    if (selected.isEmpty())
        return;
    QListWidgetItem* const item = selected.front();
    const QString name = item->data(NameRole).toString();
    const auto found = std::find_if(m_splashers.begin(), m_splashers.end(),
                                    [&name](const SGroupSplasher& splasher) { return splasher.Name == name; });
    if (found == m_splashers.end())
        return;
    m_splashers.erase(found);
    if (m_added == item)
        m_added = nullptr;
    {
        const QSignalBlocker block(m_list);
        delete m_list.takeItem(m_list.row(item));
        if (QListWidgetItem* next = m_list.currentItem())
            next->setSelected(true);
    }
    ShowCurrent();
}

void CDlgGroupSplasher::SetCategoriesOfFiles() {
    if (!m_engine)
        return;
    const CWaitCursor wait;
    // The ticks already set stay; only the files' categories are added to them.
    std::vector<uint32_t> holding;
    if (m_engine->GetFileGroups(m_files, holding, false) != TQErr::Ok) {
        // A file whose categories cannot be read adds nothing; the others still count.
        holding.clear();
        for (uint32_t file : m_files) {
            std::vector<uint32_t> groups;
            if (m_engine->GetFileGroups(file, groups, false) == TQErr::Ok)
                holding.insert(holding.end(), groups.begin(), groups.end());
        }
    }
    m_tree.CheckItems(holding);
    m_bModified = true;
}

void CDlgGroupSplasher::accept() {
    if (m_bModified && !TakeOver())
        return;
    const uint32_t result = m_engine ? m_engine->SetGroupSplashers(m_splashers) : TQErr::Unknown;
    if (result != TQErr::Ok) {
        // The working copy stays, so that nothing typed is lost.
        TQMessageBox::Show(CTQWinEngine::GetErrorMessage(result), MB_OK | MB_ICONERROR, WriteFailureHelpId);
        return;
    }
    CDialogBase::accept();
}

bool CDlgGroupSplasher::event(QEvent* event) {
    if (event->type() == KSWindowMessageEvent::EventType()) {
        auto* message = static_cast<KSWindowMessageEvent*>(event);
        if (message->Message() == CCheckTreeCtrl::Message()) {
            if (message->WParam() == 0)
                m_bModified = true;
            return true;
        }
    }
    return CDialogBase::event(event);
}

#include "dialogs/DlgFindGroup.h"

#include "DialogLayout.h"
#include "QDLLogfile.h"
#include "TQCmdUI.h"
#include "TQException.h"
#include "TQGroup.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"

#include <exception>
#include <new>

namespace {

constexpr char16_t SourceName[] = u"DlgFindGroup";

} // namespace

CDlgFindGroup::CDlgFindGroup(CTQWinEngine* engine, const QString& text, QWidget* parent)
    : CDialogBase(TemplateId, parent), m_engine(engine), m_strInitial(text), m_timer(this) {
    m_bUpdateControls = true;
    setWindowTitle(u"Find Category"_qs);
    DialogLayout::SizeDialog(this, 226, 166);
    m_label.setText(u"Enter the category name (or a part of it): "_qs);
    DialogLayout::PlaceControl(this, &m_label, -1, QRect(7, 7, 212, 8));
    DialogLayout::PlaceControl(this, &m_edit, IdText, QRect(7, 18, 212, 14));
    m_descriptions.setText(u"Also search in category &descriptions"_qs);
    DialogLayout::PlaceControl(this, &m_descriptions, IdDescriptions, QRect(7, 36, 212, 10));
    m_list.setSortingEnabled(true);
    DialogLayout::PlaceControl(this, &m_list, IdMatches, QRect(7, 50, 212, 90));
    m_goto.setText(u"Goto"_qs);
    m_goto.setDefault(true);
    DialogLayout::PlaceControl(this, &m_goto, IdGoto, QRect(115, 145, 50, 14));
    m_cancel.setText(u"Cancel"_qs);
    DialogLayout::PlaceControl(this, &m_cancel, IdCancel, QRect(169, 145, 50, 14));
    m_timer.setObjectName(QString::number(SearchTimerId));
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { Search(); });
    connect(&m_edit, &QLineEdit::textEdited, this, [this] { m_timer.start(TypingDelayMs); });
    connect(&m_descriptions, &QCheckBox::clicked, this, [this] { m_timer.start(0); });
    connect(&m_list, &QListWidget::itemDoubleClicked, this, [this] {
        if (m_list.currentItem())
            accept();
    });
    connect(&m_goto, &QPushButton::clicked, this, [this] { accept(); });
    connect(&m_cancel, &QPushButton::clicked, this, [this] { reject(); });
}

CDlgFindGroup::~CDlgFindGroup() = default;

void CDlgFindGroup::OnInitDialog() {
    CDialogBase::OnInitDialog();
    m_descriptions.setChecked(false);
    // Room for long category paths without measuring each name.
    m_list.SetHorizontalExtent(1000);
    if (m_strInitial.isEmpty())
        return;
    m_edit.setText(m_strInitial);
    m_edit.selectAll();
    Search();
}

bool CDlgFindGroup::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    if (id != IdGoto || code != CN_UPDATE_COMMAND_UI || !ui)
        return CDialogBase::OnCmdMsg(id, code, ui);
    ui->Enable(m_list.currentItem() && m_list.currentItem()->isSelected());
    return true;
}

void CDlgFindGroup::accept() {
    QListWidgetItem* const item = m_list.currentItem();
    m_nFound = item && item->isSelected() ? item->data(Qt::UserRole).toUInt() : 0;
    CDialogBase::accept();
}

void CDlgFindGroup::Search() {
    const CWaitCursor wait;
    try {
        m_list.clear();
        m_listed.clear();
        const QString text = m_edit.text().trimmed().toUpper();
        if (text.isEmpty() || !m_engine)
            return;
        std::vector<uint32_t> ids;
        if (m_engine->GetGroups(ids) != TQErr::Ok)
            return;
        SearchPass(ids, text, true);
        SearchPass(ids, text, false);
    } catch (const CTQException& e) {
        LogCaught(__LINE__, &e);
        TQMessageBox::ShowException(e);
    } catch (const std::bad_alloc& e) {
        LogCaught(__LINE__, &e);
        TQMessageBox::ShowException(e);
    } catch (...) {
        LogCaught(__LINE__, nullptr);
    }
}

void CDlgFindGroup::SearchPass(const std::vector<uint32_t>& ids, const QString& text, bool lastPart) {
    for (uint32_t id : ids) {
        int32_t sequence = 0;
        QString name;
        // The name alone decides most categories: the whole record is read for a match only.
        if (m_engine->GetGroupSortInfo(id, sequence, name) != TQErr::Ok)
            return;
        name = name.toUpper();
        bool match = false;
        if (lastPart) {
            if (name.endsWith(u'\\'))
                name.chop(1);
            const qsizetype slash = name.lastIndexOf(u'\\');
            match = slash >= 0 && name.mid(slash + 1).contains(text);
        } else {
            match = name.contains(text);
            if (!match && m_descriptions.isChecked()) {
                CTQGroup group;
                if (m_engine->GetGroup(id, group) != TQErr::Ok)
                    return;
                match = group.Description().trimmed().toUpper().contains(text);
            }
        }
        if (match)
            AddEntry(id);
    }
}

void CDlgFindGroup::AddEntry(uint32_t id) {
    if (!m_listed.insert(id).second)
        return;
    CTQGroup group;
    QString full;
    if (m_engine->GetGroup(id, group) != TQErr::Ok || m_engine->GetFullGroupName(id, full) != TQErr::Ok)
        return;
    // The list owns its entries.
    auto* item = new QListWidgetItem(u"%1 (%2)"_qs.arg(group.Name(), full), &m_list);
    item->setData(Qt::UserRole, id);
}

void CDlgFindGroup::LogCaught(int line, const std::exception* e) const {
    CQDLLogfile* log = m_engine ? m_engine->LogFile() : nullptr;
    if (!log)
        return;
    if (e)
        log->AddError(*e, line, SourceName);
    else
        log->AddError(TQErr::Unknown, line, SourceName);
}

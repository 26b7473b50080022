/*
 * Runs the search shared by the find dialogs. Typing and check box clicks start one single-shot
 * timer, whose timeout calls Search; that empties the list and lets the derived Fill refill it. On
 * accept the id is read from the selected entry's user data, where Fill has to put it.
 */
#include "dialogs/FindListDialog.h"

#include "QDLLogfile.h"
#include "TQException.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"

#include <new>

CFindListDialog::CFindListDialog(uint32_t templateId, CTQWinEngine* engine, const QString& text,
                                 const QString& sourceName, QWidget* parent)
    : CDialogBase(templateId, parent), m_engine(engine), m_strInitial(text), m_strSource(sourceName),
      m_timer(this) {
    m_goto.setText(u"Goto"_qs);
    m_goto.setDefault(true);
    m_cancel.setText(u"Cancel"_qs);
    m_timer.setObjectName(QString::number(SearchTimerId));
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { Search(); });
    // Starting a running timer restarts it: keys at 0, 300 and 600 ms lead to one search, at 1100
    // ms.
    connect(&m_edit, &QLineEdit::textEdited, this, [this] { m_timer.start(TypingDelayMs); });
    connect(&m_list, &QListWidget::itemDoubleClicked, this, [this] {
        if (m_list.currentItem())
            accept();
    });
    connect(&m_goto, &QPushButton::clicked, this, [this] { accept(); });
    connect(&m_cancel, &QPushButton::clicked, this, [this] { reject(); });
}

CFindListDialog::~CFindListDialog() = default;

void CFindListDialog::SearchOnClick(QCheckBox& box) {
    // This replaces a typing delay still running, so the click and the typing before it share one
    // search.
    connect(&box, &QCheckBox::clicked, this, [this] { m_timer.start(0); });
}

void CFindListDialog::OnInitDialog() {
    CDialogBase::OnInitDialog();
    // Room for long paths without measuring each entry.
    m_list.SetHorizontalExtent(1000);
    if (m_strInitial.isEmpty())
        return;
    // Setting text from code does not emit textEdited, so no timer starts and the search is called
    // directly.
    m_edit.setText(m_strInitial);
    m_edit.selectAll();
    Search();
}

void CFindListDialog::accept() {
    QListWidgetItem* const item = m_list.currentItem();
    // An entry can be current without being selected, so both are checked; with 0 the dialog still
    // closes as accepted.
    m_nChosen = item && item->isSelected() ? item->data(Qt::UserRole).toUInt() : 0;
    CDialogBase::accept();
}

void CFindListDialog::Search() {
    const CWaitCursor wait;
    try {
        // Emptied before the text is checked, so a blank text leaves an empty list.
        m_list.clear();
        const QString text = m_edit.text().trimmed().toUpper();
        if (!text.isEmpty() && m_engine)
            Fill(text);
    } catch (const CTQException& e) {
        LogCaught(__LINE__, &e);
        TQMessageBox::ShowException(e);
    } catch (const std::bad_alloc& e) {
        LogCaught(__LINE__, &e);
        TQMessageBox::ShowException(e);
    } catch (...) {
        // With no exception object to show, this case is only logged.
        LogCaught(__LINE__, nullptr);
    }
}

void CFindListDialog::LogCaught(int line, const std::exception* e) const {
    CQDLLogfile* log = m_engine ? m_engine->LogFile() : nullptr;
    if (!log)
        return;
    if (e)
        log->AddError(*e, line, m_strSource);
    else
        log->AddError(TQErr::Unknown, line, m_strSource);
}

#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

class QAbstractButton;
class QButtonGroup;

// The exchange between a dialog's controls and its data members: saving reads the
// controls into the members, loading writes the members into the controls. A validation
// that refuses a value calls Fail(), which ends the exchange; Run then answers false and
// the prepared control gets the focus (an edit also gets its text selected).
class CDataExchange {
public:
    CDataExchange(QWidget* dialog, bool saveAndValidate);

    // Runs exchange; false when it failed.
    static bool Run(QWidget* dialog, bool saveAndValidate,
                    const std::function<void(CDataExchange&)>& exchange);

    // The descendant of the dialog with the control id, remembered as the control a
    // failure refers to; null when there is none.
    QWidget* PrepareCtrl(uint32_t id);
    QWidget* PrepareEditCtrl(uint32_t id);
    // The same for a control the dialog holds, without the search by id.
    QWidget* PrepareCtrl(QWidget* control);
    QWidget* PrepareEditCtrl(QWidget* control);
    // Ends the exchange as failed.
    [[noreturn]] void Fail();

    QWidget* Control(uint32_t id) const;
    QWidget* PreparedControl() const { return m_prepared; }

    const bool m_bSaveAndValidate;
    QWidget* const m_pDlgWnd;

private:
    struct Failure {};

    QPointer<QWidget> m_prepared;
    bool m_preparedEdit = false;
};

// A check box: 0 clear, 1 checked, 2 partly checked.
void DDX_Check(CDataExchange& dx, uint32_t id, int& value);
void DDX_Check(CDataExchange& dx, QAbstractButton& box, int& value);
// A group of radio buttons in template order: the index of the checked one, -1 for none.
void DDX_Radio(CDataExchange& dx, QButtonGroup& group, int& value);
// An edit's text, or a number in it; a number that does not parse fails the exchange.
void DDX_Text(CDataExchange& dx, uint32_t id, QString& value);
void DDX_Text(CDataExchange& dx, QWidget& edit, QString& value);
void DDX_Text(CDataExchange& dx, uint32_t id, int32_t& value);
void DDX_Text(CDataExchange& dx, QWidget& edit, int32_t& value);
// A combo box's selected index, -1 for none.
void DDX_CBIndex(CDataExchange& dx, uint32_t id, int& value);

#pragma once

#include "DialogBase.h"
#include "TQGeometry.h"
#include "TQWinEngine.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPoint>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <vector>

class QKeyEvent;

// "Category Splasher": the user types a splasher's short code (or picks it from the list)
// and assigns the dialog's files to all of its categories, as often as wanted, or takes
// them out of its categories and closes. Opened at the mouse, inside the work area.
class CDlgApplySplasher : public CDialogBase {
public:
    using SGroupSplasher = CTQWinEngine::SGroupSplasher;
    static constexpr uint32_t TemplateId = 747;
    enum EControl : uint32_t {
        IdAssign = 1,
        IdClose = 2,
        IdUnAssign = 3,
        IdSplashers = 940,
        IdFound = 1204,
    };
    static constexpr int LookAheadTimerId = 542;
    static constexpr int TypingDelayMs = 500;
    static constexpr int DropDownWidth = 200;
    static constexpr uint32_t NoSplashersId = 13020;

    CDlgApplySplasher(CTQWinEngine* engine, std::vector<uint32_t> files, QPoint position,
                      QWidget* parent = nullptr);
    ~CDlgApplySplasher() override;

    void OnInitDialog() override;
    void done(int result) override;

    // The dialog's rectangle pushed into the work area: right, bottom, left, then top edge,
    // each by its overhang; the size stays.
    static CRect PushIntoWorkArea(CRect placed, const CRect& area);

    // The buttons' actions: without a splasher for the action a beep and nothing else.
    void Assign();
    void UnAssign();
    // Finds the typed code (or a code it begins) and names its splasher.
    void LookAhead();

    QComboBox& SplasherBox() { return m_box; }
    QPushButton& AssignButton() { return m_assign; }
    QPushButton& UnAssignButton() { return m_unassign; }
    QPushButton& CloseButton() { return m_close; }
    QLabel& FoundLabel() { return m_found; }
    QTimer& LookAheadTimer() { return m_timer; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The picked entry's splasher, else the first whose code equals the untrimmed text
    // without regard to case; nullptr without either.
    const SGroupSplasher* ActionSplasher() const;
    const SGroupSplasher* EntrySplasher(int index) const;
    // Adds the files to (or takes them out of) each of the splasher's categories that
    // accepts it; the code of the last category that could not be read or stored.
    uint32_t Apply(const SGroupSplasher& splasher, bool assign);
    bool ApplyShowingFailure(bool assign);
    void Fill();
    void PlaceAtPosition();
    void OnSelectionChanged(int index);
    void OnPicked(int index);
    void SetButtons(bool enabled);
    void EndWithCancel();
    void LogFailure(uint32_t code, int line) const;

    CTQWinEngine* m_engine;
    std::vector<uint32_t> m_files;
    QPoint m_position;
    // Copied at opening; an entry's data is a counter from 1 that maps to splasher data - 1.
    std::vector<SGroupSplasher> m_splashers;
    // The entry the user picked; typing drops it.
    int m_picked = -1;
    QString m_pending;
    QComboBox m_box;
    QPushButton m_assign;
    QPushButton m_unassign;
    QLabel m_found;
    QFrame m_line;
    QLabel m_help;
    QPushButton m_close;
    QTimer m_timer;
};

#pragma once

#include "TQResultSet.h"
#include "TQSortDefinition.h"
#include "match/RSCaption.h"
#include "match/RSContainerPane.h"
#include "thumbs/ThumbWindow.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class CTavoraDoc;
class CTQToolBar;
class CTQWinEngine;
class IThumbOCContainer;
class QAction;
class QMenu;
struct SResultEntry;

// The right pane of a result window: the matches of the original selected on the left as
// thumbnails, sorted by the chosen sort definition, under the caption with the set's title,
// the number of matches and the count and size of the selected ones, with a tool band of
// view commands and the sort combo, and the one-click bar at its right edge. Sorting
// reorders the entry's matches in the result record itself, so the order stays with the
// record. The one-click bar's width and visibility live in the profile section "RSOCC".
class CRSContainer : public IRSContainer {
public:
    enum : uint32_t {
        IdThumbs = 3301,
        IdCaption = 3302,
        IdRebar = 108,
        IdToolBar = 723,
        IdSortCombo = 126,
        IdOneClick = 1749,
        BitmapNormal = 760,
        BitmapHot = 761,
    };
    // The commands of the pane.
    enum : uint32_t {
        IdMaximize = 32779,
        IdCompactView = 32785,
        IdDetailedView = 32814,
        IdThumbsOnly = 32897,
        IdAdjustSize = 32816,
        IdToggleSortOrder = 35580,
        IdSaveTemplate = 32907,
        IdEditTemplate = 32908,
        IdPersistentSet = 32941,
        IdToggleOneClick = 34170,
        IdNextMatch = 33046,
        IdPreviousMatch = 33045,
        IdApplySplasher = 32960,
        IdRedoMove = 34122,
        IdRedoCopy = 34124,
        IdEditFilters = 35351,
    };
    static constexpr int32_t DefaultOneClickWidth = 100;
    static constexpr int32_t SmallestOneClickWidth = 50;
    static constexpr int32_t LargestOneClickWidth = 1024;
    static constexpr int SortDropWidth = 260;
    static constexpr uint32_t HelpContextId = 166002;
    // The thumbnail sizes the size popup offers, in pixels.
    static constexpr int32_t SmallestThumbnail = 32;
    static constexpr int32_t LargestThumbnail = 1024;
    // At most this many entries of a list go into a drop-down menu.
    static constexpr int MaxMenuItems = 20;

    // Reads the one-click bar's width and visibility from the profile.
    CRSContainer();
    // Writes them back.
    ~CRSContainer() override;

    // "Tavora_ThumbOCCMsg", the one-click bar's reports.
    static uint32_t OneClickMessage();

    void SetResultWnd(CResultWnd* window) override { m_pResultWnd = window; }
    int CreateContent() override;
    void ApplyLayout(const CTQWorkspace& workspace) override;
    void SaveLayout(CTQWorkspace& workspace) override;
    void ShowOriginal(uint32_t entry, bool clear) override;
    uint32_t GetFocusedMatch() const override;
    size_t GetSelectedMatches(std::vector<uint32_t>& files) const override;
    void NextMatch() override;
    void PreviousMatch() override;
    void OnDocumentUpdate(intptr_t hint, const CDocHint* object) override;
    bool GetReferenceFile(STQFileDescriptor& file) const override;
    bool IsResultSetEmpty() const override;
    uint32_t GetResultNumber() const;

    // The sort definition of the name, the document's default for an empty name; false
    // when there is none.
    bool FindSortDefinition(QString name, CTQSortDefinition& definition) const;
    // The document's sort definitions that have criteria and do not start with the
    // light-table order; the thumbnail window's preset selected, else the first.
    void FillSortCombo();
    // The combo's choice becomes the default definition and the preset; the entry is
    // shown again and the layout saved.
    void OnSortSelected();
    // The caption's count of the matches the thumbnail window shows.
    void UpdateImageCount();
    void RecalcLayout();

    int32_t GetOneClickWidth() const { return m_nOneClickWidth; }
    bool IsOneClickVisible() const { return m_bOneClickVisible; }
    uint32_t GetCurrentEntry() const { return m_nCurrentEntry; }
    CThumbWindow& GetThumbWindow() { return m_wndThumbs; }
    CRSCaption& GetCaption() { return m_wndCaption; }
    CTQToolBar* GetToolBar() const { return m_pToolBar.get(); }
    QComboBox* GetSortCombo() const { return m_pSortCombo.get(); }
    IThumbOCContainer* GetOneClickBar() const { return m_pOneClick.get(); }

    // The menu of a drop-down button (each item's data its command), null for another
    // button.
    std::unique_ptr<QMenu> MakeDropDownMenu(uint32_t button) const;

    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;

protected:
    // Opens the menu at the screen point; the item picked, null when none. A seam for tests.
    virtual QAction* RunMenu(QMenu& menu, const QPoint& at);
    // Sorts the matches with the definition; the sorter's code. A seam for tests.
    virtual uint32_t RunSorter(const CTQSortDefinition& definition, std::vector<STQRSEntry>& matches,
                               bool reverse);
    intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CTavoraDoc* Document() const;
    CTQWinEngine* Engine() const;
    SResultEntry* FindRecord() const;
    int CreateToolBand();
    void SetButtonStyles();
    void FitSortDropDown();
    void ShowEntry(SResultEntry& record, CTQResultSet::Entry entry);
    void SortMatches(const CTQSortDefinition& definition, CTQResultSet::Entry entry);
    void UpdateSelectionTotals();
    double ModeScale(int32_t mode) const;
    void SetModeScale(int32_t mode, double scale);
    void OnDisplayMode(int32_t mode, bool save);
    void OnToggleOneClick();
    void OnAdjustThumbnailSize();
    void OnMakePersistentSelection();
    void OnSaveSelectionTemplate();
    void OnMaximize();
    uint32_t StorePersistentSelection(const SResultEntry& record, const QString& name);
    void ShowPersSelError(uint32_t code) const;
    bool OnCommand(uint32_t id);
    bool OnUpdateCommand(uint32_t id, CCmdUI& ui);
    intptr_t OnThumbMessage(uintptr_t wParam, intptr_t lParam);
    intptr_t OnOneClickMessage(uintptr_t wParam, intptr_t lParam);
    intptr_t OnDropDown(uint32_t button, const CRect& rect);
    bool IsIdleLocked() const;

    CResultWnd* m_pResultWnd = nullptr;
    CThumbWindow m_wndThumbs;
    std::unique_ptr<QFrame> m_pRebar;
    std::unique_ptr<CTQToolBar> m_pToolBar;
    std::unique_ptr<QLabel> m_pSortLabel;
    std::unique_ptr<QComboBox> m_pSortCombo;
    CRSCaption m_wndCaption;
    uint32_t m_nCurrentEntry = 0;
    std::unique_ptr<IThumbOCContainer> m_pOneClick;
    int32_t m_nOneClickWidth = DefaultOneClickWidth;
    bool m_bOneClickVisible = false;
};

#pragma once

#include "CheckTreeCtrl.h"
#include "DialogBase.h"
#include "TQFilter.h"
#include "TQGUITipStatic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <cstdint>
#include <vector>

class CTQFilterStore;
class CTQWinEngine;

// "Edit Interactive Filter, Manage Stored Filters": edits a window's view filter in place,
// previews it in the window (by button, or 500 ms after the last change with Auto Preview)
// and keeps named filters in the database's filter store. Cancel gives the filter back as
// it was when the dialog was made; stored and deleted filters stay so.
class CDialogFilter : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 6382;
    enum EControl : uint32_t {
        IdOk = 1, IdCancel = 2, IdPreview = 3, IdLoad = 4, IdStore = 5, IdDelete = 6,
        IdTree = 1144, IdMask = 1312, IdGroupAnd = 8131, IdStored = 8132, IdMaskNeg = 8134,
        IdAutoPreview = 8135, IdHideBuddies = 8137, IdStack = 8138, IdDateFilter = 8139,
        IdHideOffline = 8140, IdBookmarks = 8141, IdNegate = 8142, IdHideRO = 8143,
        IdTimespan = 8152, IdDateRange = 8153, IdOrientation = 8154, IdFirstDate = 8158,
        IdSecondDate = 8159, IdRating1 = 8212, IdRating2 = 8213, IdRating3 = 8214,
        IdMaskTip = 8215, IdRating4 = 8216, IdRating5 = 8217, IdLabel1 = 8218, IdLabel2 = 8219,
        IdLabel3 = 8220, IdLabel4 = 8221, IdLabel5 = 8222, IdRatingNone = 8223,
        IdLabelNone = 8224, IdStoredTip = 8225,
    };
    static constexpr int PreviewTimerId = 100;
    static constexpr int PreviewDelayMs = 500;
    static constexpr uint32_t MaskTipHtml = 6490;
    static constexpr uint32_t StoredTipHtml = 6491;
    static constexpr uint32_t ErrorHelpId = 19;
    static constexpr int32_t DateBetween = 11;
    // The bit of "no rating" and "no label" in the masks.
    static constexpr uint32_t NoneBit = 0x10000;

    // filter is edited in place (not owned); notify gets the preview message, may be null.
    CDialogFilter(CTQWinEngine* engine, CTQFilter* filter, QObject* notify, QWidget* parent = nullptr);
    ~CDialogFilter() override;

    // The number of "Tavora_RegMsg_Filter".
    static uint32_t FilterMessage();

    void OnInitDialog() override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    void accept() override;
    void reject() override;
    void done(int result) override;

    // The filter's elements into the controls and back.
    void FilterToControls(const CTQFilter& filter);
    void ControlsToFilter(CTQFilter& filter);
    // With save, the controls into the edited filter; else nothing to load (the controls
    // are the dialog's members).
    bool UpdateData(bool save);

    void OnStore();
    void OnLoad();
    void OnDelete();
    void FillStoredFilters();

    QTimer& PreviewTimer() { return m_timer; }
    QComboBox& StoredFilters() { return m_stored; }
    CCheckTreeCtrl& Tree() { return m_tree; }
    // The check box in front of the second date picker: unchecked, the picker shows no date.
    QCheckBox& SecondDateShown() { return m_secondDateOn; }

protected:
    bool event(QEvent* event) override;
    // The ids of every category; tests put failures in here.
    virtual uint32_t ReadGroups(std::vector<uint32_t>& ids);

private:
    void BuildControls();
    void BuildFilterGroup();
    void BuildRatingGroup();
    void BuildStoredGroup();
    void ConnectChanges();
    void FillLists();
    void ConfigureTips();
    void ShowLabelNames();
    void SetSecondDate(const double* date);
    void ShowRatings(uint32_t mask, const std::array<QCheckBox*, 6>& boxes);
    static uint32_t ReadMask(const std::array<QCheckBox*, 6>& boxes);
    void OnOptionChanged();
    void OnTimer();
    void EnableControls();
    void SaveStoredFilters();
    void OnDestroy();
    CTQFilterStore* Store() const;
    std::array<QCheckBox*, 6> RatingBoxes();
    std::array<QCheckBox*, 6> LabelBoxes();

    CTQWinEngine* m_engine;
    CTQFilter* m_filter;
    // The filter as it was made; Cancel gives it back.
    CTQFilter m_original;
    QPointer<QObject> m_notify;
    std::vector<uint32_t> m_groups;
    bool m_bCreated = false;
    bool m_bDestroyed = false;
    // A timespan that matched no entry when shown, kept until the user picks one.
    bool m_bDeltaUnmatched = false;
    int32_t m_nUnmatchedDelta = 0;
    QTimer m_timer;

    QLabel m_maskLabel;
    QLineEdit m_mask;
    QLabel m_maskTipPlace;
    CTQGUITipStatic m_maskTip;
    QCheckBox m_maskNeg;
    QLabel m_treeLabel;
    CCheckTreeCtrl m_tree;
    QCheckBox m_groupAnd;
    QCheckBox m_hideBuddies;
    QCheckBox m_hideOffline;
    QCheckBox m_bookmarks;
    QCheckBox m_hideRO;
    QCheckBox m_stack;
    QLabel m_timespanLabel;
    QComboBox m_timespan;
    QCheckBox m_dateFilter;
    QComboBox m_dateRange;
    QDateEdit m_firstDate;
    QCheckBox m_secondDateOn;
    QDateEdit m_secondDate;
    QLabel m_orientationLabel;
    QComboBox m_orientation;
    QGroupBox m_ratingGroup;
    std::array<QCheckBox, 6> m_ratings;
    QGroupBox m_labelGroup;
    std::array<QCheckBox, 6> m_labels;
    QCheckBox m_negate;
    QCheckBox m_autoPreview;
    QPushButton m_preview;
    QGroupBox m_storedGroup;
    QComboBox m_stored;
    QLabel m_storedTipPlace;
    CTQGUITipStatic m_storedTip;
    QPushButton m_store;
    QPushButton m_load;
    QPushButton m_delete;
    QPushButton m_ok;
    QPushButton m_cancel;
};

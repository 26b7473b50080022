#pragma once

#include "MinMaxInfo.h"
#include "TQGeometry.h"

#include <QDialog>
#include <QPointer>
#include <vector>

// Anchors: points of the client area in percent of its width and height.
inline constexpr CSize ANCHOR_TOP_LEFT{0, 0};
inline constexpr CSize ANCHOR_TOP_CENTER{50, 0};
inline constexpr CSize ANCHOR_TOP_RIGHT{100, 0};
inline constexpr CSize ANCHOR_MIDDLE_LEFT{0, 50};
inline constexpr CSize ANCHOR_MIDDLE_CENTER{50, 50};
inline constexpr CSize ANCHOR_MIDDLE_RIGHT{100, 50};
inline constexpr CSize ANCHOR_BOTTOM_LEFT{0, 100};
inline constexpr CSize ANCHOR_BOTTOM_CENTER{50, 100};
inline constexpr CSize ANCHOR_BOTTOM_RIGHT{100, 100};
inline constexpr CSize ANCHOR_NONE{-1, -1};

// A dialog the user can resize. Each anchored control keeps its distance from a point of
// the client area given in percent; the dialog never gets smaller than it was when
// OnInitDialog ran, and a size grip sits in the bottom-right corner (not drawn while
// maximised). OnInitDialog runs once, just before the dialog is first shown.
class CResizableDialog : public QDialog {
public:
    explicit CResizableDialog(QWidget* parent = nullptr);
    ~CResizableDialog() override;

    // Called from a derived OnInitDialog after the base one, at the template size. With
    // ANCHOR_NONE as bottom-right the control keeps its size and only moves.
    void AddAnchor(QWidget* control, CSize topLeft, CSize bottomRight = ANCHOR_NONE);
    void AddAnchor(uint32_t controlId, CSize topLeft, CSize bottomRight = ANCHOR_NONE);

    void SetMinTrackSize(const CSize& size);
    void ResetMinTrackSize();
    void SetMaxTrackSize(const CSize& size);
    void ResetMaxTrackSize();
    void ShowSizeGrip(bool show);
    // A point of the client area that starts resizing at the bottom-right corner.
    bool GripHitTest(const QPoint& point) const;

    // Keeps the placement as "left,top,right,bottom,show command,flags" under the entry
    // of the profile section; the stored one is applied at once when it fits the screen.
    void EnablePlacementPersistence(const QString& section, const QString& entry);

    void setVisible(bool visible) override;
    void done(int result) override;

protected:
    virtual void OnInitDialog();
    // Sets the limits: the smallest size unless dropped, the largest when set.
    virtual void OnGetMinMaxInfo(MINMAXINFO* info);

    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct SAnchorItem {
        QPointer<QWidget> control;
        CSize topLeft;
        CSize topLeftOffset;
        CSize bottomRight;
        CSize bottomRightOffset;
    };

    void LayoutControls();
    void UpdateGripRect();
    void ApplyTrackLimits();
    void StorePlacement();
    void RestorePlacement();

    bool m_bGripVisible = true;
    bool m_bMaxTrackSet = false;
    bool m_bMinTrackSet = true;
    bool m_bPlacementPersisted = false;
    QString m_strPlacementSection;
    QString m_strPlacementEntry;
    bool m_bLayoutReady = false;
    bool m_bInitDone = false;
    QSize m_sizeGrip;
    QRect m_rectGrip;
    CSize m_sizeMinTrack;
    CSize m_sizeMaxTrack;
    std::vector<SAnchorItem> m_anchors;
};

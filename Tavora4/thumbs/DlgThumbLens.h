#pragma once

#include "shell/DialogPopup.h"
#include "thumbs/ThumbZoom.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <cstdint>
#include <utility>

// The popup below the tool bar button that sets the shown thumbnails' size with one slider,
// as a percentage of the stored size or in pixels. Any step of the slider, and the release
// of its handle, writes the record and ends the popup; dragging only shows the value.
class CDlgThumbLens : public CDialogPopup {
public:
    static constexpr uint32_t TemplateId = 6400;
    enum EControl : int32_t {
        IdPercentage = 1059,
        IdClose = 1303,
        IdSlider = 8162,
        IdValue = 8163,
        IdMinimum = 8169,
        IdMaximum = 8170,
        IdFixedSize = 8171,
    };
    // The record was written; the background was clicked ("x" gives IdCancel).
    static constexpr int ResultWritten = 1;
    static constexpr int ResultBackground = 1303;

    // range: the smallest and largest thumbnail sizes; only the largest bounds the fixed
    // sizes. (x, y): the popup's top-left corner on the screen.
    CDlgThumbLens(SThumbZoom& zoom, int x, int y, std::pair<int32_t, int32_t> range, QWidget* parent);
    ~CDlgThumbLens() override;

    void OnInitDialog() override;

    bool IsPercentage() const { return m_percentage.isChecked(); }
    QSlider* Slider() { return &m_slider; }
    QRadioButton* Mode(int32_t id) { return id == IdPercentage ? &m_percentage : &m_fixed; }
    QPushButton* CloseButton() { return &m_close; }
    QString Text(int32_t id) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void CreateControls();
    void SetUpMode(bool percentage);
    // The value text of a slider position in the current mode.
    QString ValueText(int position) const;
    void OnAction(int action);
    void Apply(int position);

    SThumbZoom& m_zoom;
    QPoint m_origin;
    int32_t m_largest;
    QSlider m_slider;
    QLabel m_value;
    QLabel m_minimum;
    QLabel m_maximum;
    QRadioButton m_percentage;
    QRadioButton m_fixed;
    QPushButton m_close;
};

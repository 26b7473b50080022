#pragma once

#include "DialogBase.h"
#include "LBitmap.h"
#include "foundation/ZoomCtrl.h"
#include "imageeditor/HistoWnd.h"
#include "imageeditor/TQPreview.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLineEdit;
class QPushButton;
class QSlider;

// The frame of the editor's parameter dialogs: a live before-and-after preview of the
// operation with its zoom buttons, a histogram of the result where the dialog has one,
// slider and edit-box pairs that follow each other, Reset, OK and Cancel. The dialog
// changes only the preview's copies; the caller applies the operation after OK.
class CDlgImgAdjustBase : public CDialogBase {
public:
    enum : uint32_t {
        IdOk = 1, IdCancel = 2, IdHelp = 57670, IdReset = 13926,
        IdPreviewPlace = 3062, IdZoomPlace = 3063, IdHistogramPlace = 3328,
        IdPreview = 1001, IdZoom = 1002, IdHistogram = 1003,
    };
    enum class EWindow { Histogram, Preview, Zoom };

    ~CDlgImgAdjustBase() override;

    // Makes the embedded windows (a failure ends the dialog as cancelled), fills the
    // controls from the values and asks for a preview.
    void OnInitDialog() override;

    CTQPreview& GetPreview() { return m_preview; }
    CZoomCtrl& GetZoomCtrl() { return m_zoom; }
    // Null for a dialog without a histogram.
    CHistoWnd* GetHistogram() { return m_histogram.get(); }
    QPushButton& GetOkButton() { return *m_ok; }
    QPushButton& GetResetButton() { return *m_reset; }

protected:
    // The source is the bitmap the preview shows; it is not owned and never changed.
    CDlgImgAdjustBase(uint32_t templateId, const QString& title, const LBitmap& source, bool withHistogram,
                      QWidget* parent);

    // Makes one embedded window over its placeholder's rectangle; false when it cannot.
    virtual bool CreateWindow(EWindow window, const QRect& rect);
    // Changes the preview's result bitmap with the values the controls show now.
    virtual void ApplyOperation(LBitmap& bitmap) = 0;
    // The percent of an operation running on the result pane.
    virtual void OnProgress(int percent);
    // Slider ranges, then the values into the controls (the boxes are written after it).
    virtual void InitControls() = 0;
    // The default values into the controls (the boxes are written and a preview asked
    // for after it).
    virtual void OnReset() = 0;
    // A slider of pair `index` moved to value: by default its box is written and a preview
    // asked for.
    virtual void OnSliderMoved(size_t index, int value);
    // An edit box of pair `index` set its slider to value; by default nothing more.
    virtual void OnEditApplied(size_t index, int value);
    // The preview's layout flags (CTQPreview); by default the panes stacked.
    virtual uint32_t PreviewLayout() const { return CTQPreview::LayoutStacked; }

    using Format = std::function<QString(int)>;
    using Parse = std::function<std::optional<int>(const QString&)>;
    // A slider with its range, tick frequency and page size, and its edit box, placed in
    // dialog units. The box shows the slider's value in the format and sets the slider to
    // what it parses, held to the range.
    size_t AddPair(uint32_t sliderId, const QRect& sliderUnits, uint32_t editId, const QRect& editUnits,
                   int minimum, int maximum, int tick, int page, Format format = {}, Parse parse = {});
    QSlider& Slider(size_t index) { return *m_pairs.at(index).slider; }
    QLineEdit& Edit(size_t index) { return *m_pairs.at(index).edit; }
    // Sets a slider without its change being taken for the user's.
    void SetSlider(size_t index, int value);
    void WriteBox(size_t index);
    void WriteBoxes();
    void RequestPreview() { m_preview.RequestUpdate(); }
    // A label at dialog units.
    void AddLabel(const QString& text, const QRect& units, QWidget* buddy = nullptr);

    bool event(QEvent* event) override;

    const LBitmap& m_source;

private:
    struct SPair {
        QSlider* slider;
        QLineEdit* edit;
        Format format;
        Parse parse;
    };
    void CreateButtons();
    bool CreateWindows();
    void OnEditChanged(size_t index);
    intptr_t OnZoomMessage(uintptr_t code);
    intptr_t OnPreviewMessage(uintptr_t wParam, intptr_t lParam);
    QRect Placeholder(uint32_t id) const;

    CTQPreview m_preview;
    CZoomCtrl m_zoom;
    std::unique_ptr<CHistoWnd> m_histogram;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_reset;
    std::vector<SPair> m_pairs;
    // Set while the dialog writes its own sliders and boxes.
    bool m_inUpdate = false;
};

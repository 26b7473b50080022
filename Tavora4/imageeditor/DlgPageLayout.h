#pragma once

#include "DialogBase.h"
#include "foundation/PageLayout.h"
#include "imageeditor/PageLayoutPreviewWnd.h"

#include <QTimer>
#include <cstdint>
#include <functional>

class LBitmap;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPrinter;
class QPushButton;
class QSpinBox;

// "Page Layout": how the image editor prints, fitted or scaled, centred or placed by
// margins, in colour or grey, as a negative, with a live sketch of the page. The caller
// stores GetSettings only after OK.
class CDlgPageLayout : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 2556;
    enum : int32_t {
        IdOk = 1, IdCancel = 2, IdHelp = 57670, IdFitToPage = 1320, IdCenter = 3188, IdScale = 3132,
        IdMarginLeft = 3191, IdMarginTop = 3193, IdMarginRight = 3195, IdMarginBottom = 3197,
        IdUnits = 3189, IdColors = 3190, IdNegative = 1147, IdSketchPlace = 3062, IdPrinter = 1061,
    };
    // The delay of a sketch update after an edit, in milliseconds.
    static constexpr int UpdateDelay = 500;

    // Runs the dialog in place of its modal loop (tests answer it); returns IDOK or IDCANCEL.
    using Runner = std::function<int(CDlgPageLayout& dialog)>;
    static Runner SetRunner(Runner runner);

    // The bitmap (not owned, may be null) is sketched on the application's printer.
    CDlgPageLayout(const SPageLayout& settings, const LBitmap* bitmap, QWidget* parent = nullptr);
    ~CDlgPageLayout() override;

    void OnInitDialog() override;
    int DoModal();
    // The live settings; after OK the accepted values.
    SPageLayout GetSettings() const { return m_settings; }
    // The printer sketched and set up; the application's unless given.
    void SetPrinter(QPrinter* printer);

    CPageLayoutPreviewWnd& GetSketch() { return m_sketch; }
    QTimer& GetUpdateTimer() { return m_timer; }

    void accept() override;

private:
    void CreateControls();
    void ValuesToControls();
    void UpdateEnables();
    // A control changed: the live settings follow, and the sketch repaints now or later.
    void OnChanged(bool now);
    void ReadControls();
    void OnPrinter();

    SPageLayout m_settings;
    const LBitmap* m_bitmap;
    QPrinter* m_printer;
    bool m_ready = false;
    QCheckBox* m_fit;
    QCheckBox* m_center;
    QSpinBox* m_scale;
    QDoubleSpinBox* m_marginLeft;
    QDoubleSpinBox* m_marginTop;
    QDoubleSpinBox* m_marginRight;
    QDoubleSpinBox* m_marginBottom;
    QComboBox* m_units;
    QComboBox* m_colors;
    QCheckBox* m_negative;
    QLabel* m_sketchPlace;
    QPushButton* m_printerButton;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QPushButton* m_help;
    CPageLayoutPreviewWnd m_sketch;
    QTimer m_timer;
};

#pragma once

#include "DialogBase.h"
#include "LBitmap.h"
#include "foundation/FrameOptions.h"
#include "foundation/VovaWindow.h"

#include <QTimer>
#include <cstdint>

class CColorButton;
class CMaskFramePresets;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// "Add Image Border Mask": the options of a border mask over the image with a preview of
// the result, and named presets of the options kept as files in the preset folder. The
// dialog never changes the image; the caller frames it with GetOptions after OK.
class CDlgTQImgMaskFrame : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 2637;
    enum : uint32_t {
        IdOk = 1, IdCancel = 2, IdHelp = 57670, IdPreview = 1001, IdReset = 1316, IdPreviewPlace = 3062,
        IdMaskPath = 3395, IdMaskBrowse = 3396, IdInvert = 3397, IdHorizontal = 3398, IdVertical = 3400,
        IdNoFill = 3402, IdColorFill = 3403, IdImageFill = 3404, IdFillColor = 3405, IdFillPath = 3406,
        IdFillBrowse = 3407, IdPlacement = 3408, IdPresets = 3409, IdSave = 3411, IdDelete = 3412,
        IdCanvasColor = 3413,
    };
    static constexpr int MaxSpace = 999;
    // The delay of a requested preview, in milliseconds.
    static constexpr int PreviewDelay = 1000;

    explicit CDlgTQImgMaskFrame(QWidget* parent = nullptr);
    ~CDlgTQImgMaskFrame() override;

    // The image the preview frames; not owned and never changed.
    void SetSource(const LBitmap& source) { m_source = &source; }
    // The options as chosen; set them before the dialog is shown to start from them.
    const SFrameOptions& GetOptions() const { return m_options; }
    void SetOptions(const SFrameOptions& options);
    // The preset folder with a trailing separator, the name and ".tqmb".
    QString GetPresetPath(const QString& name) const;

    void OnInitDialog() override;
    // Once initialised, takes the controls into the options and renders after the delay;
    // each request starts the delay again.
    void RequestPreview();
    void accept() override;

    void OnSavePreset();
    void OnDeletePreset();
    void OnSelectPreset(const QString& name);
    void OnReset();
    // The browse buttons: the chosen file into the mask or the fill image box.
    void OnBrowse(bool mask);

    CVovaWindow& GetPreviewWindow() { return m_preview; }
    QTimer& GetPreviewTimer() { return m_timer; }

protected:
    // Frames a copy of the source with a copy of the options into the preview window.
    virtual void RenderPreview();

private:
    // The file dialog over the start path (or folder); an empty path when it was cancelled.
    QString ChooseFile(const QString& start, const QString& startFolder, bool storePreview);
    void CreateControls();
    void ConnectControls();
    void OptionsToControls();
    void ControlsToOptions();
    void UpdateControls();
    void FillPresetList();
    CMaskFramePresets Presets() const;
    // The application's bitmaps folder without its trailing separator.
    static QString BitmapsFolder();

    const LBitmap* m_source = nullptr;
    SFrameOptions m_options;
    bool m_initialised = false;
    // Set while the dialog writes its own controls.
    bool m_inUpdate = false;
    CVovaWindow m_preview;
    QTimer m_timer;
    QLineEdit* m_maskPath;
    QCheckBox* m_invert;
    CColorButton* m_canvasColor;
    QSpinBox* m_horizontal;
    QSpinBox* m_vertical;
    QRadioButton* m_fill[3];
    CColorButton* m_fillColor;
    QLineEdit* m_fillPath;
    QPushButton* m_fillBrowse;
    QComboBox* m_placement;
    QComboBox* m_presets;
    QPushButton* m_save;
    QPushButton* m_delete;
    QPushButton* m_ok;
};

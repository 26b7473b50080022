#pragma once

#include "DialogBase.h"
#include "imageeditor/TQImgSettings.h"

#include <QMessageBox>
#include <QPointer>
#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

// "Resize Image": the new size of the image in pixels, in percent, as a print size at a
// resolution or as a fixed size, or a new resolution alone, with the resampling method and
// whether the aspect ratio is kept. Whatever the mode, the pixel boxes hold the size the
// image is given. It edits the resize part of the editor's settings.
class CDlgTqImgResize : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 2517;
    enum : uint32_t {
        IdOk = 1, IdCancel = 2, IdReset = 13926,
        IdPixelWidth = 13900, IdPixelMode = 13901, IdPixelHeight = 13903,
        IdPercentMode = 13905, IdPercentWidth = 13906, IdPercentHeight = 13908,
        IdPrintWidth = 13910, IdPrintUnit = 13911, IdPrintHeight = 13912, IdResolution = 13913,
        IdResolutionUnit = 13915, IdDpi = 13916, IdPrintMode = 13917, IdFixedMode = 13918, IdByWidth = 13919,
        IdByHeight = 13920, IdFixedWidth = 13921, IdFixedHeight = 13922, IdKeepAspect = 13923, IdMethod = 13924,
        IdDpiUnit = 8102, IdDpiMode = 14723,
    };
    enum EMode : int { ModePixel = 0, ModePercent = 1, ModePrint = 2, ModeFixed = 3, ModeDpi = 4 };
    static constexpr int MinPixels = 1;
    static constexpr int MaxPixels = 32768;

    explicit CDlgTqImgResize(QWidget* parent = nullptr);
    ~CDlgTqImgResize() override;

    // Before the dialog is shown: the resize part of the record, with the print size
    // computed from the image size and the resolution.
    void SetSettings(const CTQImgSettings& settings);
    // After OK: the resize part into the record.
    void GetSettings(CTQImgSettings& settings) const;

    void OnInitDialog() override;
    // Takes the controls into the settings; a box out of its range shows the range message
    // and keeps the dialog open.
    void accept() override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;

    // The range message of the last refused OK, while it is open.
    QMessageBox* RangeMessage() const { return m_rangeMessage; }

private:
    // The groups of linked boxes; a box written by its own group's handler does not answer.
    enum EGroup : size_t { GroupPixel, GroupPercent, GroupPrint, GroupCount };
    // The linked pairs below are width (0) and height (1).
    void BuildControls();
    void PlaceRadio(QRadioButton*& radio, QButtonGroup& group, int mode, uint32_t id, const char* text, QRect units);
    QSpinBox* AddSpin(uint32_t id, QRect units);
    QComboBox* AddChoice(uint32_t id, QRect units, std::initializer_list<const char*> items);
    void SettingsToControls();
    void SelectFixed(QComboBox& box, int value);
    // Runs body unless the controls are being filled or the group's handler is running.
    void RunInGroup(EGroup group, const std::function<void()>& body);
    void OnPixelChanged(int side);
    void OnPercentChanged(int side);
    void OnPrintChanged(int side);
    // The boxes that follow a typed pixel, percent or print size.
    void FollowPixel(int side);
    void FollowPercent(int side);
    void FollowPrint(int side);
    void OnFixedChosen(int side);
    void OnKeepAspectToggled(bool kept);
    void OnReset();
    int Mode() const;
    bool IsKept() const;
    // The pixel value a print size gives into a pixel box, held there as typed when it
    // lies outside the range, so that OK refuses it.
    void WritePixelText(int side, int64_t value);
    bool ValidateBoxes();
    void ShowRangeMessage(QWidget& box, const QString& text);

    CTQImgSettings m_settings;
    QButtonGroup* m_modes;
    QButtonGroup* m_fixedSides;
    std::array<QSpinBox*, 2> m_pixel{};
    std::array<QSpinBox*, 2> m_percent{};
    std::array<QLineEdit*, 2> m_print{};
    std::array<QComboBox*, 2> m_fixed{};
    std::array<QRadioButton*, 5> m_modeRadios{};
    std::array<QRadioButton*, 2> m_sideRadios{};
    QSpinBox* m_resolution = nullptr;
    QSpinBox* m_dpi = nullptr;
    QComboBox* m_printUnit = nullptr;
    QComboBox* m_resolutionUnit = nullptr;
    QComboBox* m_dpiUnit = nullptr;
    QComboBox* m_method = nullptr;
    QCheckBox* m_keepAspect = nullptr;
    std::array<bool, GroupCount> m_inGroup{};
    // Set while the controls are filled from the settings.
    bool m_filling = false;
    // A pixel box holds a print result outside the range.
    std::array<bool, 2> m_pixelOutOfRange{};
    QPointer<QMessageBox> m_rangeMessage;
};

#pragma once

#include "imageeditor/DlgImgAdjustBase.h"
#include "imageeditor/STQImgMultiParams.h"

#include <array>

class QComboBox;
class QLabel;
class QProgressBar;

// One parameter dialog for the editor's filters: the record's kind chooses the title, one
// to three labelled value rows, a noise channel or motion direction choice and whether the
// preview shows the unchanged image above the result or the result alone. The preview
// runs the filter the command runs.
class CDlgTQImgMulti : public CDlgImgAdjustBase {
public:
    static constexpr uint32_t TemplateId = 5041;
    enum : uint32_t {
        IdLabel1 = 3075, IdValue1 = 3076, IdEdit1 = 3077, IdLabel2 = 3078, IdValue2 = 3079, IdEdit2 = 3080,
        IdProgress = 3081, IdNoiseChannel = 3082, IdNoiseLabel = 3083, IdLabel3 = 3084, IdValue3 = 3085,
        IdEdit3 = 3086, IdDirection = 3087,
    };

    // The bitmap is the preview's source; it is not owned and never changed.
    explicit CDlgTQImgMulti(const LBitmap& bitmap, QWidget* parent = nullptr);
    ~CDlgTQImgMulti() override;

    // Before the dialog is shown: the kind and the start values.
    void SetParams(const STQImgMultiParams& params);
    // After OK: the chosen values into fields 1 to 3 of the record.
    void GetValues(STQImgMultiParams& params) const;
    const STQImgMultiParams& Params() const { return m_params; }

    void accept() override;

protected:
    void ApplyOperation(LBitmap& bitmap) override;
    void OnProgress(int percent) override;
    void InitControls() override;
    void OnReset() override;

private:
    void SetupFilter();
    void ShowValueControls(int layout);
    void ShowRow(size_t row, bool shown, const QString& label = {});

    STQImgMultiParams m_params;
    std::array<int32_t, 3> m_values{};
    int m_noiseChannel = 0;
    int m_direction = 0;
    std::array<size_t, 3> m_pairs{};
    std::array<QLabel*, 3> m_labels{};
    QLabel* m_noiseLabel;
    QComboBox* m_noiseBox;
    QComboBox* m_directionBox;
    QProgressBar* m_progress;
};

#pragma once

#include <QDialog>
#include <cstdint>

class QLabel;
class QSlider;
struct SSaveFormatChoice;

// "File Format Options": the quality factor of a save format choice on a slider from best
// quality (left) to smallest files (right). Only the record's quality factor changes.
class CDlgFileSaveOptions : public QDialog {
public:
    static constexpr uint32_t TemplateId = 6438;
    enum : int32_t { IdSlider = 8195, IdValue = 8196, IdBest = 3152, IdSmallest = 3153 };

    explicit CDlgFileSaveOptions(QWidget* parent = nullptr);
    ~CDlgFileSaveOptions() override;

    // The record to edit (the caller keeps it); set before the dialog runs.
    void SetSaveOptions(SSaveFormatChoice* choice);

    // The slider position of a quality factor (2 best .. 255 smallest), and back.
    static int PositionOf(int32_t factor);
    static int32_t FactorOf(int position);

    void accept() override;

private:
    void ShowValue(int position);

    QSlider* m_slider;
    QLabel* m_value;
    SSaveFormatChoice* m_choice = nullptr;
    // Where the slider stood at opening: the mapping does not give a factor back, so an
    // unmoved slider keeps the factor instead of lowering it a little at every OK.
    int m_openedAt = 0;
};

#pragma once

#include "imageeditor/DlgImgAdjustBase.h"
#include "shell/TQDocument.h"

#include <QPointer>
#include <vector>

class QComboBox;
class QProgressBar;

// "Combine Images": a first and a second open image joined pixel by pixel with one of
// twelve operations, the result previewed while the user chooses. On OK the full-size
// result is the dialog's result bitmap, which the caller opens as a new image.
class CDlgCombine : public CDlgImgAdjustBase {
public:
    static constexpr uint32_t TemplateId = 2539;
    enum : uint32_t { IdFirst = 3096, IdOperation = 3097, IdSecond = 3098, IdProgress = 3099 };
    // The preview shows the result alone.
    static constexpr uint32_t Layout = 6;

    explicit CDlgCombine(QWidget* parent = nullptr);
    ~CDlgCombine() override;

    // Lists the open images (none of the editor ends the dialog as cancelled), selects the
    // first and, when there are two or more, the second for the second list, and makes the
    // result bitmap of the second list's first image.
    void OnInitDialog() override;
    // The join at full size into the result; a join that fails shows its code's text and
    // keeps the dialog open.
    void accept() override;

    LBitmap& GetResultBitmap() { return m_result; }
    QComboBox& First() { return *m_first; }
    QComboBox& Second() { return *m_second; }
    QComboBox& Operation() { return *m_operation; }
    QProgressBar& Progress() { return *m_progress; }
    // The first and second images as chosen, joined into `out` at the second's size; a
    // kit code, `out` as it was on failure.
    int Join(LBitmap& out) const;

protected:
    void ApplyOperation(LBitmap& bitmap) override;
    void OnProgress(int percent) override;
    void InitControls() override {}
    void OnReset() override {}
    uint32_t PreviewLayout() const override { return Layout; }

private:
    const LBitmap* BitmapOf(const QComboBox& list) const;

    // The preview's source; the base holds it by reference and reads it first when the
    // dialog initialises.
    LBitmap m_result;
    QComboBox* m_operation;
    QComboBox* m_second;
    QComboBox* m_first;
    QProgressBar* m_progress;
    // The listed documents, by the lists' item data.
    std::vector<QPointer<TQDocument>> m_documents;
};

#pragma once

#include "DialogBase.h"
#include "TQImgEngine.h"

#include <QPointer>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QMessageBox;
class QSpinBox;

// "Multipage / MultiRes Image": the page of a multi-page file and the stored resolution of
// a file kept at several, chosen before the editor opens it.
class CDlgImgPageMultiResChooser : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 2512;
    enum : int32_t {
        IdPage = 1144, IdResolutionText = 3043, IdPageText = 3042, IdResolutions = 3037,
    };
    // The highest page the page box takes, whatever the page count.
    static constexpr int MaxPage = 9999;

    using Resolutions = std::vector<CTQImgEngine::SResolution>;

    CDlgImgPageMultiResChooser(const Resolutions& resolutions, int32_t initialPage, int32_t pageCount,
                               QWidget* parent = nullptr);
    ~CDlgImgPageMultiResChooser() override;

    void OnInitDialog() override;
    // Takes the page and the chosen resolution; a page outside 1 to the page count (at
    // most MaxPage) shows the range message and keeps the dialog open.
    void accept() override;

    // The chosen width and height; (0, 0) is the default resolution.
    std::pair<uint32_t, uint32_t> GetResolution() const { return {m_chosenWidth, m_chosenHeight}; }
    // The page entered, from 1.
    uint32_t GetPage() const { return m_page; }
    // The range message of the last refused OK, while it is shown; null otherwise.
    QMessageBox* RangeMessage() const { return m_rangeMessage; }

private:
    void CreateControls();
    void FillResolutions();
    // The highest page accepted.
    int PageBound() const;
    // Reads the page box; false (with the range message) when it holds no page in range.
    bool TakePage();
    void ShowRangeMessage();

    int32_t m_entryCounter = 0;
    std::map<int32_t, CTQImgEngine::SResolution> m_entries;
    Resolutions m_resolutions;
    uint32_t m_chosenWidth = 0;
    uint32_t m_chosenHeight = 0;
    int32_t m_initialPage;
    int32_t m_pageCount;
    QSpinBox* m_pageEdit;
    QLabel* m_resolutionText;
    QLabel* m_pageText;
    QComboBox* m_resolutionList;
    uint32_t m_page;
    QPointer<QMessageBox> m_rangeMessage;
};

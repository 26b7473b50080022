#pragma once

#include "TQWnd.h"

#include <QString>
#include <cstdint>

class QPainter;

// The bar across the top of a result window's matches: the set's title on the left, and on
// the right how many matches the original has, followed by the number and total size of
// the selected ones. Its text takes the filtered colour while a filter hides matches.
class CRSCaption : public CTQWnd {
public:
    static constexpr uint64_t OneMegabyte = 1'048'576;

    CRSCaption();
    ~CRSCaption() override;

    // Each setter repaints the bar.
    void SetTitle(const QString& title);
    void SetInfoText(const QString& text);
    void SetSelectionTotals(uint32_t count, uint32_t sizeLow, uint32_t sizeHigh);
    void SetFiltered(bool filtered);
    // The caption font's height plus 16, known once the bar is created.
    int GetHeight() const { return m_nHeight; }

    const QString& GetTitle() const { return m_strTitle; }
    const QString& GetInfoText() const { return m_strInfo; }
    bool IsFiltered() const { return m_bFiltered; }
    int GetInfoWidth() const { return m_nInfoWidth; }
    uint32_t GetSelectionCount() const { return m_nSelCount; }
    uint64_t GetSelectionSize() const { return m_nSelSize; }
    // "  (count / size KB)" up to 1 MB, "  (count / size MB)" above, in the user's number
    // format; empty when nothing is selected.
    QString FormatSelectionTotals() const;

protected:
    int OnCreate() override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CalcInfoWidth();
    void PaintTexts(QPainter& painter) const;

    QString m_strTitle;
    QString m_strInfo;
    int32_t m_nInfoWidth = 32;
    int32_t m_nHeight = 0;
    uint32_t m_nSelCount = 0;
    uint64_t m_nSelSize = 0;
    bool m_bFiltered = false;
};

#pragma once

#include "foundation/PageLayout.h"

#include <QPointer>
#include <QWidget>

class LBitmap;
class QPrinter;

// The sketch of the page layout dialog: the sheet of the printer with the rectangle inside
// the margins and the image where printing puts it, drawn from the dialog's live settings.
// Without a usable printer only the background shows.
class CPageLayoutPreviewWnd : public QWidget {
public:
    static constexpr uint32_t Id = 1000;
    // Room around the sheet: the sketch shows 1.13 times the printable size.
    static constexpr double Margin = 1.13;

    // The settings are the dialog's, read at every paint; not owned.
    explicit CPageLayoutPreviewWnd(const SPageLayout* settings, QWidget* parent = nullptr);
    ~CPageLayoutPreviewWnd() override;

    // The image to sketch; not owned, null draws none.
    void SetBitmap(const LBitmap* bitmap) { m_bitmap = bitmap; }
    void SetPrinter(QPrinter* printer) { m_printer = printer; }
    int PaintCount() const { return m_paints; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const SPageLayout* m_settings;
    const LBitmap* m_bitmap = nullptr;
    QPrinter* m_printer = nullptr;
    int m_paints = 0;
};

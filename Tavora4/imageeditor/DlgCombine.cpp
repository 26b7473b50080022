/*
 * Joins two open images with a chosen pixel operation and previews the result. Join does the work
 * for both the preview and OK: it converts copies of the two images to a common format and size,
 * combines them, and hands over the outcome only on success. The preview scales that outcome to
 * its own size, while OK puts it into m_result at full size. m_result is also the bitmap the base
 * class refers to, so it must be created before the base initialises.
 */
#include "imageeditor/DlgCombine.h"

#include "DialogLayout.h"
#include "TQImgEngine.h"
#include "TQMessageBox.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "imageeditor/TQImgDoc.h"
#include "imageeditor/TQImgOpenImages.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <iterator>

namespace {

// The position times 256 is the operation code passed to Combine: "And" gives 0, "Or" 256, "Add"
// 768 and "Maximum" 2816. The order is therefore fixed; a new text in the middle would shift the
// codes after it.
constexpr const char* kOperations[] = {"And",           "Or",          "XOr",          "Add",
                                       "Substract First", "Substract Second", "Multiply", "Divide First",
                                       "Divide Second",   "Average",     "Minimum",      "Maximum"};
constexpr uint32_t kErrorHelpId = 19;

} // namespace

// The base receives a reference to m_result before that member is constructed, so the base
// constructor may keep the reference but must not read through it.
CDlgCombine::CDlgCombine(QWidget* parent)
    : CDlgImgAdjustBase(TemplateId, u"Combine Images"_qs, m_result, false, parent), m_operation(new QComboBox),
      m_second(new QComboBox), m_first(new QComboBox), m_progress(new QProgressBar) {
    using namespace DialogLayout;
    const struct {
        const char* label;
        QComboBox* list;
        uint32_t id;
    } rows[] = {{"&First:", m_first, IdFirst}, {"&Second:", m_second, IdSecond}, {"&Operation:", m_operation, IdOperation}};
    int y = 7;
    for (const auto& row : rows) {
        AddLabel(QString::fromLatin1(row.label), QRect(205, y, 118, 8), row.list);
        PlaceControl(this, row.list, int32_t(row.id), QRect(205, y + 10, 118, 80));
        // The activated signal comes only from a user's choice, not from setCurrentIndex, so
        // filling the lists requests no preview.
        connect(row.list, &QComboBox::activated, this, [this] { RequestPreview(); });
        y += 30;
    }
    for (size_t i = 0; i < std::size(kOperations); ++i)
        m_operation->addItem(QString::fromLatin1(kOperations[i]), int(i) * 256);
    m_operation->setCurrentIndex(0);
    PlaceControl(this, m_progress, int32_t(IdProgress), QRect(205, 160, 118, 10));
    m_progress->setTextVisible(false);
    // The dialog has no values to reset.
    GetResetButton().hide();
}

CDlgCombine::~CDlgCombine() = default;

void CDlgCombine::OnInitDialog() {
    m_progress->setRange(0, 100);
    const auto images = CTQImgOpenImages::List();
    if (!images) {
        done(IDCANCEL);
        return;
    }
    for (size_t d = 0; d < images->size(); ++d) {
        m_documents.emplace_back((*images)[d].document);
        m_first->addItem((*images)[d].title, int(d));
        m_second->addItem((*images)[d].title, int(d));
    }
    m_first->setCurrentIndex(m_first->count() > 0 ? 0 : -1);
    // Three images select position 1, a single image selects 0 in both lists, and no image gives
    // -1.
    m_second->setCurrentIndex(m_second->count() > 1 ? 1 : m_second->count() - 1);
    // The first listed image sets the size and depth of the preview's source. A blank list, a
    // document without a bitmap or a failed creation falls back to 400 by 400 at 24 bits.
    const LBitmap* model = images->empty() ? nullptr : (*images)[0].document->GetBitmap();
    if (!model || m_result.Create(model->GetWidth(), model->GetHeight(), model->GetBitsPerPixel()) != LBase::Success)
        m_result.Create(400, 400, 24);
    // Called last, because the base reads m_result here.
    CDlgImgAdjustBase::OnInitDialog();
}

const LBitmap* CDlgCombine::BitmapOf(const QComboBox& list) const {
    return CTQImgOpenImages::BitmapOf(m_documents, list.currentIndex() < 0 ? -1 : list.currentData().toInt());
}

int CDlgCombine::Join(LBitmap& out) const {
    const LBitmap* first = BitmapOf(*m_first);
    const LBitmap* second = BitmapOf(*m_second);
    if (!first || !second)
        return LBase::ErrorNoBitmap;
    // Both operands are brought to 24-bit BGR in local copies. If the first is 800 by 600 and the
    // second 400 by 300, the result is 400 by 300. Each step runs only while the code is still
    // Success, so the first failure is the one returned.
    LBitmap joined = *first;
    int code = joined.ColorRes(24, LBitmapBase::OrderBGR);
    // The first image is brought to the second's size without resampling.
    if (code == LBase::Success && (joined.GetWidth() != second->GetWidth() || joined.GetHeight() != second->GetHeight()))
        code = joined.Size(second->GetWidth(), second->GetHeight(), LBitmap::SizeNearest);
    LBitmap other = *second;
    if (code == LBase::Success)
        code = other.ColorRes(24, LBitmapBase::OrderBGR);
    if (code == LBase::Success)
        code = joined.Combine(other, 0, 0, m_operation->currentData().toInt());
    if (code == LBase::Success)
        out = std::move(joined);
    return code;
}

void CDlgCombine::ApplyOperation(LBitmap& bitmap) {
    if (m_first->currentIndex() < 0 || m_second->currentIndex() < 0)
        return;
    // The preview keeps its size; a join that fails leaves it as it was.
    LBitmap joined;
    if (Join(joined) == LBase::Success && joined.Size(bitmap.GetWidth(), bitmap.GetHeight(), LBitmap::SizeResample) == LBase::Success)
        bitmap = std::move(joined);
}

// At 100 the bar goes back to empty instead of staying full.
void CDlgCombine::OnProgress(int percent) { m_progress->setValue(percent < 100 ? percent : 0); }

void CDlgCombine::accept() {
    int code = LBase::Success;
    {
        const CWaitCursor wait;
        code = Join(m_result);
    }
    if (code != LBase::Success) {
        TQMessageBox::Show(CTQWinEngine::GetErrorMessage(CTQImgEngine::MapVOVAErrorCode(code)), MB_OK | MB_ICONERROR,
                           kErrorHelpId);
        return;
    }
    CDlgImgAdjustBase::accept();
}

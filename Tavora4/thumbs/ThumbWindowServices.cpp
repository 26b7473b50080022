/*
 * Keeps one program-wide table of callbacks through which the thumbnail window reaches dialogs,
 * the slide show and the reviewer. Get() builds the table from Defaults() on its first call and
 * hands out the same mutable object afterwards, so a slot assigned through it is what later
 * callers run. ShowSlides() and Review() test their slot before use, because the defaults leave
 * both empty.
 */
#include "thumbs/ThumbWindowServices.h"

#include "dialogs/DlgApplySplasher.h"
#include "dialogs/DlgGroupSplasher.h"
#include "shell/MainFrame.h"
#include "thumbs/ThumbBatchConverter.h"
#include "thumbs/TQToolMenu.h"

namespace {

// The slide show starts at the first file and shows them in the order given; the reviewer
// keeps the order it is handed.
constexpr uint32_t kFirstFile = 0;
constexpr int32_t kSlideShowMode = 0;
constexpr int32_t kReviewUnsorted = 0;

SThumbWindowServices Defaults() {
    SThumbWindowServices services;
    services.ApplySplasher = [](CTQWinEngine& engine, const std::vector<uint32_t>& files, QPoint at,
                                QWidget* window) {
        CDlgApplySplasher dialog(&engine, files, at, window);
        dialog.exec();
    };
    services.NewSplasher = [](CTQWinEngine& engine, const std::vector<uint32_t>& files, QWidget* window) {
        CDlgGroupSplasher dialog(&engine, files, window);
        dialog.exec();
    };
    services.RunScript = [](const QString& path) {
        CMainFrame* frame = CMainFrame::Get();
        // Without a main frame the answer is false, the same as for a script that could not be
        // started.
        return frame && frame->RunScript(path);
    };
    return services;
}

} // namespace

SThumbWindowServices& SThumbWindowServices::Get() {
    static SThumbWindowServices services = Defaults();
    return services;
}

void SThumbWindowServices::ShowSlides(CTQWinEngine& engine, TQDatabaseDocument* document, QWidget* owner,
                                      const std::vector<uint32_t>& files) {
    // Calling an empty std::function throws std::bad_function_call; the test turns a missing
    // provider into a no-op.
    if (const auto& run = Get().RunSlideShow)
        run(engine, document, owner, files, kFirstFile, kSlideShowMode);
}

void SThumbWindowServices::Review(TQDatabaseDocument* document, const std::vector<uint32_t>& files, QWidget* owner) {
    if (const auto& run = Get().RunReviewer)
        run(document, files, kReviewUnsorted, owner);
}

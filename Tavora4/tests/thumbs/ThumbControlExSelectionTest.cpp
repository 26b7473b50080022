#include "ThumbControlExFixture.h"

#include <QTest>
#include <random>

namespace {

// The files of the selected cells, by a walk over every cell.
std::vector<uint32_t> WalkSelection(CThumbControlEx& control) {
    std::vector<uint32_t> files;
    for (int i = 0; i < control.GetItemCount(); ++i)
        if (control.GetItem(i)->GetItemInfo().state & TIS_SELECTED)
            files.push_back(control.GetIcon(i)->GetFile());
    return files;
}

} // namespace

// The selection is read from the control's index; through random clicks, selection calls,
// inversions, moves and removals by the engine it must read as a walk over the cells does,
// in the same order, files listed twice included.
TEST_F(ThumbControlExTest, TheSelectionReadsLikeAWalkOverTheCellsThroughRandomChanges) {
    std::vector<uint32_t> shown = m_files;
    shown.insert(shown.end(), m_files.begin(), m_files.begin() + 10);
    ASSERT_EQ(m_control.SetFiles(Entries(shown), TIF_THUMB | TIF_NAME, 1.0), TQErr::Ok);
    m_frame.show();
    std::mt19937 random(5);
    const Qt::KeyboardModifiers clicks[] = {Qt::NoModifier, Qt::ControlModifier, Qt::ShiftModifier};
    int removed = 0;
    for (int step = 0; step < 300; ++step) {
        const int count = m_control.GetItemCount();
        ASSERT_GT(count, 0);
        const int at = int(random() % unsigned(count));
        const uint32_t file = m_control.GetIcon(at)->GetFile();
        switch (random() % 8) {
        case 0:
        case 1: m_control.SetItemSelected(at, random() % 2 == 0); break;
        case 2: m_control.ClearItemStates(); break;
        case 3: m_control.InvertSelection(); break;
        case 4: {
            std::vector<uint32_t> wanted;
            for (const uint32_t candidate : m_files)
                if (random() % 3 == 0)
                    wanted.push_back(candidate);
            m_control.SelectFiles(wanted);
            break;
        }
        case 5:
            m_control.EnsureVisible(at);
            QTest::mouseClick(m_control.viewport(), Qt::LeftButton, clicks[random() % 3], CellCentre(at));
            break;
        case 6: m_control.MoveFiles(int(random() % unsigned(count)), int(random() % 2), {file}); break;
        default:
            // The engine's removal waits for the next pass; an inversion meanwhile still
            // sees the cell.
            if (removed < 6 && m_engine.RemoveFile(file) == TQErr::Ok) {
                ++removed;
                m_control.InvertSelection();
            }
            break;
        }
        std::vector<uint32_t> read{12345};
        m_control.GetSelectedFiles(read);
        ASSERT_EQ(read, WalkSelection(m_control)) << step;
    }
    EXPECT_EQ(removed, 6);
}

#pragma once

// The thumbnail window's database with a third folder, "twenty", of 20 JPEGs named img00.jpg
// to img19.jpg (the even ones wide, the odd ones tall) on the memory card, three bookmarks and
// two stored filters beside the engine's own: "Large" lets the wide pictures through and
// "Tagged" the files of the category "Both". The window's filters know both.

#include "ThumbWindowFixture.h"

#include "BitVector.h"
#include "TQFilter.h"
#include "TQFilterContainer.h"
#include "TQFilterStore.h"


class ThumbWindowContentTest : public ThumbWindowTest {
protected:
    static constexpr int kTwenty = 20;

    void SetUp() override {
        ThumbWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(QDir(m_pictures.Folder()).mkdir(u"twenty"_qs));
        CTQFolder twenty;
        ASSERT_EQ(m_engine.AddFolder(CTQURI(TwentyPath(), true), twenty), TQErr::Ok);
        m_twentyFolder = twenty.Oid();
        for (int i = 0; i < kTwenty; ++i)
            m_twenty.push_back(CatalogueTwenty(i));
        CBitVector bookmarks(m_twenty.back() + 1);
        for (const uint32_t file : Bookmarked())
            bookmarks.Set(file);
        ASSERT_EQ(m_engine.SetBookmarks(bookmarks), TQErr::Ok);
        CTQFilter large(&m_engine);
        large.Name() = u"Large"_qs;
        large.Orientation() = CTQFilter::Landscape;
        ASSERT_EQ(m_engine.Filters()->SetFilter(large), TQErr::Ok);
        CTQFilter tagged(&m_engine);
        tagged.Name() = u"Tagged"_qs;
        tagged.Groups() = {m_category};
        ASSERT_EQ(m_engine.Filters()->SetFilter(tagged), TQErr::Ok);
        m_window.GetFilters()->LoadFilters(false);
        m_parent.messages.clear();
    }

    std::vector<uint32_t> Bookmarked() const { return {m_here[3], m_here[5], m_away[2]}; }
    QString TwentyPath() const { return m_pictures.Folder() + u"/twenty"_qs; }
    void ShowTwenty() { m_window.ShowFiles(m_twenty, m_twentyFolder, 1.0); }
    std::vector<uint32_t> Wide() const {
        std::vector<uint32_t> wide;
        for (int i = 0; i < kTwenty; i += 2)
            wide.push_back(m_twenty[size_t(i)]);
        return wide;
    }

    // The command that toggles the stored filter of the name; 0 when it has none.
    uint32_t ToggleOf(const QString& name) {
        std::vector<CTQFilter> stored;
        m_engine.Filters()->GetFilters(stored);
        for (size_t i = 0; i < stored.size(); ++i)
            if (stored[i].Name() == name)
                return CThumbWindow::FirstStoredFilterCommand + uint32_t(i);
        return 0;
    }
    bool Run(uint32_t command) { return m_window.OnCmdMsg(command, CN_COMMAND, nullptr); }

    std::vector<uint32_t> Shown() {
        std::vector<uint32_t> files;
        m_window.GetShownFiles(files);
        return files;
    }
    // The lParams of the filter reports and the reload requests, in order: "1:1", "3:0".
    QStringList FilterReports() const {
        QStringList reports;
        for (const auto& m : m_parent.messages)
            if (m.Code == CThumbWindow::NotifyFilter || m.Code == CThumbWindow::NotifyReload)
                reports.append(u"%1:%2"_qs.arg(m.Code).arg(m.LParam));
        return reports;
    }

    uint32_t CatalogueTwenty(int i) {
        return Catalogue(TwentyPath(), m_twentyFolder, QStringLiteral("img%1.jpg").arg(i, 2, 10, QChar(u'0')),
                         i % 2 == 0 ? QSize(96, 40) : QSize(40, 96),
                         qRgb(20 + i * 10, 220 - i * 9, 60 + i * 5), 0x3000 + uint32_t(i));
    }

    std::vector<uint32_t> m_twenty;
    uint32_t m_twentyFolder = 0;
};

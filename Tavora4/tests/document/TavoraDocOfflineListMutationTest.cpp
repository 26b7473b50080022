#include "ByteMutations.h"
#include "TavoraDocOfflineFixture.h"

#include <QtEndian>

namespace {

class TavoraDocOfflineListMutationTest : public TavoraDocOfflineFixture {};

// A damaged list of cached folders never ends the open of its database badly: the list
// read is empty, or a list the bytes can hold, and a failure is logged.
TEST_F(TavoraDocOfflineListMutationTest, DamagedListsGiveAnEmptyOrFittingListAndALogLine) {
    ASSERT_NE(OpenDocument(), nullptr);
    const QString list = ListFile();
    for (const std::vector<uint32_t>& valid : {std::vector<uint32_t>{}, {7}, {3, 0x80000001, 12, 5, 9}}) {
        m_document->SetOfflineFolderList(valid);
        const QByteArray bytes = Read(list);
        ASSERT_EQ(bytes.size(), qsizetype(4 + 4 * valid.size()));
        m_document->LoadOfflineFolderList();
        EXPECT_EQ(m_document->GetOfflineFolderList(), valid);
        const std::vector<QByteArray> all = ByteMutations(bytes, {0}, 5, 60);
        for (size_t i = 0; i < all.size(); ++i) {
            SCOPED_TRACE(i);
            WriteFile(list, all[i]);
            const qsizetype logged = m_env.CountInLog(u"TavoraDoc"_qs);
            m_document->LoadOfflineFolderList();
            const std::vector<uint32_t>& read = m_document->GetOfflineFolderList();
            const uint32_t count = all[i].size() >= 4 ? qFromLittleEndian<uint32_t>(all[i].constData()) : 0;
            const bool fits = all[i].size() >= 4 && uint64_t(count) * 4 == uint64_t(all[i].size() - 4);
            if (fits) {
                EXPECT_EQ(read.size(), size_t(count));
            } else {
                EXPECT_LE(read.size() * 4, size_t(std::max<qsizetype>(0, all[i].size() - 4)));
                if (uint64_t(count) * 4 > uint64_t(std::max<qsizetype>(0, all[i].size() - 4))) {
                    EXPECT_GT(m_env.CountInLog(u"TavoraDoc"_qs), logged);
                }
            }
        }
    }
    // The damaged list was not written over at the close.
    WriteFile(list, QByteArray("\x09\0\0\0\x01\0\0\0", 8));
    m_document->LoadOfflineFolderList();
    EXPECT_TRUE(m_document->GetOfflineFolderList().empty());
    m_document->OnCloseDocument();
    EXPECT_EQ(Read(list), QByteArray("\x09\0\0\0\x01\0\0\0", 8));
}

} // namespace

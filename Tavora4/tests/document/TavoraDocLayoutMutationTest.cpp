#include "ByteMutations.h"
#include "TavoraDocFixture.h"

namespace {

class TavoraDocLayoutMutationTest : public TavoraDocFixture {};

// A damaged stored layout never stops a database from opening: the open ends with a
// document whose layout is the stored one or the default, and closes again.
TEST_F(TavoraDocLayoutMutationTest, DamagedStoredLayoutsOpenWithALayoutAndClose) {
    const QString path = Database();
    MakeDatabase(path);
    CTQWorkspace stored;
    stored.m_strDatabase = path;
    stored.m_nFolderOID = 7;
    stored.m_Filters0 = QStringList{u"jpeg"_qs, u"raw"_qs};
    CTQMemFile valid;
    stored.StoreToMemFile(valid);
    const QByteArray bytes(reinterpret_cast<const char*>(valid.GetBuffer()), qsizetype(valid.GetFileSize()));
    const std::vector<QByteArray> all = ByteMutations(bytes, {0, 2, 4}, 11, 24);
    CTQEngine::STQCreateInfo info;
    info.Path = path;
    for (size_t i = 0; i < all.size(); i += (i < 24 ? 1 : 9)) {
        SCOPED_TRACE(i);
        {
            CTQWinEngine writer;
            ASSERT_EQ(writer.Open(info), TQErr::Ok);
            ASSERT_TRUE(writer.SetSetting(106, all[i].constData(), uint32_t(all[i].size()), false));
            writer.Close();
        }
        CTavoraDoc* document = Open(path);
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->m_Workspace.m_strDatabase, path);
        EXPECT_FALSE(m_app->IsIdleLocked());
        document->OnCloseDocument();
        DeleteLater();
        EXPECT_EQ(m_template->GetDocumentCount(), 0u);
    }
}

} // namespace

/*
 * Calls the document through the CThumbDocHost interface and checks the outcome in the catalog and
 * on disk, using pictures the base fixture writes and catalogues.
 */
#include "TavoraDocXMPFixture.h"

#include "TQCatFileTransform.h"
#include "thumbs/ThumbDocHost.h"

#include <QFileInfo>

namespace {

class TavoraDocThumbHostTest : public TavoraDocXMPFixture {
protected:
    CThumbDocHost& Host() { return *m_document; }
};

} // namespace

// The thumbnail window has asked the user already: the document stores without asking again.
TEST_F(TavoraDocThumbHostTest, AWindowsTransformIsStoredWithoutAnotherQuestion) {
    const uint32_t oid = AddPicture(u"turn.jpg"_qs, Jpeg());
    Host().SetFileTransform(0, 0, {oid});
    CTQCatFileTransform transform;
    ASSERT_EQ(Engine().GetFileTransform(oid, transform), 10001u);
    // The arguments 0, 0 come back as exactly one step, a rotation by 90.
    EXPECT_EQ(transform.GetTransforms(), (std::vector<CTQCatFileTransform::SXFrm>{{CTQCatFileTransform::eRotate, 90}}));
    EXPECT_TRUE(m_coaches.empty());
}

TEST_F(TavoraDocThumbHostTest, AWindowsRenameMovesTheFileAndItsRecordButNeverReplacesAnother) {
    const uint32_t oid = AddPicture(u"old.jpg"_qs, Jpeg());
    // A size of 32 by 24 instead of the default 64 by 48 gives this file other bytes, so an
    // overwrite in either direction would show in the comparisons below.
    const uint32_t other = AddPicture(u"other.jpg"_qs, Jpeg(32, 24));
    const QString folder = QFileInfo(PathOf(oid)).path();
    const QByteArray bytes = ReadFile(PathOf(oid));
    const QByteArray otherBytes = ReadFile(PathOf(other));

    EXPECT_EQ(Host().RenameFile(oid, u"new.jpg"_qs, nullptr), 10001u);
    EXPECT_EQ(PathOf(oid), folder + u"/new.jpg"_qs);
    EXPECT_EQ(ReadFile(folder + u"/new.jpg"_qs), bytes);
    EXPECT_FALSE(QFileInfo::exists(folder + u"/old.jpg"_qs));

    // The target name is now taken: the call must fail and leave both files' bytes and the
    // record's path, still new.jpg, as they were.
    EXPECT_NE(Host().RenameFile(oid, u"other.jpg"_qs, nullptr), 10001u);
    EXPECT_EQ(ReadFile(folder + u"/new.jpg"_qs), bytes);
    EXPECT_EQ(ReadFile(PathOf(other)), otherBytes);
    EXPECT_EQ(PathOf(oid), folder + u"/new.jpg"_qs);
}

#include "RecordingEventSink.h"
#include "document/TavoraDocFixture.h"
#include "scripting/Database.h"

#include <QObject>

namespace {

class DatabaseTest : public TavoraDocFixture {};

// Each document makes its own object, bound to it; a script still holding the object
// when the document goes finds it bound to nothing.
TEST_F(DatabaseTest, EachDocumentHasOneObjectBoundToIt) {
    std::shared_ptr<CDatabase> kept;
    {
        CTavoraDoc first;
        CTavoraDoc second;
        CDatabase* object = first.GetAutomationObject();
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(first.GetAutomationObject(), object);
        EXPECT_EQ(object->Document(), &first);
        EXPECT_EQ(object->Engine(), first.GetWinEngine());
        ASSERT_NE(second.GetAutomationObject(), nullptr);
        EXPECT_NE(second.GetAutomationObject(), object);
        kept = first.m_pDatabaseObject;
    }
    EXPECT_EQ(kept->Document(), nullptr);
    EXPECT_EQ(kept->Engine(), nullptr);
}

TEST_F(DatabaseTest, HandingTheObjectToAScriptClearsItsStateWord) {
    CTavoraDoc document;
    CDatabase& object = *document.GetAutomationObject();
    object.SetVariableImage(42);
    document.ResetAutomationObjectState();
    EXPECT_EQ(object.VariableImage(), 0u);
    EXPECT_EQ(object.ResetVariableImage(), 0);
}

// The document's events reach the scripts connected to the object, each of them whatever
// the one before answered, and the last one's answer comes back to the document.
TEST_F(DatabaseTest, TheDocumentsEventsReachTheConnectedScripts) {
    CTavoraDoc document;
    CDatabase& object = *document.GetAutomationObject();
    QObject image;
    EXPECT_EQ(document.Fire_FileMoved(&image, 17), 0);
    RecordingSink first;
    RecordingSink second;
    first.throws = true;
    second.answer = int32_t(0x80020009);
    object.Advise(&first);
    object.Advise(&second);
    object.Advise(&second);
    EXPECT_EQ(document.Fire_FileMoved(&image, 17), int32_t(0x80020009));
    EXPECT_EQ(document.Fire_FolderRenamed(&image, u"Old"_qs), int32_t(0x80020009));
    const std::vector<RecordingSink::Call> expected = {{ITavoraDatabaseEvents::FileMoved, &image, 17, QString()},
                                                       {ITavoraDatabaseEvents::FolderRenamed, &image, 0, u"Old"_qs}};
    EXPECT_EQ(first.calls, expected);
    EXPECT_EQ(second.calls, expected);
    object.Unadvise(&first);
    object.Unadvise(&second);
    EXPECT_EQ(document.Fire_BookmarksChanged(), 0);
    EXPECT_EQ(second.calls.size(), 2u);
}

} // namespace

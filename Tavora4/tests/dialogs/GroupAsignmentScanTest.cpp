#include "GroupAsignmentFixture.h"

#include "ImgFixtures.h"
#include "TQEngineNotification.h"
#include "TQImgEngine.h"

#include <QDir>

namespace {

// Stands in for the document: hands every engine notification to the dialog as hint 3.
class NotificationForwarder : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() != KSWindowMessageEvent::EventType())
            return QObject::event(e);
        auto* message = static_cast<KSWindowMessageEvent*>(e);
        if (message->Message() == CTQWinEngine::TQWinEngineNotifyMessage) {
            // The record is used only during this call; just its code is copied for later checks.
            const auto* record = reinterpret_cast<const STQEngineNotification*>(message->LParam());
            codes.push_back(record->Value1);
            if (dialog)
                dialog->OnEngineNotification(CDlgGroupAsignment::EngineHint, record);
            message->SetReply(1);
        }
        return true;
    }
    // Not owned, and null until the dialog is open, so notifications from the scan are recorded
    // but not passed on.
    CDlgGroupAsignment* dialog = nullptr;
    std::vector<uint32_t> codes;
};

TEST_F(GroupAsignmentTest, ThreeScannedFilesAreAssignedFromTheDialogAndItFollowsTheCategoryNotifications) {
    CTQImgEngine images;
    ASSERT_EQ(m_engine.SetImageEngine(&images), TQErr::Ok);
    const QString photos = m_dir.Path(u"scanned");
    ASSERT_TRUE(QDir().mkpath(photos));
    // The width differs for each picture (40, 41, 42), so no two files have the same content.
    for (int i = 0; i < 3; ++i)
        WriteFile(photos + u"/photo%1.jpg"_qs.arg(i), fixtures::MakeJpeg(fixtures::Pattern(40 + i, 30)));
    NotificationForwarder document;
    m_engine.SetNotifyCallbackWindow(&document, 1);
    ASSERT_EQ(m_engine.ScanFolder(photos, {u"*.jpg"_qs}, {}, 0, nullptr, 9), TQErr::Ok);
    CTQFolder folder;
    m_engine.GetFolderProperties(photos, folder);
    const uint32_t folderId = m_engine.LookupFolder(folder.URI(), folder.MediaID(), folder.MediaSerial());
    std::vector<uint32_t> scanned;
    ASSERT_EQ(m_engine.GetFolderFiles(folderId, scanned, false), TQErr::Ok);
    ASSERT_EQ(scanned.size(), 3u);

    auto dialog = Open(true, scanned);
    document.dialog = dialog.get();
    EXPECT_EQ(dialog->CountText().text(), u"3 image(s) selected"_qs);
    EXPECT_EQ(State(*dialog, u"None"_qs), CTS_UNCHECKED);
    // Drops the codes gathered so far, so a CBGroupChanged found below must come from the click.
    document.codes.clear();
    Click(*dialog, u"None"_qs);
    EXPECT_EQ(Held(m_none, scanned), 3u);
    EXPECT_EQ(State(*dialog, u"None"_qs), CTS_CHECKED);
    EXPECT_TRUE(Item(*dialog, u"None"_qs)->font(0).bold());
    // The dialog's own write came back while it was busy: no refresh is waiting.
    EXPECT_NE(std::find(document.codes.begin(), document.codes.end(), uint32_t(CTQWinEngine::CBGroupChanged)),
              document.codes.end());
    EXPECT_FALSE(dialog->RequestTimer().isActive());

    // A change made elsewhere is shown at once and its states follow 500 ms later.
    CTQGroup renamed = Category(m_two);
    renamed.Name() = u"Pair"_qs;
    // "Two" held none of the scanned files; with one of three it becomes partial.
    renamed.Images().Set(scanned[0]);
    ASSERT_EQ(m_engine.SetGroup(renamed), TQErr::Ok);
    EXPECT_NE(Item(*dialog, u"Pair"_qs), nullptr);
    // The real timer runs here; 10 seconds is only the upper limit of the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return State(*dialog, u"Pair"_qs) == CTS_PARTIAL; }, 10000));
    const uint32_t added = AddCategory(u"Brand new"_qs, {scanned[0], scanned[1], scanned[2]});
    EXPECT_NE(added, 0u);
    EXPECT_EQ(State(*dialog, u"Brand new"_qs), CTS_CHECKED);
    // Ends the notifications before the locals are destroyed, since the dialog goes before the
    // forwarder that points to it.
    m_engine.SetNotifyCallbackWindow(nullptr, 0);
}

} // namespace

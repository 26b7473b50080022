/*
 * Drives a create or an open to each of eight endings, then looks at the application's idle lock
 * and at a command that needs an open database. The rows run one after another in the same
 * application, so a lock left by one would also show in the next. Where the ending leaves no
 * document, good.tqd4 is opened for the command check. Each round closes its documents before the
 * next begins.
 */
#include "TavoraDocFixture.h"

#include <QFile>

namespace {

class TavoraDocIdleLockTest : public TavoraDocFixture {};

// Every way out of a create or an open gives back the idle locks it took, and the data
// commands work again afterwards.
TEST_F(TavoraDocIdleLockTest, EveryExitOfCreateAndOpenGivesTheIdleLockBack) {
    enum class Step { Create, Open, Converter, PasswordCancel, InUse, OtherCode, WorkspaceRefused, Exception };
    const struct {
        Step step;
        const char* name;
        bool opens;
    } cases[] = {
        {Step::Create, "create", true},         {Step::Open, "open", true},
        {Step::Converter, "converter", false},  {Step::PasswordCancel, "password", false},
        {Step::InUse, "in use", false},         {Step::OtherCode, "other code", false},
        {Step::WorkspaceRefused, "workspace", false}, {Step::Exception, "exception", false},
    };
    const QString good = Database(u"good.tqd4"_qs);
    MakeDatabase(good);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Database(QString::fromLatin1(c.name) + u".tqd4"_qs);
        // Declared outside the switch so that the engine of the "in use" row keeps its file open
        // until the round ends.
        std::unique_ptr<CTQWinEngine> holder;
        CTavoraDoc* document = nullptr;
        switch (c.step) {
        case Step::Create:
            m_choice.Info.Path = path;
            document = New();
            break;
        case Step::Open:
            MakeDatabase(path);
            document = Open(path);
            break;
        case Step::Converter:
            document = Open(Database(u"old.tqd"_qs));
            break;
        case Step::PasswordCancel:
            MakeDatabase(path, u"pw"_qs);
            // No password is queued, so the request is answered with Cancel.
            document = Open(path);
            break;
        case Step::InUse: {
            MakeDatabase(path);
            holder = std::make_unique<CTQWinEngine>();
            CTQEngine::STQCreateInfo info;
            info.Path = path;
            ASSERT_EQ(holder->Open(info), TQErr::Ok);
            document = Open(path);
            break;
        }
        case Step::OtherCode:
            // The file exists but holds plain text, so the open fails for its content and not for
            // a missing file.
            WriteFile(path, "text");
            document = Open(path);
            break;
        case Step::WorkspaceRefused:
            MakeDatabase(path);
            // Refuses only the first open; the switch goes back before the second, which has to
            // succeed on the same path.
            StandInDatabaseView::acceptRight = false;
            document = Open(path);
            StandInDatabaseView::acceptRight = true;
            // The refused open let go of the database: the next open succeeds.
            EXPECT_NE(Open(path), nullptr);
            break;
        case Step::Exception:
            MakeDatabase(path);
            StandInDatabaseView::throwOnLoad = true;
            document = Open(path);
            StandInDatabaseView::throwOnLoad = false;
            break;
        }
        EXPECT_EQ(document != nullptr, c.opens);
        EXPECT_FALSE(m_app->IsIdleLocked());
        // In the "workspace" row the second open was only tested for success, so document is still
        // null and good.tqd4 is used here too.
        CTavoraDoc* open = c.opens ? document : Open(good);
        ASSERT_NE(open, nullptr);
        ViewOf(open)->selected = {1};
        EXPECT_TRUE(Update(34218).first);
        for (const QPointer<TQDocument>& any : m_template->GetDocuments())
            if (any && !any->IsClosed())
                any->OnCloseDocument();
        DeleteLater();
        // Checked again because closing must leave no lock behind either.
        EXPECT_FALSE(m_app->IsIdleLocked());
    }
}

} // namespace

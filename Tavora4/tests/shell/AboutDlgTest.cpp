/*
 * Checks the About dialog's version line, links and buttons, and the command that opens it. The
 * fixture points the application at a made-up program file before a dialog is built, since the
 * version line depends on that file. Controls are reached by id through GetDlgItem, and result()
 * tells which button ended the dialog.
 */
#include "shell/AboutDlg.h"
#include "ShellAppFixture.h"
#include "WidgetImage.h"

#include <QTimer>

namespace {

// The About box over the test user's program file.
class AboutDlgTest : public ShellAppFixture {
protected:
    AboutDlgTest() { UseProgramFile(u"Tavora4"_qs); }
    ~AboutDlgTest() override { CTavoraApp::SetProgramFile(QString()); }

    // The content is the same whatever name is given, so only the name can decide between a
    // version line and an empty one.
    void UseProgramFile(const QString& name) {
        const QString program = m_env.Home() + u'/' + name;
        WriteFile(program, "program");
        CTavoraApp::SetProgramFile(program);
    }
    // The widget must be a label or a plain text edit and not null; what is not a label is cast
    // without a check.
    static QString Text(QWidget* widget) {
        if (auto* label = qobject_cast<QLabel*>(widget))
            return label->text();
        return static_cast<QPlainTextEdit*>(widget)->toPlainText();
    }
};

TEST_F(AboutDlgTest, TheVersionLineComesFromTheProgramFile) {
    CAboutDlg dialog;
    dialog.OnInitDialog();
    EXPECT_EQ(Text(dialog.GetDlgItem(CAboutDlg::IdVersion)), u"Tavora Version 4.0\nProduct Version 4.0.0.0"_qs);
    EXPECT_TRUE(Text(dialog.GetDlgItem(CAboutDlg::IdCredits)).contains(u"libcurl"_qs));

    // A second dialog is needed, since the text is filled in by OnInitDialog.
    UseProgramFile(u"another"_qs);
    CAboutDlg without;
    without.OnInitDialog();
    EXPECT_EQ(Text(without.GetDlgItem(CAboutDlg::IdVersion)), QString());
}

TEST_F(AboutDlgTest, LinksAreBlueUnderlinedAndPointing) {
    CAboutDlg dialog;
    dialog.show();
    const struct {
        uint32_t id;
        const char16_t* target;
        const char16_t* text;
    } links[] = {
        {CAboutDlg::IdLinkHome, u"https://www.kestrane.com/", u"Visit the Tavora home page on the World Wide Web..."},
        {CAboutDlg::IdLinkForum, u"https://www.kestrane.com/forum/", u"Visit the Tavora user forums..."},
        {CAboutDlg::IdLinkSupport, u"mailto:support@kestrane.com", u"Support: support@kestrane.com"},
        {CAboutDlg::IdLinkSales, u"mailto:sales@kestrane.com", u"Distributors and press: sales@kestrane.com"},
    };
    for (const auto& c : links) {
        SCOPED_TRACE(c.id);
        auto* link = dynamic_cast<CHyperLink*>(dialog.GetDlgItem(c.id));
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->GetURL(), QString::fromUtf16(c.target));
        EXPECT_EQ(link->text(), QString::fromUtf16(c.text));
        EXPECT_TRUE(link->font().underline());
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
        // Only exact pure blue counts, so smoothed glyph edges are left out; more than 20 such
        // pixels show that the link is really drawn in that colour.
        const QImage image = WidgetImage(*link);
        int blue = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                blue += image.pixel(x, y) == qRgb(0, 0, 255) ? 1 : 0;
        EXPECT_GT(blue, 20);
    }
    EXPECT_EQ(dialog.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(dialog.GetDlgItem(CAboutDlg::IdVersion)->palette().color(QPalette::WindowText), QColor(Qt::black));
}

TEST_F(AboutDlgTest, OnlyTheUpdateButtonEndsWithSix) {
    for (const auto& [button, result] : {std::pair{CAboutDlg::IdCheckForUpdates, 6}, std::pair{CAboutDlg::IdOK, 1}}) {
        CAboutDlg dialog;
        dialog.show();
        static_cast<QPushButton*>(dialog.GetDlgItem(button))->click();
        EXPECT_EQ(dialog.result(), result);
    }
}

// The About command's update button runs the check; the host here answers nobody.
TEST_F(AboutDlgTest, TheUpdateButtonOfTheCommandRunsTheCheck) {
    CTQProfile::WriteString(u"Settings\\Update"_qs, u"Host"_qs, u"127.0.0.1:1"_qs);
    // Queued before the command is sent: OnCmdMsg does not return while the dialog is open, so the
    // click has to come from the event loop running inside it. Hidden dialogs are passed over.
    QTimer::singleShot(0, [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<CAboutDlg*>(widget); dialog && dialog->isVisible())
                static_cast<QPushButton*>(dialog->GetDlgItem(CAboutDlg::IdCheckForUpdates))->click();
    });
    EXPECT_TRUE(m_app->OnCmdMsg(57664, CN_COMMAND, nullptr));
    // The list must hold a box before front() may be called on it.
    ASSERT_EQ(m_env.Boxes().size(), 1u);
    EXPECT_TRUE(m_env.Boxes().front().startsWith(u"Failed to connect to the Tavora update home page."_qs));
}

} // namespace

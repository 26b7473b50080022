/*
 * Checks what the application starts outside itself: links, folders, the maker's pages, the user
 * tools, and the messages for a missing converter or tutorial. Tests call OpenWithBrowser directly
 * or post a command and run the event loop, then compare the arguments that a fake program
 * recorded. That program runs as a process of its own, so its record is polled. It has to be
 * removed before the next start, or the old one would be taken for the new.
 */
#include "ShellAppFixture.h"

#include "DlgPrompt.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>

namespace {

// PATH holds only the test's own programs, each a script that writes its arguments, one a
// line, into a file named after it; the XDG folders are the test user's.
class TavoraAppLaunchersTest : public ShellAppFixture {
protected:
    TavoraAppLaunchersTest() {
        m_env.Set("PATH", Bin());
        QDir().mkpath(Out());
    }

    QString Bin() const { return m_env.Home() + u"/bin"_qs; }
    QString Out() const { return m_env.Home() + u"/out"_qs; }

    void AddProgram(const QString& name) {
        const QString path = Bin() + u'/' + name;
        // For the arguments a and b the file gets the lines a, b and --end--; the marker tells a
        // finished record from one still being written. The script runs under the narrow PATH
        // because /bin/sh is named in full and printf is built into the usual shells.
        WriteFile(path, ("#!/bin/sh\nprintf '%s\\n' \"$@\" --end-- > '" + Out().toUtf8() + "/" +
                         name.toUtf8() + "'\n"));
        // Without the execute permission the script could not be started as a program.
        Chmod(path, 0755);
    }
    // The arguments a program was started with, once it has written them all.
    QStringList Recorded(const QString& name) const {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 5000) {
            QStringList lines = QString::fromUtf8(ReadFile(Out() + u'/' + name)).split(u'\n');
            // The text ends in a line break, so split adds an empty last element and the marker is
            // second to last. Cutting two leaves the arguments; a start without any gives an empty
            // list.
            if (lines.size() >= 2 && lines[lines.size() - 2] == u"--end--") {
                lines.resize(lines.size() - 2);
                return lines;
            }
            QThread::msleep(10);
        }
        // After five seconds without a complete record this text makes the comparison fail with a
        // readable reason, where an empty list would look like a start without arguments.
        return {u"<not started>"_qs};
    }
    // A desktop entry of the test user made the default application of web pages.
    QString AddBrowserEntry(const QString& name, const QString& exec) {
        const QString folder = m_env.DataHome() + u"/applications"_qs;
        QDir().mkpath(folder);
        const QString path = folder + u'/' + name + u".desktop"_qs;
        WriteFile(path, (u"[Desktop Entry]\nType=Application\nName="_qs + name + u"\nExec="_qs + exec +
                         u"\nMimeType=text/html;\n"_qs)
                            .toUtf8());
        // The list is written anew each time, so the latest entry becomes the default while
        // earlier desktop files stay on disk.
        WriteFile(m_env.ConfigHome() + u"/mimeapps.list"_qs,
                  (u"[Default Applications]\ntext/html="_qs + name + u".desktop\n"_qs).toUtf8());
        return path;
    }
};

TEST_F(TavoraAppLaunchersTest, MailAddressesGetTheirSchemeOthersStayAsTheyAre) {
    AddProgram(u"xdg-open"_qs);
    const struct {
        const char16_t* text;
        const char16_t* opened;
    } cases[] = {
        {u"a@b.c", u"mailto:a@b.c"},
        {u"mailto:x@y", u"mailto:x@y"},
        {u"https://www.kestrane.com/?a=1&b='2'", u"https://www.kestrane.com/?a=1&b='2'"},
    };
    for (const auto& c : cases) {
        QFile::remove(Out() + u"/xdg-open"_qs);
        ASSERT_TRUE(CTavoraApp::OpenWithBrowser(QString::fromUtf16(c.text)));
        EXPECT_EQ(Recorded(u"xdg-open"_qs), QStringList{QString::fromUtf16(c.opened)});
    }
}

TEST_F(TavoraAppLaunchersTest, ProgramsAndOtherSchemesAreRefused) {
    AddProgram(u"xdg-open"_qs);
    const QString program = m_env.Home() + u"/run.sh"_qs;
    WriteFile(program, "#!/bin/sh\n");
    Chmod(program, 0755);
    const QString entry = m_env.Home() + u"/evil.desktop"_qs;
    WriteFile(entry, "[Desktop Entry]\nType=Application\nExec=x\n");
    // The program is refused as a path and as a file address, the desktop entry even without
    // execute permission. The Windows path reads like an address with the scheme C.
    for (const QString& text : {u"smb://h/x"_qs, program, u"file://"_qs + program, entry,
                                u"C:\\Windows\\x.exe"_qs})
        EXPECT_FALSE(CTavoraApp::OpenWithBrowser(text)) << text.toStdString();
    EXPECT_FALSE(QFile::exists(Out() + u"/xdg-open"_qs));
    // The home folder does open, so the refusals above were not caused by a missing opener.
    EXPECT_TRUE(CTavoraApp::OpenWithBrowser(m_env.Home()));
}

TEST_F(TavoraAppLaunchersTest, WithoutTheDesktopOpenerTheBrowserGetsTheLinkAsOneArgument) {
    AddProgram(u"browser"_qs);
    AddBrowserEntry(u"testbrowser"_qs, u"browser --new-window %u"_qs);
    // Blank, quotes and semicolon would split the link or end the command if a shell ever read it.
    // It must arrive whole, as the second of two arguments.
    const QString link = u"https://h/a b\"c';rm -rf x"_qs;
    ASSERT_TRUE(CTavoraApp::OpenWithBrowser(link));
    EXPECT_EQ(Recorded(u"browser"_qs), (QStringList{u"--new-window"_qs, link}));

    const QString plain = AddBrowserEntry(u"plainbrowser"_qs, u"browser"_qs);
    // An Exec line without %u gets the link added at its end; an entry file that does not exist
    // gives an empty command.
    EXPECT_EQ(CTavoraApp::BrowserCommand(plain, link), (QStringList{u"browser"_qs, link}));
    EXPECT_TRUE(CTavoraApp::BrowserCommand(m_env.Home() + u"/none.desktop"_qs, link).isEmpty());
}

TEST_F(TavoraAppLaunchersTest, NothingToStartGivesFalse) {
    // This test adds neither an opener nor a browser entry, and PATH names a folder without
    // programs.
    EXPECT_FALSE(CTavoraApp::OpenWithBrowser(u"https://www.kestrane.com/"_qs));
}

TEST_F(TavoraAppLaunchersTest, MissingConverterAndTutorialShowTheirMessages) {
    ASSERT_TRUE(CTQGUIMessages::PostCommand(35449));
    ASSERT_TRUE(CTQGUIMessages::PostCommand(34226));
    // One pass delivers both commands, and the boxes come in the order of posting: converter
    // first, tutorial second.
    QCoreApplication::processEvents();
    ASSERT_EQ(m_env.Boxes().size(), 2u);
    // The file name follows GetAppFolder directly, so the folder has to end in a separator.
    EXPECT_EQ(m_env.Boxes()[0], u"Cannot find the Database Converter application '"_qs +
                                    CTavoraApp::GetAppFolder() +
                                    u"kscdbconverter' or there was a problem starting the application!"_qs);
    EXPECT_EQ(m_env.Boxes()[1], u"Cannot find the tutorial document \n\n"_qs + CTavoraApp::GetAppFolder() +
                                    u"tqtut.pdf\n\n. The tutorial is installed with the Tavora core package."_qs);
}

TEST_F(TavoraAppLaunchersTest, TheWebLinksOpenTheMakersPages) {
    AddProgram(u"xdg-open"_qs);
    const struct {
        uint32_t id;
        const char16_t* page;
    } cases[] = {{34201, u"https://www.kestrane.com/"},
                 {34202, u"https://www.kestrane.com/forum/"},
                 {34203, u"https://www.kestrane.com/download.php"}};
    for (const auto& c : cases) {
        QFile::remove(Out() + u"/xdg-open"_qs);
        ASSERT_TRUE(CTQGUIMessages::PostCommand(c.id));
        QCoreApplication::processEvents();
        EXPECT_EQ(Recorded(u"xdg-open"_qs), QStringList{QString::fromUtf16(c.page)});
    }
}

TEST_F(TavoraAppLaunchersTest, UserToolsExplainOnceThenOpenTheFolder) {
    AddProgram(u"xdg-open"_qs);
    QStringList hints;
    // The runner takes the place of showing the dialog, so it calls OnInitDialog itself before it
    // reads the text.
    const CDlgPrompt::Runner previous = CDlgPrompt::SetRunner([&](CDlgPrompt& dialog) {
        dialog.OnInitDialog();
        hints << dialog.GetText();
        return int(IDOK);
    });
    // Both runs must open the folder, but only the first may show the hint, which leaves one entry
    // in hints.
    for (int run = 0; run < 2; ++run) {
        QFile::remove(Out() + u"/xdg-open"_qs);
        ASSERT_TRUE(CTQGUIMessages::PostCommand(34247));
        QCoreApplication::processEvents();
        EXPECT_EQ(Recorded(u"xdg-open"_qs), QStringList{m_env.AppData() + u"UserTools"_qs});
    }
    // The runner refers to the local hints, so the previous one must be back before the test ends.
    CDlgPrompt::SetRunner(previous);
    ASSERT_EQ(hints.size(), 1);
    EXPECT_TRUE(hints[0].startsWith(u"<b>User tools</b> are desktop shortcuts"_qs));
}

} // namespace

/*
 * Checks which desktop entries are chosen for a MIME type from the mimeapps.list files, the MIME
 * caches and the entries themselves. The fixture points the XDG variables at a temporary folder;
 * the tests write lists and entries there and compare the paths returned with those AddApp gave.
 * The choice reads its input from the environment and the disk at each call, so a test can rewrite
 * a file between two questions. Damaged input is tried as well: it may cost an answer but must not
 * produce a path that was never offered.
 */
#include "foundation/TQMimeApps.h"

#include "ByteMutations.h"
#include "QStringPrinter.h"
#include "TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A desktop of its own: the user's and one system folder of configuration and data, and a
// current desktop named "Test"; every variable is given back when the test ends.
class MimeAppsTest : public testing::Test {
protected:
    // The folders are created after the variables are set, but before a test writes a list or an
    // entry into them. The desktop name decides which desktop-specific list counts: "Test" makes
    // it test-mimeapps.list, in lower case.
    MimeAppsTest() {
        Set("XDG_CONFIG_HOME", Path(u"user-config"));
        Set("XDG_CONFIG_DIRS", Path(u"system-config"));
        Set("XDG_DATA_HOME", Path(u"user-data"));
        // The system's MIME database stays reachable for the parent types.
        Set("XDG_DATA_DIRS", Path(u"system-data") + u":/usr/share"_qs);
        Set("XDG_CURRENT_DESKTOP", u"Test"_qs);
        for (const char16_t* folder : {u"user-config", u"system-config", u"user-data/applications",
                                       u"system-data/applications"})
            QDir().mkpath(Path(folder));
    }
    ~MimeAppsTest() override {
        // Restored backwards because a variable can be set twice in one test. With XDG_CONFIG_HOME
        // saved first as the outer value and then as user-config, the outer value must be written
        // last to remain.
        for (auto saved = m_saved.rbegin(); saved != m_saved.rend(); ++saved) {
            // qgetenv gives a null array for a variable that was not set; writing it back would
            // leave the variable set but empty.
            if (saved->second.isNull())
                qunsetenv(saved->first);
            else
                qputenv(saved->first, saved->second);
        }
    }

    QString Path(const char16_t* name) const { return m_folder.Path(name); }
    void Set(const char* name, const QString& value) {
        // Only the pointer to the name is kept until the destructor runs, so callers must pass
        // string literals or other names that live as long.
        m_saved.emplace_back(name, qgetenv(name));
        qputenv(name, QFile::encodeName(value));
    }
    // An application of the user's (or the system's) that opens the types.
    QString AddApp(const QString& id, const QString& types, bool system = false, const QString& extra = {}) {
        // The path returned is the form in which CTQMimeApps reports an entry, so tests can
        // compare it directly.
        const QString path = Path(system ? u"system-data/applications" : u"user-data/applications") + u'/' + id;
        // The extra lines follow MimeType and so still belong to the [Desktop Entry] group. Exec
        // names sh, a program present on the system, so that an entry is usable unless the extra
        // lines say otherwise.
        WriteFile(path, (u"[Desktop Entry]\nType=Application\nName="_qs + id + u"\nExec=sh %F\nMimeType="_qs +
                         types + u"\n"_qs + extra)
                            .toUtf8());
        return path;
    }
    void WriteList(const char16_t* file, const QString& text) { WriteFile(Path(file), text.toUtf8()); }

private:
    TempFolder m_folder;
    std::vector<std::pair<const char*, QByteArray>> m_saved;
};

TEST_F(MimeAppsTest, TheListsAreAskedInTheirOrderAndOnlyUsableEntriesAreChosen) {
    const QString user = AddApp(u"user.desktop"_qs, u"image/png;"_qs);
    const QString system = AddApp(u"system.desktop"_qs, u"image/png;"_qs, true);
    const QString own = AddApp(u"own.desktop"_qs, u"image/png;"_qs);
    AddApp(u"hidden.desktop"_qs, u"image/png;"_qs, false, u"Hidden=true\n"_qs);
    AddApp(u"tryexec.desktop"_qs, u"image/png;"_qs, false, u"TryExec=tavora-no-such-program\n"_qs);

    // Three entries name image/png by now, two of them in the user's folder, yet a default in the
    // system's list comes before such entries.
    WriteList(u"system-config/mimeapps.list", u"[Default Applications]\nimage/png=system.desktop\n"_qs);
    EXPECT_EQ(CTQMimeApps::DefaultDesktopEntry(u"image/png"_qs), system);

    // The user's list goes before the system's. Its first three names fall out in turn:
    // gone.desktop has no file, hidden.desktop is marked Hidden, and the TryExec program of
    // tryexec.desktop does not exist. The fourth is the answer.
    WriteList(u"user-config/mimeapps.list",
              u"[Default Applications]\nimage/png=gone.desktop;hidden.desktop;tryexec.desktop;user.desktop\n"_qs);
    EXPECT_EQ(CTQMimeApps::DefaultDesktopEntry(u"image/png"_qs), user);

    // In the same folder the list of the current desktop goes before the general one.
    WriteList(u"user-config/test-mimeapps.list", u"[Default Applications]\nimage/png=own.desktop\n"_qs);
    EXPECT_EQ(CTQMimeApps::DefaultDesktopEntry(u"image/png"_qs), own);

    // Only unusable defaults: the next list's default serves.
    WriteList(u"user-config/test-mimeapps.list", u"[Default Applications]\nimage/png=hidden.desktop\n"_qs);
    // The general list has to be rewritten too: its earlier text still ended in user.desktop,
    // which would have answered before the system's list was reached.
    WriteList(u"user-config/mimeapps.list", u"[Default Applications]\nimage/png=gone.desktop\n"_qs);
    EXPECT_EQ(CTQMimeApps::DefaultDesktopEntry(u"image/png"_qs), system);
}

TEST_F(MimeAppsTest, WithoutADefaultTheAssociationsAndTheApplicationsThatNameTheTypeServe) {
    const QString added = AddApp(u"added.desktop"_qs, u"image/tiff;"_qs);
    const QString named = AddApp(u"named.desktop"_qs, u"image/tiff;"_qs, true);
    WriteList(u"user-config/mimeapps.list", u"[Added Associations]\nimage/tiff=added.desktop;\n"_qs);
    EXPECT_EQ(CTQMimeApps::DefaultDesktopEntry(u"image/tiff"_qs), added);

    // A removal outweighs both the association in the same list and the MimeType line of
    // added.desktop itself, so the search goes on to the system's folder.
    WriteList(u"user-config/mimeapps.list", u"[Added Associations]\nimage/tiff=added.desktop;\n"
                                            u"[Removed Associations]\nimage/tiff=added.desktop;\n"_qs);
    EXPECT_EQ(CTQMimeApps::DefaultDesktopEntry(u"image/tiff"_qs), named);

    // A folder's cache answers for its entries.
    WriteList(u"system-data/applications/mimeinfo.cache", u"[MIME Cache]\nimage/tiff=\n"_qs);
    WriteList(u"user-data/applications/mimeinfo.cache", u"[MIME Cache]\nimage/gif=\n"_qs);
    // named.desktop still names image/tiff in its own MimeType line, but the cache of its folder
    // lists no entry for the type, and the cache is believed over the file.
    EXPECT_TRUE(CTQMimeApps::DefaultDesktopEntry(u"image/tiff"_qs).isEmpty());
    EXPECT_TRUE(CTQMimeApps::DefaultDesktopEntry(u"application/x-tavora-nothing"_qs).isEmpty());
    EXPECT_TRUE(CTQMimeApps::DefaultDesktopEntry(QString()).isEmpty());
}

TEST_F(MimeAppsTest, AParentTypesDefaultServesAfterTheTypesOwn) {
    const QString text = AddApp(u"text.desktop"_qs, u"text/plain;"_qs);
    WriteList(u"user-config/mimeapps.list", u"[Default Applications]\ntext/plain=text.desktop\n"_qs);
    // The MIME database makes text/x-csrc a child of text/plain. No list or entry here names the
    // child yet, so the parent's default is used.
    EXPECT_EQ(CTQMimeApps::DefaultDesktopEntry(u"text/x-csrc"_qs), text);

    const QString source = AddApp(u"source.desktop"_qs, u"text/x-csrc;"_qs);
    WriteList(u"system-config/mimeapps.list", u"[Default Applications]\ntext/x-csrc=source.desktop\n"_qs);
    // The child's default stands in the system's list and the parent's in the user's, which ranks
    // higher. The child still wins: a type is looked up in all the lists before its parent is
    // tried.
    EXPECT_EQ(CTQMimeApps::DefaultDesktopEntry(u"text/x-csrc"_qs), source);
}

// GIO keeps the folders it found at its first answer; the lists are read afresh here.
TEST_F(MimeAppsTest, AFolderChangedAfterTheFirstAnswerIsSeen) {
    const QString first = AddApp(u"first.desktop"_qs, u"image/png;"_qs);
    WriteList(u"user-config/mimeapps.list", u"[Default Applications]\nimage/png=first.desktop\n"_qs);
    EXPECT_EQ(CTQMimeApps::DefaultDesktopEntry(u"image/png"_qs), first);

    QDir().mkpath(Path(u"other-config"));
    // The old list still exists and still names first.desktop, so only a fresh look at the
    // variable can lead to the second answer. The data folder stays the same, and both entries
    // remain reachable.
    Set("XDG_CONFIG_HOME", Path(u"other-config"));
    const QString second = AddApp(u"second.desktop"_qs, u"image/png;"_qs);
    WriteList(u"other-config/mimeapps.list", u"[Default Applications]\nimage/png=second.desktop\n"_qs);
    EXPECT_EQ(CTQMimeApps::DefaultDesktopEntry(u"image/png"_qs), second);
}

TEST_F(MimeAppsTest, DamagedListsAndEntriesGiveAnEntryOrNone) {
    const QByteArray list = "[Default Applications]\nimage/png=app.desktop;other.desktop\n"
                            "[Added Associations]\nimage/png=other.desktop;\n"
                            "[Removed Associations]\nimage/png=x.desktop;\n";
    const QByteArray entry = "[Desktop Entry]\nType=Application\nName=App\nExec=sh %F\nMimeType=image/png;\n";
    const QString app = Path(u"user-data/applications/app.desktop");
    const QString other = Path(u"user-data/applications/other.desktop");
    for (const QByteArray& damaged : ByteMutations(list, {}, 7, 150)) {
        WriteFile(Path(u"user-config/mimeapps.list"), damaged);
        WriteFile(app, entry);
        const QString found = CTQMimeApps::DefaultDesktopEntry(u"image/png"_qs);
        EXPECT_TRUE(found.isEmpty() || found == app || found == other) << found.toStdString();
    }
    // The intact list is put back so that in the second loop only the entry is damaged; a wrong
    // answer then points to the entry's parser.
    WriteFile(Path(u"user-config/mimeapps.list"), list);
    for (const QByteArray& damaged : ByteMutations(entry, {}, 8, 150)) {
        WriteFile(app, damaged);
        const QString found = CTQMimeApps::DefaultDesktopEntry(u"image/png"_qs);
        EXPECT_TRUE(found.isEmpty() || found == app) << found.toStdString();
    }
}

// The order is the default, then the added associations, then the entries that name the type, the
// user's folder before the system's. chosen.desktop qualifies in all three ways but is listed
// once. added.desktop names only text/plain and gets in by its association alone, while
// removed.desktop names image/png and is still left out.
TEST_F(MimeAppsTest, TheApplicationsOfATypeListTheDefaultFirstAndEachUsableOneOnce) {
    const QString chosen = AddApp(u"chosen.desktop"_qs, u"image/png;"_qs);
    const QString added = AddApp(u"added.desktop"_qs, u"text/plain;"_qs, true);
    const QString named = AddApp(u"named.desktop"_qs, u"image/png;"_qs);
    const QString system = AddApp(u"system.desktop"_qs, u"image/png;"_qs, true);
    AddApp(u"removed.desktop"_qs, u"image/png;"_qs);
    AddApp(u"hidden.desktop"_qs, u"image/png;"_qs, false, u"Hidden=true\n"_qs);
    AddApp(u"other.desktop"_qs, u"image/jpeg;"_qs);
    WriteList(u"user-config/mimeapps.list",
              u"[Default Applications]\nimage/png=chosen.desktop\n[Added Associations]\n"
              u"image/png=added.desktop;chosen.desktop\n[Removed Associations]\nimage/png=removed.desktop\n"_qs);
    EXPECT_EQ(CTQMimeApps::DesktopEntriesFor(u"image/png"_qs), (QStringList{chosen, added, named, system}));
    EXPECT_TRUE(CTQMimeApps::DesktopEntriesFor(QString()).isEmpty());
    EXPECT_TRUE(CTQMimeApps::DesktopEntriesFor(u"application/x-tavora-nothing"_qs).isEmpty());
}

TEST_F(MimeAppsTest, DamagedListsGiveTheApplicationsOfATypeOnceEach) {
    const QByteArray list = "[Default Applications]\nimage/png=app.desktop\n"
                            "[Added Associations]\nimage/png=other.desktop;app.desktop\n"
                            "[Removed Associations]\nimage/png=x.desktop;\n";
    const QString app = AddApp(u"app.desktop"_qs, u"image/png;"_qs);
    // This entry does not name image/png, so it can be found only through the association in the
    // list; damage there may drop it.
    const QString other = AddApp(u"other.desktop"_qs, u"text/plain;"_qs);
    for (const QByteArray& damaged : ByteMutations(list, {}, 9, 150)) {
        WriteFile(Path(u"user-config/mimeapps.list"), damaged);
        QStringList found = CTQMimeApps::DesktopEntriesFor(u"image/png"_qs);
        // removeDuplicates returns how many strings it took out, so zero means that each path came
        // once.
        EXPECT_EQ(found.removeDuplicates(), 0);
        for (const QString& entry : found)
            EXPECT_TRUE(entry == app || entry == other) << entry.toStdString();
    }
}

} // namespace

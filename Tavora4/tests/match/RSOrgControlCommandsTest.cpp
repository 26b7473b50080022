#include "match/RSOrgCommandsFixture.h"

#include "TQFormat.h"
#include "document/TQOleDataSource.h"
#include "shell/TransferItems.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTest>
#include <cstring>

namespace {

class RSOrgControlCommandsTest : public RSOrgCommandsFixture {
protected:
    // A desktop of the test's own: image/jpeg opens with one application, no other type
    // with any; the system's MIME database stays, its applications do not.
    void InstallDesktop() {
        const QString system = m_env.Home() + u"/system-data"_qs;
        ASSERT_TRUE(QDir().mkpath(system));
        QFile::link(u"/usr/share/mime"_qs, system + u"/mime"_qs);
        m_env.Set("XDG_DATA_DIRS", system, false);
        m_env.Set("XDG_CONFIG_DIRS", m_env.Home() + u"/system-config"_qs);
        const QString applications = m_env.DataHome() + u"/applications"_qs;
        ASSERT_TRUE(QDir().mkpath(applications));
        WriteFile(applications + u"/viewer.desktop"_qs,
                  "[Desktop Entry]\nType=Application\nName=Viewer\nExec=sh %F\nMimeType=image/jpeg;\n");
        WriteFile(m_env.ConfigHome() + u"/mimeapps.list"_qs, "[Default Applications]\nimage/jpeg=viewer.desktop\n");
    }
    // The first click of a double-click selects the line.
    void DoubleClick(int row) {
        const QPoint at = BoxOf(row);
        QTest::mouseClick(m_org->GetListView().viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(m_org->GetListView().viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCoreApplication::processEvents();
    }
    static STransferItems ItemsOf(const QByteArray& bytes) {
        CTQMemFile file(false, 0, 0);
        file.SetSize(uint32_t(bytes.size()));
        if (!bytes.isEmpty())
            std::memcpy(file.GetBuffer(), bytes.constData(), size_t(bytes.size()));
        file.Rewind();
        STransferItems items;
        EXPECT_TRUE(items.Serialize(file, true));
        return items;
    }
};

} // namespace

// Every command against the states of the selected original: one column per state, "1"
// for enabled. Read-Only toggle is checked exactly for the read-only file.
TEST_F(RSOrgControlCommandsTest, EachCommandIsEnabledByItsOwnCondition) {
    struct State {
        const char* name;
        int row;
        bool matchAndClipboard;
        bool busy;
    };
    // A: catalogued file; B: the same with a focused match and an item on the clipboard;
    // C: a read-only file; D: a file on a card not in the reader; E: a file outside the
    // database; F: the program busy; G: no line selected. C to G have match and clipboard.
    const State states[] = {
        {"A", Same, false, false},    {"B", Same, true, false},    {"C", Wide, true, false},
        {"D", OnCard, true, false},   {"E", Outside, true, false}, {"F", Same, true, true},
        {"G", -1, true, false},
    };
    struct Rule {
        uint32_t id;
        const char* enabled;
    };
    using C = CRSOrgControlCommands;
    const Rule rules[] = {
        {C::RunSelection, "11111--"},   {C::Categories, "111----"},    {C::Splasher, "111----"},
        {C::GotoFolder, "1111---"},     {C::ToggleBookmark, "1111---"}, {C::ReplaceMatch, "-111---"},
        {C::QuickCopyFirst, "111----"}, {C::QuickCopyFirst + 19, "111----"},
        {C::QuickMoveFirst, "111----"}, {C::QuickMoveFirst + 19, "111----"},
        {C::Edit, "11111--"},           {C::Copy, "111----"},          {C::Move, "111----"},
        {C::Rename, "11--1--"},         {C::Delete, "111-1--"},        {C::ReadOnlyToggle, "111-1--"},
        {C::SlideShow, "11111--"},      {C::CopyAll, "111-1--"},       {C::CopyAttributes, "11111--"},
        {C::CopyName, "111-1--"},       {C::PasteAttributes, "-111---"}, {C::Open, "111-1--"},
        {C::OpenWith, "111-1--"},       {C::FileProperties, "111-1--"}, {C::ImportExport, "11111--"},
    };
    SetReadOnly(Path(u"wide.jpg"_qs), true);
    SwapCard();
    for (size_t column = 0; column < std::size(states); ++column) {
        const State& state = states[column];
        SCOPED_TRACE(state.name);
        m_container->focused = state.matchAndClipboard ? FileId(u"own-7.jpg"_qs) : 0;
        if (state.matchAndClipboard)
            PutItemsOnClipboard();
        else
            QGuiApplication::clipboard()->clear();
        m_org->SetCurSel(state.row);
        std::optional<CIdleLock> busy;
        if (state.busy)
            busy.emplace();
        for (const Rule& rule : rules) {
            const auto [enabled, checked] = Update(rule.id);
            EXPECT_EQ(enabled, rule.enabled[column] == '1') << rule.id;
            if (rule.id == C::ReadOnlyToggle) {
                EXPECT_EQ(checked, column == 2);
            }
        }
    }
    SetReadOnly(Path(u"wide.jpg"_qs), false);
}

// Commands whose dialog, chooser or slide show has not come with the program stay disabled.
TEST_F(RSOrgControlCommandsTest, CommandsWithoutTheirHelperShowDisabled) {
    SRSOrgCommandServices& services = SRSOrgCommandServices::Get();
    services.ChooseFolder = nullptr;
    services.ChooseAttributes = nullptr;
    services.OpenWith = nullptr;
    CResultWnd::SetSlideShowRunner(nullptr);
    PutItemsOnClipboard();
    Select(Same);
    for (const uint32_t id : {CRSOrgControlCommands::Copy, CRSOrgControlCommands::Move,
                              CRSOrgControlCommands::PasteAttributes, CRSOrgControlCommands::OpenWith,
                              CRSOrgControlCommands::SlideShow})
        EXPECT_FALSE(Update(id).first) << id;
    EXPECT_TRUE(Update(CRSOrgControlCommands::QuickCopyFirst).first);
    EXPECT_TRUE(Update(CRSOrgControlCommands::Open).first);
}

// Without a selected record, or while its condition fails, a command that arrives anyway
// does nothing; a command the list does not know is left to others.
TEST_F(RSOrgControlCommandsTest, CommandsThatArriveWithoutTheirConditionDoNothing) {
    m_org->SetCurSel(-1);
    EXPECT_FALSE(Run(CRSOrgControlCommands::Delete));
    EXPECT_FALSE(Run(CRSOrgControlCommands::CopyName));
    Select(OnCard);
    SwapCard();
    EXPECT_TRUE(Run(CRSOrgControlCommands::Delete));
    EXPECT_TRUE(Run(CRSOrgControlCommands::QuickCopyFirst));
    Select(Outside);
    EXPECT_TRUE(Run(CRSOrgControlCommands::Categories));
    EXPECT_TRUE(Run(CRSOrgControlCommands::ToggleBookmark));
    EXPECT_TRUE(m_processors.runs.empty());
    EXPECT_TRUE(m_dialogs.empty());
    EXPECT_TRUE(m_shown.empty());
    EXPECT_FALSE(Run(33107));
    CCmdUI ui;
    EXPECT_FALSE(m_org->OnCmdMsg(33107, CN_UPDATE_COMMAND_UI, &ui));
}

// The settings' double-click action on a line, the program free and busy: what runs, and
// whether the beep sounds.
TEST_F(RSOrgControlCommandsTest, DoubleClickRunsTheSettingsActionOrBeeps) {
    InstallDesktop();
    std::vector<uint32_t> fired;
    CTavoraDoc::Services().CreateEventObject = [&](CTavoraDoc&, STavoraDocServices::EObjectKind, uint32_t oid) {
        fired.push_back(oid);
        return std::unique_ptr<QObject>();
    };
    const uint32_t same = FileId(u"same-1.jpg"_qs);
    const QString path = Path(u"same-1.jpg"_qs);
    struct Case {
        int32_t action;
        QString ran;
    };
    const Case cases[] = {
        {0, u"run selection"_qs},
        {1, u"edit "_qs + path},
        {2, u"open xdg-open "_qs + path},
        {3, u"categories %1 1"_qs.arg(same)},
        {4, u"splasher %1 1"_qs.arg(same)},
        {5, u"slide show"_qs},
        {6, QString()},
        {7, QString()},
        {8, u"event %1"_qs.arg(same)},
        {9, QString()},
        {-1, QString()},
    };
    for (const bool busy : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.action);
            SCOPED_TRACE(busy);
            Settings().Data.ThumbDblClickAction = c.action;
            m_matchStartAsked.clear();
            m_shell.clear();
            m_started.clear();
            m_dialogs.clear();
            m_slideShows.clear();
            fired.clear();
            m_beeps = 0;
            {
                std::optional<CIdleLock> lock;
                if (busy)
                    lock.emplace();
                DoubleClick(Same);
            }
            QStringList ran;
            if (!m_matchStartAsked.empty())
                ran << u"run selection"_qs;
            for (const QString& shell : m_shell)
                ran << shell;
            for (const QStringList& started : m_started)
                ran << u"open "_qs + started.join(u' ');
            for (const QString& dialog : m_dialogs)
                ran << dialog;
            if (!m_slideShows.empty())
                ran << u"slide show"_qs;
            for (const uint32_t oid : fired)
                ran << u"event %1"_qs.arg(oid);
            const bool acts = !c.ran.isEmpty();
            EXPECT_EQ(ran.join(u'|'), busy ? QString() : c.ran);
            EXPECT_EQ(m_beeps, busy && acts ? 1 : 0);
        }
    }
}

// A double-click on an original outside the database beeps for the actions that need its
// catalog record.
TEST_F(RSOrgControlCommandsTest, DoubleClickOnAnOutsideOriginalBeepsForCatalogActions) {
    for (const int32_t action : {3, 4, 8}) {
        SCOPED_TRACE(action);
        Settings().Data.ThumbDblClickAction = action;
        m_beeps = 0;
        DoubleClick(Outside);
        EXPECT_EQ(m_beeps, 1);
    }
    EXPECT_TRUE(m_dialogs.empty());
}

// Run Selection starts a new run with the original as reference file and the shown
// result's selector, asking the "Run Selection" dialog first.
TEST_F(RSOrgControlCommandsTest, RunSelectionStartsFromTheOriginalWithTheResultsSelector) {
    for (const int row : {Same, Outside}) {
        Select(row);
        m_matchStart.reset();
        m_matchStartAsked.clear();
        ASSERT_TRUE(Run(CRSOrgControlCommands::RunSelection));
        ASSERT_EQ(m_matchStartAsked.size(), 1u) << row;
        EXPECT_TRUE(m_matchStartAsked[0].HasOriginals);
        EXPECT_TRUE(m_matchStartAsked[0].Flag400);
    }
    // Edit in the dialog opens the builder with the result's selector; its Cancel ends the run.
    m_matchStart = SMatchStartChoice();
    m_matchStart->Edit = true;
    m_builderAnswer = 10000;
    Select(Wide);
    ASSERT_TRUE(Run(CRSOrgControlCommands::RunSelection));
    ASSERT_FALSE(m_builderNames.empty());
    EXPECT_EQ(m_builderNames.back(), QStringList{Path(u"wide.jpg"_qs)});
    ASSERT_FALSE(m_builderGot.empty());
    EXPECT_TRUE(m_builderGot.back().Properties().NeedsOriginals);
}

// The catalog commands: the categories dialog and the splasher get the file under the idle
// lock; Goto Folder shows the file's folder; the bookmark flips both ways; Read-Only flips
// the file's write bit; the slide show gets the original's matches; import and export get
// the result set's original.
TEST_F(RSOrgControlCommandsTest, CatalogCommandsActOnTheSelectedOriginal) {
    const uint32_t same = FileId(u"same-1.jpg"_qs);
    Select(Same);
    ASSERT_TRUE(Run(CRSOrgControlCommands::Categories));
    ASSERT_TRUE(Run(CRSOrgControlCommands::Splasher));
    EXPECT_EQ(m_dialogs, (std::vector<QString>{u"categories %1 1"_qs.arg(same), u"splasher %1 1"_qs.arg(same)}));
    EXPECT_FALSE(m_document->IsCategoryAssignmentShown());

    EXPECT_FALSE(Engine().Bookmarks().Test(same));
    ASSERT_TRUE(Run(CRSOrgControlCommands::ToggleBookmark));
    EXPECT_TRUE(Engine().Bookmarks().Test(same));
    ASSERT_TRUE(Run(CRSOrgControlCommands::ToggleBookmark));
    EXPECT_FALSE(Engine().Bookmarks().Test(same));

    ASSERT_TRUE(Run(CRSOrgControlCommands::ReadOnlyToggle));
    Engine().FileSys().ClearCache();
    EXPECT_FALSE(QFileInfo(Path(u"same-1.jpg"_qs)).permissions() & QFile::WriteOwner);
    EXPECT_TRUE(Update(CRSOrgControlCommands::ReadOnlyToggle).second);
    ASSERT_TRUE(Run(CRSOrgControlCommands::ReadOnlyToggle));
    Engine().FileSys().ClearCache();
    EXPECT_TRUE(QFileInfo(Path(u"same-1.jpg"_qs)).permissions() & QFile::WriteOwner);
    EXPECT_TRUE(m_shown.empty());

    ASSERT_TRUE(Run(CRSOrgControlCommands::SlideShow));
    ASSERT_EQ(m_slideShows.size(), 1u);
    EXPECT_EQ(m_slideShows[0], (std::vector<uint32_t>{FileId(u"same-2.jpg"_qs), FileId(u"same-3.jpg"_qs)}));

    std::vector<SImportExportRequest> requests;
    CTavoraDoc::Services().RunImportExportModule = [&](CTavoraDoc&, const SImportExportRequest& request) {
        requests.push_back(request);
    };
    ASSERT_TRUE(Run(CRSOrgControlCommands::ImportExport));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Kind, SImportExportRequest::Dialog);
    EXPECT_EQ(requests[0].Context1, 40506);
    EXPECT_EQ(uint32_t(requests[0].Context2), same);
    EXPECT_EQ(uint32_t(requests[0].Value1), m_org->GetResultNumber());
}

// A read-only flag the file system refuses shows string 7: the record names a file that
// has gone while the catalog's file is there.
TEST_F(RSOrgControlCommandsTest, ARefusedReadOnlyFlagIsReported) {
    Select(Same);
    m_org->GetItem(Same)->URI = CTQURI(m_env.Home() + u"/gone/same-1.jpg"_qs, false);
    ASSERT_TRUE(Update(CRSOrgControlCommands::ReadOnlyToggle).first);
    ASSERT_TRUE(Run(CRSOrgControlCommands::ReadOnlyToggle));
    ASSERT_EQ(m_shown.size(), 1u);
    EXPECT_EQ(m_shown[0], (SShownBox{Text(7), MB_OK | MB_ICONERROR, 7}));
    EXPECT_TRUE(QFileInfo(Path(u"same-1.jpg"_qs)).permissions() & QFile::WriteOwner);
}

// The clipboard: the name as text; Copy All after its coach message the text, the image
// and the item record of the file; the attributes alone without the image; an original
// outside the database has no item record.
TEST_F(RSOrgControlCommandsTest, ClipboardCommandsPutTheOriginalOnTheClipboard) {
    const QString format = QString::fromUtf16(STransferItems::FormatName);
    Select(Wide);
    ASSERT_TRUE(Run(CRSOrgControlCommands::CopyName));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Path(u"wide.jpg"_qs));
    EXPECT_FALSE(ClipboardData()->hasFormat(format));

    ASSERT_TRUE(Run(CRSOrgControlCommands::CopyAll));
    ASSERT_FALSE(m_coaches.empty());
    EXPECT_EQ(m_coaches.back(), Text(12955));
    const QMimeData* data = ClipboardData();
    EXPECT_EQ(data->text(), Path(u"wide.jpg"_qs));
    QImage image;
    ASSERT_TRUE(image.loadFromData(data->data(u"image/png"_qs), "PNG"));
    EXPECT_EQ(image.size(), QSize(640, 480));
    const STransferItems items = ItemsOf(data->data(format));
    EXPECT_EQ(items.Kind, STransferItems::KindFiles);
    EXPECT_EQ(items.FileOids, std::vector<uint32_t>{FileId(u"wide.jpg"_qs)});
    EXPECT_EQ(items.Source, CTQOleDataSource::SourceBytes(Engine().GetUniqueId()));
    EXPECT_TRUE(CRSOrgControlCommands::CanPasteItems());

    ASSERT_TRUE(Run(CRSOrgControlCommands::CopyAttributes));
    EXPECT_EQ(m_coaches.back(), Text(12982));
    EXPECT_FALSE(ClipboardData()->hasFormat(u"image/png"_qs));
    EXPECT_EQ(ItemsOf(ClipboardData()->data(format)).FileOids, std::vector<uint32_t>{FileId(u"wide.jpg"_qs)});

    Select(Outside);
    ASSERT_TRUE(Run(CRSOrgControlCommands::CopyAll));
    EXPECT_EQ(ClipboardData()->text(), m_outside);
    EXPECT_TRUE(ClipboardData()->hasFormat(u"image/png"_qs));
    EXPECT_FALSE(ClipboardData()->hasFormat(format));
    EXPECT_FALSE(CRSOrgControlCommands::CanPasteItems());
}

// Paste Attributes: attributes kept in the catalog never look at the file; those written
// into it ask 13950 first for a read-only or off-line file, and Cancel ends the paste; a
// failed paste shows 13951.
TEST_F(RSOrgControlCommandsTest, PasteAttributesAsksBeforeWritingIntoAFileItCannotChange) {
    SetReadOnly(Path(u"wide.jpg"_qs), true);
    SwapCard();
    PutItemsOnClipboard();
    struct Case {
        int row;
        uint32_t flags;
        int reply;
        bool asked;
        bool pasted;
    };
    const Case cases[] = {
        {Same, 0x01 | 0x02, IDOK, false, true}, {Wide, 0x01 | 0x02, IDOK, false, true},
        {Same, 0x08, IDOK, false, true},        {Wide, 0x08, IDOK, true, true},
        {Wide, 0x10, IDCANCEL, true, false},    {Same, 0x10 | 0x02, IDOK, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        SCOPED_TRACE(c.row);
        m_shown.clear();
        m_pastes.clear();
        m_replies = {c.reply};
        m_pasteFlags = c.flags;
        Select(c.row);
        ASSERT_TRUE(Run(CRSOrgControlCommands::PasteAttributes));
        EXPECT_EQ(BoxTexts(), c.asked ? std::vector<QString>{Text(13950)} : std::vector<QString>{});
        if (c.asked) {
            EXPECT_EQ(m_shown[0].style, MB_OKCANCEL | MB_ICONINFORMATION);
        }
        ASSERT_EQ(m_pastes.size(), c.pasted ? 1u : 0u);
        if (c.pasted) {
            EXPECT_EQ(m_pastes[0], std::make_pair(std::vector<uint32_t>{m_org->GetItem(c.row)->Oid}, c.flags));
        }
    }
    SetReadOnly(Path(u"wide.jpg"_qs), false);

    m_shown.clear();
    m_replies.clear();
    m_pasteWorks = false;
    Select(Same);
    ASSERT_TRUE(Run(CRSOrgControlCommands::PasteAttributes));
    ASSERT_EQ(m_shown.size(), 1u);
    EXPECT_EQ(m_shown[0], (SShownBox{Text(13951), MB_OK | MB_ICONERROR, 13951}));
    m_pasteFlags.reset();
    m_shown.clear();
    m_pastes.clear();
    ASSERT_TRUE(Run(CRSOrgControlCommands::PasteAttributes));
    EXPECT_TRUE(m_pastes.empty());
    EXPECT_TRUE(m_shown.empty());
}

// The paste check of an off-line file: the card's original asks before IPTC goes into it.
TEST_F(RSOrgControlCommandsTest, PasteAttributesAsksForAnOfflineFile) {
    PutItemsOnClipboard();
    Select(OnCard);
    SwapCard();
    m_pasteFlags = 0x08;
    m_replies = {IDCANCEL};
    ASSERT_TRUE(Run(CRSOrgControlCommands::PasteAttributes));
    EXPECT_EQ(BoxTexts(), std::vector<QString>{Text(13950)});
    EXPECT_TRUE(m_pastes.empty());
}

// Open hands the path, as one argument, to the desktop's opener when an application opens
// the file's type, and shows string 23 with the path when none does or the start fails.
TEST_F(RSOrgControlCommandsTest, OpenStartsTheDesktopsOpenerOrSaysNoApplicationOpensTheFile) {
    InstallDesktop();
    const QString sketch = m_env.Home() + u"/outside/it's a sketch.png"_qs;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(sketch, "PNG"));
    CTQResultSet set = SixOriginals();
    AddRecord(set, 7, STQFileDescriptor(CTQURI(sketch, false)), {u"own-8.jpg"});
    ASSERT_NE(OpenWith(set, Selector(true, false)), nullptr);
    struct Case {
        int row;
        bool startWorks;
        bool started;
        bool told;
    };
    const Case cases[] = {{Same, true, true, false}, {6, true, false, true}, {Wide, false, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        m_started.clear();
        m_shown.clear();
        m_startWorks = c.startWorks;
        Select(c.row);
        ASSERT_TRUE(Run(CRSOrgControlCommands::Open));
        const QString path = PathOf(c.row);
        const std::vector<QStringList> started = {{u"xdg-open"_qs, path}};
        EXPECT_EQ(m_started, c.started ? started : std::vector<QStringList>{});
        EXPECT_EQ(BoxTexts(), c.told ? std::vector<QString>{TQFormat(Text(23), path)} : std::vector<QString>{});
    }
}

// Edit, Open With and File Properties hand the original's path to the editor, the chooser
// and the file manager.
TEST_F(RSOrgControlCommandsTest, ShellCommandsHandOverThePath) {
    Select(OnCard);
    const QString path = PathOf(OnCard);
    for (const uint32_t id : {CRSOrgControlCommands::Edit, CRSOrgControlCommands::OpenWith,
                              CRSOrgControlCommands::FileProperties})
        ASSERT_TRUE(Run(id));
    EXPECT_EQ(m_shell, (std::vector<QString>{u"edit "_qs + path, u"with "_qs + path, u"properties "_qs + path}));
}

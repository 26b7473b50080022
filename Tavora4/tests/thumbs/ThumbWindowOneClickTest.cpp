#include "ThumbWindowToolsFixture.h"

#include "KSWindowMessage.h"
#include "KSWindowMessageEvent.h"
#include "TQWinEngine.h"
#include "thumbs/OCCCommand.h"

#include <QDir>
#include <algorithm>

namespace {

constexpr uintptr_t Click = CThumbWindow::OneClickClick;
constexpr uintptr_t ItemCommand = CThumbWindow::OneClickItemCommand;
constexpr int Unassign = CThumbWindow::UnassignImagesCommand;
constexpr int Unsplash = CThumbWindow::UnsplashImagesCommand;
// Commands of a button's menu that the actions do not know.
constexpr int SwitchToCategory = 34228;
constexpr int EditButtons = 35440;

} // namespace

// The tools fixture with a fourth plain category, splashers of one name twice ("Twice":
// Both, then Fourth; "Broken": Both, a removed category and Third, then Fourth; "Guarded":
// the system and the sealed category), a folder record at the outside folder that names
// other media (so that a copy there asks whether to add the folder), and the main window's
// script runs recorded.
class ThumbWindowOneClickTest : public ThumbWindowToolsTest {
protected:
    void SetUp() override {
        ThumbWindowToolsTest::SetUp();
        if (HasFatalFailure())
            return;
        m_fourth = AddCategory(u"Fourth"_qs, 0, {});
        ASSERT_EQ(m_engine.SetGroupSplashers({Splasher(u"Twice"_qs, {m_category}),
                                              Splasher(u"Broken"_qs, {m_category, m_removed, m_third}),
                                              Splasher(u"Twice"_qs, {m_fourth}), Splasher(u"Broken"_qs, {m_fourth}),
                                              Splasher(u"Guarded"_qs, {m_system, m_sealed})}),
                  TQErr::Ok);
        CTQFolder elsewhere(CTQURI(OutsidePath(), true), 0, 0);
        elsewhere.MediaID() = u"HOLIDAY"_qs;
        elsewhere.MediaSerial() = u"439041101"_qs;
        CTQEngine& core = m_engine;
        ASSERT_EQ(core.AddFolder(elsewhere), TQErr::Ok);
        m_elsewhere = elsewhere.Oid();
        SThumbWindowServices::Get().RunScript = [this](const QString& path) {
            scripts << path;
            return scriptRuns;
        };
        ShowHere();
    }

    // The button's action as the host hands it on, through the window's registered message.
    void Send(EOCCKind kind, const SOCCItem& item, uintptr_t type, int command) {
        const SOCCCommand record{kind, &item, command};
        const std::optional<intptr_t> reply = KSWindowMessageEvent::Send(
            &m_window, KSWindowMessage::Register(u"Tavora_ThumbOCCMsg"_qs), type, intptr_t(&record));
        EXPECT_TRUE(reply.has_value());
    }
    static std::vector<uint32_t> Without(std::vector<uint32_t> members, const std::vector<uint32_t>& files) {
        std::erase_if(members, [&files](uint32_t file) {
            return std::find(files.begin(), files.end(), file) != files.end();
        });
        return members;
    }
    bool Holds(uint32_t category, const std::vector<uint32_t>& files) {
        const std::vector<uint32_t> members = Members(category);
        return std::all_of(files.begin(), files.end(), [&members](uint32_t file) {
            return std::find(members.begin(), members.end(), file) != members.end();
        });
    }
    void SetMembership(uint32_t category, const std::vector<uint32_t>& files, bool member) {
        CTQGroup group;
        ASSERT_EQ(m_engine.GetGroup(category, group), TQErr::Ok);
        for (const uint32_t file : files) {
            if (member)
                group.Images().Set(file);
            else
                group.Images().Clear(file);
        }
        ASSERT_EQ(m_engine.SetGroup(group), TQErr::Ok);
    }
    std::vector<uint32_t> Categories() const { return {m_category, m_system, m_sealed, m_third, m_fourth}; }
    std::vector<std::vector<uint32_t>> AllMembers() {
        std::vector<std::vector<uint32_t>> all;
        for (const uint32_t category : Categories())
            all.push_back(Members(category));
        return all;
    }

    QStringList scripts;
    bool scriptRuns = true;
    uint32_t m_fourth = 0;
    uint32_t m_elsewhere = 0;
};

TEST_F(ThumbWindowOneClickTest, CategoryButtonsAssignUnassignSplashAndUnsplashAndRefuseProtectedCategories) {
    enum class EWhich { Third, System, Sealed, Twice, Guarded };
    struct Case {
        const char* name;
        EOCCKind kind;
        EWhich button;
        uintptr_t type;
        int command;
        bool before;
        bool after;
        int beeps;
    };
    const Case cases[] = {
        {"assign click", EOCCKind::Assign, EWhich::Third, Click, 0, false, true, 0},
        {"un-assign", EOCCKind::Assign, EWhich::Third, ItemCommand, Unassign, true, false, 0},
        {"assign, unsplash command", EOCCKind::Assign, EWhich::Third, ItemCommand, Unsplash, true, true, 0},
        {"assign, other command", EOCCKind::Assign, EWhich::Third, ItemCommand, SwitchToCategory, false, false, 0},
        {"system click", EOCCKind::Assign, EWhich::System, Click, 0, false, false, 1},
        {"system un-assign", EOCCKind::Assign, EWhich::System, ItemCommand, Unassign, true, true, 1},
        {"system, other command", EOCCKind::Assign, EWhich::System, ItemCommand, EditButtons, false, false, 1},
        {"sealed click", EOCCKind::Assign, EWhich::Sealed, Click, 0, false, false, 1},
        {"sealed un-assign", EOCCKind::Assign, EWhich::Sealed, ItemCommand, Unassign, true, true, 1},
        {"splash click", EOCCKind::Splash, EWhich::Twice, Click, 0, false, true, 0},
        {"unsplash", EOCCKind::Splash, EWhich::Twice, ItemCommand, Unsplash, true, false, 0},
        {"splash, un-assign command", EOCCKind::Splash, EWhich::Twice, ItemCommand, Unassign, false, true, 0},
        {"splash, other command", EOCCKind::Splash, EWhich::Twice, ItemCommand, SwitchToCategory, false, true, 0},
        {"splash into protected categories", EOCCKind::Splash, EWhich::Guarded, Click, 0, false, true, 0},
        {"unsplash protected categories", EOCCKind::Splash, EWhich::Guarded, ItemCommand, Unsplash, true, false, 0},
    };
    const std::vector<uint32_t> files{m_here[2], m_here[3]};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SOCCItem item;
        std::vector<uint32_t> touched;
        switch (c.button) {
        case EWhich::Third: item.Id = m_third; touched = {m_third}; break;
        case EWhich::System: item.Id = m_system; touched = {m_system}; break;
        case EWhich::Sealed: item.Id = m_sealed; touched = {m_sealed}; break;
        case EWhich::Twice: item.Target = u"Twice"_qs; touched = {m_category, m_fourth}; break;
        case EWhich::Guarded: item.Target = u"Guarded"_qs; touched = {m_system, m_sealed}; break;
        }
        for (const uint32_t category : Categories())
            SetMembership(category, files, c.before && std::count(touched.begin(), touched.end(), category) > 0);
        const std::vector<std::vector<uint32_t>> before = AllMembers();
        Select(files);
        ClearRecords();
        Send(c.kind, item, c.type, c.command);
        EXPECT_EQ(beeps, c.beeps);
        EXPECT_TRUE(boxes.empty());
        const std::vector<std::vector<uint32_t>> after = AllMembers();
        for (size_t i = 0; i < Categories().size(); ++i) {
            const uint32_t category = Categories()[i];
            SCOPED_TRACE(category);
            if (std::count(touched.begin(), touched.end(), category) > 0) {
                EXPECT_EQ(Holds(category, files), c.after);
                EXPECT_EQ(Without(after[i], files), Without(before[i], files)) << "the category's other files";
            } else {
                EXPECT_EQ(after[i], before[i]) << "a category of another button";
            }
        }
    }
}

TEST_F(ThumbWindowOneClickTest, TheOtherMembersOfACategoryStayWhenTheSelectionIsAssignedAndUnassigned) {
    const std::vector<uint32_t> both = Members(m_category);
    SOCCItem item(u"Both"_qs, m_category, QString());
    Select({m_here[5]});
    Send(EOCCKind::Assign, item, Click, 0);
    std::vector<uint32_t> expected = both;
    expected.push_back(m_here[5]);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Members(m_category), expected);
    Send(EOCCKind::Assign, item, ItemCommand, Unassign);
    EXPECT_EQ(Members(m_category), both);
}

TEST_F(ThumbWindowOneClickTest, ASplasherWhoseCategoryIsGoneIsLoggedAndTheNextSplasherOfTheNameStillApplies) {
    const std::vector<uint32_t> files{m_here[6], m_here[7]};
    Select(files);
    ClearRecords();
    const QString logBefore = LogText();
    Send(EOCCKind::Splash, SOCCItem(u"Broken"_qs, 1, u"Broken"_qs), Click, 0);
    EXPECT_TRUE(Holds(m_category, files)) << "the category before the removed one";
    EXPECT_FALSE(Holds(m_third, files)) << "the rest of that splasher is left";
    EXPECT_TRUE(Holds(m_fourth, files)) << "the next splasher of the name";
    const QString logged = LogText().mid(logBefore.size());
    EXPECT_TRUE(logged.contains(u"ThumbWindow"_qs)) << logged.toStdString();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(beeps, 0);
}

TEST_F(ThumbWindowOneClickTest, OnAReadOnlyDatabaseAnAssignOrSplashClickShowsTheErrorOnceAndChangesNothing) {
    Reopen(true);
    ShowHere();
    const std::vector<uint32_t> files{m_here[8], m_here[9]};
    struct Case {
        const char* name;
        EOCCKind kind;
        SOCCItem item;
    };
    const Case cases[] = {
        {"assign", EOCCKind::Assign, SOCCItem(u"Third"_qs, m_third, QString())},
        {"splash into two categories", EOCCKind::Splash, SOCCItem(u"Twice"_qs, 1, u"Twice"_qs)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::vector<uint32_t>> before = AllMembers();
        Select(files);
        ClearRecords();
        Send(c.kind, c.item, Click, 0);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].Style, MB_OK | MB_ICONERROR);
        EXPECT_EQ(boxes[0].Help, 19u);
        EXPECT_FALSE(boxes[0].Text.isEmpty());
        EXPECT_EQ(AllMembers(), before);
        EXPECT_EQ(beeps, 0);
    }
}

TEST_F(ThumbWindowOneClickTest, CopyAndMoveButtonsRunTheFileProcessorAndAskOnlyForAFolderTheDatabaseDoesNotIndex) {
    struct Case {
        const char* name;
        EOCCKind kind;
        uintptr_t type;
        int command;
        bool outside;
        int answer;
        bool asked;
        bool catalogued;
    };
    const Case cases[] = {
        {"copy click", EOCCKind::Copy, Click, 0, false, IDYES, false, true},
        {"copy command", EOCCKind::Copy, ItemCommand, SwitchToCategory, false, IDYES, false, true},
        {"move click", EOCCKind::Move, Click, 0, false, IDYES, false, true},
        {"copy to other media, No", EOCCKind::Copy, Click, 0, true, IDNO, true, false},
        {"copy to other media, Yes", EOCCKind::Copy, Click, 0, true, IDYES, true, true},
    };
    int next = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t file = m_here[size_t(next++)];
        const QString name = QFileInfo(FilePath(file)).fileName();
        const QString folder = c.outside ? OutsidePath() : TargetPath();
        Select({file});
        ClearRecords();
        answers = {c.answer};
        Send(c.kind, SOCCItem(u"button"_qs, c.outside ? m_elsewhere : m_targetFolder, QString()), c.type, c.command);
        ASSERT_EQ(boxes.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(boxes[0].Help, 133u);
            EXPECT_TRUE(boxes[0].Text.contains(OutsidePath())) << boxes[0].Text.toStdString();
        }
        EXPECT_TRUE(OnDisk(folder).contains(name));
        EXPECT_EQ(OnDisk(m_pictures.Folder()).contains(name), c.kind == EOCCKind::Copy);
        const uint32_t indexed = IndexedFolder(folder);
        EXPECT_EQ(indexed != 0, c.catalogued);
        if (indexed != 0) {
            EXPECT_TRUE(InDatabase(indexed).contains(name));
        }
    }
    EXPECT_EQ(InDatabase(m_folder), OnDisk(m_pictures.Folder()));
}

TEST_F(ThumbWindowOneClickTest, AScriptButtonRunsTheScriptBelowTheScriptsFolderAndBeepsWhenItCannot) {
    struct Case {
        const char* name;
        QString folder;
        QString target;
        uintptr_t type;
        bool runs;
        QString path;
    };
    const Case cases[] = {
        {"slashes", u"C:/Scripts"_qs, u"tools\\a.bas"_qs, Click, true, u"C:/Scripts/tools\\a.bas"_qs},
        {"backslashes", u"C:\\Scripts"_qs, u"a.bas"_qs, Click, true, u"C:\\Scripts\\a.bas"_qs},
        {"trailing slash", u"/home/user/scripts/"_qs, u"b.bas"_qs, Click, true, u"/home/user/scripts/b.bas"_qs},
        {"trailing backslash", u"C:\\Scripts\\"_qs, u"b.bas"_qs, ItemCommand, true, u"C:\\Scripts\\b.bas"_qs},
        {"the script fails", u"/home/user/scripts"_qs, u"gone.bas"_qs, Click, false, u"/home/user/scripts/gone.bas"_qs},
    };
    Select({m_here[0]});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().ScriptFolder = c.folder;
        scriptRuns = c.runs;
        ClearRecords();
        scripts.clear();
        Send(EOCCKind::Script, SOCCItem(u"script"_qs, 1, c.target), c.type, c.type == Click ? 0 : SwitchToCategory);
        EXPECT_EQ(scripts, QStringList{c.path});
        EXPECT_EQ(beeps, c.runs ? 0 : 1);
    }
}

TEST_F(ThumbWindowOneClickTest, WithoutASelectionOrWithARecordThatNamesNothingNoButtonDoesAnything) {
    // No folder has this OID; the category was removed; no splasher has the name.
    const SOCCItem goneFolder(u"gone"_qs, 0x7FFFFFF0, QString());
    const SOCCItem goneCategory(u"gone"_qs, m_removed, QString());
    const SOCCItem nobody(u"nobody"_qs, 1, u"Nobody"_qs);
    const SOCCItem lowerCase(u"twice"_qs, 1, u"twice"_qs);
    const SOCCItem third(u"third"_qs, m_third, QString());
    struct Case {
        const char* name;
        EOCCKind kind;
        const SOCCItem* item;
        uintptr_t type;
        int command;
        bool logged;
    };
    const Case cases[] = {
        {"copy to a folder that is gone", EOCCKind::Copy, &goneFolder, Click, 0, false},
        {"move to a folder that is gone", EOCCKind::Move, &goneFolder, ItemCommand, SwitchToCategory, false},
        {"assign to a category that is gone", EOCCKind::Assign, &goneCategory, Click, 0, true},
        {"splash with no splasher of the name", EOCCKind::Splash, &nobody, Click, 0, false},
        {"splasher names compare exactly", EOCCKind::Splash, &lowerCase, Click, 0, false},
        {"no item", EOCCKind::Assign, nullptr, Click, 0, false},
        {"an unknown message code", EOCCKind::Assign, &third, 3, 0, false},
        {"the width message code", EOCCKind::Assign, &third, 0, 0, false},
        {"a command report without a command", EOCCKind::Assign, &third, ItemCommand, 0, false},
        {"an unknown kind", EOCCKind(7), &third, Click, 0, false},
    };
    Select({m_here[0], m_here[1]});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::vector<uint32_t>> before = AllMembers();
        const QStringList pictures = OnDisk(m_pictures.Folder());
        const QString logBefore = LogText();
        ClearRecords();
        scripts.clear();
        const SOCCCommand record{c.kind, c.item, c.command};
        KSWindowMessageEvent::Send(&m_window, CThumbWindow::OneClickMessage(), c.type, intptr_t(&record));
        EXPECT_EQ(AllMembers(), before);
        EXPECT_EQ(OnDisk(m_pictures.Folder()), pictures);
        EXPECT_TRUE(OnDisk(TargetPath()).isEmpty());
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(beeps, 0);
        EXPECT_TRUE(scripts.isEmpty());
        EXPECT_EQ(LogText().size() > logBefore.size(), c.logged);
    }
    EXPECT_EQ(KSWindowMessageEvent::Send(&m_window, CThumbWindow::OneClickMessage(), Click, 0), intptr_t(0))
        << "a message without a record";

    // Nothing selected and nothing focused: no kind of button does anything.
    m_window.ShowFiles({}, m_folder, 1.0);
    std::vector<uint32_t> none;
    ASSERT_FALSE(m_window.GetSelectedFiles(none));
    const std::vector<std::vector<uint32_t>> before = AllMembers();
    ClearRecords();
    for (const EOCCKind kind : {EOCCKind::Copy, EOCCKind::Move, EOCCKind::Assign, EOCCKind::Splash, EOCCKind::Script}) {
        const SOCCItem item(u"any"_qs, kind == EOCCKind::Assign ? m_third : m_targetFolder, u"Twice"_qs);
        m_window.RunOneClickAction(Click, SOCCCommand{kind, &item, 0});
        m_window.RunOneClickAction(ItemCommand, SOCCCommand{kind, &item, Unassign});
    }
    EXPECT_EQ(AllMembers(), before);
    EXPECT_TRUE(OnDisk(TargetPath()).isEmpty());
    EXPECT_TRUE(scripts.isEmpty());
    EXPECT_EQ(beeps, 0);
    EXPECT_TRUE(boxes.empty());
}

/*
 * Runs the panel's open and save commands against preset files on disk, with canned answers in
 * place of the file dialogs. A test sets the path to be chosen, sends a command to the panel and
 * then compares the file's bytes or the editor's text. The fixture installs the dialog handler,
 * then makes the panel with one photo in edit mode. The damage test also calls the preset reader
 * directly, without the panel.
 */
#include "thumbs/ThumbPanelPreset.h"
#include "ByteMutations.h"
#include "TQCmdUI.h"
#include "TQFile.h"
#include "TQProfile.h"
#include "ThumbPropPanelFixture.h"
#include "thumbs/ThumbPropIPTCEdit.h"

#include <random>

namespace {

constexpr uint32_t OpenFileCommand = 57601;
constexpr uint32_t SaveFileCommand = 57603;

// Builds the expected file: the little-endian mark, then two bytes for each UTF-16 unit. size()
// counts units, not characters, so U+1D11E adds four bytes. The units are copied in host order,
// which fits the mark on a little-endian machine.
QByteArray Utf16Bytes(const QString& text) {
    return QByteArray("\xFF\xFE", 2) +
           QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

// The panels over a presets folder of the user, with the file dialogs answered by the
// test: each records the folder it started in and gives the chosen path.
class ThumbPanelPresetTest : public ThumbPropPanelTest {
protected:
    ThumbPanelPresetTest() {
        Data().PresetFolder = Presets();
        QDir().mkpath(Presets());
        CTQGUIHTMLWnd::Dialogs dialogs;
        dialogs.file = [this](bool open, const QString& folder, const QString& filter,
                              const QString& suffix) {
            starts.push_back(folder);
            lastOpen = open;
            lastFilter = filter;
            lastSuffix = suffix;
            return chosen;
        };
        CTQGUIHTMLWnd::SetDialogs(std::move(dialogs));
        m_panel = Make<CThumbPropIPTCEdit>();
        m_panel->SetFiles({m_photo}, m_photo);
        m_panel->SetEditMode(true);
    }
    // The handler captures this fixture, so it is replaced before the members it writes to are
    // destroyed.
    ~ThumbPanelPresetTest() override { CTQGUIHTMLWnd::SetDialogs({}); }

    QString Presets() const { return m_env.AppData() + u"Presets/"_qs; }
    void Command(uint32_t id) { m_panel->OnCmdMsg(id, CN_COMMAND, nullptr); }

    std::unique_ptr<CThumbPropIPTCEdit> m_panel;
    // The path the next dialog gives back; an empty one stands for Cancel.
    QString chosen;
    QStringList starts;
    bool lastOpen = false;
    QString lastFilter;
    QString lastSuffix;
};

} // namespace

TEST_F(ThumbPanelPresetTest, APresetHoldsExactlyTheEditorText) {
    // Line breaks, characters outside ASCII, a surrogate pair and an empty text. The second text
    // has 23 units, so its file has 2 + 46 = 48 bytes. The empty text must stay last, because the
    // size check after the loop looks at the file it leaves.
    const QString texts[] = {
        u"<b>{Image.IPTC.Headline}</b>\r\n<i>{Image.Name}</i>\r\n"_qs,
        u"Gr\u00FC\u00DFe \u20AC \U0001D11E\t{Image.Name}"_qs,
        QString(),
    };
    chosen = Presets() + u"mine.ksm"_qs;
    for (const QString& text : texts) {
        m_panel->Editor()->setPlainText(text);
        Command(SaveFileCommand);
        EXPECT_EQ(ReadFile(chosen), Utf16Bytes(text));
        // Other text goes in before opening, or the comparison would pass on what the editor still
        // held.
        m_panel->Editor()->setPlainText(u"something else"_qs);
        Command(OpenFileCommand);
        EXPECT_EQ(m_panel->GetText(), text);
    }
    // The empty template is the mark alone.
    EXPECT_EQ(ReadFile(chosen).size(), 2);
    EXPECT_EQ(lastFilter, u"Panel Presets (*.ksm) (*.ksm)"_qs);
    EXPECT_EQ(lastSuffix, u"ksm"_qs);
}

TEST_F(ThumbPanelPresetTest, PresetsOfOtherToolsOpen) {
    // The literals are split before the "e" because a \x escape takes in every hex digit that
    // follows: \x9Fe would be one escape.
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"\xEF\xBB\xBF<b>Gr\xC3\xBC\xC3\x9F"
         "e</b>\r\n",
         u"<b>Gr\u00FC\u00DFe</b>\r\n"_qs},
        // No mark: the ANSI code page, Windows-1252.
        {"<b>Gr\xFC\xDF"
         "e \x80</b>\r\n{Image.Name}",
         u"<b>Gr\u00FC\u00DFe \u20AC</b>\r\n{Image.Name}"_qs},
    };
    chosen = Presets() + u"other.ksm"_qs;
    for (const auto& c : cases) {
        // The UTF-8 mark must not show up in the text. In the file without a mark, byte 80 has to
        // become the euro sign, which tells Windows-1252 from Latin-1.
        WriteFile(chosen, c.bytes);
        Command(OpenFileCommand);
        EXPECT_EQ(m_panel->GetText(), c.text);
    }
}

TEST_F(ThumbPanelPresetTest, TheDialogsStartInThePresetsFolderThenInTheLastOne) {
    const QString elsewhere = m_dir.Path(u"elsewhere");
    QDir().mkpath(elsewhere);
    chosen = elsewhere + u"/saved.ksm"_qs;
    Command(SaveFileCommand);
    // Cancelled: nothing changes.
    chosen.clear();
    Command(OpenFileCommand);
    ASSERT_EQ(starts.size(), 2);
    EXPECT_EQ(starts[0], Presets());
    EXPECT_EQ(starts[1], elsewhere + u'/');
    // The save stored its folder, with a slash at the end, and the cancelled open left that value
    // alone.
    EXPECT_EQ(CTQProfile::GetString(u"Settings\\HTMLEdit"_qs, u"LastDir"_qs), elsewhere + u'/');
}

TEST_F(ThumbPanelPresetTest, AFailedSaveIsLoggedAsAnError) {
    chosen = m_dir.Path(u"no/such/folder/mine.ksm");
    // Shows that the error found below comes from the save.
    EXPECT_FALSE(m_log.HadErrors());
    Command(SaveFileCommand);
    EXPECT_TRUE(m_log.HadErrors());
    EXPECT_FALSE(QFile::exists(chosen));
}

TEST_F(ThumbPanelPresetTest, OpeningAPresetAndSayingNoKeepsTheStoredTemplate) {
    const QString stored = Data().IPTCPanelTemplate;
    chosen = Presets() + u"other.ksm"_qs;
    ASSERT_TRUE(CTQFile::WriteTextFile(chosen, u"<b>other</b>"_qs, CTQFile::eEncodingUTF16LE));
    // Answers No to the question about the changed template; opening the preset has changed only
    // the editor so far.
    TQMessageBox::SetHandler([](const QString&, uint32_t, uint32_t) { return IDNO; });
    Command(OpenFileCommand);
    EXPECT_EQ(m_panel->GetText(), u"<b>other</b>"_qs);
    m_panel->SetEditMode(false);
    EXPECT_EQ(Data().IPTCPanelTemplate, stored);
    EXPECT_TRUE(Shown(*m_panel).contains(u"Tom & Jerry"_qs));
}

// Damaged and wild preset files open as some text or not at all; never a crash or hang.
TEST_F(ThumbPanelPresetTest, DamagedPresetsMeetAMutationTest) {
    // One seed for each way of decoding: UTF-16 with a mark, UTF-8 with a mark, and no mark.
    const QByteArray valid[] = {
        Utf16Bytes(String(1500)),
        QByteArray("\xEF\xBB\xBF<b>{Image.Name}</b>\r\n\xE2\x82\xAC"),
        QByteArray("<b>Gr\xFC\xDF"
                   "e</b>\r\n"),
    };
    const QString path = Presets() + u"damaged.ksm"_qs;
    int read = 0;
    int mutations = 0;
    for (const QByteArray& bytes : valid) {
        for (const QByteArray& damaged : ByteMutations(bytes, {}, 93, 60)) {
            WriteFile(path, damaged);
            QString text;
            read += CThumbPanelPreset::Read(path, text) ? 1 : 0;
            // No decoding makes more UTF-16 units than there are bytes: the euro sign takes three
            // bytes in UTF-8 and gives one unit.
            EXPECT_LE(text.size(), damaged.size());
            ++mutations;
        }
    }
    // Damage alone is no reason to refuse a file, so each read has to succeed.
    EXPECT_EQ(read, mutations);
    // Through the editor, a few.
    chosen = path;
    for (const QByteArray& damaged : ByteMutations(valid[0], {}, 7, 8)) {
        WriteFile(path, damaged);
        Command(OpenFileCommand);
        // The doubled bound leaves room for line breaks that grow from one character to CRLF in
        // the editor.
        EXPECT_LE(m_panel->GetText().size(), 2 * damaged.size());
    }
    // 10 MB of random bytes.
    std::mt19937 random(93);
    QByteArray wild(10 * 1024 * 1024, Qt::Uninitialized);
    for (char& byte : wild)
        byte = char(random());
    WriteFile(path, wild);
    QString text;
    EXPECT_TRUE(CThumbPanelPreset::Read(path, text));
    EXPECT_LE(text.size(), wild.size());
    // A file far larger than any template is refused before it is read.
    QFile huge(path);
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // One byte over the limit, set by resizing, so no content has to be written.
    ASSERT_TRUE(huge.resize(CThumbPanelPreset::MaxFileSize + 1));
    huge.close();
    EXPECT_FALSE(CThumbPanelPreset::Read(path, text));
    // The text still held the random file's content, so this shows that a refused read empties it.
    EXPECT_EQ(text, QString());
    // A preset that cannot be read leaves the editor as it was.
    m_panel->Editor()->setPlainText(u"kept"_qs);
    chosen = Presets() + u"missing.ksm"_qs;
    Command(OpenFileCommand);
    EXPECT_EQ(m_panel->GetText(), u"kept"_qs);
    EXPECT_FALSE(CThumbPanelPreset::Read(chosen, text));
    EXPECT_EQ(text, QString());
}

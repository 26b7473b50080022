/*
 * Drives the IPTC, EXIF, XMP and user panels through file changes, commands, mode switches and Qt
 * events, and checks the page, the enabled and pending states and the stored template. In view
 * mode a panel takes its template from the settings, puts the shown file's values in place of the
 * names in braces and displays the result. In edit mode it holds the template's source, which
 * leaving the mode stores or discards according to the answer in a message box. A template changed
 * in the settings therefore appears after the next SetFiles, and failures are looked for in the
 * engine log.
 */
#include "TQCmdUI.h"
#include "TQProfile.h"
#include "ThumbPropPanelFixture.h"
#include "foundation/TQResources.h"
#include "res/Tavora4Menus.h"
#include "thumbs/ThumbPropEXIFEdit.h"
#include "thumbs/ThumbPropHTMLResources.h"
#include "thumbs/ThumbPropIPTCEdit.h"
#include "thumbs/ThumbPropUser.h"
#include "thumbs/ThumbPropXMPEdit.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QTextCursor>
#include <algorithm>
#include <map>
#include <stdexcept>

namespace {

// The first command toggles edit mode, the second copies the shown page, and the third puts a
// picked variable name at the cursor.
constexpr uint32_t ConfigureCommand = 35400;
constexpr uint32_t CopyCommand = 57634;
constexpr uint32_t InsertVarCommand = 41011;

// Hands the command straight to the panel, so a test needs neither an open menu nor a key press.
void Command(CThumbPropHTMLBase& panel, uint32_t id) {
    panel.OnCmdMsg(id, CN_COMMAND, nullptr);
}

// A panel whose context menu records its items and picks nothing.
template <class Panel> class MenuPanel : public Panel {
public:
    using Panel::Panel;

    // Replaces the real popup, which would wait for a user. Returning 0 stands for no choice, so
    // no command follows and the test can inspect the lists.
    uint32_t TrackPopupMenu(QMenu& menu, const QPoint&) override {
        items.clear();
        for (QAction* action : menu.actions())
            items.push_back(action->isSeparator() ? u"-"_qs : action->text());
        // Separators are left out here but kept in items, so the two lists do not share indexes:
        // Copy, separator and Configure give three items and two flags.
        enabled.clear();
        for (QAction* action : menu.actions())
            if (!action->isSeparator())
                enabled.push_back(action->isEnabled());
        return 0;
    }

    QStringList items;
    std::vector<bool> enabled;
};

// A document whose IPTC record cannot be had.
class ThrowingDocument : public ImgVarDocument {
public:
    using ImgVarDocument::ImgVarDocument;
    // Fails in the middle of a refresh, at the point where the panel asks for the record.
    CIPTC* GetIPTC() override { throw std::runtime_error("no IPTC record"); }
};

} // namespace

// No event loop runs between SetFiles and the checks, so a visible panel has to refresh within the
// call itself.
TEST_F(ThumbPropPanelTest, ClickingAPhotoShowsItsIPTCAndEXIFData) {
    auto iptc = Make<CThumbPropIPTCEdit>();
    auto exif = Make<CThumbPropEXIFEdit>();
    iptc->SetFiles({m_photo}, m_photo);
    exif->SetFiles({m_photo}, m_photo);
    const QString shown = Shown(*iptc);
    EXPECT_TRUE(shown.contains(u"Ann Author"_qs)) << (shown).toStdString();
    EXPECT_TRUE(shown.contains(u"Tom & Jerry"_qs)) << (shown).toStdString();
    EXPECT_TRUE(shown.contains(QStringView(Caption))) << (shown).toStdString();
    EXPECT_TRUE(iptc->isEnabled());
    EXPECT_TRUE(iptc->HasData());
    EXPECT_TRUE(Shown(*exif).contains(u"Kestrel"_qs)) << (Shown(*exif)).toStdString();
    EXPECT_TRUE(exif->isEnabled());
    EXPECT_FALSE(iptc->IsPending());
}

// The message is a passing state: the panel still counts as pending while it shows it, and the
// refresh on the next show replaces it with an empty page.
TEST_F(ThumbPropPanelTest, AFileWithoutIPTCSupportSaysSoUntilTheNextRefresh) {
    auto iptc = Make<CThumbPropIPTCEdit>();
    iptc->SetFiles({m_png}, m_png);
    EXPECT_EQ(Shown(*iptc).trimmed(), u"Image has no IPTC information."_qs);
    EXPECT_TRUE(iptc->GetText().contains(u"<tr height=\"288\">"_qs))
        << (iptc->GetText()).toStdString();
    EXPECT_FALSE(iptc->isEnabled());
    EXPECT_FALSE(iptc->HasData());
    EXPECT_TRUE(iptc->IsPending());
    // Pages switched away and back.
    iptc->hide();
    iptc->show();
    EXPECT_EQ(Shown(*iptc), QString());
    EXPECT_FALSE(iptc->IsPending());
}

// A hidden panel notes the new file but does no work for it; the show event catches up.
TEST_F(ThumbPropPanelTest, AHiddenPanelRefreshesWhenItIsShown) {
    auto iptc = Make<CThumbPropIPTCEdit>();
    iptc->hide();
    iptc->SetFiles({m_photo}, m_photo);
    EXPECT_TRUE(iptc->IsPending());
    EXPECT_FALSE(Shown(*iptc).contains(u"Tom"_qs));
    iptc->show();
    EXPECT_TRUE(Shown(*iptc).contains(u"Tom & Jerry"_qs));
}

TEST_F(ThumbPropPanelTest, TemplatesExpandAsTheyAreWritten) {
    const struct {
        QString templateText;
        QString shown;
    } cases[] = {
        {u"<b>{Image.Name}</b>"_qs, u"photo.jpg"_qs},
        // No "{": shown as it is.
        {u"<b>Just text</b> & more"_qs, u"Just text & more"_qs},
        // A name no table knows is dropped.
        {u"<b>[{Image.NoSuchThing}]</b>"_qs, u"[]"_qs},
        {u"<i>{Image.IPTC.Headline}</i>"_qs, u"Tom & Jerry"_qs},
    };
    // The constructor's number selects the template slot, so this panel reads PanelTemplates[1].
    // It serves every case, which also requires SetFiles to rebuild the page when the file stays
    // the same.
    auto user = Make<CThumbPropUser>(1);
    for (const auto& c : cases) {
        Data().PanelTemplates[1] = c.templateText;
        user->SetFiles({m_photo}, m_photo);
        EXPECT_EQ(Shown(*user), c.shown) << (c.templateText).toStdString();
    }
}

TEST_F(ThumbPropPanelTest, AnEXIFTemplateWithoutAHashShowsNothing) {
    // The template is otherwise valid and names a field the photo has, so the empty page comes
    // from the missing "#" alone.
    Data().EXIFPanelTemplate = u"<b>{Image.EXIF.Make}</b>"_qs;
    auto exif = Make<CThumbPropEXIFEdit>();
    for (const uint32_t file : {m_photo, m_png}) {
        exif->SetFiles({file}, file);
        EXPECT_EQ(Shown(*exif), QString());
    }
    // The colour attribute supplies the "#"; the variable is the same as before and now shows its
    // value.
    Data().EXIFPanelTemplate = u"<font color=\"#000000\">{Image.EXIF.Make}</font>"_qs;
    exif->SetFiles({m_photo}, m_photo);
    EXPECT_EQ(Shown(*exif), u"Kestrel"_qs);
}

TEST_F(ThumbPropPanelTest, ValuesAreShownAsTypedAndNeverAsMarkup) {
    // A caption that looks like an image tag: inserted without escaping, it would become an image
    // in the page and vanish from its plain text.
    const QString image = u"<img src=\"/dev/zero\">"_qs;
    const QString path = m_dir.Path(u"photos/photo.jpg");
    // Replaces the file on disk under its existing catalogue entry, so the panels read the new
    // caption for the same id.
    WriteFile(path, PhotoJpeg(image));
    const struct {
        QString templateText;
        QString shown;
    } cases[] = {
        {u"<p>{Image.IPTC.Headline}</p>"_qs, u"Tom & Jerry"_qs},
        {u"<p>{Image.IPTC.Caption/Abstract}</p>"_qs, image},
        // The category lists are HTML by design.
        {u"<ul>{Image.CategoriesHTML}</ul>"_qs, u"Beach\nTravel"_qs},
    };
    auto user = Make<CThumbPropUser>(0);
    for (const auto& c : cases) {
        Data().PanelTemplates[0] = c.templateText;
        user->SetFiles({m_photo}, m_photo);
        EXPECT_EQ(Shown(*user), c.shown) << (c.templateText).toStdString();
    }
    // The caption's tag is text: the page holds no image.
    Data().PanelTemplates[0] = u"<p>{Image.IPTC.Caption/Abstract}</p>"_qs;
    user->SetFiles({m_photo}, m_photo);
    EXPECT_FALSE(user->GetText().contains(image));
    // Counted in the document's own HTML, where an escaped caption appears as "&lt;img" and does
    // not match.
    EXPECT_EQ(user->HtmlControl().document()->toHtml().count(u"<img"_qs), 0);
    // The two items of the list.
    Data().PanelTemplates[0] = u"<ul>{Image.CategoriesHTML}</ul>"_qs;
    user->SetFiles({m_photo}, m_photo);
    // Each list item is one text block. Had the list markup been escaped, its tags would have
    // shown up as text in the comparison above.
    EXPECT_EQ(user->HtmlControl().document()->blockCount(), 2);
}

TEST_F(ThumbPropPanelTest, ThePlainXMPTemplateKeepsItsLinesAndTabs) {
    auto xmp = Make<CThumbPropXMPEdit>();
    xmp->SetFiles({m_photo}, m_photo);
    const QStringList lines = Shown(*xmp).split(u'\n');
    ASSERT_GE(lines.size(), 6) << (Shown(*xmp)).toStdString();
    EXPECT_TRUE(lines[0].startsWith(u"CreationDate:\t"_qs)) << (lines[0]).toStdString();
    EXPECT_EQ(lines[1], u"Description:\tSea description"_qs);
    EXPECT_EQ(lines[2], u"Title:\t\tSea title"_qs);
    EXPECT_TRUE(lines[3].startsWith(u"Description\t"_qs)) << (lines[3]).toStdString();
    EXPECT_EQ(lines[4], QString());
    EXPECT_EQ(lines[5], u"To add more elements here, go to Options > Preferences > XMP"_qs);
}

TEST_F(ThumbPropPanelTest, SeveralFilesShowTheFocusedOrTheFirst) {
    auto iptc = Make<CThumbPropIPTCEdit>();
    auto xmp = Make<CThumbPropXMPEdit>();
    // The first file: the photo.
    iptc->SetFiles({m_photo, m_png}, 0);
    // A focus of 0 means that none of the files is focused, and the first in the list is used.
    EXPECT_EQ(iptc->GetShownFile(), m_photo);
    EXPECT_TRUE(Shown(*iptc).contains(u"Tom & Jerry"_qs));
    // The focused PNG: no format check and no text of it, just an empty panel.
    iptc->SetFiles({m_photo, m_png}, m_png);
    // The same PNG given alone shows the "no IPTC information" text; within a selection of several
    // files it leaves the page empty.
    EXPECT_EQ(Shown(*iptc), QString());
    EXPECT_FALSE(iptc->isEnabled());
    // The XMP panel shows the focused file among several.
    Data().XMPPanelTemplate = u"<b>{Image.Name}</b>"_qs;
    // The photo is second in the list, so showing its name proves that the focus decides and not
    // the order.
    xmp->SetFiles({m_png, m_photo}, m_photo);
    EXPECT_EQ(Shown(*xmp), u"photo.jpg"_qs);
    EXPECT_TRUE(xmp->isEnabled());
}

TEST_F(ThumbPropPanelTest, CopyInViewModeTakesTheShownPage) {
    auto iptc = Make<CThumbPropIPTCEdit>();
    iptc->SetFiles({m_photo}, m_photo);
    // Clearing first ensures that text left by an earlier copy cannot satisfy the checks.
    QGuiApplication::clipboard()->clear();
    Command(*iptc, CopyCommand);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    const QString html = QString::fromUtf8(data->data(u"text/html"_qs));
    // The clipboard carries HTML, so the ampersand appears in its escaped form, unlike in the
    // plain text from Shown. The variable's name must be gone, as the page is copied and not its
    // template.
    EXPECT_TRUE(html.contains(u"Tom &amp; Jerry"_qs)) << (html).toStdString();
    EXPECT_FALSE(html.contains(u"{Image.IPTC.Headline}"_qs));
}

TEST_F(ThumbPropPanelTest, TheContextMenusOfBothModes) {
    auto iptc = Make<MenuPanel<CThumbPropIPTCEdit>>();
    iptc->SetFiles({m_photo}, m_photo);
    // One event serves both modes; the menu is chosen by the panel's mode at the time the event
    // arrives.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(10, 10),
                            iptc->mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(iptc.get(), &click);
    EXPECT_EQ(iptc->items, (QStringList{u"&Copy\tCtrl+C"_qs, u"-"_qs, u"C&onfigure"_qs}));
    EXPECT_EQ(iptc->enabled, (std::vector<bool>{true, true}));
    Command(*iptc, ConfigureCommand);
    ASSERT_TRUE(iptc->GetEditMode());
    QCoreApplication::sendEvent(iptc.get(), &click);
    // The count includes separators and is asserted because fixed positions are read next.
    ASSERT_EQ(iptc->items.size(), 20);
    EXPECT_EQ(iptc->items.front(), u"O&pen File\tCtrl+O"_qs);
    EXPECT_EQ(iptc->items[2], u"C&opy\tCtrl+C"_qs);
    EXPECT_EQ(iptc->items[6], u"-"_qs);
    // This item parts its text from its key with a line feed where the others checked here use a
    // tab.
    EXPECT_EQ(iptc->items.back(), u"Insert Va&riable\nCtrl+R"_qs);
    // Configure again leaves edit mode.
    Command(*iptc, ConfigureCommand);
    EXPECT_FALSE(iptc->GetEditMode());
    EXPECT_TRUE(Shown(*iptc).contains(u"Tom & Jerry"_qs));
}

// The editor's first text comes from the stored template, else from the preset file, else from the
// built-in string. The first case supplies both a stored text and a preset, to show that the
// stored one wins.
TEST_F(ThumbPropPanelTest, CustomizeStartsWithTheStoredTemplateOrADefault) {
    const QString preset = m_env.AppData() + u"Presets/tq_iptc_panel.ksm"_qs;
    QDir().mkpath(m_env.AppData() + u"Presets"_qs);
    Data().PresetFolder = m_env.AppData() + u"Presets/"_qs;
    const struct {
        QString stored;
        QString presetFile;
        QString editor;
    } cases[] = {
        {u"<b>{Image.IPTC.Headline}</b>"_qs, u"<i>preset</i>"_qs,
         u"<b>{Image.IPTC.Headline}</b>"_qs},
        {QString(), u"<i>preset</i>\r\n"_qs, u"<i>preset</i>\r\n"_qs},
        {QString(), QString(), String(1500)},
    };
    for (const auto& c : cases) {
        // Removes the file of the previous case; the third case would otherwise find the second
        // one's preset and never reach the built-in string.
        QFile::remove(preset);
        if (!c.presetFile.isEmpty()) {
            ASSERT_TRUE(CTQFile::WriteTextFile(preset, c.presetFile, CTQFile::eEncodingUTF16LE));
        }
        Data().IPTCPanelTemplate = c.stored;
        auto iptc = Make<CThumbPropIPTCEdit>();
        iptc->SetFiles({m_photo}, m_photo);
        Command(*iptc, ConfigureCommand);
        EXPECT_TRUE(iptc->GetEditMode());
        // The text is compared with its "\r\n" intact, so loading a preset must not alter its line
        // ends.
        EXPECT_EQ(iptc->GetText(), c.editor);
        EXPECT_TRUE(iptc->Editor()->isVisible());
    }
}

TEST_F(ThumbPropPanelTest, LeavingEditModeAsksAndStoresOrPutsBack) {
    Data().IPTCPanelTemplate = u"<b>{Image.IPTC.Headline}</b>"_qs;
    const struct {
        int answer;
        QString stored;
        QString shown;
    } cases[] = {
        {IDYES, u"<i>{Image.IPTC.By-line}</i>"_qs, u"Ann Author"_qs},
        {IDNO, u"<b>{Image.IPTC.Headline}</b>"_qs, u"Tom & Jerry"_qs},
    };
    for (const auto& c : cases) {
        // Restores the starting template, because the case answered with yes has stored another.
        Data().IPTCPanelTemplate = u"<b>{Image.IPTC.Headline}</b>"_qs;
        std::vector<std::pair<QString, uint32_t>> boxes;
        // The handler answers at once, so SetEditMode(false) has asked, stored or discarded, and
        // redrawn by the time it returns.
        TQMessageBox::SetHandler([&](const QString& text, uint32_t style, uint32_t) {
            boxes.emplace_back(text, style);
            return c.answer;
        });
        auto iptc = Make<CThumbPropIPTCEdit>();
        iptc->SetFiles({m_photo}, m_photo);
        iptc->SetEditMode(true);
        // The draft names another field than the stored template, so the page tells which one is
        // in use: "Ann Author" for the draft, "Tom & Jerry" for the stored one.
        iptc->Editor()->setPlainText(u"<i>{Image.IPTC.By-line}</i>"_qs);
        iptc->SetEditMode(false);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].first, u"Do you want to save your changes?"_qs);
        EXPECT_EQ(boxes[0].second, uint32_t(MB_YESNO | MB_ICONQUESTION));
        EXPECT_EQ(Data().IPTCPanelTemplate, c.stored);
        EXPECT_FALSE(iptc->GetEditMode());
        EXPECT_EQ(Shown(*iptc), c.shown);
    }
}

TEST_F(ThumbPropPanelTest, LeavingWithoutChangesAsksOnlyForAnEmptyStoredTemplate) {
    int asked = 0;
    TQMessageBox::SetHandler([&](const QString&, uint32_t, uint32_t) {
        ++asked;
        return IDNO;
    });
    // The first template spans two lines with "\r\n", so the editor's own form of line ends must
    // not count as a change. The second is empty while the editor opens with a default, which
    // differs from what is stored and so leads to one question.
    const struct {
        QString stored;
        int asks;
    } cases[] = {{u"<b>{Image.IPTC.Headline}</b>\r\nmore"_qs, 0}, {QString(), 1}};
    for (const auto& c : cases) {
        asked = 0;
        Data().IPTCPanelTemplate = c.stored;
        auto iptc = Make<CThumbPropIPTCEdit>();
        iptc->SetFiles({m_photo}, m_photo);
        iptc->SetEditMode(true);
        iptc->SetEditMode(false);
        EXPECT_EQ(asked, c.asks) << (c.stored).toStdString();
        // Holds in both cases: nothing was asked in the first, and the answer no in the second
        // leaves the stored template empty.
        EXPECT_EQ(Data().IPTCPanelTemplate, c.stored);
    }
}

TEST_F(ThumbPropPanelTest, EditModeOutlivesFileChanges) {
    Data().PanelTemplates[2] = u"<b>{Image.Name}</b>"_qs;
    auto user = Make<CThumbPropUser>(2);
    // Both kinds are tried because the IPTC panel has a special text for unsupported files, while
    // the user panel expands its template for any file.
    auto iptc = Make<CThumbPropIPTCEdit>();
    for (CThumbPropHTMLBase* panel : {static_cast<CThumbPropHTMLBase*>(user.get()),
                                      static_cast<CThumbPropHTMLBase*>(iptc.get())}) {
        panel->SetFiles({m_photo}, m_photo);
        panel->SetEditMode(true);
        panel->Editor()->setPlainText(u"<i>draft</i>"_qs);
        // Neither the "no information" text nor an empty page replaces the draft.
        panel->SetFiles({m_png}, m_png);
        // An empty selection must spare the draft too, although in view mode there would be
        // nothing to show.
        panel->SetFiles({}, 0);
        EXPECT_EQ(panel->GetText(), u"<i>draft</i>"_qs);
        EXPECT_TRUE(panel->GetEditMode());
    }
}

TEST_F(ThumbPropPanelTest, InsertVariableTakesThePickedName) {
    // The picker returns the bare name; the panel adds the braces around it.
    CThumbPropHTMLBase::SetVarPicker([](QWidget*) { return u"Image.IPTC.Headline"_qs; });
    auto user = Make<CThumbPropUser>(0);
    user->SetFiles({m_photo}, m_photo);
    user->SetEditMode(true);
    user->Editor()->setPlainText(u"<b></b>"_qs);
    QTextCursor cursor = user->Editor()->textCursor();
    // Position 3 lies just behind "<b>", so the variable must land between the two tags.
    cursor.setPosition(3);
    user->Editor()->setTextCursor(cursor);
    Command(*user, InsertVarCommand);
    EXPECT_EQ(user->GetText(), u"<b>{Image.IPTC.Headline}</b>"_qs);
    // A cancelled picker inserts nothing.
    CThumbPropHTMLBase::SetVarPicker([](QWidget*) { return QString(); });
    // An empty name means the picker was cancelled. The text still holds the earlier insertion, so
    // a second one or a stray "{}" would be noticed.
    Command(*user, InsertVarCommand);
    EXPECT_EQ(user->GetText(), u"<b>{Image.IPTC.Headline}</b>"_qs);
}

TEST_F(ThumbPropPanelTest, FocusLoadsTheTableOfTheMode) {
    auto user = Make<CThumbPropUser>(0);
    user->SetFiles({m_photo}, m_photo);
    QFocusEvent in(QEvent::FocusIn);
    QFocusEvent out(QEvent::FocusOut);
    // The events go directly to the control that fills the panel in this mode, so the test does
    // not depend on the desktop granting real focus.
    QCoreApplication::sendEvent(&user->HtmlControl(), &in);
    QCoreApplication::sendEvent(&user->HtmlControl(), &out);
    EXPECT_EQ(m_frame.tables, (std::vector<uint32_t>{733, 0}));
    // Emptied before the mode switch, so the comparison below also requires that the switch itself
    // asks for no table.
    m_frame.tables.clear();
    user->SetEditMode(true);
    QCoreApplication::sendEvent(user->Editor(), &in);
    QCoreApplication::sendEvent(user->Editor(), &out);
    EXPECT_EQ(m_frame.tables, (std::vector<uint32_t>{12005, 0}));
}

TEST_F(ThumbPropPanelTest, DamagedBlocksBlankThePanelsWithoutAMessage) {
    const QByteArray photo = ReadFile(m_dir.Path(u"photos/photo.jpg"));
    // These texts are the signatures at the start of the Photoshop block, which carries the IPTC
    // data, and of the EXIF block.
    const qsizetype iptcAt = photo.indexOf("Photoshop 3.0");
    const qsizetype exifAt = photo.indexOf("Exif");
    ASSERT_GT(iptcAt, 0);
    ASSERT_GT(exifAt, 0);
    auto iptc = Make<CThumbPropIPTCEdit>();
    auto exif = Make<CThumbPropEXIFEdit>();
    // The count is taken before the damage, so boxes recorded earlier do not matter.
    const size_t boxes = m_env.Boxes().size();

    // Ends the file 40 bytes after the start of the signature, inside the block, so a reader meets
    // a block whose announced length runs past the end of the file.
    WriteFile(m_dir.Path(u"photos/photo.jpg"), photo.left(iptcAt + 40));
    iptc->SetFiles({m_photo}, m_photo);
    EXPECT_FALSE(Shown(*iptc).contains(u"Tom"_qs)) << (Shown(*iptc)).toStdString();

    // Cut from the original bytes in memory and not from the file already shortened, so the EXIF
    // damage does not depend on the first cut.
    WriteFile(m_dir.Path(u"photos/photo.jpg"), photo.left(exifAt + 40));
    exif->SetFiles({m_photo}, m_photo);
    EXPECT_EQ(Shown(*exif), QString());
    EXPECT_FALSE(exif->isEnabled());
    EXPECT_EQ(m_env.Boxes().size(), boxes);
}

TEST_F(ThumbPropPanelTest, AFileWithoutAddressIsLoggedAndBlanksThePanel) {
    auto iptc = Make<CThumbPropIPTCEdit>();
    iptc->SetFiles({m_photo}, m_photo);
    // The page must hold text first, or the empty page below would prove nothing.
    ASSERT_FALSE(Shown(*iptc).isEmpty());
    // The log has no such entry yet, so the one found later must come from the call with the
    // unknown id.
    EXPECT_FALSE(EngineLogText().contains(u"ThumbPropWnd"_qs));
    iptc->SetFiles({987654}, 987654);
    EXPECT_EQ(Shown(*iptc), QString());
    // The engine's code for a file it does not know.
    EXPECT_TRUE(EngineLogText().contains(u"ThumbPropWnd"_qs)) << EngineLogText().toStdString();
    EXPECT_TRUE(EngineLogText().contains(u"10020"_qs)) << EngineLogText().toStdString();
}

// The keys the edit menu names are those of the editor's accelerator table.
TEST_F(ThumbPropPanelTest, TheEditMenusKeysAreItsAcceleratorTable) {
    // The menu can be built by its id only after registration.
    Tavora4Menus::Register();
    const std::unique_ptr<QMenu> menu = CTQResources::Menu(Tavora4Menus::PropPanelEditMenu);
    ASSERT_NE(menu, nullptr);
    std::map<QString, uint32_t> named;
    for (QAction* action : menu->actions()) {
        const QString text = action->text();
        // indexOf gives -1 for a missing character, so the maximum picks whichever separator the
        // item has. In "C&opy\tCtrl+C" that is 5, and the key text starts at 6; an item without a
        // key gives -1 and is skipped.
        const qsizetype tab = std::max(text.indexOf(u'\t'), text.indexOf(u'\n'));
        // "Crl+V" is the item's own spelling of Ctrl+V.
        if (tab > 0)
            named[text.mid(tab + 1).replace(u"Crl+"_qs, u"Ctrl+"_qs)] =
                CTQResources::CommandOf(action);
    }
    // toString writes keys in Qt's portable form, such as "Ctrl+C", which matches the menu's
    // spelling. Comparing whole maps catches a missing key on either side as well as a key tied to
    // a different command.
    std::map<QString, uint32_t> table;
    for (const auto& accel : ThumbPropHTMLResources::EditAccelerators())
        table[QKeySequence(accel.key).toString()] = accel.command;
    EXPECT_EQ(named, table);
}

// The ink of the page: the bounding box of its pixels darker than the paper (a disabled
// panel draws its text in grey).
static QRect InkBox(const QImage& image) {
    // Starts as a null rectangle, which uniting ignores, so a page without ink returns an empty
    // box; callers assert against that before using its coordinates.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 224)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST_F(ThumbPropPanelTest, TheNoInformationTextIsCentredAcrossThePanel) {
    auto iptc = Make<CThumbPropIPTCEdit>();
    iptc->SetFiles({m_png}, m_png);
    // Grabbing the viewport leaves out scroll bars and the frame, which would shift the centre or
    // count as ink.
    const QImage image = iptc->HtmlControl().viewport()->grab().toImage();
    const QRect ink = InkBox(image);
    ASSERT_FALSE(ink.isEmpty());
    // The tolerance is a tenth of the width: an image 400 pixels wide accepts a centre from 160 to
    // 240.
    EXPECT_NEAR(ink.center().x(), image.width() / 2, image.width() / 10);
}

TEST_F(ThumbPropPanelTest, ThePlainTemplatesTabsLineItsValuesUp) {
    // The labels differ in width and the values are the same, so the lines end at one column only
    // if the tab, and not the label, decides where the value starts.
    Data().XMPPanelTemplate = u"A:\t{Image.Name}\r\nLonger:\t{Image.Name}"_qs;
    auto xmp = Make<CThumbPropXMPEdit>();
    xmp->SetFiles({m_photo}, m_photo);
    ASSERT_EQ(Shown(*xmp), u"A:\tphoto.jpg\nLonger:\tphoto.jpg"_qs);
    const QImage image = xmp->HtmlControl().viewport()->grab().toImage();
    const QRect ink = InkBox(image);
    ASSERT_FALSE(ink.isEmpty());
    // Two lines of text, each starting its value at the same tab stop: the rightmost ink
    // of both lines ends at the same column.
    const auto lastInk = [&](int top, int bottom) {
        // Stays -1 for a band without ink. The upper limit is exclusive, which is why the second
        // call passes ink.bottom() + 1: a QRect's bottom is its last row.
        int last = -1;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 224)
                    last = std::max(last, x);
        return last;
    };
    // Splits the ink between the two lines. With a top of 4 and a height of 30 the middle is 19,
    // giving rows 4 to 18 and 19 to 33.
    const int middle = ink.top() + ink.height() / 2;
    EXPECT_EQ(lastInk(ink.top(), middle), lastInk(middle, ink.bottom() + 1));
}

TEST_F(ThumbPropPanelTest, AnExceptionInARefreshIsLoggedAndBlanksThePanel) {
    auto iptc = Make<CThumbPropIPTCEdit>();
    iptc->SetFiles({m_photo}, m_photo);
    // Confirms that the panel works with the normal document, so the blank page below is the
    // effect of the exception.
    ASSERT_TRUE(Shown(*iptc).contains(u"Tom & Jerry"_qs));
    ThrowingDocument throwing(&m_engine, &m_iptc);
    // Exchanges the document under a live panel; the following SetFiles names the same file and
    // must still refresh to reach the exception.
    iptc->AttachEngine(&m_engine, &throwing);
    iptc->SetFiles({m_photo}, m_photo);
    EXPECT_EQ(Shown(*iptc), QString());
    EXPECT_TRUE(EngineLogText().contains(u"no IPTC record"_qs)) << EngineLogText().toStdString();
    // The exception ends up in the log with its own text, and the user is shown no message box.
    EXPECT_TRUE(m_env.Boxes().empty());
}

// The verdict on one file's format does not outlive it: several files are refreshed.
TEST_F(ThumbPropPanelTest, SeveralFilesAfterAnUnsupportedOneShowTheFocusedFile) {
    auto iptc = Make<CThumbPropIPTCEdit>();
    iptc->SetFiles({m_png}, m_png);
    // The PNG alone has to disable the panel first, or the enabled state below would not show a
    // recovery.
    ASSERT_FALSE(iptc->isEnabled());
    // The unsupported file stays first in the list, so the panel must judge by the focused photo
    // and drop its earlier result.
    iptc->SetFiles({m_png, m_photo}, m_photo);
    EXPECT_TRUE(Shown(*iptc).contains(u"Tom & Jerry"_qs)) << Shown(*iptc).toStdString();
    EXPECT_TRUE(iptc->isEnabled());
    EXPECT_FALSE(iptc->IsPending());
}

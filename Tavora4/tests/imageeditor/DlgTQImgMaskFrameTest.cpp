// The border mask dialog: its preview of the blend, the presets it saves, lists, reads and
// deletes in the preset folder, its browse into the bitmaps folder and its enabled states.
#include "ByteMutations.h"
#include "PaneTestApp.h"
#include "TQMessageBox.h"
#include "TQWnd.h"
#include "TempFolder.h"
#include "foundation/ColorButton.h"
#include "imageeditor/DlgTQImgFile.h"
#include "imageeditor/DlgTQImgMaskFrame.h"
#include "imageeditor/MaskFramePresets.h"
#include "res/Tavora4Strings.h"
#include "shell/GlobalVarSources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QTimerEvent>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// The dialog with its renders counted.
class CountingMaskFrame : public CDlgTQImgMaskFrame {
public:
    using CDlgTQImgMaskFrame::CDlgTQImgMaskFrame;
    // Counts the calls of RenderPreview on this dialog, so a test can tell one render after
    // several changes from one render per change.
    int renders = 0;

protected:
    void RenderPreview() override {
        // Counted before the base class runs, so a render that gives up early inside it still
        // counts.
        ++renders;
        CDlgTQImgMaskFrame::RenderPreview();
    }
};

// The stored form of a string: the wide marker, the length in UTF-16 units, the units.
QByteArray Wide(const QString& text) {
    // The text "ab" gives FF FF FF FF, 02 00 00 00, 61 00, 62 00: eight bytes of header and two
    // for each unit, with no terminating zero.
    QByteArray bytes;
    // Each number is turned to little endian before its bytes are copied, so the expected bytes
    // are the same on a big-endian host.
    const auto add32 = [&bytes](uint32_t v) {
        v = qToLittleEndian(v);
        bytes.append(reinterpret_cast<const char*>(&v), 4);
    };
    add32(0xFFFFFFFF);
    add32(uint32_t(text.size()));
    for (const QChar c : text) {
        const uint16_t unit = qToLittleEndian(c.unicode());
        bytes.append(reinterpret_cast<const char*>(&unit), 2);
    }
    return bytes;
}

// The four bytes of a number, lowest first: 12 gives 0C 00 00 00.
QByteArray Le32(uint32_t v) {
    v = qToLittleEndian(v);
    return QByteArray(reinterpret_cast<const char*>(&v), 4);
}

// Gives each test its own temporary folder with presets, bitmaps and a mask, and answers message
// boxes in code so that no test waits for a user.
class DlgTQImgMaskFrameTest : public PaneAppFixture {
protected:
    void SetUp() override {
        // The preset folder ends in a slash and file names are appended to it directly; m_bitmaps
        // has none, so paths below it bring their own.
        m_presets = m_folder.Folder() + u"/presets/"_qs;
        m_bitmaps = m_folder.Folder() + u"/bitmaps"_qs;
        ASSERT_TRUE(QDir().mkpath(m_presets));
        ASSERT_TRUE(QDir().mkpath(m_bitmaps + u"/masks"_qs));
        // A sibling whose name begins with "bitmaps", needed by the browse test to tell a real
        // parent folder from a mere text prefix.
        ASSERT_TRUE(QDir().mkpath(m_folder.Folder() + u"/bitmaps2"_qs));
        Settings().PresetFolder = m_presets;
        SGlobalVarSources sources;
        sources.presetFolder = m_presets;
        sources.bitmapsFolder = m_bitmaps + u'/';
        sources.scriptFolder = m_folder.Folder();
        sources.cacheFolder = m_folder.Folder();
        sources.programFile = QCoreApplication::applicationFilePath();
        ASSERT_TRUE(m_app->LoadGlobalVariables(sources));
        // The mask: black on its left half, white on its right.
        QImage mask(60, 40, QImage::Format_RGB32);
        // Columns 0 to 29 are black and 30 to 59 white, so the edge lies exactly at half the
        // width.
        for (int x = 0; x < 60; ++x)
            for (int y = 0; y < 40; ++y)
                mask.setPixel(x, y, x < 30 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        m_mask = m_bitmaps + u"/masks/half.png"_qs;
        ASSERT_TRUE(mask.save(m_mask, "PNG"));
        ASSERT_TRUE(Solid(10, 10, qRgb(0, 255, 0)).save(m_folder.Folder() + u"/bitmaps2/other.png"_qs, "PNG"));
        ASSERT_EQ(m_source.SetImage(Solid(80, 60, qRgb(255, 0, 0))), LBase::Success);
        // The handler captures this fixture, so TearDown has to put the previous one back before
        // the fixture is destroyed.
        m_previousBox = TQMessageBox::SetHandler([this](const QString& text, uint32_t style, uint32_t) {
            boxes << text;
            // Queued answers are used up first, from the front. With none left, a yes/no question
            // gets IDYES and other boxes get IDOK, so a test queues an answer just where it wants
            // a refusal.
            if (!answers.empty())
                return answers.takeFirst();
            return (style & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
        });
    }
    void TearDown() override { TQMessageBox::SetHandler(m_previousBox); }

    // Showing the dialog makes it list the presets and read the first one. Preset files must
    // therefore be on disk before this call, and the source is set before show().
    std::unique_ptr<CountingMaskFrame> Open() {
        auto dialog = std::make_unique<CountingMaskFrame>();
        dialog->SetSource(m_source);
        dialog->show();
        return dialog;
    }
    template <class T> static T& Item(CDlgTQImgMaskFrame& dialog, uint32_t id) {
        // The cast is unchecked and the pointer is dereferenced at once: the id must belong to an
        // existing control, and T must be its real class.
        return *static_cast<T*>(CTQWnd::GetDlgItem(&dialog, id));
    }
    static QComboBox& PresetBox(CDlgTQImgMaskFrame& dialog) {
        return Item<QComboBox>(dialog, CDlgTQImgMaskFrame::IdPresets);
    }
    // The preview's timer fired by its name, when it runs.
    static bool FireTimer(CDlgTQImgMaskFrame& dialog) {
        // Runs the pending preview without waiting for the delay. False means that no timer of
        // that name exists or that it is not running, which also lets a test prove that nothing is
        // pending.
        auto* timer = dialog.findChild<QTimer*>(u"MaskTimer1"_qs);
        if (!timer || !timer->isActive())
            return false;
        // QTimer reacts only to an event that carries its own timer id, so the id is taken from
        // the running timer.
        QTimerEvent tick(timer->timerId());
        QCoreApplication::sendEvent(timer, &tick);
        return true;
    }
    void SavePreset(CDlgTQImgMaskFrame& dialog, const QString& name) {
        // The name goes in before the click, because click() does nothing on a disabled button and
        // the Save button's state depends on the dialog's contents.
        PresetBox(dialog).setEditText(name);
        Item<QPushButton>(dialog, CDlgTQImgMaskFrame::IdSave).click();
    }
    // Hidden files are included so that a leftover temporary file would show up in the comparison
    // too.
    QStringList PresetFiles() const { return QDir(m_presets).entryList(QDir::Files | QDir::Hidden); }
    static QByteArray Read(const QString& path) {
        QFile file(path);
        // A file that cannot be opened gives the same empty result as an empty file, so a caller
        // comparing two reads should first check that one holds something.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void Write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        // ASSERT_TRUE leaves just this helper, not the test that called it, and it compiles only
        // in a function returning void.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    TempFolder m_folder;
    QString m_presets;
    QString m_bitmaps;
    QString m_mask;
    LBitmap m_source;
    // The texts of the message boxes in the order they came up; tests clear it to look at a single
    // step.
    QStringList boxes;
    QList<int> answers;

private:
    TQMessageBox::Handler m_previousBox;
};

// The first dialog lives in its own block and is destroyed before the second one opens, so what
// the second shows can have come only from the preset file.
TEST_F(DlgTQImgMaskFrameTest, APresetIsItsOwnFileByteForByteAndListedAgain) {
    {
        auto dialog = Open();
        // No such image is created. The path is kept as text with its variable unexpanded, which
        // the expected bytes below confirm.
        Item<QLineEdit>(*dialog, CDlgTQImgMaskFrame::IdMaskPath).setText(u"{Application.Bitmaps}/masks/oval.png"_qs);
        Item<QCheckBox>(*dialog, CDlgTQImgMaskFrame::IdInvert).setChecked(true);
        Item<QSpinBox>(*dialog, CDlgTQImgMaskFrame::IdHorizontal).setValue(12);
        Item<QSpinBox>(*dialog, CDlgTQImgMaskFrame::IdVertical).setValue(7);
        Item<QRadioButton>(*dialog, CDlgTQImgMaskFrame::IdColorFill).click();
        // The outer blanks are trimmed from the name and the inner one stays, so the file becomes
        // "Oval soft.tqmb".
        SavePreset(*dialog, u"  Oval soft "_qs);
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
        EXPECT_EQ(PresetBox(*dialog).currentText(), u"Oval soft"_qs);
        EXPECT_EQ(dialog->GetPresetPath(u"Oval soft"_qs), m_presets + u"Oval soft.tqmb"_qs);
    }
    ASSERT_EQ(PresetFiles(), QStringList{u"Oval soft.tqmb"_qs});
    QByteArray golden;
    // The length is passed explicitly because the second byte is zero, where a plain C string
    // would end.
    golden.append("\x01\x00", 2);
    golden.append(Wide(u"{Application.Bitmaps}/masks/oval.png"_qs));
    golden.append('\x01');
    // The 12 and 7 are the two spin box values set above. The whole file has 371 bytes: 2, then 80
    // for the path of 36 units, 1, five numbers of 4, one more number, 8 for the empty string and
    // 256 zeros.
    golden.append(Le32(12)).append(Le32(7)).append(Le32(0x00FFFFFF)).append(Le32(1)).append(Le32(0x000000FF));
    golden.append(Le32(2)).append(Wide(QString())).append(QByteArray(256, '\0'));
    // Compared as hex so that a failure prints readable bytes.
    EXPECT_EQ(Read(m_presets + u"Oval soft.tqmb"_qs).toHex(), golden.toHex());

    // Opened again, the dialog lists the preset and starts from it.
    auto again = Open();
    ASSERT_EQ(PresetBox(*again).count(), 1);
    EXPECT_EQ(PresetBox(*again).itemText(0), u"Oval soft"_qs);
    EXPECT_EQ(again->GetOptions().HorizontalSpace, 12);
    EXPECT_EQ(Item<QSpinBox>(*again, CDlgTQImgMaskFrame::IdVertical).value(), 7);
    EXPECT_TRUE(Item<QRadioButton>(*again, CDlgTQImgMaskFrame::IdColorFill).isChecked());
    EXPECT_TRUE(Item<QCheckBox>(*again, CDlgTQImgMaskFrame::IdInvert).isChecked());
}

TEST_F(DlgTQImgMaskFrameTest, NamesThatAreNoPlainFileNameAreRefused) {
    auto dialog = Open();
    // With a mask path set, a missing mask cannot be the reason for the refusal, which leaves the
    // name.
    Item<QLineEdit>(*dialog, CDlgTQImgMaskFrame::IdMaskPath).setText(m_mask);
    // A dot is refused although file systems allow it, and a name of blanks counts as empty.
    for (const QString& name : {u"soft.v2"_qs, u"a/b"_qs, u"   "_qs, u"a:b"_qs, u"who?"_qs, u"x\\y"_qs, u"at@"_qs}) {
        SCOPED_TRACE(name.toStdString());
        boxes.clear();
        PresetBox(*dialog).setEditText(name);
        // Called directly instead of through the button, since a click would be swallowed if the
        // name left the button disabled, and the check itself would not run.
        dialog->OnSavePreset();
        EXPECT_EQ(boxes, QStringList{LoadTavora4String(14500)});
        EXPECT_TRUE(PresetFiles().isEmpty()) << PresetFiles().join(u',').toStdString();
    }
    EXPECT_EQ(PresetBox(*dialog).count(), 0);
}

// Walks the selection through the list A, b, c: deleting b selects c, which moves into its place;
// deleting c, now last, falls back to A; deleting A leaves the box empty and the Delete button
// disabled.
TEST_F(DlgTQImgMaskFrameTest, DeleteAsksFirstAndSelectsTheNeighbour) {
    const CMaskFramePresets presets(m_presets);
    SFrameOptions options;
    for (const QString& name : {u"b"_qs, u"A"_qs, u"c"_qs})
        presets.Save(name, options);
    auto dialog = Open();
    QComboBox& box = PresetBox(*dialog);
    ASSERT_EQ(box.count(), 3);
    // The presets were saved as b, A, c, so A in front shows that the list is ordered by name and
    // not by time of saving.
    EXPECT_EQ(box.itemText(0), u"A"_qs);
    box.setCurrentIndex(1);
    // Answers just the first question with no; the file and the list entry must both survive it.
    answers = {IDNO};
    Item<QPushButton>(*dialog, CDlgTQImgMaskFrame::IdDelete).click();
    EXPECT_EQ(boxes, QStringList{LoadTavora4String(14501)});
    EXPECT_EQ(box.count(), 3);
    EXPECT_TRUE(QFile::exists(m_presets + u"b.tqmb"_qs));
    // The queue is empty now, so the handler's default of IDYES confirms this deletion and the two
    // after it.
    Item<QPushButton>(*dialog, CDlgTQImgMaskFrame::IdDelete).click();
    EXPECT_FALSE(QFile::exists(m_presets + u"b.tqmb"_qs));
    EXPECT_EQ(box.currentText(), u"c"_qs);
    dialog->OnDeletePreset();
    EXPECT_EQ(box.currentText(), u"A"_qs);
    dialog->OnDeletePreset();
    EXPECT_EQ(box.count(), 0);
    EXPECT_TRUE(box.currentText().isEmpty());
    EXPECT_FALSE(Item<QPushButton>(*dialog, CDlgTQImgMaskFrame::IdDelete).isEnabled());
    EXPECT_TRUE(PresetFiles().isEmpty());
}

TEST_F(DlgTQImgMaskFrameTest, TheBrowseButtonKeepsTheBitmapsFolderAsItsVariable) {
    const struct {
        const char* what;
        QString chosen;
        QString box;
    } rows[] = {
        {"inside the bitmaps folder", m_mask, u"{Application.Bitmaps}/masks/half.png"_qs},
        {"a folder that only starts with its name", m_folder.Folder() + u"/bitmaps2/other.png"_qs,
         m_folder.Folder() + u"/bitmaps2/other.png"_qs},
    };
    // A path below the folder is rewritten to start with the variable. "bitmaps2" shares the first
    // letters but is another folder, so its path must stay whole; a plain prefix test would turn
    // it into a wrong path.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto dialog = Open();
        bool shown = false;
        // Has to be queued before OnBrowse, which blocks in the file dialog's own event loop; the
        // timer fires inside that loop and closes the dialog.
        QTimer::singleShot(0, [&] {
            auto* files = dynamic_cast<CDlgTQImgFile*>(QApplication::activeModalWidget());
            // Recorded so that the test fails if no file dialog came up, instead of judging a box
            // that was not touched.
            shown = files != nullptr;
            if (!files)
                return;
            files->selectFile(row.chosen);
            files->accept();
        });
        dialog->OnBrowse(true);
        EXPECT_TRUE(shown);
        EXPECT_EQ(Item<QLineEdit>(*dialog, CDlgTQImgMaskFrame::IdMaskPath).text(), row.box);
        // Filling the path box counts as a change, so a preview must be pending afterwards.
        EXPECT_TRUE(dialog->GetPreviewTimer().isActive());
    }
}

TEST_F(DlgTQImgMaskFrameTest, EnabledStatesFollowTheControls) {
    auto dialog = Open();
    const auto enabled = [&](uint32_t id) { return CTQWnd::GetDlgItem(dialog.get(), id)->isEnabled(); };
    EXPECT_FALSE(enabled(CDlgTQImgMaskFrame::IdOk));
    EXPECT_FALSE(enabled(CDlgTQImgMaskFrame::IdSave));
    EXPECT_FALSE(enabled(CDlgTQImgMaskFrame::IdFillColor));
    EXPECT_FALSE(enabled(CDlgTQImgMaskFrame::IdFillPath));
    // Calling accept() goes round the disabled OK button; the dialog itself must refuse to close
    // without a mask.
    dialog->accept();
    EXPECT_TRUE(dialog->isVisible());
    Item<QLineEdit>(*dialog, CDlgTQImgMaskFrame::IdMaskPath).setText(m_mask);
    EXPECT_TRUE(enabled(CDlgTQImgMaskFrame::IdOk));
    Item<QRadioButton>(*dialog, CDlgTQImgMaskFrame::IdColorFill).click();
    EXPECT_TRUE(enabled(CDlgTQImgMaskFrame::IdFillColor));
    // The placement list belongs to the image fill, so the colour fill leaves it disabled.
    EXPECT_FALSE(enabled(CDlgTQImgMaskFrame::IdPlacement));
    Item<QRadioButton>(*dialog, CDlgTQImgMaskFrame::IdImageFill).click();
    EXPECT_FALSE(enabled(CDlgTQImgMaskFrame::IdFillColor));
    for (const uint32_t id : {CDlgTQImgMaskFrame::IdFillPath, CDlgTQImgMaskFrame::IdFillBrowse,
                              CDlgTQImgMaskFrame::IdPlacement})
        EXPECT_TRUE(enabled(id)) << id;
    // No preset called "x" exists: a name in the box is enough to enable both buttons, whether or
    // not a file stands behind it.
    PresetBox(*dialog).setEditText(u"x"_qs);
    EXPECT_TRUE(enabled(CDlgTQImgMaskFrame::IdSave));
    EXPECT_TRUE(enabled(CDlgTQImgMaskFrame::IdDelete));

    // Reset brings back the defaults.
    Item<QSpinBox>(*dialog, CDlgTQImgMaskFrame::IdHorizontal).setValue(30);
    Item<QPushButton>(*dialog, CDlgTQImgMaskFrame::IdReset).click();
    const SFrameOptions defaults;
    const SFrameOptions& now = dialog->GetOptions();
    EXPECT_TRUE(now.MaskImagePath.isEmpty());
    EXPECT_EQ(now.HorizontalSpace, defaults.HorizontalSpace);
    EXPECT_EQ(now.FillKind, defaults.FillKind);
    EXPECT_EQ(now.FillImageMode, defaults.FillImageMode);
    EXPECT_EQ(now.CanvasColor, defaults.CanvasColor);
    EXPECT_EQ(Item<QSpinBox>(*dialog, CDlgTQImgMaskFrame::IdHorizontal).value(), 0);
    EXPECT_TRUE(Item<QRadioButton>(*dialog, CDlgTQImgMaskFrame::IdNoFill).isChecked());
    EXPECT_EQ(Item<QComboBox>(*dialog, CDlgTQImgMaskFrame::IdPlacement).currentIndex(), 2);
    EXPECT_FALSE(enabled(CDlgTQImgMaskFrame::IdOk));
}

TEST_F(DlgTQImgMaskFrameTest, ThePreviewBlendsThroughTheMaskOnceAfterQuickChanges) {
    const struct {
        const char* what;
        uint32_t fill;
        QRgb dark;
    } rows[] = {
        {"no fill gives black", CDlgTQImgMaskFrame::IdNoFill, qRgb(0, 0, 0)},
        {"colour fill gives the fill colour", CDlgTQImgMaskFrame::IdColorFill, qRgb(0, 0, 255)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto dialog = Open();
        SFrameOptions options;
        // The fill colour keeps blue in its high byte and red in its low one, the reverse of QRgb,
        // where the same number would be red.
        options.FillColor = 0x00FF0000; // blue
        dialog->SetOptions(options);
        Item<QLineEdit>(*dialog, CDlgTQImgMaskFrame::IdMaskPath).setText(u"{Application.Bitmaps}/masks/half.png"_qs);
        Item<QRadioButton>(*dialog, row.fill).click();
        Item<QSpinBox>(*dialog, CDlgTQImgMaskFrame::IdHorizontal).setValue(10);
        Item<QSpinBox>(*dialog, CDlgTQImgMaskFrame::IdVertical).setValue(5);
        // Switched on and off again: the options end where they began, but the dialog sees two
        // more changes in the burst.
        Item<QCheckBox>(*dialog, CDlgTQImgMaskFrame::IdInvert).setChecked(true);
        Item<QCheckBox>(*dialog, CDlgTQImgMaskFrame::IdInvert).setChecked(false);
        EXPECT_EQ(dialog->GetPreviewTimer().interval(), CDlgTQImgMaskFrame::PreviewDelay);
        ASSERT_TRUE(FireTimer(*dialog));
        // The timer must have stopped after one shot; otherwise the preview would go on rendering
        // with no change made.
        EXPECT_FALSE(FireTimer(*dialog));
        EXPECT_EQ(dialog->renders, 1);
        const QImage& framed = dialog->GetPreviewWindow().Bitmap().Image();
        // The spaces are added on both sides of the 80 by 60 source: 80 + 2 * 10 = 100 and 60 + 2
        // * 5 = 70.
        ASSERT_EQ(framed.size(), QSize(100, 70));
        // The mask's edge falls at column 50, so columns 10 and 75 lie well inside the black and
        // the white half, away from any blending at the edge.
        EXPECT_EQ(framed.pixel(10, 35), row.dark);
        EXPECT_EQ(framed.pixel(75, 35), qRgb(255, 0, 0));
        // What the window shows, fitted: the dark side on the left, the picture on the right.
        CVovaWindow& window = dialog->GetPreviewWindow();
        const QImage shown = Shown(window);
        // The display rectangle is relative to the viewport, while the grabbed image starts at the
        // window's corner, so the viewport's offset is added.
        const QRect drawn = window.DisplayRect().translated(window.viewport()->pos());
        // A tenth and three quarters of the drawn width match columns 10 and 75 of the framed
        // picture at whatever scale it was fitted.
        EXPECT_EQ(shown.pixel(drawn.left() + drawn.width() / 10, drawn.center().y()), row.dark);
        EXPECT_EQ(shown.pixel(drawn.left() + drawn.width() * 3 / 4, drawn.center().y()), qRgb(255, 0, 0));
    }
}

TEST_F(DlgTQImgMaskFrameTest, APresetThatCannotBeReadLeavesTheOptions) {
    QByteArray valid;
    {
        SFrameOptions options;
        options.MaskImagePath = u"/m.png"_qs;
        CMaskFramePresets(m_presets).Save(u"valid"_qs, options);
        valid = Read(m_presets + u"valid.tqmb"_qs);
        ASSERT_TRUE(QFile::remove(m_presets + u"valid.tqmb"_qs));
    }
    QByteArray narrow = valid;
    // The older 8-bit form of the mask path: its length, then its bytes.
    narrow.replace(2, Wide(u"/m.png"_qs).size(), Le32(6) + "/n.png");
    QByteArray wild = valid;
    // Offset 6 is the length field, after 2 leading bytes and the 4-byte marker. Doubled into
    // bytes, the value no longer fits a signed 32-bit number.
    wild.replace(6, 4, Le32(0x7FFFFFF0));
    const struct {
        const char* what;
        QByteArray bytes;
        QString mask; // empty: the read fails
    } rows[] = {
        {"cut inside the reserved bytes", valid.left(valid.size() - 10), {}},
        {"cut inside the mask path", valid.left(9), {}},
        {"a wild string length", wild, {}},
        {"an empty file", {}, {}},
        {"the older 8-bit string", narrow, u"/n.png"_qs},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Write(m_presets + u"p.tqmb"_qs, row.bytes);
        // Open() is not used here, because the options have to be in place before show() reads the
        // damaged preset.
        auto dialog = std::make_unique<CountingMaskFrame>();
        dialog->SetSource(m_source);
        SFrameOptions before;
        before.MaskImagePath = u"/before.png"_qs;
        // Neither 33 nor the path is a default, so a failed read that reset or half filled the
        // options would be noticed.
        before.HorizontalSpace = 33;
        dialog->SetOptions(before);
        boxes.clear();
        dialog->show();
        if (row.mask.isEmpty()) {
            ASSERT_EQ(boxes.size(), 1);
            EXPECT_EQ(dialog->GetOptions().MaskImagePath, u"/before.png"_qs);
            EXPECT_EQ(Item<QSpinBox>(*dialog, CDlgTQImgMaskFrame::IdHorizontal).value(), 33);
        } else {
            EXPECT_TRUE(boxes.isEmpty());
            EXPECT_EQ(Item<QLineEdit>(*dialog, CDlgTQImgMaskFrame::IdMaskPath).text(), row.mask);
            // The readable preset was saved with the default space of 0, which must replace the 33
            // set before.
            EXPECT_EQ(dialog->GetOptions().HorizontalSpace, 0);
        }
    }
}

TEST_F(DlgTQImgMaskFrameTest, DamagedPresetFilesGiveAResult) {
    const CMaskFramePresets presets(m_presets);
    SFrameOptions options;
    options.MaskImagePath = u"{Application.Bitmaps}/oval.png"_qs;
    options.FillImagePath = u"/fill.jpg"_qs;
    presets.Save(u"seed"_qs, options);
    const QByteArray valid = Read(presets.GetPresetPath(u"seed"_qs));
    int read = 0;
    for (const QByteArray& damaged : ByteMutations(valid, {6, 101}, 170, 150)) {
        Write(presets.GetPresetPath(u"m"_qs), damaged);
        SFrameOptions out;
        // A damaged file may either load or throw a std::exception. Any other kind of exception,
        // or a crash, fails the test.
        try {
            presets.Load(u"m"_qs, out);
            ++read;
        } catch (const std::exception&) {
        }
    }
    // Guards against a reader that rejects everything, which would otherwise pass the loop without
    // a complaint.
    EXPECT_GT(read, 0);
}

TEST_F(DlgTQImgMaskFrameTest, AFailedSaveReportsAndKeepsTheOldPreset) {
    auto dialog = Open();
    Item<QLineEdit>(*dialog, CDlgTQImgMaskFrame::IdMaskPath).setText(m_mask);
    SavePreset(*dialog, u"kept"_qs);
    const QString path = m_presets + u"kept.tqmb"_qs;
    const QByteArray old = Read(path);
    // Read gives an empty array on failure too, so without this check two failed reads would
    // compare as equal below.
    ASSERT_FALSE(old.isEmpty());
    // A preset without its owner's write bit cannot be replaced, whoever runs the test.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
    // Changes what would be stored, so a file that was overwritten after all would differ from the
    // old bytes.
    Item<QSpinBox>(*dialog, CDlgTQImgMaskFrame::IdHorizontal).setValue(99);
    boxes.clear();
    SavePreset(*dialog, u"kept"_qs);
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_EQ(Read(path), old);
    // The failed save must not leave a partial or temporary file beside the old preset.
    EXPECT_EQ(PresetFiles(), QStringList{u"kept.tqmb"_qs});
    EXPECT_TRUE(dialog->isVisible());
}

} // namespace

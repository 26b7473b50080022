// The conflict dialog over a real database: what it shows for a source and an existing
// target, and what its buttons do to the pair, the disk and the records.
#include "FileProcessorFixture.h"

#include "TQFileFunctions.h"
#include "document/DlgFileProcessor.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace {

using Dlg = CDlgFileProcessor;
using FP = CFileProcessor;

// The scanned folders "src" and "dst" of the file processor's fixture; "dst" holds
// copies of the three masters with their buddies, scanned anew.
class DlgFileProcessorTest : public FileProcessorFixture {
protected:
    DlgFileProcessorTest() {
        MakeShots();
        // Both sides dated alike, so that only the cases that date a file show "newer".
        const QDateTime written(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
        for (const QString& name : AllNineNames()) {
            QFile::copy(Src(name), Dst(name));
            for (const QString& path : {Src(name), Dst(name)}) {
                QFile file(path);
                EXPECT_TRUE(file.open(QIODevice::ReadWrite));
                EXPECT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
            }
        }
        EXPECT_EQ(Scan(Dst()), 10001u);
    }
    ~DlgFileProcessorTest() override {
        Dlg::SetRunner(nullptr);
        Dlg::SetImageViewer(nullptr);
    }

    SFPFilePair Pair(const QString& source, const QString& target) {
        SFPFilePair pair;
        pair.Source = SFPFile(FileOid(Src(), source), CTQURI(Src(source), false), QString(), false, 0);
        pair.Target = SFPFile(FileOid(Dst(), target), CTQURI(Dst(target), false), QString(), false, 0);
        return pair;
    }
    std::unique_ptr<Dlg> Open(const SFPFilePair& pair, bool copy = false, int32_t keep = 0, bool noRename = false) {
        m_pairs = {pair};
        auto dialog = std::make_unique<Dlg>(m_pairs, 0, &Engine(), copy, &m_window);
        dialog->m_nKeepProperties = keep;
        dialog->m_bNoRename = noRename;
        dialog->OnInitDialog();
        return dialog;
    }
    static bool Shown(const Dlg& dialog, int32_t id) { return !dialog.Control(id)->isHidden(); }
    static bool Enabled(const Dlg& dialog, int32_t id) { return dialog.Control(id)->isEnabled(); }
    static QString Text(const Dlg& dialog, int32_t id) {
        if (auto* button = qobject_cast<QAbstractButton*>(dialog.Control(id)))
            return button->text();
        return qobject_cast<QLabel*>(dialog.Control(id))->text();
    }
    static std::vector<int32_t> Markers(const Dlg& dialog) {
        std::vector<int32_t> shown;
        for (int32_t id : {Dlg::IdSourceLarger, Dlg::IdSourceMorePixels, Dlg::IdSourceNewer, Dlg::IdTargetLarger,
                           Dlg::IdTargetMorePixels, Dlg::IdTargetNewer})
            if (Shown(dialog, id))
                shown.push_back(id);
        return shown;
    }
    static void Date(const QString& path, int minutes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(60 * minutes),
                                     QFileDevice::FileModificationTime));
    }
    // A source "big.jpg" of 136 x 30 pixels beside a target of 40 x 30, the given one newer.
    SFPFilePair BigAndSmall(bool sourceBig) {
        WriteFile(Src(u"big.jpg"_qs), Jpeg(sourceBig ? 6 : 0));
        WriteFile(Dst(u"big.jpg"_qs), Jpeg(sourceBig ? 0 : 6));
        Date(Src(u"big.jpg"_qs), sourceBig ? 10 : -10);
        return Pair(u"big.jpg"_qs, u"big.jpg"_qs);
    }
    // Answers the dialog's run by working its controls, then gives what it was closed with
    // (0 while it stays open).
    void RunWith(std::function<void(Dlg&)> work) {
        Dlg::SetRunner([work = std::move(work)](Dlg& dialog) {
            dialog.OnInitDialog();
            work(dialog);
            return dialog.result();
        });
    }

    std::vector<SFPFilePair> m_pairs;
};

// What the dialog shows for each situation: button texts of a copy and a move, the
// identical label for equal stored checksums and sizes, the six markers on the side that
// is newer, larger and has more pixels, empty fields for a target that cannot be read,
// the name controls of a sidecar, and the keep box.
TEST_F(DlgFileProcessorTest, ShowsBothFilesWithTheirDifferencesAndTheWaysOut) {
    const struct {
        const char* name;
        std::function<SFPFilePair()> pair;
        bool copy;
        int32_t keep;
        bool noRename;
        QString proceed;
        QString proceedAll;
        bool deleteShown;
        bool identical;
        std::vector<int32_t> markers;
        bool targetFields;
        bool namesEnabled;
        bool keepChecked;
    } cases[] = {
        {"copy", [&] { return Pair(u"img0.jpg"_qs, u"img0.jpg"_qs); }, true, 0, false, u"C&opy"_qs,
         u"C&opy all"_qs, false, true, {}, true, true, false},
        {"move", [&] { return Pair(u"img0.jpg"_qs, u"img0.jpg"_qs); }, false, 0, false, u"Mo&ve"_qs,
         u"Mo&ve all"_qs, true, true, {}, true, true, false},
        {"different files", [&] { return Pair(u"img0.jpg"_qs, u"img1.jpg"_qs); }, false, 0, false,
         u"Mo&ve"_qs, u"Mo&ve all"_qs, true, false, {Dlg::IdTargetLarger, Dlg::IdTargetMorePixels}, true, true,
         false},
        {"source newer, larger, more pixels", [&] { return BigAndSmall(true); }, false, 0, false, u"Mo&ve"_qs,
         u"Mo&ve all"_qs, true, false, {Dlg::IdSourceLarger, Dlg::IdSourceMorePixels, Dlg::IdSourceNewer}, true,
         true, false},
        {"target newer, larger, more pixels", [&] { return BigAndSmall(false); }, false, 0, false, u"Mo&ve"_qs,
         u"Mo&ve all"_qs, true, false, {Dlg::IdTargetLarger, Dlg::IdTargetMorePixels, Dlg::IdTargetNewer}, true,
         true, false},
        {"target unreadable", [&] { return Pair(u"img0.jpg"_qs, u"gone.jpg"_qs); }, false, 0, false, u"Mo&ve"_qs,
         u"Mo&ve all"_qs, true, false, {}, false, true, false},
        {"sidecar", [&] { return Pair(u"img0.xmp"_qs, u"img0.xmp"_qs); }, false, 0, true, u"Mo&ve"_qs,
         u"Mo&ve all"_qs, true, false, {}, true, false, false},
        {"keep", [&] { return Pair(u"img0.jpg"_qs, u"img0.jpg"_qs); }, false, 1, false, u"Mo&ve"_qs,
         u"Mo&ve all"_qs, true, true, {}, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dialog = Open(c.pair(), c.copy, c.keep, c.noRename);
        EXPECT_EQ(Text(*dialog, Dlg::IdProceed), c.proceed);
        EXPECT_EQ(Text(*dialog, Dlg::IdProceedAll), c.proceedAll);
        EXPECT_EQ(Shown(*dialog, Dlg::IdDeleteSource), c.deleteShown);
        EXPECT_EQ(Shown(*dialog, Dlg::IdIdentical), c.identical);
        EXPECT_EQ(Enabled(*dialog, Dlg::IdIdentical), c.identical);
        EXPECT_EQ(Markers(*dialog), c.markers);
        EXPECT_EQ(Text(*dialog, Dlg::IdSourcePath), dialog->m_Pair.GetSourcePath());
        EXPECT_EQ(Text(*dialog, Dlg::IdTargetPath), dialog->m_Pair.GetTargetPath());
        EXPECT_NE(Text(*dialog, Dlg::IdSourceSize), u"?"_qs);
        EXPECT_TRUE(Text(*dialog, Dlg::IdSourceSize).endsWith(u" KB"_qs));
        EXPECT_EQ(!Text(*dialog, Dlg::IdTargetSize).isEmpty(), c.targetFields);
        EXPECT_EQ(!Text(*dialog, Dlg::IdTargetTime).isEmpty(), c.targetFields);
        for (int32_t id : {Dlg::IdSourceName, Dlg::IdUniqueSource, Dlg::IdUniqueTarget})
            EXPECT_EQ(Enabled(*dialog, id), c.namesEnabled) << id;
        EXPECT_EQ(Enabled(*dialog, Dlg::IdTargetName), c.namesEnabled && c.targetFields);
        EXPECT_EQ(Enabled(*dialog, Dlg::IdDeleteSource), c.namesEnabled && !c.copy);
        EXPECT_FALSE(Enabled(*dialog, Dlg::IdApplySource));
        EXPECT_FALSE(Enabled(*dialog, Dlg::IdApplyTarget));
        EXPECT_FALSE(Shown(*dialog, Dlg::IdViewImages));
        EXPECT_EQ(qobject_cast<QCheckBox*>(dialog->Control(Dlg::IdKeep))->isChecked(), c.keepChecked);
        EXPECT_EQ(dialog->m_Pair.KeepData, c.keepChecked ? 1 : 0);
        EXPECT_EQ(dialog->GetKeepData(), c.keepChecked);
    }
}

// The pixel dimensions and the identical label as painted: white on red.
TEST_F(DlgFileProcessorTest, PaintsTheIdenticalLabelWhiteOnRedAndShowsThePixelSizes) {
    const auto dialog = Open(Pair(u"img0.jpg"_qs, u"img0.jpg"_qs));
    EXPECT_TRUE(Text(*dialog, Dlg::IdSourceSize).startsWith(u"40x30\n"_qs)) << Text(*dialog, Dlg::IdSourceSize).toStdString();
    EXPECT_TRUE(Text(*dialog, Dlg::IdTargetSize).startsWith(u"40x30\n"_qs));
    dialog->show();
    const QImage shown = dialog->grab().toImage();
    EXPECT_TRUE(shown.save(m_env.Home() + u"/conflict.png"_qs));
    const QImage label = dialog->Control(Dlg::IdIdentical)->grab().toImage();
    EXPECT_EQ(label.pixelColor(1, 1), QColor(255, 0, 0));
    bool white = false;
    for (int y = 0; y < label.height() && !white; ++y)
        for (int x = 0; x < label.width() && !white; ++x)
            white = label.pixelColor(x, y) == QColor(Qt::white);
    EXPECT_TRUE(white);
}

// The installed viewer shows "View Images..." for two existing files and gets both paths.
TEST_F(DlgFileProcessorTest, ViewImagesOpensTheInstalledViewerWithBothFiles) {
    QStringList viewed;
    Dlg::SetImageViewer([&](QWidget*, const QString& source, const QString& target) { viewed = {source, target}; });
    const auto dialog = Open(Pair(u"img0.jpg"_qs, u"img0.jpg"_qs));
    ASSERT_TRUE(Shown(*dialog, Dlg::IdViewImages));
    qobject_cast<QPushButton*>(dialog->Control(Dlg::IdViewImages))->click();
    EXPECT_EQ(viewed, QStringList({Src(u"img0.jpg"_qs), Dst(u"img0.jpg"_qs)}));
}

void Press(Dlg& dialog, int32_t id) {
    qobject_cast<QAbstractButton*>(dialog.Control(id))->click();
}

void Type(QLineEdit* box, const QString& text) {
    box->setText(text);
}

// Each button with the questions it asks (answered in order): the answer the dialog
// closes with (0 while it stays open), the outcome, the pair it hands back, the boxes'
// help ids and the files left in the target folder.
TEST_F(DlgFileProcessorTest, ButtonsDecideThePairAndAskBeforeLosingTypedNames) {
    const uint32_t img1 = FileOid(Dst(), u"img1.jpg"_qs);
    // The target's own OID, looked up for each case.
    constexpr uint32_t Same = 0xffffffffu;
    const struct {
        const char* name;
        std::function<void(Dlg&)> work;
        std::deque<int> answers;
        int result;
        IFileConflictDialog::EAnswer answer;
        int32_t action;
        QString target;
        uint32_t targetOid;
        uint8_t nameChanged;
        std::vector<uint32_t> boxes;
    } cases[] = {
        {"skip", [](Dlg& d) { Press(d, Dlg::IdSkip); }, {}, IDOK, IFileConflictDialog::Skip, 2, u"img0.jpg"_qs,
         Same, 0, {}},
        {"proceed", [](Dlg& d) { Press(d, Dlg::IdProceed); }, {}, IDOK, IFileConflictDialog::Proceed, 0,
         u"img0.jpg"_qs, Same, 0, {}},
        {"proceed all", [](Dlg& d) { Press(d, Dlg::IdProceedAll); }, {}, IDYES, IFileConflictDialog::ProceedAll,
         0, u"img0.jpg"_qs, Same, 0, {}},
        {"cancel", [](Dlg& d) { Press(d, Dlg::IdCancel); }, {}, IDCANCEL, IFileConflictDialog::Cancel, 0,
         u"img0.jpg"_qs, Same, 0, {}},
        {"typed source name kept open",
         [](Dlg& d) {
             Type(d.SourceName(), u"Copy"_qs);
             Press(d, Dlg::IdProceed);
         },
         {IDNO}, 0, IFileConflictDialog::Cancel, 0, u"img0.jpg"_qs, Same, 0, {150}},
        {"typed source name discarded",
         [](Dlg& d) {
             Type(d.SourceName(), u"Copy"_qs);
             Press(d, Dlg::IdProceed);
         },
         {IDYES}, IDOK, IFileConflictDialog::Proceed, 0, u"img0.jpg"_qs, Same, 0, {150}},
        {"typed target name kept open",
         [](Dlg& d) {
             Type(d.TargetName(), u"Old"_qs);
             Press(d, Dlg::IdProceedAll);
         },
         {IDNO}, 0, IFileConflictDialog::Cancel, 0, u"img0.jpg"_qs, Same, 0, {151}},
        {"free source name applied",
         [](Dlg& d) {
             Type(d.SourceName(), u"Copy"_qs);
             Press(d, Dlg::IdApplySource);
             Press(d, Dlg::IdProceed);
         },
         {}, IDOK, IFileConflictDialog::Proceed, 0, u"Copy.jpg"_qs, 0, 1, {}},
        {"taken source name used",
         [](Dlg& d) {
             Type(d.SourceName(), u"img1.jpg"_qs);
             Press(d, Dlg::IdApplySource);
             Press(d, Dlg::IdProceed);
         },
         {IDYES}, IDOK, IFileConflictDialog::Proceed, 0, u"img1.jpg"_qs, img1, 1, {152}},
        {"taken source name refused",
         [](Dlg& d) {
             Type(d.SourceName(), u"img1.jpg"_qs);
             Press(d, Dlg::IdApplySource);
             EXPECT_EQ(d.SourceName()->text(), u"img0.jpg"_qs);
             Press(d, Dlg::IdProceed);
         },
         {IDNO}, IDOK, IFileConflictDialog::Proceed, 0, u"img0.jpg"_qs, Same, 0, {152}},
        {"make unique for the copy",
         [](Dlg& d) {
             Press(d, Dlg::IdUniqueSource);
             Press(d, Dlg::IdProceed);
         },
         {}, IDOK, IFileConflictDialog::Proceed, 0, u"img0-0001.jpg"_qs, 0, 1, {}},
        {"a name with a separator is not applied",
         [](Dlg& d) {
             Type(d.SourceName(), u"../escape.jpg"_qs);
             EXPECT_FALSE(d.Control(Dlg::IdApplySource)->isEnabled());
             d.OnApplySource();
             Press(d, Dlg::IdSkip);
         },
         {}, IDOK, IFileConflictDialog::Skip, 2, u"img0.jpg"_qs, Same, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        m_answers = c.answers;
        RunWith(c.work);
        m_pairs = {Pair(u"img0.jpg"_qs, u"img0.jpg"_qs)};
        const uint32_t targetOid = m_pairs[0].Target.OID;
        Dlg dialog(m_pairs, 0, &Engine(), false, &m_window);
        const IFileConflictDialog::EAnswer answer = dialog.DoModal();
        EXPECT_EQ(dialog.result(), c.result);
        if (c.result != 0) {
            EXPECT_EQ(answer, c.answer);
        }
        EXPECT_EQ(dialog.m_nAction, c.action);
        EXPECT_EQ(dialog.GetPair().Target.URI.FileName(), c.target);
        EXPECT_EQ(dialog.GetPair().Target.OID, c.targetOid == Same ? targetOid : c.targetOid);
        EXPECT_EQ(dialog.GetPair().NameChanged, c.nameChanged);
        EXPECT_EQ(HelpIds(), c.boxes);
        EXPECT_EQ(OnDisk(Dst()), AllNineNames());
        EXPECT_EQ(OnDisk(Src()), AllNineNames());
    }
}

// Renaming the existing target: the file and its buddies get the new name on disk and in
// their records; a taken name, or a record that cannot be renamed, leaves everything as
// it was (the file moved back) with the box of the failure.
TEST_F(DlgFileProcessorTest, RenamingTheTargetTakesItsBuddiesOrPutsEverythingBack) {
    const struct {
        const char* name;
        QString typed;
        bool unknownRecord;
        QStringList dst;
        QStringList records;
        std::vector<uint32_t> boxes;
        QString box;
    } cases[] = {
        {"free name", u"Old"_qs, false,
         {u"Old.jpg"_qs, u"Old.thm"_qs, u"Old.xmp"_qs, u"img1.jpg"_qs, u"img1.thm"_qs, u"img1.xmp"_qs,
          u"img2.jpg"_qs, u"img2.thm"_qs, u"img2.xmp"_qs},
         {u"Old.jpg"_qs, u"img1.jpg"_qs, u"img2.jpg"_qs}, {}, u"Old.jpg"_qs},
        {"taken name", u"img1.jpg"_qs, false, AllNineNames(), Jpegs(), {153}, u"img0.jpg"_qs},
        {"record cannot be renamed", u"Old"_qs, true, AllNineNames(), Jpegs(), {19}, u"img0.jpg"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        SFPFilePair pair = Pair(u"img0.jpg"_qs, u"img0.jpg"_qs);
        const uint32_t oid = pair.Target.OID;
        if (c.unknownRecord)
            pair.Target.OID = 0x7fff0000;
        const auto dialog = Open(pair);
        Type(dialog->TargetName(), c.typed);
        Press(*dialog, Dlg::IdApplyTarget);
        EXPECT_EQ(OnDisk(Dst()), c.dst);
        EXPECT_EQ(Names(Dst()), c.records);
        EXPECT_EQ(HelpIds(), c.boxes);
        EXPECT_EQ(dialog->TargetName()->text(), c.box);
        if (c.dst.contains(u"Old.jpg"_qs)) {
            EXPECT_EQ(FileOid(Dst(), u"Old.jpg"_qs), oid);
            // The pair still names the old place, which is free now and has no record.
            EXPECT_EQ(dialog->GetPair().Target.URI.FileName(), u"img0.jpg"_qs);
            EXPECT_EQ(dialog->GetPair().Target.OID, 0u);
            EXPECT_FALSE(dialog->Control(Dlg::IdTargetName)->isEnabled());
            for (const QString& name : {u"Old.jpg"_qs, u"Old.thm"_qs, u"Old.xmp"_qs})
                QFile::rename(Dst(name), Dst(u"img0"_qs + name.mid(3)));
            ASSERT_EQ(Engine().RenameFile(oid, u"img0.jpg"_qs), 10001u);
        }
    }
}

// A buddy whose new name is taken keeps its old name; the file there is not replaced.
TEST_F(DlgFileProcessorTest, RenamingTheTargetNeverReplacesAFileUnderABuddysNewName) {
    WriteFile(Dst(u"Old.xmp"_qs), "someone else's");
    const auto dialog = Open(Pair(u"img0.jpg"_qs, u"img0.jpg"_qs));
    Type(dialog->TargetName(), u"Old"_qs);
    Press(*dialog, Dlg::IdApplyTarget);
    EXPECT_TRUE(QFile::exists(Dst(u"Old.jpg"_qs)));
    EXPECT_TRUE(QFile::exists(Dst(u"Old.thm"_qs)));
    EXPECT_TRUE(QFile::exists(Dst(u"img0.xmp"_qs)));
    QFile kept(Dst(u"Old.xmp"_qs));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("someone else's"));
}

// Make unique counts past the names taken, takes a free typed name as it is, and with
// every number taken changes nothing and says nothing.
TEST_F(DlgFileProcessorTest, MakeUniqueCountsPastTakenNamesAndGivesUpQuietly) {
    const struct {
        const char* name;
        QString typed;
        int taken;
        QString target;
    } cases[] = {
        {"first free number", u"img0.jpg"_qs, 1, u"img0-0002.jpg"_qs},
        {"free typed name", u"fresh.jpg"_qs, 0, u"fresh.jpg"_qs},
        {"every number taken", u"img0.jpg"_qs, Dlg::LastUniqueNumber, u"img0.jpg"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 1; i <= c.taken; ++i)
            WriteFile(Dst(u"img0-%1.jpg"_qs.arg(i, 4, 10, QChar(u'0'))), "x");
        m_boxes.clear();
        const auto dialog = Open(Pair(u"img0.jpg"_qs, u"img0.jpg"_qs));
        Type(dialog->SourceName(), c.typed);
        Press(*dialog, Dlg::IdUniqueSource);
        EXPECT_EQ(dialog->GetPair().Target.URI.FileName(), c.target);
        EXPECT_EQ(dialog->GetPair().NameChanged, c.target != u"img0.jpg"_qs ? 1 : 0);
        EXPECT_TRUE(m_boxes.empty());
        for (int i = 1; i <= c.taken; ++i)
            QFile::remove(Dst(u"img0-%1.jpg"_qs.arg(i, 4, 10, QChar(u'0'))));
    }
}

// Deleting the source: the question (not with Ctrl), the read-only question, the trash,
// the record removed; a failing delete keeps the dialog open with the file-system box.
TEST_F(DlgFileProcessorTest, DeleteSourceAsksThenTrashesTheFileAndItsRecord) {
    const struct {
        const char* name;
        bool ctrl;
        bool readOnly;
        bool trashWorks;
        std::deque<int> answers;
        std::vector<uint32_t> boxes;
        bool deleted;
    } cases[] = {
        {"asked and deleted", false, false, true, {IDYES}, {140}, true},
        {"asked and kept", false, false, true, {IDNO}, {140}, false},
        {"ctrl deletes without asking", true, false, true, {}, {}, true},
        {"read-only asked even with ctrl", true, true, true, {IDNO}, {66}, false},
        {"read-only cleared and deleted", false, true, true, {IDYES, IDYES}, {140, 66}, true},
        {"the trash fails", true, false, false, {}, {18}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_boxes.clear();
        m_answers = c.answers;
        m_trashWorks = c.trashWorks;
        m_pairs = {Pair(u"img0.jpg"_qs, u"img0.jpg"_qs)};
        if (c.readOnly)
            QFile::setPermissions(Src(u"img0.jpg"_qs), QFile::ReadOwner);
        RunWith([ctrl = c.ctrl](Dlg& d) { d.OnDeleteSource(ctrl); });
        Dlg dialog(m_pairs, 0, &Engine(), false, &m_window);
        const IFileConflictDialog::EAnswer answer = dialog.DoModal();
        EXPECT_EQ(HelpIds(), c.boxes);
        EXPECT_EQ(QFile::exists(Src(u"img0.jpg"_qs)), !c.deleted);
        EXPECT_EQ(FileOid(Src(), u"img0.jpg"_qs) != 0, !c.deleted);
        EXPECT_EQ(dialog.result(), c.deleted ? IDOK : 0);
        EXPECT_EQ(dialog.m_nAction, c.deleted ? 3 : 0);
        if (c.deleted) {
            EXPECT_EQ(answer, IFileConflictDialog::SourceDeleted);
        }
        if (!QFile::exists(Src(u"img0.jpg"_qs))) {
            ASSERT_TRUE(QFile::copy(Dst(u"img0.jpg"_qs), Src(u"img0.jpg"_qs)));
            ASSERT_EQ(Scan(Src()), 10001u);
        }
        QFile::setPermissions(Src(u"img0.jpg"_qs), QFile::ReadOwner | QFile::WriteOwner);
    }
}

// The processor with the installed dialog: a conflict answered by the dialog's own
// Skip leaves the existing target alone.
TEST_F(DlgFileProcessorTest, TheFileProcessorAsksThroughTheInstalledDialog) {
    Dlg::Install();
    RunWith([](Dlg& d) { Press(d, Dlg::IdSkip); });
    // A file without buddies, so that no other question comes first.
    WriteFile(Src(u"solo.jpg"_qs), Jpeg(5));
    WriteFile(Dst(u"solo.jpg"_qs), Jpeg(6));
    ASSERT_EQ(Scan(Src()), 10001u);
    auto processor = Processor(FP::FP_COPY);
    ASSERT_TRUE(processor->AddFiles({FileOid(Src(), u"solo.jpg"_qs)}, Dst()));
    processor->Run();
    ASSERT_EQ(processor->GetPairs().size(), 1u);
    EXPECT_EQ(processor->GetPairs().front().State, SFPFilePair::FPS_SKIPPED);
    EXPECT_EQ(ReadFile(Dst(u"solo.jpg"_qs)), Jpeg(6));
}

} // namespace

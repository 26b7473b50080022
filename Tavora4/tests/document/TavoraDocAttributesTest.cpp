#include "TavoraDocXMPFixture.h"

#include "TQCatFileTransform.h"
#include "TQCatalog.h"
#include "TQGroup.h"
#include "TQThumb.h"

#include <stdexcept>

namespace {

class TavoraDocAttributesTest : public TavoraDocXMPFixture {
protected:
    TavoraDocAttributesTest() { XMP().WriteMode = CTQXMP::eWriteToFile; }

    // New files, each of its own name.
    std::vector<uint32_t> Files(size_t count) {
        std::vector<uint32_t> oids;
        for (size_t i = 0; i < count; ++i)
            oids.push_back(AddPicture(QString::number(++m_named) + u".jpg"_qs, Jpeg()));
        return oids;
    }
    std::vector<int32_t> StoredRatings(const std::vector<uint32_t>& oids) {
        std::vector<int32_t> ratings;
        for (uint32_t oid : oids)
            ratings.push_back(Record(oid) ? Record(oid)->rnk : -1);
        return ratings;
    }
    std::vector<std::string> FileRatings(const std::vector<uint32_t>& oids) {
        std::vector<std::string> ratings;
        for (uint32_t oid : oids)
            ratings.push_back(FileProperty(PathOf(oid), "Rating"));
        return ratings;
    }
    std::vector<QString> StoredLabels(const std::vector<uint32_t>& oids) {
        std::vector<QString> labels;
        for (uint32_t oid : oids)
            labels.push_back(Record(oid) ? Record(oid)->lbl : u"<none>"_qs);
        return labels;
    }
    // A data-driven category on the tag, computed once.
    uint32_t DynamicCategory(const QString& tag) {
        CTQGroup group;
        group.Name() = tag;
        group.FTITag() = tag;
        EXPECT_EQ(Engine().AddGroup(group), 10001u);
        Engine().UpdateDynamicGroups(group.Oid(), true, false);
        return group.Oid();
    }
    bool IsStale(uint32_t category) {
        CTQGroup group;
        EXPECT_EQ(Engine().GetGroup(category, group), 10001u);
        return group.NeedsRecalc();
    }

    int m_named = 0;
};

enum class EAnswer { Yes, No, Throw };

struct SRatingCase {
    const char* name;
    std::vector<int32_t> before;
    int readOnly;
    EAnswer answer;
    int32_t rating;
    bool toggle;
    std::vector<int32_t> stored;
    std::vector<std::string> inFiles;
    size_t boxes;
};

} // namespace

// Rating many files: the toggle pass runs only when every file had the rating; an error
// asks whether to go on; what was done stays done in file and database alike, also when
// the operation ends in an exception.
TEST_F(TavoraDocAttributesTest, RatingManyFiles) {
    const SRatingCase cases[] = {
        {"all rated 3, toggle", {3, 3, 3}, -1, EAnswer::Yes, 3, true, {0, 0, 0}, {"", "", ""}, 0},
        {"all rated 3, no toggle", {3, 3, 3}, -1, EAnswer::Yes, 3, false, {3, 3, 3}, {"3", "3", "3"}, 0},
        {"one rated 2, toggle", {3, 2, 3}, -1, EAnswer::Yes, 3, true, {3, 3, 3}, {"3", "3", "3"}, 0},
        {"an error answered No", {0, 0, 0, 0}, 1, EAnswer::No, 4, false, {4, 0, 0, 0}, {"4", "", "", ""}, 1},
        {"an error answered Yes", {0, 0, 0}, 1, EAnswer::Yes, 4, false, {4, 0, 4}, {"4", "", "4"}, 1},
        {"an exception after two files", {0, 0, 0, 0}, 2, EAnswer::Throw, 5, false, {5, 5, 0, 0},
         {"5", "5", "", ""}, 1},
    };
    for (const SRatingCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> oids = Files(c.before.size());
        for (size_t i = 0; i < oids.size(); ++i)
            if (c.before[i] != 0) {
                ASSERT_EQ(XMP().SetRank(oids[i], c.before[i]), CTQXMP::eOK);
            }
        if (c.readOnly >= 0)
            Chmod(PathOf(oids[size_t(c.readOnly)]), 0444);
        m_boxes.clear();
        const TQMessageBox::Handler previous = TQMessageBox::SetHandler(
            [this, &c](const QString& text, uint32_t style, uint32_t help) -> int {
                m_boxes.push_back({text, style, help});
                if (c.answer == EAnswer::Throw)
                    throw std::runtime_error("the box failed");
                return c.answer == EAnswer::No ? IDNO : IDYES;
            });
        m_document->SetRating(oids, c.rating, c.toggle);
        TQMessageBox::SetHandler(previous);
        EXPECT_EQ(StoredRatings(oids), c.stored);
        EXPECT_EQ(FileRatings(oids), c.inFiles);
        ASSERT_EQ(m_boxes.size(), c.boxes);
        if (c.boxes) {
            EXPECT_TRUE(m_boxes[0].text.startsWith(u"An error ocurred while setting the rating for the file '"_qs +
                                                    PathOf(oids[size_t(c.readOnly)]) + u"':\n\n"_qs));
        }
        EXPECT_EQ(Engine().DB()->GetTransactionLevel(), 0);
        EXPECT_FALSE(m_app->IsIdleLocked());
    }
}

// Labels compare with case: "red" is not "Red", and an empty label removes it.
TEST_F(TavoraDocAttributesTest, LabelsCompareWithCase) {
    const std::vector<uint32_t> oids = Files(2);
    m_document->SetLabels(oids, u"Red"_qs, true);
    EXPECT_EQ(StoredLabels(oids), (std::vector<QString>{u"Red"_qs, u"Red"_qs}));
    const QString lower = u"red"_qs;
    ASSERT_EQ(XMP().SetLabel(oids[1], &lower), CTQXMP::eOK);
    m_document->SetLabels(oids, u"Red"_qs, true);
    EXPECT_EQ(StoredLabels(oids), (std::vector<QString>{u"Red"_qs, u"Red"_qs}));
    m_document->SetLabels(oids, u"Red"_qs, true);
    EXPECT_EQ(StoredLabels(oids), (std::vector<QString>{QString(), QString()}));
    EXPECT_EQ(FileProperty(PathOf(oids[0]), "Label"), "");
    m_document->SetLabelByIndex(oids, 2, false);
    EXPECT_EQ(StoredLabels(oids), (std::vector<QString>{u"Yellow"_qs, u"Yellow"_qs}));
    m_document->SetLabelByIndex(oids, 99, true);
    EXPECT_EQ(StoredLabels(oids), (std::vector<QString>{u"Yellow"_qs, u"Yellow"_qs}));
    m_document->SetLabelByIndex(oids, 0, false);
    EXPECT_EQ(StoredLabels(oids), (std::vector<QString>{QString(), QString()}));
}

// The data-driven categories that depend on the rating or the label go stale, also when no
// file changed; others stay as they were.
TEST_F(TavoraDocAttributesTest, RatingAndLabelInvalidateTheirCategories) {
    const std::vector<uint32_t> oids = Files(1);
    const uint32_t rating = DynamicCategory(QString::fromLatin1(XMPBasic) + u"xap:Rating"_qs);
    const uint32_t label = DynamicCategory(QString::fromLatin1(XMPBasic) + u"xap:Label"_qs);
    const uint32_t title = DynamicCategory(u"http://purl.org/dc/elements/1.1/dc:title"_qs);
    ASSERT_FALSE(IsStale(rating));
    ASSERT_FALSE(IsStale(label));
    m_document->SetRating(oids, 0, false);
    EXPECT_TRUE(IsStale(rating));
    EXPECT_FALSE(IsStale(label));
    m_document->SetLabels(oids, QString(), false);
    EXPECT_TRUE(IsStale(label));
    EXPECT_FALSE(IsStale(title));
}

// One file not bookmarked: all are bookmarked; all bookmarked: exactly their bookmarks go.
TEST_F(TavoraDocAttributesTest, BookmarksAreSetForAllOrTakenFromAll) {
    CBitVector start;
    for (uint32_t oid : {3u, 5u, 9u})
        start.Set(oid);
    ASSERT_EQ(Engine().SetBookmarks(start), 10001u);
    m_document->SetBookmarks({5, 7});
    EXPECT_EQ(Engine().Bookmarks().Count(), 4u);
    for (uint32_t oid : {3u, 5u, 7u, 9u})
        EXPECT_TRUE(Engine().Bookmarks().Test(oid)) << oid;
    m_document->SetBookmarks({7, 5, 7});
    EXPECT_EQ(Engine().Bookmarks().Count(), 2u);
    EXPECT_TRUE(Engine().Bookmarks().Test(3));
    EXPECT_TRUE(Engine().Bookmarks().Test(9));
    // A file named twice counts once; an empty list changes nothing.
    m_document->SetBookmarks({7, 7, 9});
    EXPECT_EQ(Engine().Bookmarks().Count(), 3u);
    EXPECT_TRUE(Engine().Bookmarks().Test(7));
    m_document->SetBookmarks({});
    EXPECT_EQ(Engine().Bookmarks().Count(), 3u);
}

// The thumbnail transform: 0 to 7 compose on what is stored, 8 removes it and writes
// nothing without one, other values write it back unchanged.
TEST_F(TavoraDocAttributesTest, ThumbnailTransformsComposeAndReset) {
    const std::vector<uint32_t> oids = Files(1);
    auto stored = [&] {
        CTQCatFileTransform transform;
        return Engine().GetFileTransform(oids[0], transform) == 10001u
                   ? std::optional(transform.GetTransforms())
                   : std::nullopt;
    };
    using XFrm = CTQCatFileTransform::SXFrm;
    m_document->SetFileTransform(8, oids);
    EXPECT_FALSE(stored().has_value());
    m_document->SetFileTransform(0, oids);
    m_document->SetFileTransform(6, oids);
    ASSERT_TRUE(stored().has_value());
    EXPECT_EQ(*stored(), (std::vector<XFrm>{{CTQCatFileTransform::eRotate, 90}, {CTQCatFileTransform::eMirror}}));
    m_document->SetFileTransform(6, oids);
    m_document->SetFileTransform(3, oids);
    EXPECT_EQ(stored()->size(), 0u);
    m_document->SetFileTransform(7, oids);
    m_document->SetFileTransform(42, oids);
    EXPECT_EQ(*stored(), (std::vector<XFrm>{{CTQCatFileTransform::eFlip}}));
    m_document->SetFileTransform(8, oids);
    EXPECT_FALSE(stored().has_value());
    // The coach message was asked once; later runs take its answer.
    EXPECT_EQ(m_coaches.size(), 1u);
    EXPECT_TRUE(m_coaches[0].startsWith(u"This operation *virtually* transforms"_qs));
}

// A file without thumbnail stops the command with the engine's text; the files before it
// are transformed, those after it not.
TEST_F(TavoraDocAttributesTest, AFileWithoutThumbnailStopsTheTransforms) {
    const std::vector<uint32_t> oids = Files(3);
    ASSERT_EQ(Engine().RemoveThumb(oids[1]), 10001u);
    m_boxes.clear();
    m_document->SetFileTransform(7, oids);
    CTQCatFileTransform transform;
    EXPECT_EQ(Engine().GetFileTransform(oids[0], transform), 10001u);
    EXPECT_NE(Engine().GetFileTransform(oids[2], transform), 10001u);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].help, 19u);
    EXPECT_EQ(m_boxes[0].style, MB_OK | MB_ICONERROR);
}

// A template applied to one file shows no progress; to two it does, with each path.
TEST_F(TavoraDocAttributesTest, ATemplateOnOneFileShowsNoProgress) {
    const std::vector<uint32_t> oids = Files(2);
    const QString templatePath = m_env.Home() + u"/rated.xmp"_qs;
    CTQXMP rated;
    rated.XMPMeta().SetProperty(XMPBasic, "Rating", "2");
    ASSERT_EQ(rated.StoreXMPFile(templatePath, true), CTQXMP::eOK);
    SFakeWaitDialog dialogs;
    m_document->ApplyXMPTemplate({oids[0]}, &templatePath, false);
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(Record(oids[0])->rnk, 2);
    m_document->ApplyXMPTemplate(oids, &templatePath, true);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].message, u"Applying Template..."_qs);
    EXPECT_EQ(dialogs.shown[0].texts, (QStringList{PathOf(oids[0]), PathOf(oids[1])}));
    EXPECT_EQ(Record(oids[1])->rnk, 2);
    // Without a template and without the dialog nothing happens.
    m_document->ApplyXMPTemplate({oids[0]}, nullptr, false);
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

// The template folder's ".XMP" files in any letter case, sorted; a file that is no XMP
// applies as nothing; a missing folder gives none.
TEST_F(TavoraDocAttributesTest, TemplateFilesAndBadTemplates) {
    const QString folder = m_env.Home() + u"/templates"_qs;
    QDir().mkpath(folder);
    WriteFile(folder + u"/b.XMP"_qs, "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>");
    WriteFile(folder + u"/a.xmp"_qs, "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"/>");
    static constexpr char NotXMP[] = "\xff\xd8\x00 not xmp at all";
    WriteFile(folder + u"/.XMP"_qs, QByteArray(NotXMP, sizeof NotXMP - 1));
    WriteFile(folder + u"/c.txt"_qs, "text");
    Settings().Data.XMPTemplateFolder = folder;
    QStringList names;
    EXPECT_TRUE(m_document->GetXMPTemplateFiles(names));
    EXPECT_EQ(names, (QStringList{u".XMP"_qs, u"a.xmp"_qs, u"b.XMP"_qs}));
    const std::vector<uint32_t> oids = Files(1);
    const QByteArray before = ReadFile(PathOf(oids[0]));
    const QString bad = folder + u"/.XMP"_qs;
    m_document->ApplyXMPTemplate(oids, &bad, true);
    EXPECT_EQ(ReadFile(PathOf(oids[0])), before);
    Settings().Data.XMPTemplateFolder = m_env.Home() + u"/missing"_qs;
    EXPECT_FALSE(m_document->GetXMPTemplateFiles(names));
    EXPECT_TRUE(names.isEmpty());
}

/*
 * Exercises the rules that tie a master file to its buddies, the files that share its name under
 * other extensions. Rules come from the built-in set, from a list of texts or from a rule file,
 * and GetLinks and GetBuddies show what was kept. IsBuddy and IsRelated judge pairs of names as
 * text, while GetMasters works back from a buddy to its masters, by the rules alone or against the
 * files present. The .XMP sidecar is treated apart from other buddies in many of these answers.
 */
#include "TQFileLinks.h"

#include "ByteMutations.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

QStringList Extensions(const std::vector<CTQFileLinks::SBuddy>& buddies) {
    QStringList out;
    for (const CTQFileLinks::SBuddy& b : buddies)
        out << b.Extension;
    return out;
}

// Uses EXPECT_TRUE because the ASSERT macros return without a value and do not compile in a
// function that returns one.
QStringList BuddiesOf(const CTQFileLinks& links, const char16_t* extension) {
    std::vector<CTQFileLinks::SBuddy> buddies;
    EXPECT_TRUE(links.GetBuddies(QStringView(extension), buddies));
    return Extensions(buddies);
}

TEST(FileLinks, BuiltInRules) {
    const CTQFileLinks links;
    EXPECT_EQ(BuddiesOf(links, u".crw"), (QStringList{u".THM"_qs, u".JPG"_qs, u".JPEG"_qs, u".XMP"_qs}));
    EXPECT_EQ(BuddiesOf(links, u".XMP"), QStringList());
    EXPECT_EQ(BuddiesOf(links, u".BMP"), QStringList{u".XMP"_qs});
    CTQFileLinks::LinkMap map;
    links.GetLinks(map);
    EXPECT_EQ(map.size(), 9u);
    // GetBuddies ends its .CRW list with .XMP although the map of a fresh object has none, so the
    // sidecar is added at lookup.
    for (const auto& [master, buddies] : map)
        EXPECT_FALSE(Extensions(buddies).contains(u".XMP"_qs)) << master.toStdString();
    EXPECT_EQ(map[u".NEF"_qs].front().Flag, 1u);
    EXPECT_EQ(map[u".CRW"_qs].front().Flag, 0u);
}

TEST(FileLinks, LoadingRuleTexts) {
    CTQFileLinks links;
    // The list replaces the nine built-in rules, and the text without a buddy adds none, which
    // leaves one entry.
    links.Load(QStringList{u".NEF;.JPG"_qs, u"word"_qs});
    CTQFileLinks::LinkMap map;
    links.GetLinks(map);
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(Extensions(map[u".NEF"_qs]), (QStringList{u".JPG"_qs, u".XMP"_qs}));
    EXPECT_EQ(map[u".NEF"_qs].front().Flag, 0u);

    // Of two texts for the same master the first wins: .JPG is not merged into the .CRW rule.
    links.Load(QStringList{u".CRW;.THM"_qs, u".CRW;.JPG"_qs});
    links.GetLinks(map);
    // A size of 1 also shows that GetLinks replaces what the map held, as .NEF from the call
    // before is gone.
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(Extensions(map[u".CRW"_qs]), (QStringList{u".THM"_qs, u".XMP"_qs}));

    // Empty parts are skipped, outer blanks and the leading star go, and letters become capitals:
    // "  .raf " gives .RAF and " *.jpg" gives .JPG. Naming .xmp in the text does not produce a
    // second .XMP.
    links.Load(QStringList{u";;  .raf ;; *.jpg;?.xmp;"_qs});
    links.GetLinks(map);
    EXPECT_EQ(Extensions(map[u".RAF"_qs]), (QStringList{u".JPG"_qs, u".XMP"_qs}));
    // Blanks are cut before the star is, so the one behind the star stays and the extension
    // becomes " .JPG".
    links.Load(QStringList{u".ORF;* .jpg"_qs});
    links.GetLinks(map);
    EXPECT_EQ(Extensions(map[u".ORF"_qs]), (QStringList{u" .JPG"_qs, u".XMP"_qs}));
}

TEST(FileLinks, LoadingARuleFile) {
    TempFolder tmp;
    const QString file = tmp.Path(u"links.txt");
    WriteFile(file, "; a comment\r\n.RAF;.JPG\r\n\r\n.crw;.wav\n");
    CTQFileLinks links;
    // With false the file is laid over the built-in nine: .RAF is new and makes ten, while .crw
    // replaces the buddies of .CRW and leaves .WAV and .XMP. Comment lines, blank lines and both
    // kinds of line end are accepted.
    links.Load(file, false);
    CTQFileLinks::LinkMap map;
    links.GetLinks(map);
    EXPECT_EQ(map.size(), 10u);
    EXPECT_EQ(Extensions(map[u".RAF"_qs]), (QStringList{u".JPG"_qs, u".XMP"_qs}));
    EXPECT_EQ(Extensions(map[u".CRW"_qs]), (QStringList{u".WAV"_qs, u".XMP"_qs}));

    links.Load(QStringList{u".A;.B"_qs});
    // With true a missing file leaves the present rules alone, so the single .A rule survives.
    // With false, as in the next load, a path that is a folder brings back the built-in nine.
    links.Load(tmp.Path(u"none.txt"), true);
    links.GetLinks(map);
    EXPECT_EQ(map.size(), 1u);
    links.Load(tmp.Folder(), false);
    links.GetLinks(map);
    EXPECT_EQ(map.size(), 9u);
    EXPECT_EQ(Extensions(map[u".CRW"_qs]).back(), u".XMP"_qs);
}

TEST(FileLinks, IsBuddy) {
    const CTQFileLinks links;
    struct Case {
        const char16_t* master;
        const char16_t* candidate;
        bool buddy;
    };
    // For .XMP the folder does not count: /q/DSC_1.xmp goes with /p/DSC_1.CRW, while a .THM must
    // lie in the master's folder. The case of the extension is free. The case of the base counts,
    // except that dsc_1.xmp fits DSC_1.CRW when the names carry no slash path.
    const Case cases[] = {
        {u"DSC_1.CRW", u"DSC_1.thm", true},
        {u"DSC_1.CRW", u"DSC_2.THM", false},
        {u"DSC_1.CRW", u"dsc_1.thm", false},
        {u"DSC_1.CRW", u"dsc_1.xmp", true},
        {u"C:\\P\\DSC_1.CRW", u"D:\\Q\\DSC_1.XMP", true},
        {u"C:\\P\\DSC_1.CRW", u"D:\\Q\\DSC_1.THM", false},
        {u"/p/DSC_1.CRW", u"/p/DSC_1.THM", true},
        {u"/p/DSC_1.CRW", u"/p/dsc_1.THM", false},
        {u"/p/DSC_1.CRW", u"/q/dsc_1.xmp", false},
        {u"/p/DSC_1.CRW", u"/q/DSC_1.xmp", true},
        {u"/p.d/DSC_1.CRW", u"/p.d/DSC_1.jpeg", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(links.IsBuddy(c.master, c.candidate), c.buddy)
            << QString::fromUtf16(c.master).toStdString() << " "
            << QString::fromUtf16(c.candidate).toStdString();
}

TEST(FileLinks, IsRelated) {
    const CTQFileLinks links;
    // The answer tells the role of the first name, so swapping the two turns RelMaster into
    // RelBuddy. In backslash paths the case of the base is ignored; in slash paths it counts, as
    // the last check shows.
    EXPECT_EQ(links.IsRelated(u"C:\\P\\A.NEF", u"C:\\P\\a.wav"), CTQFileLinks::RelMaster);
    EXPECT_EQ(links.IsRelated(u"C:\\P\\a.wav", u"C:\\P\\A.NEF"), CTQFileLinks::RelBuddy);
    // With .XMP as the first name the bases are not compared; with .XMP second, as in A.NEF and
    // B.XMP below, different bases give RelNone.
    EXPECT_EQ(links.IsRelated(u"C:\\P\\X.XMP", u"C:\\P\\other.txt"), CTQFileLinks::RelBuddy);
    EXPECT_EQ(links.IsRelated(u"C:\\P\\A.NEF", u"D:\\P\\A.WAV"), CTQFileLinks::RelNone);
    EXPECT_EQ(links.IsRelated(u"C:\\P\\A.NEF", u"C:\\P\\B.XMP"), CTQFileLinks::RelNone);
    EXPECT_EQ(links.IsRelated(u"C:\\P\\A.NEF", u"C:\\P\\a.xmp"), CTQFileLinks::RelMaster);
    EXPECT_EQ(links.IsRelated(u"/p/DSC_1.NEF", u"/p/DSC_1.wav"), CTQFileLinks::RelMaster);
    EXPECT_EQ(links.IsRelated(u"/p/dsc_1.wav", u"/p/DSC_1.NEF"), CTQFileLinks::RelNone);
}

TEST(FileLinks, MastersOfABuddy) {
    const CTQFileLinks links;
    QStringList masters;
    // With false the disk is not consulted: the masters are made from the rules that name .THM,
    // keeping the buddy's path and base, so these files need not exist.
    links.GetMasters(u"C:\\P\\DSC_1.THM"_qs, masters, false);
    EXPECT_EQ(masters, (QStringList{u"C:\\P\\DSC_1.CR2"_qs, u"C:\\P\\DSC_1.CRW"_qs}));
    links.GetMasters(u"/p/DSC_1.THM"_qs, masters, false);
    EXPECT_EQ(masters, (QStringList{u"/p/DSC_1.CR2"_qs, u"/p/DSC_1.CRW"_qs}));

    TempFolder tmp;
    for (const char16_t* name : {u"DSC_1.CRW", u"DSC_1.XMP", u"DSC_1.tif", u"dsc_1.tif",
                                 u"DSC_1.x.jpg", u"DSC_10.JPG", u"DSC_1"})
        WriteFile(tmp.Path(name), "x");
    // A folder with a fitting base, which must not come out as a master in the .XMP search below.
    QDir().mkdir(tmp.Path(u"DSC_1.dir"));
    // With true a master must exist: .CR2 drops out because no such file was written.
    links.GetMasters(tmp.Path(u"DSC_1.THM"), masters, true);
    EXPECT_EQ(masters, QStringList{tmp.Path(u"DSC_1.CRW")});

    CTQFileLinks loaded;
    loaded.Load(QStringList{u".CRW;.THM"_qs, u".TIF;.JPG"_qs});
    // Files outside the rules can be masters of a .XMP, so what counts is a name starting with
    // "DSC_1.". The rule master comes first; the order of the others is left open here, hence the
    // sort. DSC_10.JPG, dsc_1.tif, the bare DSC_1 and the sidecar itself stay out.
    loaded.GetMasters(tmp.Path(u"DSC_1.XMP"), masters, true);
    ASSERT_FALSE(masters.isEmpty());
    EXPECT_EQ(masters.front(), tmp.Path(u"DSC_1.CRW"));
    masters.removeFirst();
    masters.sort();
    EXPECT_EQ(masters, (QStringList{tmp.Path(u"DSC_1.tif"), tmp.Path(u"DSC_1.x.jpg")}));

    // A caller's names in place of the listing: names of other bases, other letter case,
    // gone files and the sidecar itself among them change nothing.
    QStringList listed;
    loaded.GetMasters(tmp.Path(u"DSC_1.XMP"), masters, true);
    const QStringList named{u"DSC_1.x.jpg"_qs, u"DSC_1.XMP"_qs, u"dsc_1.tif"_qs, u"DSC_1.tif"_qs,
                            u"DSC_10.JPG"_qs, u"DSC_1.gone"_qs, u"DSC_1.CRW"_qs, u"DSC_1"_qs};
    loaded.GetMasters(tmp.Path(u"DSC_1.XMP"), named, listed);
    EXPECT_EQ(listed.front(), masters.front());
    listed.sort();
    masters.sort();
    EXPECT_EQ(listed, masters);
    // For .THM the rules decide alone, so the other fitting names in the list are not taken.
    loaded.GetMasters(tmp.Path(u"DSC_1.THM"), named, listed);
    EXPECT_EQ(listed, QStringList{tmp.Path(u"DSC_1.CRW")});

    // For a sidecar the names stand for the folder: a master they leave out is not there,
    // one they name that has gone since is not either, and a master named in another
    // letter case than the rules' comes in under its own name.
    loaded.GetMasters(tmp.Path(u"DSC_1.XMP"), QStringList{u"DSC_1.tif"_qs, u"DSC_1.gone"_qs}, listed);
    EXPECT_EQ(listed, QStringList{tmp.Path(u"DSC_1.tif")});
    WriteFile(tmp.Path(u"DSC_2.crw"), "x");
    loaded.GetMasters(tmp.Path(u"DSC_2.XMP"), QStringList{u"DSC_2.crw"_qs}, listed);
    EXPECT_EQ(listed, QStringList{tmp.Path(u"DSC_2.crw")});
    loaded.GetMasters(tmp.Path(u"DSC_2.XMP"), masters, true);
    EXPECT_EQ(listed, masters);
}

// The rule file comes from outside: damaged files end in some set of rules, never a crash.
TEST(FileLinks, DamagedRuleFilesLoad) {
    TempFolder tmp;
    const QString file = tmp.Path(u"links.txt");
    // The UTF-16 sample passes its length, 11 units or 22 bytes, because the text holds zero bytes
    // and would otherwise end at the first one.
    const QByteArray valids[] = {
        QByteArray(".RAF;.JPG;.WAV\r\n; note\r\n.ORF;*.jpg\r\n"),
        QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(u".RAF;.JPG\r\n"), 22),
        QByteArray("\xEF\xBB\xBF.CR3;.JPG\n") + QByteArray(3000, ';') + QByteArray(5000, 'x'),
    };
    for (const QByteArray& valid : valids)
        for (const QByteArray& damaged : ByteMutations(valid, {0}, 7, 30)) {
            WriteFile(file, damaged);
            CTQFileLinks links;
            links.Load(file, false);
            CTQFileLinks::LinkMap map;
            links.GetLinks(map);
            // Damage can add or replace rules but not take away the built-in nine, which this load
            // starts from.
            EXPECT_GE(map.size(), 9u);
        }
}

} // namespace

#include "document/FPNameIndex.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <random>

namespace {

// The names whose keys are the key when both are upper-cased, in the order given.
QStringList Reference(const std::vector<std::pair<QString, qsizetype>>& keyed, const QString& key) {
    QStringList names;
    for (const auto& [name, length] : keyed)
        if (name.left(length).toUpper() == key.toUpper())
            names.push_back(name);
    return names;
}

} // namespace

// The index answers as a comparison of upper-case forms does: ASCII letters in any case,
// letters whose upper case is ASCII or longer ("ſ", "ß", "ﬀ", the dotless "ı"), accented
// and Greek letters, names under several keys (a name's beginnings before each full stop)
// and names that are no key of anything asked.
TEST(FPNameIndexTest, FindsWhatUpperCaseComparisonFinds) {
    const QStringList names = {
        u"img1.jpg"_qs,  u"IMG1.XMP"_qs,    u"Img1.Xmp"_qs,      u"img1.xmp.bak"_qs, u"straße.xmp"_qs,
        u"STRASSE.XMP"_qs, u"ſ.xmp"_qs,     u"S.XMP"_qs,         u"ﬀ.xmp"_qs,        u"FF.xmp"_qs,
        u"ı.xmp"_qs,     u"I.xmp"_qs,       u"café.xmp"_qs,      u"CAFÉ.XMP"_qs,     u"σ.xmp"_qs,
        u"Σ.XMP"_qs,     u"noext"_qs,       u".hidden"_qs,       u"a.b.c.jpg"_qs,    u"A.B.JPG"_qs};
    const QStringList keys = {u"img1.xmp"_qs, u"IMG1"_qs,     u"img1.xmp"_qs, u"STRASSE.xmp"_qs, u"straße.XMP"_qs,
                              u"s.xmp"_qs,    u"ff.XMP"_qs,   u"i.xmp"_qs,    u"ı.XMP"_qs,       u"café.xmp"_qs,
                              u"σ.xmp"_qs,    u"ς.xmp"_qs,    u"NOEXT"_qs,    u""_qs,            u"a"_qs,
                              u"A.B"_qs,      u"a.b.c"_qs,    u"img2.xmp"_qs, u"img1.xm"_qs,     u".HIDDEN"_qs};
    const struct {
        const char* name;
        // The lengths of a name's keys.
        std::vector<qsizetype> (*keysOf)(const QString&);
    } kinds[] = {
        {"whole names", [](const QString& n) { return std::vector<qsizetype>{n.size()}; }},
        {"without extension",
         [](const QString& n) {
             const qsizetype dot = n.lastIndexOf(u'.');
             return std::vector<qsizetype>{dot < 0 ? n.size() : dot};
         }},
        {"beginnings",
         [](const QString& n) {
             std::vector<qsizetype> lengths;
             for (qsizetype dot = n.indexOf(u'.'); dot > 0; dot = n.indexOf(u'.', dot + 1))
                 lengths.push_back(dot);
             return lengths;
         }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        CFPNameIndex index;
        std::vector<std::pair<QString, qsizetype>> keyed;
        for (const QString& name : names) {
            index.AddName(name);
            for (const qsizetype length : kind.keysOf(name)) {
                index.AddKey(length);
                keyed.emplace_back(name, length);
            }
        }
        index.Seal();
        QStringList found;
        for (const QString& key : keys + names) {
            index.Find(key, found);
            EXPECT_EQ(found, Reference(keyed, key)) << key.toStdString();
        }
    }
}

// An index of nothing finds nothing, and an emptied result list is filled anew.
TEST(FPNameIndexTest, EmptyIndexFindsNothing) {
    CFPNameIndex index;
    index.Seal();
    QStringList found = {u"left over"_qs};
    index.Find(u"a.jpg", found);
    EXPECT_TRUE(found.isEmpty());
}

// Names of a fixed-seed mix of units, lone surrogates and units that upper-case to several
// or to ASCII among them, keyed whole and by their beginnings: the answers are the
// comparison's, with no crash.
TEST(FPNameIndexTest, MixedUnitsAnswerAsTheComparisonDoes) {
    const char16_t units[] = {u'a', u'A', u'b', u'.', u'ß', u'ſ', u's', u'S', u'ı', u'I',
                              u'i', u'é', u'É', 0xD800, 0xDC00, 0xFFFF, u'ﬀ', u'f', u'σ', u'ς'};
    std::mt19937 random(123);
    std::uniform_int_distribution<size_t> unit(0, std::size(units) - 1);
    std::uniform_int_distribution<int> length(0, 5);
    CFPNameIndex index;
    std::vector<std::pair<QString, qsizetype>> keyed;
    QStringList asked;
    for (int n = 0; n < 300; ++n) {
        QString name;
        for (int i = length(random); i >= 0; --i)
            name.append(QChar(units[unit(random)]));
        index.AddName(name);
        const qsizetype key = qsizetype(random() % size_t(name.size() + 1));
        index.AddKey(key);
        keyed.emplace_back(name, key);
        asked.push_back(name.left(key));
        asked.push_back(name);
    }
    index.Seal();
    QStringList found;
    for (const QString& key : asked) {
        index.Find(key, found);
        EXPECT_EQ(found, Reference(keyed, key));
    }
}

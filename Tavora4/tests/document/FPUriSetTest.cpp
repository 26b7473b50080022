#include "document/FPUriSet.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <set>

// The set answers as a set of whole texts does, whatever the order in which folders come:
// a folder left and met again, nested folders, names alike but for case, addresses without
// a folder and a folder's own address.
TEST(FPUriSetTest, AnswersAsASetOfWholeTextsDoes) {
    const QStringList inserted = {
        u"file:///photos/a/img1.jpg"_qs, u"file:///photos/a/img2.jpg"_qs, u"file:///photos/b/img1.jpg"_qs,
        u"file:///photos/a/img3.jpg"_qs, u"file:///photos/a/b/img1.jpg"_qs, u"file:///photos/a/IMG1.JPG"_qs,
        u"loose.jpg"_qs,                 u"file:///photos/a/"_qs,          u"file:///photos/a/img1.jpg"_qs};
    const QStringList asked = {
        u"file:///photos/a/img1.jpg"_qs, u"file:///photos/a/img1.xmp"_qs, u"file:///photos/b/img2.jpg"_qs,
        u"file:///photos/a/b/img1.jpg"_qs, u"file:///photos/a/B/img1.jpg"_qs, u"file:///photos/a/img1.JPG"_qs,
        u"loose.jpg"_qs,                 u"/loose.jpg"_qs,                 u"file:///photos/a/"_qs,
        u"file:///photos/a"_qs,          u"file:///photos/"_qs,            u""_qs,
        u"file:///photos/b/img1.jpg"_qs, u"file:///photos/a/IMG1.JPG"_qs,  u"file:///photos/a/img3.jpg"_qs};
    CFPUriSet set;
    std::set<QString> plain;
    for (const QString& uri : inserted) {
        // An insertion says whether the address was new.
        EXPECT_EQ(set.Insert(uri), plain.insert(uri).second) << uri.toStdString();
        // Asked between insertions too, so that every folder is met while another is the last.
        for (const QString& question : asked)
            EXPECT_EQ(set.Contains(question), plain.count(question) == 1) << question.toStdString();
    }
}

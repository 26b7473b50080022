/*
 * Runs two checks over tables of cases, one for a single file name and one for a path relative to
 * a folder.
 */
#include "variables/TQExpandedNames.h"
#include "QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

TEST(TQExpandedNames, SafeNames) {
    // Of the names made with dots just . and .. are refused, so ..a passes, and a backslash is an
    // ordinary character. The literal keeps its embedded zero, so the check sees the whole name.
    const struct {
        QString name;
        bool safe;
    } cases[] = {
        {u"a.jpg"_qs, true},   {u"..a"_qs, true},        {u"a\\b"_qs, true},
        {QString(), false},    {u"."_qs, false},         {u".."_qs, false},
        {u"a/b"_qs, false},    {u"../../x"_qs, false},   {u"a\0b"_qs, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsSafeExpandedName(c.name), c.safe) << c.name.toStdString();
}

TEST(TQExpandedNames, InsideFolder) {
    // A path may go down and back up: sub/../a.jpg stays within /out, while ../out/a.jpg is
    // refused although it would end there. The folder itself is not inside itself.
    const struct {
        QString folder;
        QString path;
        bool inside;
    } cases[] = {
        {u"/out"_qs, u"sub/a.jpg"_qs, true},
        {u"/out"_qs, u"sub/../a.jpg"_qs, true},
        {u"/out/"_qs, u"./a.jpg"_qs, true},
        {u"."_qs, u"a.jpg"_qs, true},
        {u"/"_qs, u"a.jpg"_qs, true},
        {u"/out"_qs, u"../a.jpg"_qs, false},
        {u"/out"_qs, u"sub/../../a.jpg"_qs, false},
        {u"/out"_qs, u"../out/a.jpg"_qs, false},
        {u"/out"_qs, u"/x/a.jpg"_qs, false},
        {u"/out"_qs, u"."_qs, false},
        {u"/out"_qs, QString(), false},
        {QString(), u"a.jpg"_qs, false},
        {u"/out"_qs, u"a\0/../../x"_qs, false},
        {u"."_qs, u"../a.jpg"_qs, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsInsideFolder(c.folder, c.path), c.inside)
            << c.folder.toStdString() << " + " << c.path.toStdString();
}

} // namespace

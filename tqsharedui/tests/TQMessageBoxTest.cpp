#include "TQMessageBox.h"
#include "TQException.h"
#include "TQResultCodes.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

struct SShown {
    QString text;
    uint32_t style;
    uint32_t helpId;
};

TEST(TQMessageBox, TheInstalledHandlerAnswersEveryBox) {
    std::vector<SShown> shown;
    const TQMessageBox::Handler previous =
        TQMessageBox::SetHandler([&shown](const QString& text, uint32_t style, uint32_t helpId) {
            shown.push_back({text, style, helpId});
            return (style & MB_TYPEMASK) == MB_YESNO ? IDNO : IDOK;
        });
    EXPECT_EQ(TQMessageBox::Show(u"Delete?"_qs, MB_YESNO | MB_ICONQUESTION, 12), IDNO);
    EXPECT_EQ(TQMessageBox::Show(u"Done"_qs), IDOK);
    EXPECT_EQ(TQMessageBox::ShowException(std::runtime_error("disk full")), IDOK);
    const CTQException own(TQErr::FileRead, 5, u"file.cpp"_qs, 1);
    TQMessageBox::ShowException(own);

    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].style, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(shown[0].helpId, 12u);
    EXPECT_EQ(shown[1].style, MB_OK);
    EXPECT_EQ(shown[2].text, u"disk full"_qs);
    EXPECT_EQ(shown[2].style, MB_OK | MB_ICONWARNING);
    EXPECT_EQ(shown[3].text, own.GetErrorMessage());

    EXPECT_TRUE(TQMessageBox::SetHandler(previous));
}

} // namespace

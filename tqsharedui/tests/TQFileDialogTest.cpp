#include "TQFileDialog.h"

#include <gtest/gtest.h>

namespace {

TEST(TQFileDialogTest, StringTableFiltersBecomeQtNameFilters) {
    struct Case {
        QString filter;
        QStringList names;
    };
    const Case cases[] = {
        {u"Tavora Databases (*.tqd4)|*.tqd4||"_qs, {u"Tavora Databases (*.tqd4)"_qs}},
        {u"Images|*.jpg;*.png|All Files (*.*)|*.*||"_qs,
         {u"Images (*.jpg *.png)"_qs, u"All Files (*.*)"_qs}},
        {u"Cut|"_qs, {}},
        {QString(), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TQFileDialog::ConvertFilter(c.filter), c.names) << c.filter.toStdString();
}

} // namespace

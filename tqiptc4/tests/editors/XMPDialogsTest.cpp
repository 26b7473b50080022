// The XMP editor's add-property and add-language dialogs: what they create in the data,
// what they keep in the profile and what they show.
#include "XMPGridFixtures.h"

#include "TQXMP.h"
#include "editors/xmp/DlgAddLang.h"
#include "editors/xmp/DlgXMPAddElement.h"
#include "editors/xmp/XMPLanguages.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <set>
#include <string_view>

using tqeditors::CDlgAddLang;
using tqeditors::CDlgXMPAddElement;
using namespace xmpgrid;

namespace {

// The profile section the LastLang index is read from. The doubled backslash in the source is one
// character in the section name.
const QString kSection = u"Settings\\XMPDlg"_qs;

// Googletest builds a new fixture object for each test, so every test starts with the freshly
// loaded packet, zero beeps and a profile in its own folder. Properties or languages stored by one
// test can't reach the next.
class XMPDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        CTQProfile::SetFile(m_folder.Path(u"profile.conf"));
        Load(xmp, kTypical);
        // The beeper is set on the class, not on a dialog, and captures this. TearDown therefore
        // has to clear it, or a later dialog would call into a destroyed fixture.
        CDlgXMPAddElement::SetBeeper([this] { ++beeps; });
    }
    void TearDown() override {
        CDlgXMPAddElement::SetBeeper({});
        CTQProfile::SetFile(QString());
    }
    // Types a name, picks a type and presses OK; true when the dialog closed.
    bool AddProperty(const QString& typed, int type) {
        // The dialog runs without exec(): accept() is called directly, so a refusal comes back
        // here instead of waiting for a user. A refused name leaves the result at Rejected and the
        // window visible, and the return value needs both the result and the hidden window to
        // count as closed.
        CDlgXMPAddElement dialog(DC, "dc:subject", &xmp, nullptr);
        dialog.show();
        dialog.NameEdit()->setText(typed);
        dialog.TypeList()->setCurrentIndex(type);
        dialog.accept();
        lastName = dialog.Name();
        return dialog.result() == QDialog::Accepted && dialog.isHidden();
    }
    // The result of GetProperty is ignored, so a missing property and an empty one both give an
    // empty string.
    std::string Value(const char* path) {
        std::string value;
        xmp.XMPMeta().GetProperty(DC.c_str(), path, &value, nullptr);
        return value;
    }

    TempFolder m_folder;
    CTQXMP xmp;
    int beeps = 0;
    QString lastName;
};

TEST_F(XMPDialogsTest, TheAddPropertyDialogShowsTheNamespaceAndTheFourTypes) {
    CDlgXMPAddElement dialog(DC, "dc:subject", &xmp, nullptr);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), u"Add Property");
    EXPECT_EQ(dialog.NamespaceText()->text(),
              u"The property will be added to the namespace\n'http://purl.org/dc/elements/1.1/'.");
    ASSERT_EQ(dialog.TypeList()->count(), 4);
    EXPECT_EQ(dialog.TypeList()->itemText(2), u"bag container (unordered container)");
    EXPECT_EQ(dialog.TypeList()->currentIndex(), 0);
    // The expected size is mapped with the dialog's own font, so the check doesn't depend on the
    // font of the machine that runs it.
    EXPECT_EQ(dialog.size(), CDialogBase::MapDialogRect(QRect(0, 0, 312, 119), dialog.font()).size());
    EXPECT_EQ(dialog.NameEdit()->property("TQCtrlId").toUInt(), 20099u);
    // The namespace line is drawn: the top strip of the dialog is not all background.
    const QImage shot = dialog.grab().toImage();
    // The background colour is sampled two pixels in from the right edge at half height. The count
    // below covers the top fifth of the picture, and the limit of 50 keeps a few stray pixels from
    // passing as text.
    const QColor background = shot.pixelColor(shot.width() - 2, shot.height() / 2);
    int drawn = 0;
    for (int y = 0; y < shot.height() / 5; ++y) {
        for (int x = 0; x < shot.width(); ++x)
            drawn += shot.pixelColor(x, y) != background;
    }
    EXPECT_GT(drawn, 50);
}

TEST_F(XMPDialogsTest, EachTypeCreatesItsPropertyWithTheValuePlaceholder) {
    // The outer spaces are trimmed, then the inner space and the slash each become an underscore:
    // "  my prop/x " is stored as my_prop_x.
    ASSERT_TRUE(AddProperty(u"  my prop/x "_qs, CDlgXMPAddElement::TypeNormal));
    EXPECT_EQ(lastName, u"my_prop_x");
    EXPECT_EQ(Value("my_prop_x"), "Value");

    ASSERT_TRUE(AddProperty(u"back\\slash"_qs, CDlgXMPAddElement::TypeAlt));
    std::string actual, value;
    // The text of a language alternative sits in its items, not at the property's own path, so
    // Value() can't be used. The lookup names no generic language and asks for x-default as the
    // specific one.
    ASSERT_TRUE(xmp.XMPMeta().GetLocalizedText(DC.c_str(), "back_slash", "", "x-default", &actual,
                                               &value, nullptr));
    EXPECT_EQ(value, "Value");

    // Adding a bag under a name that is already a bag appends an item and doesn't replace the
    // first. Two calls give a count of 2, and the new item is tags[2] because XMP counts items
    // from 1.
    ASSERT_TRUE(AddProperty(u"tags"_qs, CDlgXMPAddElement::TypeBag));
    ASSERT_TRUE(AddProperty(u"tags"_qs, CDlgXMPAddElement::TypeBag));
    EXPECT_EQ(xmp.XMPMeta().CountArrayItems(DC.c_str(), "tags"), 2);
    EXPECT_EQ(Value("tags[2]"), "Value");
    XMP_OptionBits options = 0;
    xmp.XMPMeta().GetProperty(DC.c_str(), "tags", nullptr, &options);
    EXPECT_EQ(options & kXMP_PropArrayIsOrdered, 0u);

    ASSERT_TRUE(AddProperty(u"steps"_qs, CDlgXMPAddElement::TypeSeq));
    xmp.XMPMeta().GetProperty(DC.c_str(), "steps", nullptr, &options);
    // Both bits are compared, since the ordered bit is what separates a sequence from the bag
    // checked above.
    EXPECT_EQ(options & (kXMP_PropValueIsArray | kXMP_PropArrayIsOrdered),
              kXMP_PropValueIsArray | kXMP_PropArrayIsOrdered);
    EXPECT_EQ(beeps, 0);
}

TEST_F(XMPDialogsTest, ANameTheToolkitRefusesBeepsAndKeepsTheDialogOpen) {
    // "1st" starts with a digit, which an XML name can't, "no:such" holds a colon, and the last
    // name is empty. Comparing with the count before each try shows that one refusal beeps exactly
    // once.
    for (const QString& name : {u"1st"_qs, u"no:such"_qs, u""_qs}) {
        const int before = beeps;
        EXPECT_FALSE(AddProperty(name, CDlgXMPAddElement::TypeNormal)) << name.toStdString();
        EXPECT_EQ(beeps, before + 1) << name.toStdString();
    }
    // An existing simple property cannot become an array.
    EXPECT_FALSE(AddProperty(u"subject"_qs, CDlgXMPAddElement::TypeNormal));
    EXPECT_EQ(beeps, 4);
}

TEST_F(XMPDialogsTest, TheLanguageListHoldsEveryLanguageInItsOrder) {
    const auto& languages = tqeditors::XMPLanguages();
    struct Case {
        size_t index;
        QString item;
    };
    // The profile stores a language as its index, so moving an entry would change what a saved
    // number means. The samples include both ends, 0 and 273. An item is the tag, a space and the
    // name, while x-default shows the tag alone.
    for (const Case& c : {Case{0, u"x-default"_qs}, Case{1, u"af Afrikaans"_qs},
                          Case{48, u"de-DE German (Germany)"_qs},
                          Case{56, u"en-029 English (Caribbean)"_qs},
                          Case{177, u"nb-NO Norwegian, Bokmål (Norway)"_qs},
                          Case{268, u"zh-Hant Chinese (Traditional)"_qs},
                          Case{273, u"zu-ZA Zulu (South Africa)"_qs}}) {
        EXPECT_EQ(tqeditors::XMPLanguageItem(languages[c.index]), c.item) << c.index;
    }
    // Tags are unique: a typed tag names one item at most.
    std::set<std::string_view> tags;
    // The set drops duplicates, so its size equals the table's count only when no tag occurs
    // twice.
    for (const auto& language : languages)
        tags.insert(language.tag);
    EXPECT_EQ(tags.size(), tqeditors::kXMPLanguageCount);
}

TEST_F(XMPDialogsTest, TheLanguageDialogOpensAtTheLastLanguageAndKeepsTheChoice) {
    {
        // The profile has no LastLang yet, so the list opens at index 0, x-default. The block
        // destroys this dialog before the profile is read and the next one opens.
        CDlgAddLang dialog(u"dc"_qs, u"dc:title"_qs, &xmp, nullptr);
        dialog.show();
        ASSERT_EQ(dialog.LanguageList()->count(), 274);
        EXPECT_EQ(dialog.LanguageList()->currentText(), u"x-default");
        EXPECT_EQ(dialog.size(), CDialogBase::MapDialogRect(QRect(0, 0, 312, 79), dialog.font()).size());
        dialog.LanguageList()->setCurrentIndex(48);
        dialog.ValueEdit()->setText(u"Hafen"_qs);
        dialog.accept();
        // The code is the item's text up to the space: "de-DE German (Germany)" gives de-DE.
        EXPECT_EQ(dialog.LanguageCode(), u"de-DE");
        EXPECT_EQ(dialog.Value(), u"Hafen");
    }
    EXPECT_EQ(CTQProfile::GetInt(kSection, u"LastLang"_qs, 0), 48);
    {
        CDlgAddLang dialog(u"dc"_qs, u"dc:title"_qs, &xmp, nullptr);
        dialog.show();
        EXPECT_EQ(dialog.LanguageList()->currentText(), u"de-DE German (Germany)");
        EXPECT_TRUE(dialog.ValueEdit()->text().isEmpty());
        // Cancel keeps the index read at the start.
        dialog.LanguageList()->setCurrentIndex(3);
        dialog.reject();
    }
    EXPECT_EQ(CTQProfile::GetInt(kSection, u"LastLang"_qs, 0), 48);
}

TEST_F(XMPDialogsTest, ATypedTagIsTakenAsItIsAndStoresMinusOne) {
    struct Case {
        QString typed;
        QString code;
    };
    // The text is cut at the first space after the first character. "pt-AO Angola" becomes pt-AO,
    // but " fr" keeps its leading space because a space at position 0 doesn't cut.
    for (const Case& c : {Case{u"es-MX"_qs, u"es-MX"_qs}, Case{u"pt-AO Angola"_qs, u"pt-AO"_qs},
                          Case{u" fr"_qs, u" fr"_qs}}) {
        {
            CDlgAddLang dialog(u"dc"_qs, u"dc:title"_qs, &xmp, nullptr);
            dialog.show();
            dialog.LanguageList()->setEditText(c.typed);
            dialog.accept();
            EXPECT_EQ(dialog.LanguageCode(), c.code) << c.typed.toStdString();
            EXPECT_EQ(dialog.LanguageIndex(), -1);
        }
        // The fallback passed here is 0, so reading -1 proves that the value was really written.
        EXPECT_EQ(CTQProfile::GetInt(kSection, u"LastLang"_qs, 0), -1);
        // Opened again after a typed tag, nothing is chosen.
        CDlgAddLang again(u"dc"_qs, u"dc:title"_qs, &xmp, nullptr);
        again.show();
        EXPECT_EQ(again.LanguageList()->currentIndex(), -1);
        // Accepting index 0 overwrites the stored -1. Without this the next pass could find the -1
        // of the pass before and succeed without storing anything.
        again.LanguageList()->setCurrentIndex(0);
        again.accept();
    }
}

TEST_F(XMPDialogsTest, LanguagePartsSplitAtADashAfterTheFirstCharacter) {
    struct Case {
        QString typed;
        QString generic;
        QString specific;
    };
    // In "de-DE" the dash is at position 2, so the generic part is "de" and the specific part
    // stays the whole tag. "fr" has no dash and "-x" has it at position 0, so both leave the
    // generic part empty.
    for (const Case& c : {Case{u"de-DE"_qs, u"de"_qs, u"de-DE"_qs}, Case{u"fr"_qs, u""_qs, u"fr"_qs},
                          Case{u"x-default"_qs, u"x"_qs, u"x-default"_qs},
                          Case{u"-x"_qs, u""_qs, u"-x"_qs}, Case{u""_qs, u""_qs, u""_qs}}) {
        CDlgAddLang dialog(u"dc"_qs, u"dc:title"_qs, &xmp, nullptr);
        dialog.show();
        dialog.LanguageList()->setEditText(c.typed);
        dialog.accept();
        // Both outputs start with other text, so the cases that expect an empty part show that
        // GetLanguageParts clears it and doesn't leave the argument alone.
        QString generic = u"old"_qs;
        QString specific = u"old"_qs;
        dialog.GetLanguageParts(generic, specific);
        EXPECT_EQ(generic, c.generic) << c.typed.toStdString();
        EXPECT_EQ(specific, c.specific) << c.typed.toStdString();
    }
}

} // namespace

// The element chooser: the filter as the user types, the check marks read back, the
// synonym tips, the stored filter and the thesaurus edited from it.
#include "SynonymMapFixtures.h"
#include "TQIPTCFixtures.h"

#include "TQProfile.h"
#include "editors/iptc/DlgAssign.h"
#include "editors/iptc/DlgIPTCTextPreset.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>

using namespace synonymfixtures;
using tqeditors::CDlgAssign;
using tqeditors::CDlgIPTCTextPreset;

namespace {

constexpr uint32_t Keywords = 25;

class ElementChooserTest : public testing::Test {
protected:
    void SetUp() override {
        m_folder.Init(m_record);
        ASSERT_TRUE(m_record.SetUserList(Keywords, Values({u"Blue sky"_qs, u"Sunset"_qs, u"Skyline"_qs})));
        ASSERT_TRUE(m_record.SetSynonymList(Keywords, Map({{u"Sunset"_qs, {u"azure"_qs, u"cobalt"_qs}}})));
    }

    // Entries as text and flag, in the caller's order.
    using Flags = std::vector<std::pair<QString, bool>>;
    static std::vector<CDlgAssign::SEntry> Entries(const Flags& flags) {
        std::vector<CDlgAssign::SEntry> entries;
        for (const auto& [text, checked] : flags)
            entries.push_back({Value(text), checked});
        return entries;
    }
    static Flags FlagsOf(const CDlgAssign& dialog) {
        Flags flags;
        for (const CDlgAssign::SEntry& entry : dialog.Entries())
            flags.emplace_back(entry.value.String(), entry.checked);
        return flags;
    }
    std::unique_ptr<CDlgAssign> Open(const Flags& flags, bool synonyms = true) {
        auto dialog = std::make_unique<CDlgAssign>(Keywords, Entries(flags), QString(), synonyms, &m_record, nullptr);
        dialog->show();
        return dialog;
    }
    static QStringList Lines(CDlgAssign& dialog) {
        QStringList lines;
        for (int row = 0; row < dialog.List()->count(); ++row)
            lines.append(dialog.List()->item(row)->text());
        return lines;
    }
    static QListWidgetItem* Line(CDlgAssign& dialog, const QString& text) {
        const QList<QListWidgetItem*> found = dialog.List()->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.front();
    }
    static void Filter(CDlgAssign& dialog, const QString& text) {
        dialog.FilterEdit()->clear();
        QTest::keyClicks(dialog.FilterEdit(), text);
    }
    // The thesaurus, answered by script inside its loop.
    static void Thesaurus(CDlgAssign& dialog, const std::function<void(CDlgIPTCTextPreset&)>& script) {
        QTimer::singleShot(0, [script] {
            auto* thesaurus = dynamic_cast<CDlgIPTCTextPreset*>(QApplication::activeModalWidget());
            ASSERT_NE(thesaurus, nullptr);
            script(*thesaurus);
        });
        dialog.OnCommand(CDlgAssign::IdThesaurus);
    }

    iptcfixtures::CIPTCFolder m_folder;
    CIPTC m_record;
    const Flags m_sky = {{u"Blue sky"_qs, false}, {u"Sunset"_qs, true}, {u"Skyline"_qs, false}};
};

} // namespace

// Typing restarts the pause; only its end refills the list, by a case-blind substring of
// the trimmed filter, and blanks show everything, in letter order.
TEST_F(ElementChooserTest, TheFilterRefillsOnceAfterThePause) {
    struct SCase {
        QString filter;
        QStringList lines;
    };
    for (const SCase& c : std::vector<SCase>{{u"sky"_qs, {u"Blue sky"_qs, u"Skyline"_qs}},
                                             {u"SKY"_qs, {u"Blue sky"_qs, u"Skyline"_qs}},
                                             {u"  set "_qs, {u"Sunset"_qs}},
                                             {u"   "_qs, {u"Blue sky"_qs, u"Skyline"_qs, u"Sunset"_qs}},
                                             {u"rain"_qs, {}}}) {
        SCOPED_TRACE(c.filter.toStdString());
        CTQProfile::WriteString(u"Settings\\IPTCEditor"_qs, u"AsgnFilterStr"_qs, QString());
        auto dialog = Open(m_sky);
        const QStringList before = Lines(*dialog);
        EXPECT_EQ(before, (QStringList{u"Blue sky"_qs, u"Skyline"_qs, u"Sunset"_qs}));
        Filter(*dialog, c.filter);
        EXPECT_TRUE(dialog->Timer()->isActive());
        EXPECT_EQ(dialog->Timer()->interval(), 250);
        EXPECT_EQ(Lines(*dialog), before);
        dialog->OnTimer(CDlgAssign::FilterTimer);
        EXPECT_FALSE(dialog->Timer()->isActive());
        EXPECT_EQ(Lines(*dialog), c.lines);
        dialog->reject();
    }
}

// OK reads every shown line's mark; a line hidden after the user changed it keeps the
// change, an entry never shown keeps the caller's flag.
TEST_F(ElementChooserTest, HiddenEntriesKeepTheirFlags) {
    CTQProfile::WriteString(u"Settings\\IPTCEditor"_qs, u"AsgnFilterStr"_qs, u"sky"_qs);
    auto dialog = Open(m_sky);
    ASSERT_EQ(Lines(*dialog), (QStringList{u"Blue sky"_qs, u"Skyline"_qs}));
    Line(*dialog, u"Blue sky"_qs)->setCheckState(Qt::Checked);
    Line(*dialog, u"Skyline"_qs)->setCheckState(Qt::Checked);
    Filter(*dialog, u"line"_qs);
    dialog->OnTimer(CDlgAssign::FilterTimer);
    Line(*dialog, u"Skyline"_qs)->setCheckState(Qt::Unchecked);
    Filter(*dialog, u"blue"_qs);
    dialog->OnTimer(CDlgAssign::FilterTimer);
    QTest::mouseClick(dialog->Button(CDlgAssign::IdOK), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(FlagsOf(*dialog), (Flags{{u"Blue sky"_qs, true}, {u"Sunset"_qs, true}, {u"Skyline"_qs, false}}));
}

// The tip lists the keyword's synonyms under the title, four blanks in; without the
// option there is neither the box nor a tip.
TEST_F(ElementChooserTest, TheTipShowsTheKeywordsSynonyms) {
    for (const bool option : {true, false}) {
        SCOPED_TRACE(option);
        auto dialog = Open(m_sky, option);
        EXPECT_EQ(dialog->SynonymsBox()->isVisible(), option);
        EXPECT_EQ(dialog->SynonymsBox()->isEnabled(), option);
        const QString tip = option ? u"[Synonyms]\n    azure\n    cobalt"_qs : QString();
        EXPECT_EQ(dialog->List()->SynonymTip(u"Sunset"_qs), tip);
        EXPECT_EQ(dialog->List()->SynonymTip(u"Skyline"_qs), QString());
        QListWidget* list = dialog->List();
        const QRect rect = list->visualItemRect(Line(*dialog, u"Sunset"_qs));
        QHelpEvent help(QEvent::ToolTip, rect.center(), list->viewport()->mapToGlobal(rect.center()));
        QApplication::sendEvent(list->viewport(), &help);
        EXPECT_EQ(QToolTip::isVisible() ? QToolTip::text() : QString(), tip);
        QToolTip::hideText();
        dialog->reject();
    }
}

// A long list of synonyms is cut to what the tip holds.
TEST_F(ElementChooserTest, ALongTipIsCut) {
    QStringList many;
    for (int i = 0; i < 100; ++i)
        many.append(u"synonym%1"_qs.arg(i));
    ASSERT_TRUE(m_record.SetSynonymList(Keywords, Map({{u"Sunset"_qs, many}})));
    auto dialog = Open(m_sky);
    const QString tip = dialog->List()->SynonymTip(u"Sunset"_qs);
    EXPECT_EQ(tip.size(), 511);
    EXPECT_TRUE(tip.startsWith(u"[Synonyms]\n    synonym0\n    synonym1"_qs));
}

// The last filter comes back selected; the synonyms box comes back as it was left by OK.
TEST_F(ElementChooserTest, ReopeningShowsTheLastFilterSelected) {
    {
        auto dialog = Open(m_sky);
        EXPECT_TRUE(dialog->SynonymsBox()->isChecked());
        Filter(*dialog, u"sky"_qs);
        dialog->SynonymsBox()->setChecked(false);
        dialog->OnCommand(CDlgAssign::IdOK);
        EXPECT_EQ(dialog->m_nIncludeSynonyms, 0);
    }
    auto dialog = Open(m_sky);
    EXPECT_EQ(dialog->FilterEdit()->text(), u"sky"_qs);
    EXPECT_EQ(dialog->FilterEdit()->selectedText(), u"sky"_qs);
    EXPECT_EQ(Lines(*dialog), (QStringList{u"Blue sky"_qs, u"Skyline"_qs}));
    EXPECT_FALSE(dialog->SynonymsBox()->isChecked());
}

// A keyword added in the thesaurus becomes an unchecked entry in the thesaurus's order;
// the entries it does not hold follow with their flags, and the record keeps the list.
TEST_F(ElementChooserTest, AThesaurusEditRebuildsTheEntries) {
    auto dialog = Open({{u"Beach"_qs, true}, {u"Sunset"_qs, true}, {u"Blue sky"_qs, false}});
    Line(*dialog, u"Blue sky"_qs)->setCheckState(Qt::Checked);
    Thesaurus(*dialog, [](CDlgIPTCTextPreset& thesaurus) {
        thesaurus.Edit()->setText(u"Red"_qs);
        thesaurus.OnCommand(CDlgIPTCTextPreset::IdAdd);
        thesaurus.accept();
    });
    const Flags rebuilt = {{u"Blue sky"_qs, true}, {u"Sunset"_qs, true}, {u"Skyline"_qs, false},
                           {u"Red"_qs, false}, {u"Beach"_qs, true}};
    EXPECT_EQ(FlagsOf(*dialog), rebuilt);
    EXPECT_EQ(Lines(*dialog), (QStringList{u"Beach"_qs, u"Blue sky"_qs, u"Red"_qs, u"Skyline"_qs, u"Sunset"_qs}));
    QList<CTQProperty> stored;
    m_record.GetUserList(Keywords, stored);
    EXPECT_EQ(TextsOf(stored), (QStringList{u"Blue sky"_qs, u"Sunset"_qs, u"Skyline"_qs, u"Red"_qs}));
    CIPTC::SynonymMap synonyms;
    m_record.GetSynonymList(Keywords, synonyms);
    EXPECT_EQ(TextsOf(synonyms[Value(u"Sunset"_qs)]), (QStringList{u"azure"_qs, u"cobalt"_qs}));
    dialog->OnCommand(CDlgAssign::IdOK);
    EXPECT_EQ(FlagsOf(*dialog), rebuilt);
}

// An entry picked in the thesaurus that the filter hides comes in as a checked, selected
// line, and OK returns it checked; a text no entry had becomes a checked entry.
TEST_F(ElementChooserTest, APickedHiddenEntryComesBackChecked) {
    for (const QString& picked : {u"Sunset"_qs, u"Skyline"_qs}) {
        SCOPED_TRACE(picked.toStdString());
        CTQProfile::WriteString(u"Settings\\IPTCEditor"_qs, u"AsgnFilterStr"_qs, u"blue"_qs);
        auto dialog = Open({{u"Blue sky"_qs, false}, {u"Sunset"_qs, false}});
        ASSERT_EQ(Lines(*dialog), QStringList{u"Blue sky"_qs});
        Thesaurus(*dialog, [picked](CDlgIPTCTextPreset& thesaurus) {
            const QList<QListWidgetItem*> found = thesaurus.List()->findItems(picked, Qt::MatchExactly);
            ASSERT_FALSE(found.isEmpty());
            thesaurus.List()->setCurrentItem(found.front());
            emit thesaurus.List()->itemDoubleClicked(found.front());
        });
        EXPECT_EQ(Lines(*dialog), (QStringList{u"Blue sky"_qs, picked}));
        QListWidgetItem* line = Line(*dialog, picked);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->checkState(), Qt::Checked);
        EXPECT_TRUE(line->isSelected());
        dialog->OnCommand(CDlgAssign::IdOK);
        const Flags flags = FlagsOf(*dialog);
        EXPECT_EQ(std::count(flags.begin(), flags.end(), std::pair<QString, bool>{picked, true}), 1);
        EXPECT_EQ(flags.front(), (std::pair<QString, bool>{u"Blue sky"_qs, false}));
    }
}

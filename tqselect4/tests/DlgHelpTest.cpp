/*
 * Holds the pattern help dialog against the text resources it loads and against the regular
 * expression class those texts describe. Texts are fetched by number, directly and through the
 * dialog, and the two are compared. Example lines are then cut out of the texts, compiled, and
 * looked up in a hand-written table of patterns and file names, so an example added to the file
 * name or property text needs a row there too. The colour test changes the application palette,
 * which is shared by the whole process, and puts it back at its end.
 */
#include "TestApplication.h"

#include "QDGrep.h"
#include "TQRegExp.h"
#include "builder/DlgHelp.h"

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <gtest/gtest.h>

// The help on search patterns: which text each topic shows, the tool-tip colours, and
// that every example the texts give means what they say.
class DlgHelpTest : public ::testing::Test {
protected:
    // Runs ahead of the test body because Qt widgets cannot be built without a QApplication.
    void SetUp() override { TestApplication(); }
    // The pattern of every example line: the text before its tab.
    static QStringList Examples(const QString& text) {
        QStringList patterns;
        // A line counts as an example when its tab stands at index 3 or later. No tab gives -1 and
        // is dropped, and so is a text of one or two characters: "a+" before the tab is skipped,
        // "[0-9]+" is kept.
        for (const QString& line : text.split(u'\n'))
            if (const int tab = line.indexOf(u'\t'); tab > 0 && line.left(tab).size() > 2)
                patterns << line.left(tab);
        return patterns;
    }
};

TEST_F(DlgHelpTest, EachTopicShowsItsText) {
    const QString fileNames = CDlgHelp::LoadTextResource(14303);
    const QString patterns = CDlgHelp::LoadTextResource(14304);
    ASSERT_FALSE(fileNames.isEmpty());
    ASSERT_FALSE(patterns.isEmpty());
    EXPECT_NE(fileNames, patterns);
    struct SCase {
        CDlgHelp::EMessage topic;
        uint32_t id;
        QString text;
    };
    // The XMP topic shares text 14303 with the file name topic; the property topic has 14304 to
    // itself.
    for (const SCase& c : {SCase{CDlgHelp::eFileNameSearch, 14303, fileNames},
                           SCase{CDlgHelp::ePropertySearch, 14304, patterns}, SCase{CDlgHelp::eXMPSearch, 14303, fileNames}}) {
        CDlgHelp help(c.topic);
        EXPECT_EQ(help.TextId(), c.id);
        EXPECT_EQ(help.TextBox().toPlainText(), c.text) << c.topic;
        EXPECT_TRUE(help.TextBox().isReadOnly());
    }
    CDlgHelp searchEngine(14302u);
    EXPECT_TRUE(searchEngine.TextBox().toPlainText().contains(u"+beach -car"_qs));
    // A number without a text still gives a dialog with its usual title and an empty box. The
    // loader's result is compared with QString(), which also equals an empty string, so null and
    // empty are not told apart.
    CDlgHelp missing(99u);
    EXPECT_TRUE(missing.TextBox().toPlainText().isEmpty());
    EXPECT_EQ(missing.windowTitle(), u"Regular Expression Help"_qs);
    EXPECT_EQ(CDlgHelp::LoadTextResource(99), QString());
}

TEST_F(DlgHelpTest, ABlackToolTipBackgroundBecomesPaleYellowInTheTextBox) {
    const QPalette previous = QApplication::palette();
    struct SCase {
        QColor system;
        QColor shown;
    };
    // Black is replaced by the pale yellow, while the second colour must pass through unchanged,
    // which shows that the replacement is not applied to other backgrounds.
    for (const SCase& c : {SCase{Qt::black, QColor(255, 255, 225)}, SCase{QColor(10, 200, 30), QColor(10, 200, 30)}}) {
        QPalette palette = previous;
        palette.setColor(QPalette::ToolTipBase, c.system);
        QApplication::setPalette(palette);
        // Made after the palette is set, and with a number that has no text, so the pixel in the
        // middle of the box is background and not part of a letter.
        CDlgHelp help(99u);
        help.show();
        QApplication::processEvents();
        EXPECT_EQ(help.Background(), c.shown);
        // Background() tells what the dialog reports; the grabbed pixel tells what the text box
        // really paints.
        const QImage pixels = help.TextBox().viewport()->grab().toImage();
        EXPECT_EQ(QColor(pixels.pixel(pixels.width() / 2, pixels.height() / 2)), c.shown);
        help.hide();
    }
    // The checks above are EXPECTs, which do not leave the function, so the palette is restored
    // even when a colour is wrong.
    QApplication::setPalette(previous);
}

TEST_F(DlgHelpTest, EveryExamplePatternMeansWhatItsTextSays) {
    for (const uint32_t id : {14302u, 14303u, 14304u}) {
        for (const QString& pattern : Examples(CDlgHelp::LoadTextResource(id))) {
            // File names take the whole pattern; the search expressions of the other two
            // texts take each word as a pattern of its own, its sign aside.
            std::vector<QString> words = {pattern};
            if (id != 14303u)
                CQDGrep::SplitWords(pattern, words);
            for (QString word : words) {
                // One leading sign is cut off: "-car" is compiled as "car". Left on, a leading "+"
                // would be a quantifier with nothing to repeat and the pattern would be refused.
                if (word.startsWith(u'+') || word.startsWith(u'-'))
                    word = word.mid(1);
                CTQRegExp expression;
                EXPECT_EQ(expression.SetPattern(word, nullptr), CTQRegExp::Accepted) << id << " " << word.toStdString();
            }
        }
    }
    struct SCase {
        const char16_t* pattern;
        const char16_t* text;
        bool matches;
    };
    // Most patterns come with a text that matches and one that does not. "holiday.JPG" and
    // "Anna.jpg" match just because case is ignored, "banana.jpg" fails "\Aa+" because its first
    // letter is b, and "X.jpg" passes "\AX[0-9]*" because the star allows no digits at all.
    const SCase cases[] = {
        {u"\\.jpg", u"holiday.JPG", true},     {u"\\.jpg", u"holidayjpg", false},
        {u"\\Abeach", u"Beach party", true},   {u"\\Abeach", u"the beach", false},
        {u"beach\\Z", u"the beach", true},     {u"beach\\Z", u"beach party", false},
        {u"[0-9]+thm", u"img0042thm.jpg", true}, {u"[0-9]+thm", u"imgthm.jpg", false},
        {u"\\Aa+", u"Anna.jpg", true},         {u"\\Aa+", u"banana.jpg", false},
        {u"a+\\Z", u"Anna", true},             {u"a+\\Z", u"Anna.jpg", false},
        {u"[0-9]+", u"x1", true},              {u"[0-9]+", u"xyz", false},
        {u"\\AX[0-9]*", u"X.jpg", true},       {u"\\AX[0-9]*", u"aX12", false},
        {u"[abc]+", u"cab", true},             {u"[abc]+", u"xyz", false},
        {u"(ab)+", u"xababx", true},           {u"beach|sea", u"by the sea", true},
        {u"[^0-9]", u"123", false},            {u"beach", u"Long Beach", true},
    };
    for (const SCase& c : cases) {
        CTQRegExp expression;
        // An assertion, since matching with a pattern that did not compile would say nothing about
        // the example.
        ASSERT_EQ(expression.SetPattern(QString::fromUtf16(c.pattern), nullptr), CTQRegExp::Accepted);
        EXPECT_EQ(expression.Match(QString::fromUtf16(c.text), nullptr) == CTQRegExp::Matched, c.matches)
            << QString::fromUtf16(c.pattern).toStdString() << " / " << QString::fromUtf16(c.text).toStdString();
    }
    // Every example pattern of the texts is one of the cases above.
    for (const uint32_t id : {14303u, 14304u})
        for (const QString& pattern : Examples(CDlgHelp::LoadTextResource(id)))
            if (!pattern.contains(u' ')) {
                // The lookup goes one way: the table may hold rows the texts lack, but an example
                // without blanks that has no row with exactly its characters fails here.
                EXPECT_TRUE(std::any_of(std::begin(cases), std::end(cases),
                                        [&](const SCase& c) { return pattern == QStringView(c.pattern); }))
                    << pattern.toStdString();
            }
}

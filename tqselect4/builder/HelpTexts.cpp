// The help texts on search patterns, compiled in as the library's text resources. Every
// example line is a pattern, a tab and its meaning; the patterns are those of the
// library's regular-expression dialect, and the tests hold each one to its meaning.
#include "KSBlob.h"

namespace {

// Adjacent literals join into one array, so each line needs its own \n. No EMessage topic leads to
// this text; CDlgHelp shows it only when given the id itself. The tab in an example jumps to the
// dialog's tab stop, 18 widths of "x" from the left, so a pattern wider than that would push its
// meaning out of the column.
constexpr char kSearchEngineText[] =
    "Search-engine-like search\n"
    "\n"
    "Enter one or more words. A word is found anywhere in the file name, without regard to case.\n"
    "Put a \"+\" in front of a word that must occur in the file name, and a \"-\" in front of a word\n"
    "that must not occur in it. Words without a sign are alternatives: a file name that contains\n"
    "any of them is found.\n"
    "\n"
    "Examples:\n"
    "\n"
    "+car\tthe file name contains car\n"
    "-car\tthe file name does not contain car\n"
    "+beach +car\tthe file name contains beach and car\n"
    "+beach -car\tthe file name contains beach but not car\n";

// Backslashes are doubled for the compiler: "\\.jpg" is shown as \.jpg, and the four in the
// literals paragraph are shown as two. An example copied from the dialog therefore has to be
// escaped again before it is put here. Note that "\\AX[0-9]*" also finds a name with X alone at
// its start, since * allows zero digits.
constexpr char kFileNameText[] =
    "Regular expressions for file names\n"
    "\n"
    "A regular expression is a pattern that is searched for anywhere in the file name. Upper and\n"
    "lower case are not told apart.\n"
    "\n"
    "Examples:\n"
    "\n"
    "\\.jpg\tthe file name contains .jpg (the extension jpg; the dot must be escaped)\n"
    "beach\tthe file name contains beach\n"
    "\\Abeach\tthe file name starts with beach\n"
    "beach\\Z\tthe file name ends with beach\n"
    "[0-9]+thm\tone or more digits followed by thm\n"
    "\\Aa+\tthe file name begins with a or A (case is ignored)\n"
    "a+\\Z\tthe file name ends with a or A\n"
    "[0-9]+\tthe file name contains at least one digit\n"
    "\\AX[0-9]*\tthe file name begins with X, followed by any number of digits\n"
    "[abc]+\tthe file name contains a, b or c\n"
    "\n"
    "Syntax\n"
    "\n"
    "Literals: every character stands for itself, except . * ? + ( ) { } [ ] ^ $ | and \\.\n"
    "These are literals when a backslash precedes them: \\. is a dot, \\\\ a backslash.\n"
    "\n"
    "Wildcards:\n"
    ".\tany single character\n"
    "*\tthe item before it, zero or more times\n"
    "+\tthe item before it, one or more times\n"
    "?\tthe item before it, zero times or once\n"
    "\\A\tthe beginning of the file name\n"
    "\\Z\tthe end of the file name\n"
    "\n"
    "Grouping: parentheses make one item of a part of the pattern, as in (ab)+.\n"
    "Alternatives: | separates alternatives, as in beach|sea.\n"
    "Sets: brackets hold a set of characters, as in [abc]; a hyphen gives a range, as in [0-9];\n"
    "a ^ right after the opening bracket takes every character not in the set, as in [^0-9].\n";

// Unlike the file-name text, this one describes signs and quotes around the patterns. An unquoted
// dot ends a pattern, which is why the extension example appears in double quotes here and is
// missing from the list below. CDlgHelp decodes the bytes as 8-bit text in the ANSI code page, so
// keeping to ASCII makes the text read the same under any such code page.
constexpr char kPatternText[] =
    "Regular expressions\n"
    "\n"
    "A regular expression is a pattern that is searched for anywhere in the text of a property.\n"
    "Upper and lower case are not told apart. Several patterns can be combined: put a \"+\" in\n"
    "front of a pattern that must match (AND) and a \"-\" in front of one that must not match\n"
    "(NOT); patterns without a sign are alternatives, so that any of them may match. A space,\n"
    "a dot, a comma or a semicolon ends a pattern; put a pattern in double quotes to keep them\n"
    "in it, as in \"\\.jpg\".\n"
    "\n"
    "Examples:\n"
    "\n"
    "beach\tthe text contains beach\n"
    "\\Abeach\tthe text starts with beach\n"
    "beach\\Z\tthe text ends with beach\n"
    "[0-9]+thm\tone or more digits followed by thm\n"
    "\\Aa+\tthe text begins with a or A (case is ignored)\n"
    "a+\\Z\tthe text ends with a or A\n"
    "[0-9]+\tthe text contains at least one digit\n"
    "\\AX[0-9]*\tthe text begins with X, followed by any number of digits\n"
    "[abc]+\tthe text contains a, b or c\n"
    "+beach +car\tthe text contains beach and car\n"
    "+beach -car\tthe text contains beach but not car\n"
    "beach car\tthe text contains beach or car\n"
    "\n"
    "Syntax\n"
    "\n"
    "Literals: every character stands for itself, except . * ? + ( ) { } [ ] ^ $ | and \\.\n"
    "These are literals when a backslash precedes them: \\. is a dot, \\\\ a backslash.\n"
    "\n"
    "Wildcards:\n"
    ".\tany single character\n"
    "*\tthe item before it, zero or more times\n"
    "+\tthe item before it, one or more times\n"
    "?\tthe item before it, zero times or once\n"
    "\\A\tthe beginning of the text\n"
    "\\Z\tthe end of the text\n"
    "\n"
    "Grouping: parentheses make one item of a part of the pattern, as in (ab)+.\n"
    "Alternatives: | separates alternatives, as in beach|sea.\n"
    "Sets: brackets hold a set of characters, as in [abc]; a hyphen gives a range, as in [0-9];\n"
    "a ^ right after the opening bracket takes every character not in the set, as in [^0-9].\n";

// Taking the array by reference lets N be deduced; a pointer would lose the length. N counts the
// terminator, so "ab" has N 3 and registers 2 bytes. The library name and the type must match
// those CDlgHelp::LoadTextResource asks for, or the box stays empty. The arrays have static
// storage, so the pointers passed on stay valid while the program runs.
template <size_t N> void RegisterText(uint32_t id, const char (&text)[N]) {
    // Without the terminating zero: the resource is the text's bytes.
    KSBlob::RegisterResource(QStringLiteral("tqselect4"), QStringLiteral("TEXT"), id,
                             reinterpret_cast<const unsigned char*>(text), uint32_t(N - 1));
}

// The registration is a side effect of initialising this constant, whose value nothing reads. The
// order of such initialisers between source files is not fixed, so another static initialiser
// cannot count on the texts being there. The ids repeat SearchEngineText, FileNameText and
// PatternText of CDlgHelp as plain numbers and have to change together with them.
[[maybe_unused]] const bool g_registered = [] {
    RegisterText(14302, kSearchEngineText);
    RegisterText(14303, kFileNameText);
    RegisterText(14304, kPatternText);
    return true;
}();

} // namespace

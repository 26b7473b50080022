/*
 * Checks the texts behind the engine's numeric error codes at three levels. GetErrorMessage is
 * tested for how it wraps or replaces a text, TQWinErrorTable::Entries for exactly which codes it
 * holds, and TQWinString::Text for direct lookups, which also serve strings that are no errors.
 * The expected codes and texts are written out here instead of being taken from the table, so an
 * accidental change there shows up as a failure.
 */
#include "QStringPrinter.h"
#include "TQWinEngine.h"
#include "TQWinErrorTable.h"
#include "TQWinStrings.h"

#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

// Serves two purposes: the heading GetErrorMessage puts before imaging codes, and the table's own
// text for code 18000.
const QString Imaging =
    u"An error occurred while processing an image (See the Tavora log file for details)"_qs;

// Gives the table as a map for lookups by code. emplace keeps the first text of a repeated code,
// so this map can't reveal duplicates; the comparison of code lists in
// TableHoldsExactlyTheListedCodes does that.
std::map<uint32_t, QString> Table() {
    std::map<uint32_t, QString> table;
    for (const auto& [code, text] : TQWinErrorTable::Entries())
        table.emplace(code, QString::fromUtf16(text));
    return table;
}

// Codes 18000, 18001, 18005, 18020 and 19999 come out as the imaging heading, the code in brackets
// and the code's own text, each on a new line. Codes 10001 and 20001, on either side, give their
// text alone. A code without an entry gives the fallback sentence with its number.
TEST(ErrorMessage, EdgeCases) {
    // Some rows need a second look. 18020 has no entry but still gets the heading, followed by an
    // empty text. 18000 shows the same sentence twice, because its own text is the heading.
    // 4294967295 is the largest 32-bit value and must print unsigned, not as -1. 61111 holds the
    // fallback sentence itself, and asking for it returns the %lu unfilled.
    const struct {
        uint32_t code;
        QString text;
    } cases[] = {
        {10001, u"The operation completed successfully"_qs},
        {18001, Imaging + u"\n[18001]\nNot enough memory available"_qs},
        {18020, Imaging + u"\n[18020]\n"_qs},
        {19999, Imaging + u"\n[19999]\nVOVA error code END"_qs},
        {18000, Imaging + u"\n[18000]\n"_qs + Imaging},
        {18005, Imaging + u"\n[18005]\nThe imaging library reported an error"_qs},
        {20001, u"NEXT error code here"_qs},
        {0, u"No message exists for error #no 0"_qs},
        {10009, u"No message exists for error #no 10009"_qs},
        {4294967295u, u"No message exists for error #no 4294967295"_qs},
        {61111, u"No message exists for error #no %lu"_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTQWinEngine::GetErrorMessage(c.code), c.text) << c.code;
}

// A code added to or removed from the table must be changed in these ranges and in the count below
// as well. Both ends of a range are included, so {10000, 10008} stands for nine codes and a pair
// of equal numbers for one.
TEST(ErrorMessage, TableHoldsExactlyTheListedCodes) {
    // The table's codes as ranges, written down independently of the table source.
    const uint32_t ranges[][2] = {
        {10000, 10008}, {10010, 10010}, {10020, 10020}, {10090, 10091}, {10100, 10101},
        {10103, 10108}, {10120, 10120}, {10122, 10124}, {10150, 10150}, {10190, 10190},
        {10200, 10211}, {10500, 10504}, {10510, 10510}, {10520, 10523}, {10900, 10903},
        {11002, 11004}, {12000, 12004}, {13000, 13004}, {15000, 15015}, {15101, 15102},
        {15500, 15505}, {15600, 15605}, {15700, 15704}, {15750, 15755}, {16000, 16009},
        {17000, 17005}, {17201, 17201}, {17500, 17509}, {18000, 18019}, {18021, 18065},
        {18070, 18091}, {18100, 18134}, {18140, 18151}, {18160, 18171}, {18180, 18245},
        {18250, 18259}, {18270, 18303}, {18310, 18318}, {18320, 18340}, {18350, 18350},
        {18360, 18381}, {18400, 18400}, {18410, 18430}, {19999, 19999}, {20001, 20001},
        {61111, 61111},
    };
    // The ranges are listed in ascending order, so this list is sorted and free of repeats.
    std::vector<uint32_t> expected;
    for (const auto& [first, last] : ranges)
        for (uint32_t code = first; code <= last; ++code)
            expected.push_back(code);

    std::vector<uint32_t> codes;
    for (const auto& [code, text] : TQWinErrorTable::Entries()) {
        codes.push_back(code);
        EXPECT_NE(std::u16string_view(text), u"") << code;
        // The string lookup and the table must agree for each code, since callers may reach a text
        // either way.
        EXPECT_EQ(TQWinString::Text(code), QString::fromUtf16(text)) << code;
    }
    // Checked apart from the contents, so that a missing or extra entry is reported as a plain
    // number before the long lists are compared.
    EXPECT_EQ(codes.size(), 468u);
    // Comparing vectors also fixes the order: an entry out of sequence or listed twice fails even
    // if the set of codes is right.
    EXPECT_EQ(codes, expected);
    const auto table = Table();
    // Gaps beside existing entries: 10009 lies between 10008 and 10010, 18020 between 18019 and
    // 18021, and 19998 just below 19999. EdgeCases relies on the first two being absent.
    for (uint32_t absent : {10009u, 18020u, 19998u})
        EXPECT_FALSE(table.contains(absent)) << absent;
}

// Compares the raw table texts, before GetErrorMessage adds any heading; 18001 is therefore the
// short sentence alone here. The match is exact, down to punctuation and line breaks, so rewording
// a table entry means changing it here too.
TEST(ErrorMessage, GivenTextsStandAsTheyAre) {
    const std::map<uint32_t, QString> given = {
        {10000, u"The operation completed with an error"_qs},
        {10001, u"The operation completed successfully"_qs},
        {10002, u"A generic error occurred. Tavora was unable to determine the exact error condition. Please see the Tavora logfile for details and contact the program author"_qs},
        {10003, u"A runtime error occurred. Tavora was unable to determine the exact error condition. Please see the Tavora logfile for details and contact the program author"_qs},
        {10004, u"Not enough memory to complete the requested operation"_qs},
        {10005, u"Not enough disk space to complete the requested operation"_qs},
        {10006, u"Not enough Windows GDI resources to complete the requested operation"_qs},
        {10007, u"Cyclic Redundancy Check (CRC) failed"_qs},
        {10008, u"Attempt to execute an unsupported operation"_qs},
        {10010, u"Operation aborted on user request"_qs},
        {10020, u"Invalid Object Identifier OID used"_qs},
        {10100, u"Unable to create catalog database"_qs},
        {10106, u"Wrong file format for catalog database"_qs},
        {10123, u"Invalid name for this type of object"_qs},
        {10200, u"Error during file creation"_qs},
        {10203, u"An error occurred while reading from a file"_qs},
        {10209, u"Cannot create temporary file!\nPlease make sure that you have a correctly defined TEMP path in your environment and that there is enough disk space on that drive."_qs},
        {10210, u"Not enough disk space to complete the requested operation.\nPlease make sure that there is enough room on your hard disks"_qs},
        {10500, u"Unrecognized file format while accessing a file"_qs},
        {10501, u"The database has been opened in read-only mode and cannot be modified"_qs},
        {10502, u"The database is not open"_qs},
        {10504, u"The version of the database file you are trying to open is newer than the Tavora Database Engine you are using.\n\nPlease install a more recent version of Tavora to open this database."_qs},
        {10900, u"Unknown image format or damaged image file"_qs},
        {10901, u"Unknown image format or damaged image file"_qs},
        {10903, u"Error in image decoder. Please see the Tavora log file for details and contact the program author"_qs},
        {11002, u"Cannot store new selection templates. Selection template store is read-only"_qs},
        {12000, u"The requested resource is off-line"_qs},
        {12001, u"The request resource was not found or is unaccessible. Make sure that the resource exists and that you have sufficient privileges to access that resource"_qs},
        {12002, u"The wrong media is in the drive. Please insert the correct media and retry"_qs},
        {12003, u"General failure while trying to access a resource. Make sure that the correct media is in the drive and that the drive door is closed"_qs},
        {12004, u"The requested resource is read-only. If possible, remove the write-protection and retry."_qs},
        {13000, u"General plug-in failure"_qs},
        {15000, u"Invalid expression. Please check the syntax of your expression and retry. See the manual for details"_qs},
        {15101, u"Too many child categories for data-driven category.\n\nPlease choose a group ctiteria which produces less unique values and hence results in a smaller number of child categories."_qs},
        {15500, u"The script does not exist"_qs},
        {15501, u"The script is invalid or has an unsupported format"_qs},
        {15600, u"Invalid or unsupported file format"_qs},
        {15700, u"Invalid or unsupported file format"_qs},
        {15750, u"The image file or the XMP sidecar file either has an invalid XMP record or Tavora does not understand the XMP embedding type."_qs},
        {16000, u"Invalid Univeral Resource Identifier (URI) used"_qs},
        {16001, u"An error occurred during a Copy operation"_qs},
        {16002, u"An error occurred during a Move operation"_qs},
        {16003, u"An error occurred during a Delete operation"_qs},
        {16004, u"Cannot copy/move. Target already exists"_qs},
        {16005, u"File not found or not accessible. Make sure that the file exists and that you have sufficient privileges to access that file"_qs},
        {16006, u"An error occurred while trying to modify a file attribute. Make sure that you have sufficient privileges to perform this type of operation"_qs},
        {16007, u"An error occurred while trying to remove a folder. Please make sure that you have sufficient privileges to delete folders and that the folder is not locked by another application"_qs},
        {16008, u"Failed to delete a folder. The folder is read-only"_qs},
        {16009, u"Failed to create a folder. Make sure that the folder name conforms to the rules for folder names and that you have sufficient privileges to perform such operations"_qs},
        {17000, u"Cyclic Redundancy Check (CRC) failed in BLOB database. Please run a diagnosis and repair to fix that problem"_qs},
        {17201, u"Error while reading or writing from a database file."_qs},
        {17500, u"The property database is not open"_qs},
        {18000, Imaging},
        {18001, u"Not enough memory available"_qs},
        {18002, u"Invalid bitmap handle"_qs},
        {19999, u"VOVA error code END"_qs},
        {20001, u"NEXT error code here"_qs},
        {61111, u"No message exists for error #no %lu"_qs},
    };
    // A map silently drops a repeated key, so the count catches a code entered twice in the list
    // above.
    ASSERT_EQ(given.size(), 58u);
    const auto table = Table();
    for (const auto& [code, text] : given) {
        // Stops the test at a missing code, because at() in the next check would throw for it.
        ASSERT_TRUE(table.contains(code)) << code;
        EXPECT_EQ(table.at(code), text) << code;
    }
}

// Menu and default names come from the same lookup as the error texts, so their ids must not
// collide with error codes.
TEST(ErrorMessage, EngineStringsShareTheModule) {
    EXPECT_EQ(TQWinString::Text(TQWinString::StandardSort), u"Standard"_qs);
    EXPECT_EQ(TQWinString::Text(TQWinString::ImageSetName), u"Image"_qs);
    // The ampersand is part of the stored text and is returned unchanged.
    EXPECT_EQ(TQWinString::Text(TQWinString::FilterHideThm), u"Hide T&HM Files"_qs);
    // An unknown id gives an empty string here; the fallback sentence comes only from
    // GetErrorMessage.
    EXPECT_EQ(TQWinString::Text(1), QString());
}

} // namespace

#include "TQWinErrorTable.h"

#include "TQWinStrings.h"

#include <vector>

namespace {

// The texts of the codes other than the imaging library's own. Misspellings of texts that
// users and stored logs already know are kept as they are.
constexpr TQStringTable::Entry Texts[] = {
    // General results.
    {10000, u"The operation completed with an error"},
    {10001, u"The operation completed successfully"},
    {10002, u"A generic error occurred. Tavora was unable to determine the exact error "
            u"condition. Please see the Tavora logfile for details and contact the program "
            u"author"},
    {10003, u"A runtime error occurred. Tavora was unable to determine the exact error "
            u"condition. Please see the Tavora logfile for details and contact the program "
            u"author"},
    {10004, u"Not enough memory to complete the requested operation"},
    {10005, u"Not enough disk space to complete the requested operation"},
    {10006, u"Not enough Windows GDI resources to complete the requested operation"},
    {10007, u"Cyclic Redundancy Check (CRC) failed"},
    {10008, u"Attempt to execute an unsupported operation"},
    {10010, u"Operation aborted on user request"},
    {10020, u"Invalid Object Identifier OID used"},
    // Bit vectors.
    {10090, u"An error occurred in a bit vector operation"},
    {10091, u"A bit vector cannot be attached to memory whose size is not a multiple of 4 "
            u"bytes"},
    // Catalog database.
    {10100, u"Unable to create catalog database"},
    {10101, u"An error occurred in the catalog database"},
    {10103, u"An error occurred in the catalog database"},
    {10104, u"An error occurred in the catalog database"},
    {10105, u"An error occurred in the catalog database"},
    {10106, u"Wrong file format for catalog database"},
    {10107, u"An error occurred in the catalog database"},
    {10108, u"The catalog database is not open or cannot be modified"},
    {10120, u"Duplicate Object Identifier"},
    {10122, u"An error occurred in the catalog database"},
    {10123, u"Invalid name for this type of object"},
    {10124, u"There already exists a category with this name. Please choose a unique name"},
    {10150, u"An error occurred in the catalog database"},
    {10190, u"An error occurred in the catalog database"},
    // File input and output.
    {10200, u"Error during file creation"},
    {10201, u"An error occurred while opening a file"},
    {10202, u"An error occurred while closing a file"},
    {10203, u"An error occurred while reading from a file"},
    {10204, u"An error occurred while writing to a file"},
    {10205, u"An error occurred while moving the position within a file"},
    {10206, u"The file is not open"},
    {10207, u"An error occurred during file input or output"},
    {10208, u"Cannot write to a file that has been opened read-only"},
    {10209, u"Cannot create temporary file!\nPlease make sure that you have a correctly "
            u"defined TEMP path in your environment and that there is enough disk space on "
            u"that drive."},
    {10210, u"Not enough disk space to complete the requested operation.\nPlease make sure "
            u"that there is enough room on your hard disks"},
    {10211, u"The file is already in use by another application"},
    // Database state and consistency.
    {10500, u"Unrecognized file format while accessing a file"},
    {10501, u"The database has been opened in read-only mode and cannot be modified"},
    {10502, u"The database is not open"},
    {10503, u"An internal database engine error occurred. Please run a diagnosis and repair "
            u"to fix that problem"},
    {10504, u"The version of the database file you are trying to open is newer than the "
            u"Tavora Database Engine you are using.\n\nPlease install a more recent version "
            u"of Tavora to open this database."},
    {10510, u"Invalid folder Object Identifier OID used"},
    {10520, u"An error occurred while checking the state or consistency of the database"},
    {10521, u"An error occurred while checking the state or consistency of the database"},
    {10522, u"An error occurred while checking the state or consistency of the database"},
    {10523, u"An error occurred while checking the state or consistency of the database"},
    // Image decoding.
    {10900, u"Unknown image format or damaged image file"},
    {10901, u"Unknown image format or damaged image file"},
    {10902, u"An error occurred while decoding an image"},
    {10903, u"Error in image decoder. Please see the Tavora log file for details and contact "
            u"the program author"},
    // Selection templates.
    {11002, u"Cannot store new selection templates. Selection template store is read-only"},
    {11003, u"An error occurred in the selection template store"},
    {11004, u"A selection template with this name already exists. Please choose a unique "
            u"name"},
    // Off-line media and resources.
    {12000, u"The requested resource is off-line"},
    {12001, u"The request resource was not found or is unaccessible. Make sure that the "
            u"resource exists and that you have sufficient privileges to access that "
            u"resource"},
    {12002, u"The wrong media is in the drive. Please insert the correct media and retry"},
    {12003, u"General failure while trying to access a resource. Make sure that the correct "
            u"media is in the drive and that the drive door is closed"},
    {12004, u"The requested resource is read-only. If possible, remove the write-protection "
            u"and retry."},
    // Plug-ins.
    {13000, u"General plug-in failure"},
    {13001, u"Function aborted by plug-in"},
    {13002, u"An error occurred in a plug-in"},
    {13003, u"Plug-in initialization failed"},
    {13004, u"Plug-in function call failed"},
    // Category formula parser.
    {15000, u"Invalid expression. Please check the syntax of your expression and retry. See "
            u"the manual for details"},
    {15001, u"An empty token was found. Please check the syntax of your statement and retry"},
    {15002, u"Unknown keyword or token found"},
    {15003, u"Missing \"\nPlease check the syntax of your statement"},
    {15004, u"Missing (\nPlease check the syntax of your statement"},
    {15005, u"Missing )\nPlease check the syntax of your statement"},
    {15006, u"Unknown prefix. Please check the syntax of your statement"},
    {15007, u"No tokens found while parsing statement. Please check the syntax of your "
            u"statement"},
    {15008, u"( or <object> expected"},
    {15009, u") or <object> expected"},
    {15010, u"The category referenced in the statement does not exist. Check your typing"},
    {15011, u"The folder referenced in the statement does not exist. Check your typing"},
    {15012, u"The selection referenced in the statement does not exist. Check your typing"},
    {15013, u"Object not found while parsing statement. Check your syntax"},
    {15014, u"Circular reference in category expression! A category cannot contain a "
            u"reference to itself within a category formula."},
    {15015, u"Missing operand in statement. Check your syntax"},
    // Data-driven categories.
    {15101, u"Too many child categories for data-driven category.\n\nPlease choose a group "
            u"ctiteria which produces less unique values and hence results in a smaller "
            u"number of child categories."},
    {15102, u"An error occurred while updating a data-driven category"},
    // Scripts.
    {15500, u"The script does not exist"},
    {15501, u"The script is invalid or has an unsupported format"},
    {15502, u"An error occurred while processing a script"},
    {15503, u"An error occurred while processing a script"},
    {15504, u"An error occurred while processing a script"},
    {15505, u"An error occurred while processing a script"},
    // IPTC data.
    {15600, u"Invalid or unsupported file format"},
    {15601, u"An error occurred while reading IPTC data"},
    {15602, u"An error occurred while reading IPTC data"},
    {15603, u"An error occurred while reading IPTC data"},
    {15604, u"An error occurred while reading IPTC data"},
    {15605, u"The IPTC configuration file was not found. The IPTC data cannot be initialized"},
    // EXIF data.
    {15700, u"Invalid or unsupported file format"},
    {15701, u"An error occurred while reading EXIF data"},
    {15702, u"An error occurred while reading EXIF data"},
    {15703, u"An error occurred while reading EXIF data"},
    {15704, u"An error occurred while reading EXIF data"},
    // XMP data.
    {15750, u"The image file or the XMP sidecar file either has an invalid XMP record or "
            u"Tavora does not understand the XMP embedding type."},
    {15751, u"An error occurred while reading XMP data"},
    {15752, u"An error occurred while reading XMP data"},
    {15753, u"An error occurred while reading XMP data"},
    {15754, u"An error occurred while reading XMP data"},
    {15755, u"The file has no XMP record and none could be created"},
    // Addresses and file operations.
    {16000, u"Invalid Univeral Resource Identifier (URI) used"},
    {16001, u"An error occurred during a Copy operation"},
    {16002, u"An error occurred during a Move operation"},
    {16003, u"An error occurred during a Delete operation"},
    {16004, u"Cannot copy/move. Target already exists"},
    {16005, u"File not found or not accessible. Make sure that the file exists and that you "
            u"have sufficient privileges to access that file"},
    {16006, u"An error occurred while trying to modify a file attribute. Make sure that you "
            u"have sufficient privileges to perform this type of operation"},
    {16007, u"An error occurred while trying to remove a folder. Please make sure that you "
            u"have sufficient privileges to delete folders and that the folder is not locked "
            u"by another application"},
    {16008, u"Failed to delete a folder. The folder is read-only"},
    {16009, u"Failed to create a folder. Make sure that the folder name conforms to the rules "
            u"for folder names and that you have sufficient privileges to perform such "
            u"operations"},
    // Blob file database.
    {17000, u"Cyclic Redundancy Check (CRC) failed in BLOB database. Please run a diagnosis "
            u"and repair to fix that problem"},
    {17001, u"The BLOB database has been opened in read-only mode and cannot be modified"},
    {17002, u"The index of the BLOB database is damaged. Please run a diagnosis and repair "
            u"to fix that problem"},
    {17003, u"The file is not a BLOB database or it is damaged"},
    {17004, u"The BLOB database is not open"},
    {17005, u"An error occurred in the BLOB database"},
    // SQL storage.
    {17201, u"Error while reading or writing from a database file."},
    // Property database.
    {17500, u"The property database is not open"},
    {17501, u"The property database has been opened in read-only mode and supports no write "
            u"operations"},
    {17502, u"Invalid name for object"},
    {17503, u"Duplicate name for object. Please choose a unique name and retry"},
    {17504, u"Too many tables in property database"},
    {17505, u"Too many columns for property table"},
    {17506, u"Cannot alter column type"},
    {17507, u"Insufficient data while writing a table row"},
    {17508, u"Invalid data type for property database"},
    {17509, u"Referential integrity error while deleting data from the property database"},
    // Image processing.
    {TQWinErrorTable::ImagingError,
     u"An error occurred while processing an image (See the Tavora log file for details)"},
    {18001, u"Not enough memory available"},
    {18002, u"Invalid bitmap handle"},
    // End markers and the text of a code without a message.
    {TQWinErrorTable::ImagingLast, u"VOVA error code END"},
    {20001, u"NEXT error code here"},
    {TQWinErrorTable::NoMessage, u"No message exists for error #no %lu"},
};

// The imaging library's error numbers that have no text of their own: they share one.
// Numbers missing from these ranges (18020, 18066 to 18069, ...) are no errors of the
// library and have no entry.
constexpr uint32_t ImagingRanges[][2] = {
    {18003, 18019}, {18021, 18065}, {18070, 18091}, {18100, 18134}, {18140, 18151},
    {18160, 18171}, {18180, 18245}, {18250, 18259}, {18270, 18303}, {18310, 18318},
    {18320, 18340}, {18350, 18350}, {18360, 18381}, {18400, 18400}, {18410, 18430},
};
constexpr const char16_t* ImagingText = u"The imaging library reported an error";

std::vector<TQStringTable::Entry> BuildTable() {
    std::vector<TQStringTable::Entry> table;
    for (const auto& entry : Texts) {
        if (entry.first == TQWinErrorTable::ImagingLast) {
            for (const auto& [first, last] : ImagingRanges)
                for (uint32_t code = first; code <= last; ++code)
                    table.emplace_back(code, ImagingText);
        }
        table.push_back(entry);
    }
    return table;
}

// Registered entry by entry: the table is built from two lists, not one initializer list.
struct Registrar {
    Registrar() {
        for (const auto& entry : TQWinErrorTable::Entries())
            TQStringTable::Register(TQWinString::Module(), {entry});
    }
};
const Registrar Registered;

} // namespace

std::span<const TQStringTable::Entry> TQWinErrorTable::Entries() {
    static const std::vector<TQStringTable::Entry> table = BuildTable();
    return table;
}

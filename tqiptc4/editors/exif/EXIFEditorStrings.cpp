// The EXIF editor's messages and texts, in the library's table.
#include "TQStringTable.h"

namespace {

// The numbers are what CTQEXIFEditor::String looks up: 211 to 215 for the questions in Warn, 216
// and 217 for a failed store in EditFile, 301 for the progress text in Walk. The last three hold
// one %s each, which TQFormat fills with the file's path, so a new wording must keep it.
const TQStringTable::Registrar g_strings(QStringLiteral("tqiptc4"), {
    {211, u"The file format of the selected image does not support EXIF information!"},
    {212, u"EXIF information is only supported in EXIF/JPEG and TIFF images.\nOne or more of the files in your selection have an unsupported format.\n\nDo you want to continue with all valid files?"},
    {213, u"The selected file is read-only!\nEXIF information can only be added to writeable files.\nTo modify the EXIF information of this file, remove the read-only flag before opening the EXIF Editor."},
    {214, u"One or more of the files in the selection are read-only!\nDo you want to skip these files and process all writeable files?"},
    {215, u"Your selection contains no valid files!"},
    {216, u"Error while writing the EXIF information to the file\n%s\n\nDo you want to continue with the remaining files?"},
    {217, u"Error while writing the EXIF information to the file\n%s"},
    {301, u"Processing %s"},
    {311, u"Maker Notes"},
});

} // namespace

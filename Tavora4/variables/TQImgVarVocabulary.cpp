/*
 * Keeps two constant lists of image variables, each row pairing a name with the description shown
 * to the user, and hands each list out as a read-only span. No value is worked out here: a row
 * says what a variable is called and what it means, and the code that creates the variables has to
 * supply what they hold. The order of the rows is part of the result, because a caller walking a
 * span meets them exactly as they stand in the braces. Nothing is built or changed at run time, so
 * the two functions can be called at any moment and in any order.
 */
#include "variables/TQImgVarVocabulary.h"

namespace {

// A name is the exact text to write between braces, and a "#" part belongs to it:
// "{Image.OID#Dec}" is looked up as "Image.OID#Dec", a variable separate from "Image.OID". New
// names must fit the way CTQVarParser reads a reference: a leading "^" is stripped as the mark for
// HTML output, leading white space is skipped, and a "}" inside a name would have to be doubled in
// every text. Long descriptions are neighbouring literals that the language joins without a
// separator, so the space between two words has to stand inside one of them.
constexpr SImgVarRow FixedRows[] = {
    {u"Image.OID", u"The unique identifier for this image (hexadecimal)"},
    {u"Image.OID#Dec", u"The unique identifier for this image (decimal)"},
    {u"Image.Name", u"The image file name and extension"},
    {u"Image.NameNoExt", u"The image file name without extension"},
    {u"Image.Extension", u"The extension (suffix) of the image"},
    {u"Image.Folder", u"The image folder"},
    {u"Image.FolderNoPath", u"Returns only the name of the folder containing the image (For "
                            u"\"c:\\pictures\\beach\", \"beach\" is returned)"},
    {u"Image.FolderComment", u"The folder description"},
    {u"Image.FullPath", u"The full path and file name of the image"},
    {u"Image.URI", u"The Univeral Resource Locator"},
    {u"Image.Width", u"The width in pixel"},
    {u"Image.Height", u"The height in pixel"},
    {u"Image.WidthIN", u"The width in inch"},
    {u"Image.HeightIN", u"The height in inch"},
    {u"Image.WidthCM", u"The width in centimeter"},
    {u"Image.HeightCM", u"The height in centimeter"},
    {u"Image.WidthMM", u"The width in Millimeter"},
    {u"Image.HeightMM", u"The height in Millimeter"},
    {u"Image.Size", u"The file size of the image"},
    {u"Image.CRC", u"The CRC-32 checksum"},
    {u"Image.Date", u"The date of the last modification. Formatted using the current user settings "
                    u"as defined by Windows"},
    {u"Image.ShortDate", u"The date of the last modification. Short date format"},
    {u"Image.LongDate", u"The date of the last modification. Long date format"},
    {u"Image.Time", u"The time of the last modification. Formatted using the current user settings "
                    u"as defined by Windows"},
    {u"Image.BPP", u"The color depth of the image measured in bits per pixel (BPP)"},
    {u"Image.Colors", u"The number of colors in the image, based on the BPP value"},
    {u"Image.Format", u"Returns the description of the image file format"},
    {u"Image.Groups", u"The categories of this image. Formatted as a comma separated list"},
    {u"Image.Categories", u"The categories of this image. Formatted as a comma separated list"},
    {u"Image.CategoriesFullName",
     u"The categories of this image. Formatted as a comma separated list, with fully qualified "
     u"names (including parent categories)"},
    {u"Image.CategoriesLineBreak", u"The categories of this image. One category per line, "
                                   u"separated with carriage return/line feed."},
    {u"Image.CategoriesLineBreakFullName",
     u"The categories of this image. One category per line, separated with carriage return/line "
     u"feed. With fully qualified names (including parent categories)"},
    {u"Image.CategoriesHTML",
     u"The categories of this image. Formatted using <li> items, for HTML output."},
    {u"Image.CategoriesHTMLFullName",
     u"The categories of this image. Formatted using <li> items, for HTML output. With fully "
     u"qualified names (including parent categories)"},
    {u"Image.FolderMediaID", u"The Media ID of the folder containing this image"},
    {u"Image.FolderMediaSerial", u"Serial Number of the media containing this image"},
    {u"Image.DateYYYYMMDD", u"The file date in the format YYYYMMDD"},
    {u"Image.DateYYYY", u"The four-digit year of the file date"},
    {u"Image.DateYYYYMM", u"The file date in the format YYYYMM"},
    {u"Image.TimeHHMMSS", u"The file time in the format HHMMSS"},
    {u"Image.TimeHHMM", u"The file time in the format HHMM"},
    {u"Image.FolderFriendlyName", u"The friendly folder name"},
    {u"Image.ICC.ProfileName",
     u"The name of the embedded ICC profile, or an empty string if the image has no ICC profile"},
    {u"Image.EXIFDate",
     u"The date the image was created. Formatted using standard date/time format."},
    {u"Image.EXIFShortDate", u"The date the image was created. Short date format"},
    {u"Image.EXIFLongDate", u"The date the image was created. Long date format"},
    {u"Image.EXIFTime", u"The time the image was created"},
    {u"Image.EXIFDateYYYYMMDD", u"The image creation date in the YYYYMMDD format"},
    {u"Image.EXIFDateYYYY", u"The image creation date in the YYYY format"},
    {u"Image.EXIFDateYYYYMM", u"The image creation date in the YYYYMM format"},
    {u"Image.EXIFDateTimeHHMMSS", u"The image creation time in the HHMMSS format"},
    {u"Image.EXIFDateTimeHHMM", u"The image creation time in the HHMM format"},
    {u"Image.EXIFDateTimeHHMM", u"The image creation time in the HHMM format"},
    {u"Image.EXIFDate#Year", u"Year of the image creation date"},
    {u"Image.EXIFDate#Month", u"Month of the image creation date"},
    {u"Image.EXIFDate#Day", u"Day of the image creation date"},
    {u"Image.EXIFDateTime#Hour", u"Hour of theimage creation time"},
    {u"Image.EXIFDateTime#Minute", u"Minute of theimage creation time"},
    {u"Image.EXIFDateTime#Second", u"Second of theimage creation time"},
};

// Each coordinate has two rows, the number and its "Ref" companion, and a text that needs both
// must name both. The dots have no meaning to the lookup: "Image.GPS" by itself is no row here.
// None of these names occurs among the fixed rows, so creating them afterwards replaces nothing; a
// new row should keep it that way.
constexpr SImgVarRow GPSRows[] = {
    {u"Image.GPS.Latitude",
     u"GPS Latitude in Degrees. Formatted as a rational number. Filled from the XMP metadata."},
    {u"Image.GPS.LatitudeRef", u"GPS Latitude Referece."},
    {u"Image.GPS.Longitude",
     u"GPS Longitude in Degrees. Formatted as a rational number. Filled from the XMP metadata."},
    {u"Image.GPS.LongitudeRef", u"GPS Longitude Reference."},
    {u"Image.GPS.Altitude",
     u"GPS Altitude in Meters. Formatted as a decimal number. Filled from the XMP metadata."},
    {u"Image.GPS.AltitudeRef", u"GPS Altitude Reference."},
};

} // namespace

// The span takes its length from the array, so an added row is handed out with no count to adjust.
// The array and its literals live as long as the program, so a caller may keep the span or the
// pointers in it without copying the text.
std::span<const SImgVarRow> ImgVarFixedRows() {
    return FixedRows;
}

// Positions start again at zero: row 0 is "Image.GPS.Latitude" here and "Image.OID" in the fixed
// list, so an index is meaningful only together with its span.
std::span<const SImgVarRow> ImgVarGPSRows() {
    return GPSRows;
}

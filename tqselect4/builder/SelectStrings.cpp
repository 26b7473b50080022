/*
 * Registers the selection builder's texts under the name tqselect4 and looks them up by number.
 * The registration happens while a namespace-scope object is constructed, so a Load from another
 * source file's static initialiser may run before it and find nothing. The numbers are tied to
 * other code: the template ids in the fixed page table, such as 130 or 14305, each have their page
 * title here, and the constants in the header name the group titles and the Enable text.
 * Renumbering a row therefore means changing those places too.
 */
#include "builder/SelectStrings.h"

#include "TQStringTable.h"

namespace {

// Read by this library's name only (its pages and dialogs); private, so that the program's
// controls never take one of these texts as a tip through a shared id.
const TQStringTable::Registrar g_strings(QStringLiteral("tqselect4"), {
    {130, u"Categories"},
    {132, u"File Size"},
    {133, u"Date and Time"},
    {134, u"Folders"},
    {135, u"Dimensions"},
    {136, u"File Format"},
    {137, u"File Name"},
    {138, u"Result Set Options"},
    {139, u"Sketch and Color"},
    {140, u"General Matching"},
    {141, u"<table border=0 cellpadding=4><tr><td>You can enter GPS coordinates in multiple formats:<ul>"
          u"<li><font color=#0000aa>40\u00b044.149N</font></li>"
          u"<li><font color=#0000aa>40\u00b044'08\"N</font></li>"
          u"<li><font color=#0000aa>40.735812</font> (Decimal degrees. This format is often used with GPS "
          u"coordinates. Use negative degrees to indicate S or W)</li></ul></td></tr></table>"},
    {151, u"Please enter a field pattern"},
    {152, u"Please enter a search pattern"},
    {1140, u"Pre-Selectors"},
    {3001, u"Check to define the area of interest manually for each Original image"},
    {3002, u"Reset all mask segments"},
    {3004, u"Toggle Tool Size"},
    {1141, u"Basic Selectors"},
    {1142, u"Image Selectors"},
    {1143, u"Plug-In Selectors"},
    {1144, u"User-defined Properties"},
    {1160, u"Enable"},
    {14000, u"The 'From' value must be less than or equal to the 'To' value"},
    {14001, u"Check your file size settings.\nThe minimum size is larger than the maximum size."},
    {14003, u"The file name mask must not be empty!"},
    {14005, u"Check your date range.\nMake sure that the start date is less than or equal to the end date."},
    {14007, u"Area of Interest"},
    {14017, u"This pattern is invald:\n\n'%s'\n\n"},
    {14021, u"Only return images with at least this similarity"},
    {14022, u"How many images do you want to see in your result"},
    {14025, u"Only return binary identical images"},
    {14027, u"The maximum number of images to return in the result set"},
    {14030, u"List of folders in the current database"},
    {14037, u"Also apply matching to sub-folders of the selected folder"},
    {14039, u"Only show original images in the result set that have matches"},
    {14048, u"Importance of shape"},
    {14050, u"Importance of color"},
    {14200, u"Color Similarity"},
    {14201, u"Duplicate Finder"},
    {14202, u"Color and Shape"},
    {14204, u"Use a faster method"},
    {14206, u"Use a fuzzy algorithm. May find more images, but slower"},
    {14210, u"Put more weight on the center of the image"},
    {14211, u"Same color format as original image (Grayscale or Color)"},
    {14212, u"Put a higher ranking on images with the same color format"},
    {14213, u"Treat grayscale and color images the same"},
    {14300, u"Perform extra calculations to find mirrored and flipped images"},
    {14301, u"Enables a FAST match prediction algorithm to increase overall performance"},
    {14305, u"XMP Data"},
    {14306, u"GPS Distance"},
    {14400, u"Controls in which order match modules are evaluated"},
    {14401, u"Controls in which order match modules are evaluated"},
    {15013, u"Work only with the files contained in the active folder"},
    {15014, u"Work with all files in the selected folders below"},
}, TQStringTable::Visibility::Private);

} // namespace

// A number without a row gives a null QString and no error, so a wrong id shows up only as a blank
// text: 130 gives "Categories", while 131 has no row and gives nothing. The name must match the
// one given to the registrar exactly, because the private table is reached by that name alone.
// Texts come back as stored: 14017 still has its %s placeholder, which the caller must fill, and
// 141 is HTML for a control that shows rich text.
QString SelectStrings::Load(uint32_t id) {
    return TQStringTable::Lookup(QStringLiteral("tqselect4"), id).value_or(QString());
}

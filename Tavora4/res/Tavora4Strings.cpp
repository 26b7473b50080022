/*
 * Keeps the program's English interface texts in one table keyed by number and hands them out by
 * that number. The first call of RegisterTavora4Strings builds a registrar object that gives the
 * whole list to TQStringTable, and later calls find the object already built. LoadTavora4String
 * registers first and then looks the number up, so its callers need no set-up step of their own.
 * The texts come back raw: percent placeholders, {Image...} variables, menu ampersands and
 * tab-separated shortcuts are left for the caller to deal with. The macros above the table only
 * save typing, by building the slide show panels and the long run of user tool entries.
 */
#include "res/Tavora4Strings.h"

#include "TQStringTable.h"

// The slide show's information panel: the file in bold, then its size, time and exposure.
#define SLIDE_SHOW_INFO(file) \
    u"<table cellpadding=\"0\" cellspacing=\"0\" border=\"0\"><tr><td><b>" file \
    u"</b></td></tr><tr><td>{Image.Width} x {Image.Height}, {Image.Size} Bytes</td></tr>" \
    u"<tr><td>{Image.EXIFShortDate} {Image.EXIFTime}</td></tr>" \
    u"<tr><td>{Image.EXIF.Exposure time} at {Image.EXIF.F Number} with ISO " \
    u"{Image.EXIF.ISO speed ratings} {Image.EXIF.Exposure bias value}</td></tr>" \
    u"<tr><td>{Image.EXIF.Focal length} <font color=\"#880000\">35mm equiv " \
    u"{Image.EXIF.35 mm Focal Length}</font></td></tr></table>"

// Every user tool's command shares one prompt; the table names each of the 301 ids.
#define USER_TOOL_PROMPT u"Executes the selected application with the current selection"
// Makes one table entry, a braced pair of number and text, for a single user tool id. The larger
// macros below are built from it, so a change to the form of an entry is made here once and
// reaches the whole run. The prompt has no line break in it, unlike many other command texts in
// the table, which hold a status prompt, a line break and then a tip. The id goes in as written,
// without parentheses, so pass a plain number or a sum; an operator that binds more loosely than
// plus would group wrongly once the larger macros add their offsets.
#define USER_TOOL_1(id) {id, USER_TOOL_PROMPT}
// Expands to ten entries with consecutive ids, from id + 0 to id + 9. With 35051 it gives 35051 to
// 35060. The entries are joined by commas but there is none after the last, so the place of use
// must write its own comma, and the macro fits only inside a braced list. The offsets must run
// through 0 to 9 without a gap or a repeat: a skipped one would leave a user tool command without
// its entry, and a repeated one would put two entries under the same number.
#define USER_TOOL_10(id) \
    USER_TOOL_1(id), USER_TOOL_1(id + 1), USER_TOOL_1(id + 2), USER_TOOL_1(id + 3), USER_TOOL_1(id + 4), \
    USER_TOOL_1(id + 5), USER_TOOL_1(id + 6), USER_TOOL_1(id + 7), USER_TOOL_1(id + 8), USER_TOOL_1(id + 9)
// Expands to a hundred entries by starting a block of ten at each multiple of ten from 0 to 90.
// The sums nest as plain text: for 35151 the last entry reads 35151 + 90 + 9, which is 35250. The
// table uses USER_TOOL_1 for 35050 and then this macro for 35051, 35151 and 35251, so the run ends
// at 35251 + 99 = 35350, and 1 + 3 * 100 gives the 301 ids. The next number, 35351, already
// belongs to the filter commands, so the run cannot grow upwards without colliding with them.
#define USER_TOOL_100(id) \
    USER_TOOL_10(id), USER_TOOL_10(id + 10), USER_TOOL_10(id + 20), USER_TOOL_10(id + 30), USER_TOOL_10(id + 40), \
    USER_TOOL_10(id + 50), USER_TOOL_10(id + 60), USER_TOOL_10(id + 70), USER_TOOL_10(id + 80), USER_TOOL_10(id + 90)

// Puts the table in place on the first call and does nothing more on later ones, so it may be
// called as often as wanted. LoadTavora4String calls it by itself; code that asks TQStringTable
// directly for one of these numbers has to be sure that this function has run before. Because the
// work waits for a call, the registrar is not built among the global objects at program start,
// where the order between source files is not fixed.
void RegisterTavora4Strings() {
    // Being a static local, the registrar is built when control first gets here and lives until
    // the program ends; threads arriving together wait for the one building it. Entries are
    // grouped by use, not sorted, so search for a number before adding it: lookup goes by number
    // alone. Picture ids are a separate set, so 2602 is both the zoom-to-fit picture and a delete
    // question. Keep placeholders in step with the code that fills them: 33 takes a string and
    // then a long, 10505 three strings. Separators count too, as in the semicolon list of 255 and
    // the bar-separated parts of 127 and 9900.
    static const TQStringTable::Registrar strings(u"Tavora4"_qs, {
        {4, u"Flushing database contents to disk..."},
        {5, u"Tavora has noticed some errors during execution.\nThese errors have been written "
            u"to the log file \n%s\nPlease check the log file and notify the program author "
            u"about these error conditions."},
        {6, u"Cannot save the database changes until you release some disk space on that "
            u"drive.\n\nThis error is critical and may corrupt your database. It is  VERY "
            u"CRITICAL that you release some disk space and save your database NOW!"},
        {10, u"There is insufficient disk space on drive %s\n\nTavora cannot continue unless you "
             u"release some disk space on that drive. Try to free some disk space by deleting or "
             u"moving some files. Then press OK to continue.\n"},
        {13, u"Wrong password given!\nPlease check your typing and remember that passwords are "
             u"case-sensitive."},
        {30, u"Loading record set from database..."},
        {33, u"Results for '%s' [%ld]"},
        {34, u"Results for Interactive Selection [%ld]"},
        {36, u"Application is initializing..."},
        {37, u"Loading supporting libraries and Add-Ins..."},
        {98, u"The database %s is already in use by another instance of Tavora!"},
        // The folder scan's window and its list of skipped files.
        {80, u"%s of %s  (%s Bytes processed)"},
        {81, u"%s of %s"},
        {82, u"%s"},
        {83, u"%s. %s files/min."},
        {84, u"Scanning files and folders, please wait..."},
        {85, u"%s ( new )"},
        {86, u"%s ( updated )"},
        {87, u"%s ( current )"},
        {88, u"%s ( skipped )"},
        {93, u"Loading folders, updating links...\n%s"},
        {96, u"Scanning folders.  %s files in %s folders found..."},
        {99, u"Verifying unmodified files..."},
        {155, u"All Files"},
        {110, u"File name"},
        {111, u"Error message"},
        {12000, u"Do you really want to abort this operation?\n(All files added so far will remain in "
                u"the database)"},
        {12969, u"Tavora has failed to add some of the images in the folder to your database."},
        // The selection run dialogs and the template and persistent selection dialogs.
        {39, u"Running Selection..."},
        {40, u"Scanning folder for modifications..."},
        // The folder checks of the database document.
        {41, u"The contents of this folder have been changed since the last database update.\n"
             u"Do you want to update the database now?\n\nYes updates the folder, No leaves it as it "
             u"is, Cancel marks it as up to date without updating it."},
        {54, u"The media label of one or more folders in your database has changed!\nThe database "
             u"is open read-only, so the new label cannot be stored. Please open the database for "
             u"writing, or relocate the folders to the medium."},
        {43, u"Retrieving and preparing data..."},
        {44, u"Analyzing image data ..."},
        {53, u"Building and sorting result sets..."},
        {95, u"New interactive selection..."},
        {97, u"Use current settings"},
        {5100, u"This will replace the contents of the Selection Template with the contents of the "
               u"template used to create this result.\nAre you sure?"},
        {5101, u"The name you entered is not valid for a Selection Template.\nThe name must consist "
               u"only of valid characters and digits."},
        {8029, u"No original images (source images) selected. You can only run selections that do "
               u"not require a set of original images."},
        {121, u"Open Database"},
        {122, u"*.tqd4"},
        // The tabs of the database window's left pane.
        {126, u"Selections"},
        {127, u"Tavora Databases (*.tqd4)|*.tqd4||"},
        {128, u"Tavora"},
        {130, u"Database"},
        {131, u"Categories"},
        {132, u"View"},
        {182, u"Please close all database windows before you run the backup command.\n\nTavora can "
              u"only backup a consistent version of your database and settings when no database "
              u"is open.\n"},
        {195, u"Loading folder information for %s ..."},
        {200, u"Database"},
        {206, u"%s KB"},
        {212, u"MultiRes"},
        {214, u"This Category represents all images in your database"},
        {216, u"Database (read-only)"},
        {220, u"Copy"},
        {221, u"(No Value)"},
        {222, u"New Variable %d"},
        {349, u"Updating off-line cache images..."},
        {350, u"Find images with similar colors"},
        {351, u"Find images with similar shape and color (orientation sensitive)"},
        {352, u"Find duplicate images (using the image content)"},
        {353, u"Find all files <= 100 KB in the database"},
        {354, u"Find binary duplicate images"},
        {355, u"Find simliar images using fuzzy match (all orientations)"},
        {356, u"Default Resolution"},
        {357, u"Find images with a specific file name"},
        {360, u"Loading image index ..."},
        {361, u"Loading folder index and links ..."},
        {362, u"Loading image categories ..."},
        {363, u"Initializing..."},
        {364, u"Setting up workspace and views..."},
        {365, u"Creating off-line cache image..."},
        {371, SLIDE_SHOW_INFO(u"{Image.FullPath}")},
        {396, u"(Read-Only)"},
        {156, u"The document has been modified on disk by another application!\nDo you want to "
              u"reload the document now?"},
        {174, u"This image has a color depth not supported by the Tavora image editor.\n\nThe "
              u"image will be written with a lower color depth, and the color information "
              u"above that depth is lost.\n\nDo you want to continue?"},
        {179, u"This image uses LZW compression, which is currently not supported by Tavora.\n\n"
              u"Please use an external application with LZW compression support to view or "
              u"edit this image.\n<Ctrl>+<Double-click> the image to open it with the "
              u"associated application, or use a command from the 'Tools' menu or the 'Shell' "
              u"menu to process the image."},
        {384, u"Loading and processing image..."},
        {2602, u"Are you sure that you want to delete this image?"},
        {2603, u"This image is read-only!\nAre you sure that you want do delete this image?"},
        {2604, u"Failed to create a temporary file for backup!\nPlease make sure that you have "
               u"enough disk space."},
        {2605, u"Do you want to save your modifications to %s?"},
        {12956, u"Some metadata may be lost.\n\nThe file type you save to cannot hold all the "
                u"metadata (EXIF, IPTC or XMP) of the original file. What it cannot hold is not "
                u"written to the new file."},
        {12996, u"Why can't Tavora write this file format?\n\nMany file formats and color depths "
                u"are read by Tavora so that you can catalog and view them, but writing them "
                u"correctly needs the full specification of the format and its variants. Tavora "
                u"writes only the formats and color depths it can write without losing image "
                u"data. Use Save As to keep your edits in one of these formats."},
        {13007, u"Photoshop layers not supported.\n\nThis Photoshop file contains more than one "
                u"layer.\nTavora will flatten (merge all layers) when you save the image."},
        {13008, u"Write-back not supported for this file format.\n\nTavora can read and display "
                u"this file type and/or color depth, but it will not create or write files in "
                u"this format and/or color depth.\n\nEither save the file in a different file "
                u"format or color depth, or use an external application to work with these "
                u"files."},
        {372, SLIDE_SHOW_INFO(u"{Image.Name}")},
        {380, u"Smart File Name"},
        {381, u"Folder and File Name"},
        {382, u"File Size, Largest First"},
        {383, u"Windows Date and Time, Newest First"},
        {385, u"Image Date and Time (EXIF), Newest First"},
        {387, u"Scanning files and creating off-line cache images..."},
        {388, u"Clearing off-line cache..."},
        {389, u"Calculating off-line cache statistics..."},
        {400, u"Database version"},
        {401, u"Tavora PixelVault IV database size"},
        {403, u"Total size of all images indexed"},
        {404, u"Database ratio"},
        {405, u"Number of folders"},
        {406, u"Number of images"},
        {407, u"Number of categories"},
        {408, u"Number of properties"},
        {409, u"Last structural update"},
        {506, u"Closing database..."},
        {507, u"Loading database and feature sets..."},
        {838, u"Scripting Output Window"},
        // The sort presets editor.
        {650, u"Do you want to save the current settings as '%s'?"},
        {651, u"The name of the sort preset is invalid.\n\nEither this name is reserved for Tavora, or "
              u"the name contains invalid characters.\n"},
        // The splasher editor.
        {986, u"Splasher %d"},
        {987, u"A category splasher with this name already exists!\nPlease choose a unique name."},
        {999, u"The short code is already used by the category splasher '%s'!\nPlease enter a unique short "
              u"code."},
        {1008, u"The short code is invalid!\nPlease enter a non-empty alphanumeric short code."},
        // The category assignment dialog.
        {1005, u"%s image(s) selected"},
        {10001, u"A category with this name already exists under the same parent category!"},
        {10002, u"This category name is invalid!\nCategory names must not contain the characters: "
                u". , / , \\ , =, |\nAlso, categories must have unique names below the same parent "
                u"category."},
        // The thumbnail property window: its tabs, the prompts of its tool bar and the coach
        // messages of its pages.
        {6250, u"Properties"},
        {6251, u"IPTC"},
        {6252, u"EXIF"},
        {6254, u"XMP"},
        {6255, u"User %d"},
        {32940, u"Revert to the saved properties, undo changes\nUndo Changes"},
        {32962, u"Go to the next image\nNext Image (Ctrl+PageDn)"},
        {32963, u"Go to the previous image\nPrevious Image (Ctrl+PageUp)"},
        {35400, u"Configure the current panel\nCustomize settings for the current panel"},
        {35407, u"Toggles display of drive nodes\nToggle Drive Nodes"},
        {35408, u"Relocate folders to a different computer/media\nRelocate"},
        {12978, u"The <b>Properties</b> page shows the user-defined properties of the selected "
                u"image, and changes you make here are stored for every selected image.<br><br>To "
                u"add fields to this page, open the property set editor and add columns to the "
                u"image property set."},
        {12976, u"The <b>IPTC</b> page shows the IPTC data embedded in the selected image. Press "
                u"the Customize button in the toolbar on the left to choose what it shows.<br><br>"
                u"To bring this data into the property database, run an import preset."},
        {12977, u"The <b>EXIF</b> page shows the EXIF data embedded in the selected image. Press "
                u"the Customize button in the toolbar on the left to choose what it shows.<br><br>"
                u"To bring this data into the property database, run an import preset."},
        {13001, u"The <b>Categories</b> page lists only the categories the selected images are "
                u"assigned to directly; formula categories are not listed.<br><br>Categories "
                u"that only some of the selected images belong to are drawn in a second colour."},
        {13011, u"The <b>XMP</b> page shows the XMP data embedded in the selected image or kept "
                u"in its sidecar file. Press the Customize button in the toolbar on the left to "
                u"choose what it shows."},
        // The categories page of the thumbnail property window: its hint row, title and the
        // prompts of its menu.
        {1039, u"Double-click to edit..."},
        {6253, u"Categories"},
        {32794, u"Modifies the category assignments\nOpen Category Assignment Dialog (Ctrl+Alt+A)"},
        {34297, u"Un-assigns selected images from the selected category\nUn-assign"},
        {34298, u"Opens the selected category in the category view\nGoto category"},
        {1500, u"<html><body bgcolor=\"#ffffff\" marginleft=\"0\" margintop=\"0\" marginright=\"0\" "
               u"marginbottom=\"0\"><table cellpadding=\"4\" cellspacing=\"0\" border=\"0\"><tr><td "
               u"width=\"100\"><b>Name:</b></td><td>{Image.IPTC.By-line}</td></tr><tr><td "
               u"width=\"100\"><b>Headline:</b></td><td>{Image.IPTC.Headline}</td></tr><tr><td "
               u"width=\"100\"><b>Copyright:</b></td><td>{Image.IPTC.Copyright Notice}</td></tr><tr><td "
               u"width=\"100\"><b>Description:</b></td><td>{Image.IPTC.Caption/Abstract}</td></tr>"
               u"</table><br><font color=\"#AAAAAA\">Press the 'Customize' button in the toolbar on "
               u"the left to edit what you see here.<br>Also, go to Options > Preferences > IPTC for "
               u"additional IPTC options.</font></body></html>"},
        // The closing tag of the table lacks its "</": stored panels were made from it.
        {1501, u"<html><body bgcolor=\"#FFFFFF\" marginleft=\"0\" margintop=\"0\" marginright=\"0\" "
               u"marginbottom=\"0\"><table cellpadding=\"2\" cellspacing=\"0\" border=\"0\"><tr><td "
               u"width=\"120\"><b>Date taken</b></td><td>{Image.EXIF.Date and time}</td></tr><tr><td "
               u"width=\"120\"><b>Shooting Data</b></td><td>{Image.EXIF.Exposure time} at "
               u"{Image.EXIF.F Number} with ISO {Image.EXIF.ISO speed ratings}</td></tr><tr><td "
               u"width=\"120\"><b>Exposure Correction</b></td><td>{Image.EXIF.Exposure bias value}"
               u"</td></tr><tr><td width=\"120\"><b>Lens</b></td><td>{Image.EXIF.Focal length} "
               u"<font color=\"#888888\">- 35mm equiv: {Image.EXIF.35 mm Focal Length}</font></td>"
               u"</tr><tr><td width=\"120\"><b>Camera</b></td><td>{Image.EXIF.Make} - "
               u"{Image.EXIF.Model}</td></tr><tr><td width=\"120\"><b>ICC Profile</b></td><td>"
               u"{Image.ICC.ProfileName}</td></tr><tr><td width=\"120\"><b>Metering mode</b></td><td>"
               u"{Image.EXIF.Metering mode}</td></tr>table></body></html>"},
        {1505, u"CreationDate:\t{Image.XMP.http://ns.adobe.com/pdf/1.3/pdf:CreationDate}\r\n"
               u"Description:\t{Image.XMP.http://purl.org/dc/elements/1.1/dc:description/"
               u"*[@xml:lang='x-default']}\r\n"
               u"Title:\t\t{Image.XMP.http://purl.org/dc/elements/1.1/dc:title/"
               u"*[@xml:lang='x-default']}\r\n"
               u"Description\t{Image.XMP.http://ns.adobe.com/pdf/1.3/pdf:Subject}\r\n"
               u"\r\n"
               u"To add more elements here, go to Options > Preferences > XMP"},
        // The zoom control's buttons: the same text as status prompt and tip.
        {1708, u"Zoom In\nZoom In"},
        {1709, u"Zoom Out\nZoom Out"},
        {1710, u"Fit to window\nFit to window"},
        {1711, u"Zoom to original size\nZoom to original size"},
        {1743, u"Some of the files indexed in your database cannot be found on the hard disk "
                u"anymore.\nMost likely these files have been renamed, moved or deleted in another "
                u"application.\n\nDo you want to remove these files and all the associated "
                u"information from the the database now?"},
        {2201, u"Thumbnail Viewer Background"},
        {2202, u"TV Panel Background"},
        {2203, u"TV Panel Background (focused)"},
        {2204, u"TV Panel Text Color"},
        {2205, u"TV Panel Background (selected)"},
        {2206, u"TV Panel Background (selected, focused)"},
        {2207, u"TV Panel Text Color (selected)"},
        {2208, u"TV Panel Highlight Color"},
        {2209, u"TV Panel Shadow Color"},
        {2210, u"TV Panel Highlight Color (selected)"},
        {2211, u"TV Panel Shadow Color (selected)"},
        {2212, u"Tree Control Background Color"},
        {2213, u"Tree Control Text Color"},
        {2214, u"Caption Bar Color"},
        {2215, u"Caption Bar Text Color"},
        {2217, u"Text color for friendly names in database view"},
        {2218, u"TV Panel Thumbnail Frame Color"},
        {2219, u"TV Panel Thumbnail Fill Color"},
        {2220, u"Filtered Caption Color"},
        {2221, u"Filtered Caption Text Color"},
        {2622, u"Tavora is built with these libraries, each under its own licence:\n"
               u"Qt (LGPL 3), SQLite (public domain), zlib (zlib licence), libjpeg-turbo (IJG and "
               u"BSD licences), libpng (libpng licence), libtiff (libtiff licence), giflib (MIT), "
               u"libwebp (BSD), libheif (LGPL 3), LibRaw (LGPL 2.1), Little CMS (MIT), Exiv2 "
               u"(GPL 2 or later), Exempi (BSD), PCRE2 (BSD), Expat (MIT), id3lib (LGPL 2), GLib "
               u"(LGPL 2.1), libsodium (ISC), libcurl (curl licence), OpenSSL (Apache 2.0)."},
        {9900, u"Blue%d|Green%d|Red%d"},
        {9901, u"Hue%d|Saturation%d|Value%d"},
        {9902, u"Hue%d|Lightness%d|Saturation%d"},
        {9903, u"Cyan%d|Magenta%d|Yellow%d|Black%d"},
        {9906, u"Failed to connect to the Tavora update home page.\r\nPlease check your Internet "
               u"connection and settings and retry.\r\n\r\nYou may also point your browser to "
               u"the Tavora home page and check for yourself."},
        {9908, u"Your Tavora version is up-to-date."},
        {9910, u"Another copy of Tavora is currently running!\nYou can only run one copy of Tavora "
               u"at a time."},
        {9920, u"https://www.kestrane.com/"},
        {9921, u"mailto:support@kestrane.com"},
        {9923, u"mailto:sales@kestrane.com"},
        {9924, u"https://www.kestrane.com/forum/"},
        {9996, u"&Paste as new image\tCtrl+V"},
        {9997, u"&Paste...\\Ctrl+V"},
        {9998, u"Updating the modified image in all open databases..."},
        {9999, u"Tavora RessourceMonitor has found a minor problem:\n\nThere is very low disk space "
               u"drive %s\n\nThis drive is used to store temporary files. To avoid disk shortage "
               u"problems running Tavora or other applications, please make some room on that disk "
               u"by moving/deleting some files."},
        {11004, u"There was an error loading the XML schema for your new database.\n'%s'\nThe database "
                u"creation was aborted.\n\nPlease check the Tavora log file for details and make sure "
                u"that the property database schema is valid."},
        {11006, u"The was an error while creating off-line cache files:\n\n%s\n\nDo you want to continue?\n"},
        // The outcomes of a selection run.
        {11010, u"The modifications you made to the selection requieres a set of original images, "
                u"but this result set has been created without original images.\n\nPlease run the "
                u"modified selection again from a set of selected images."},
        {11050, u"This selection returned an empty result!\n\nNo image in the database matches the "
                u"criteria of this selection."},
        {11053, u"This selection requires an active folder.\n\nPlease select a folder in the folder "
                u"tree and run the selection again."},
        {11054, u"This selection requires an active category.\n\nPlease select a category in the "
                u"category tree and run the selection again."},
        {11055, u"The media %s [%s] was added from drive %s to your database.\nTavora has detected "
                u"that this media is now in drive %s\n\nTavora can automatically relocate all "
                u"references to the old drive in your database to point to the new drive "
                u"(recommended).\nThis process takes only a few seconds.\n\nDo you want to update "
                u"your database so that Tavora can find your images on the new drive?"},
        {11200, u"You cannot close this document at the moment!"},
        // The property search.
        {11900, u"This database has no image properties yet!\nBefore you can search for image properties, "
                u"you need to create properties in your image property set."},
        // The lossless and the virtual transforms of images.
        {12951, u"Rotating an image may cause a loss in image quality for 'lossy' image formats. "
                u"Tavora uses a special algorithm that prevents quality loss for JPEG files during "
                u"rotation, but probably not for other file formats.\n\nAlso, since the image is "
                u"rewritten after the rotation, Tavora may not be able to retain all the embedded "
                u"information in the image, like color profiles, vendor-specific metadata or other "
                u"'special' image attributes."},
        {12964, u"Operation not supported for the selected image.\n\nTavora does not support this "
                u"command for the selected image. This is a special format which requires an external "
                u"application for  editing or transforming."},
        {12986, u"This operation *virtually* transforms the selected thumbnails, and the 'image proxy' "
                u"contained in your database.\n\nTavora will save all transformations you make, and "
                u"then apply them when a thumbnail, a preview image or an image in the slide show is "
                u"displayed.\n\nTransforming thumbnails is reversible (use the Reverse All "
                u"transformation command), and will never affect your original images.\n\nThumbnail "
                u"transformations are reset automatically when the corresponding original image "
                u"changes or if the image is updated in the database for other reasons.\n\nA little "
                u"icon in the thumbnail panel indicates images with transformations."},
        {14520, u"At least one of the images in the selection is read-only or off-line. Do you want "
                u"to transform all remaining images?"},
        {12959, u"Congratulations!"},
        {12960, u"Now your database contains references to at least one folder on your disk."},
        {12963, u"The result of your selection is shown in a <b>result window</b>.<br><br>The list on "
                u"the left holds the original images; select one to see the images that match it "
                u"on the right. The result stays in the Selections tab of the database window "
                u"until you close the database."},
        // The coach messages of the left pane's tabs.
        {12973, u"<b>Categories</b> show the images you assigned to a category. Select a category "
                u"in the tree to see its images on the right; drag images onto a category to "
                u"assign them.<br><br>The builder below the tree combines categories into a new "
                u"view of your collection."},
        {12974, u"<b>Selections</b> find images by their content, their names, their properties and "
                u"their dates. Run a selection template to search the database; the results stay "
                u"here until you close them, and stored results stay with the database."},
        {12975, u"The <b>View</b> tab shows the focused image of the thumbnail window large. Step "
                u"through the images with the arrows of the preview, or let the preview fill the "
                u"whole window."},
        {12979, u"The script will now execute.<br><br>While it runs, the database windows wait for it: "
                u"the blinking triangle in the status bar shows that a script is running, and the "
                u"Stop button of the tool bar ends it."},
        {12984, u"<b>User tools</b> are desktop shortcuts (\".desktop\" files) kept in the folder "
                u"that opens now. Each shortcut becomes an entry of the Tools menu, and every "
                u"sub-folder becomes a sub-menu holding the shortcuts inside it.<br><br>To add a "
                u"tool, copy a program's shortcut from your desktop's application menu into this "
                u"folder, or create a new \".desktop\" file there."},
        {13002, u"This database has been opened in read-only mode."},
        {13019, u"You cannot use a system or sealed category for this purpose."},
        {13020, u"You have currently not defined any splashers.\n\nTo create splashers, switch to the "
                u"category view and press the Splasher button above the category tree."},
        {13022, u"<b>Note:</b>These settings will only affect new thumbnails. The size of existing "
                u"thumbnails will not be changed.\n\nWhen you rescan a folder and new or updated images "
                u"are found, the thumbnails for these images will be created using the current size and "
                u"quality settings.\n\nTo force new thumnails for all images in a folder, run a Rescan "
                u"for that folder and set the option <b>Force update of all files</b>.\n\nPlease "
                u"consider the resulting thumbnail database size.\nIf you have only a couple of thousand "
                u"images, even rather large thumbnails will do no harm. But if you have 20,000 or more "
                u"images in your database, the thumbnail database may become really huge, resulting in "
                u"slow response times and excessive disk space usage.\n\n<b>The larger the "
                u"thumbnails</b>, the more data Tavora needs to transfer from the database to display "
                u"the thumbnails - even when you display the thumbnails at a smaller size. The thumbnail "
                u"display performance hence is also affected by too large thumbnails."},
        {13028, u"<b>Design mode</b> stops the application and database event scripts, so that you can "
                u"edit them without their handlers running.<br><br>Switch design mode off again to "
                u"let the event scripts run."},
        {14203, u"One or more folders settings required by Tavora are not valid or not accessible!"
                u"\n\nPlease go to the 'Options' menu and choose 'Preferences'.\nSwitch to the "
                u"'General' tab and make sure that all folders configured there are valid and point "
                u"to the correct locations below the Tavora installation folder."},
        {13971, u"Do you want to save your changes?"},
        {14440, u"Scanning for modified files..."},
        {15001, u"Do you want to check for an update of Tavora now?\n\nTavora will connect to "
                u"www.kestrane.com and retrieve a single HTML page. No private data about you or "
                u"your computer is transmitted."},
        {32818, u"Switches between the left and the right pane\nSwitch Panes"},
        // The thumbnail windows' view filter commands.
        {35351, u"Allows you to add, edit and delete filters \nEdit Filters(Ctrl+F), (Ctrl+Alt+F) for Menu"},
        {35352, u"Enable/Disable this filter\nEnable/Disable Filter"},
        {35353, u"Enable/Disable this filter\nEnable/Disable Filter"},
        {35354, u"Enable/Disable this filter\nEnable/Disable Filter"},
        {35355, u"Enable/Disable this filter\nEnable/Disable Filter"},
        {35356, u"Enable/Disable this filter\nEnable/Disable Filter"},
        {35357, u"Enable/Disable this filter\nEnable/Disable Filter"},
        {35358, u"Enable/Disable this filter\nEnable/Disable Filter"},
        {35359, u"Enable/Disable this filter\nEnable/Disable Filter"},
        {35360, u"Enable/Disable this filter\nEnable/Disable Filter"},
        {35361, u"Enable/Disable this filter\nEnable/Disable Filter"},
        {35362, u"Enable/Disable this filter\nEnable/Disable Filter"},
        {35363, u"Enable/Disable this filter\nEnable/Disable Filter"},
        {35364, u"Enable/Disable this filter\nEnable/Disable Filter"},
        {35365, u"Enable/Disable this filter\nEnable/Disable Filter"},
        {35366, u"Enable/Disable this filter\nEnable/Disable Filter"},
        {35367, u"Enable/Disable this filter\nEnable/Disable Filter"},
        {35368, u"Enable/Disable this filter\nEnable/Disable Filter"},
        {35369, u"Enable/Disable this filter\nEnable/Disable Filter"},
        {35370, u"Enable/Disable this filter\nEnable/Disable Filter"},
        {35371, u"Enable/Disable this filter\nEnable/Disable Filter"},
        {35474, u"Disable all filters\nDisable Filters"},
        {35475, u"Enable/Disable the Interactive Filter"},
        // The folder window: its maintenance runs, rescans and tool bar.
        {31, u"Running Database Diagnosis and Optimizer"},
        {42, u"Property Database Editor"},
        {70, u"Database Maintenance Wizard"},
        {240, u"This folder is currently not online or unaccessible for some other reason!\n\n"
              u"Please connect the drive or insert the media that holds the folder and try again."},
        {241, u"Tavora will need to close all open result windows to proceed with this operation."},
        {242, u"This folder does not match the media in the drive!\n\nEither change the media or "
              u"locate the correct folder entry for the media with the ID %s and the serial number %s."},
        {12970, u"No One-click rescan profile found!\n\nA one-click rescan uses the settings you saved "
                u"as default on the last page of the Database Maintenance Wizard. Do you want to run "
                u"the wizard now?"},
        {12999, u"Tavora has added or updated images in your database. After large changes, run the "
                u"<b>Database Diagnosis and Optimizer</b> from the Database Maintenance Wizard now and "
                u"then: it keeps the database compact and fast."},
        {32779, u"Maximize or minimize the window\nMaximize/Minimize View"},
        {32795, u"Add / Update folders and images. Perform maintenance tasks\nIndex / Update folders and "
                u"images. Perform maintenance tasks (Ctrl+W)"},
        {32881, u"Rescans the current folder by opening the database wizard\nRescan Folder"},
        {32938, u"Runs the database property editor\nProperty Editor: Edit or create properties"},
        {32961, u"Match folders and files not in the database\nMatch external images"},
        {34167, u"Finds a folder in the tree\nFind Folder"},
        {34186, u"Rescan the selected folder with your default settings.\nOne-click Rescan (Shift+F5) "
                u"Rescans the selected folder"},
        {34235, u"Shows the next folder of the history\nFolder History: Next"},
        {34236, u"Shows the previous folder of the history\nFolder History: Previous"},
        {34302, u"Shows the folders by their friendly names\nFriendly Name display on/off"},
        {35383, u"Hides folders by the criteria you choose\nHide folders based on different criteria"},
        // The file processor's questions, messages and progress lines.
        {57, u"An error ocurred while processing one or more files!\n\n%s"},
        {58, u"An error ocurred while processing one or more files!\n\n%s\n\nDo you want to continue "
             u"with the remaining files?"},
        {59, u"Do you want to replace all read-only files?"},
        {61, u"Copying %s\nto %s"},
        {62, u"Moving %s\nto %s"},
        {63, u"Deleting %s"},
        {64, u"The file\n%s\nis write-protected.\n\nDo you want to overwrite this file?"},
        {65, u"This file cannot be deleted!\n\nThe file is on a read-only medium or you don't have "
             u"sufficient privileges to delete this file."},
        {66, u"The file\n%s\nis read-only.\n\nDo you really want to delete this file?"},
        {69, u"Do you want to delete all read-only files?"},
        {133, u"The folder\n%s\nis not indexed by the current database.\n\nDo you want to add this "
              u"folder to the database so Tavora can keep track of images in this folder?"},
        {13010, u"<b>Buddy File Processing</b>\r\n\r\n\nSome file types may have \"related\" (buddy) "
                u"files. To configure buddy files, go to Options > Preferences Buddy Files.\n\nIf "
                u"Tavora finds related files in a folder, it will automatically perform the necessary "
                u"steps to keep both files in sync.\r\n\nFor example, if you copy/move/rename/delete a "
                u"Canon CRW / Nikon NEF file and there is a THM/JPG file with the same name in the same "
                u"folder, Tavora will also copy/move/rename/delete the THM/JPG file to keep everything "
                u"synchronized.\r\n\r\nNote: Always work with the master files (CRW/NEF) and let "
                u"Tavora process the buddy files automatically. If you move/copy/rename/delete a buddy "
                u"file, the master file will _not_ be processed automatically.\r\n\nYou can disable "
                u"this automatic processing under Options > Preferences > File Format Preferences."},
        // The database view's caption and status texts.
        {8, u"Sorting %s image records..."},
        {124, u"This special selection contains all your bookmarked images"},
        {125, u"My Bookmarks"},
        {201, u"Your Database"},
        {202, u"This view displays information and statistics about the current database"},
        {203, u"%s images"},
        {207, u"%s image"},
        {217, u"%s files (filtered)"},
        {218, u"%s file (filtered)"},
        {10500, u"Old file name"},
        {10501, u"New file name"},
        {10502, u"{ Manual }"},
        {10503, u"Some files are read-only or are located on a read-only medium.\nThese files cannot be "
                u"renamed and are not shown in the Smart Rename dialog."},
        {10504, u"An error occurred while renaming the file '%s'!\nThe error message was '%s'.\n\nDo you "
                u"want to continue with the remaining files?"},
        {10505, u"Renaming '%s' to '%s'.\nA file named '%s' already exists.\n\nDo you want to replace the "
                u"existing file?"},
        {10506, u"This mask creates duplicate file names for your selection!\nPlease change the mask, the "
                u"sequence or the order so that every file of a folder gets a name of its own."},
        {10507, u"The resulting file name for '%s' is empty!\nEach file name must have at least one "
                u"character before the suffix."},
        // The conflict dialog of copies and moves: its buttons, questions and tool tips.
        {134, u"C&opy"},
        {135, u"C&opy all"},
        {136, u"Mo&ve"},
        {137, u"Mo&ve all"},
        {140, u"Do you really want to delete this file?"},
        {150, u"You have modified the name of the original file but you did not apply these "
              u"changes!\nDo you want to discard these changes?"},
        {151, u"You have modified the name of the target file but you did not apply these "
              u"changes!\nDo you want to discard these changes?"},
        {152, u"A file with that name already exists in the target directory.\nDo you want to use "
              u"this name anyway?"},
        {153, u"A file with that name already exists in the target directory!"},
        {905, u"The target image has a larger file size"},
        {1084, u"Proceed with the operation"},
        {1195, u"Delete the source image (Press Ctrl to avoid prompt)"},
        {1196, u"The original image is newer"},
        {1197, u"The original image has a larger file size"},
        {1200, u"The target image is newer"},
        {1201, u"The original image is larger"},
        {1202, u"The target image is larger"},
        {3093, u"Check to keep the Image property set of the target image"},
        {6014, u"Proceed with ALL images without further asking"},
        {6015, u"Skip this image"},
        {6016, u"Rename the source image"},
        {6017, u"Rename the target image"},
        {6326, u"Create a unique file name by appending a numerical postfix"},
        {6327, u"Create a unique file name by appending a numerical postfix"},
        {13925, u"View both images full size"},
        // Copies and moves of whole folder trees.
        {1800, u"Failed to create target folder!"},
        {1801, u"The target folder already contains a folder named '%s'.\n\nIf the files in the "
               u"existing folder have the same name as files in the folder you are copying or "
               u"moving, they will be replaced.\n\nDo you want to continue?"},
        {1802, u"Preparing folder operation..."},
        {1803, u"Removing source folders..."},
        {57344, u"kestrane.com Tavora"},
        {57345, u"For Help, press F1"},
        {7, u"An error ocurred while trying to set/reset the read-only flag for one or more files."},
        {23, u"Unable to open %s.\nThe associated application was not found or was unable to start."},
        {806, u"Conte&xt Scripts"},
        {4000, u"Do you really want to delete the selected file(s) from your disk?"},
        {6050, u"Do you want to keep the properties and categories of the existing image?\n\nPress 'Yes' "
               u"to keep all properties of the selected Match.\nPress 'No' if you want to copy the "
               u"categories and groups of the selected Original."},
        {6051, u"The result set is now empty and the Result Window will close."},
        {12955, u"<b>Copy All</b><br><br>This command copies the image to the clipboard together with "
                u"its attributes and properties: the bookmark, the image property set, the IPTC "
                u"information and the category assignments.<br><br>Use <b>Paste Attributes</b> to "
                u"apply these attributes to other images.<br><br>To copy only the attributes without "
                u"the image, use <b>Copy Attributes only</b>."},
        {12982, u"<b>Copy Attributes only</b><br><br>This command copies the attributes and properties "
                u"of the image to the clipboard: the bookmark, the image property set, the IPTC "
                u"information and the category assignments.<br><br>Use <b>Paste Attributes</b> to "
                u"apply these attributes to other images."},
        {13950, u"One or more of the files in the current selection are read-only or off-line.\n\n"
                u"Attributes that require write access to image files cannot be applied to these "
                u"files."},
        {13951, u"An error occurred while applying the attributes to one or more files in the active "
                u"selection!\n\nMake sure all images are writable, and that you have sufficient "
                u"privileges to perform this operation. If you are working with multiple databases at "
                u"the same time, make sure that you use the same database for copy and paste."},
        // Opening, renaming and copying files of a thumbnail window.
        {11, u"Unable to open %s.\nThe associated application was not found or was unable to start."
             u"\n\nDo you want to continue with the other selected images?"},
        {16, u"A file with that name already exists!\nPlease choose a unique name and retry."},
        {51, u"Unable to open %s.\nThe associated application was not found or was unable to start."},
        {13014, u"The selected image is currently off-line.\n\nBut a smaller copy of this image exists in "
                u"the off-line cache. Tavora will copy the off-line cache image to the clipboard "
                u"instead.\n\nIf you want to copy the full-size / full quality image, please insert "
                u"the media before using this command."},
        {32897, u"Minimal View\nThumbs only"},
        {32785, u"Compact View\nCompact View"},
        {32814, u"Thumbnail View with detailed information\nDetailed View"},
        {32816, u"Adjust the thumbnail size\nAdjust thumbnail size"},
        {35580, u"Ascending/Descending sort order\nToggle sort order between ascending and descending"},
        {32936, u"Show/Hide Properties (Ctrl+Alt+7)\nShow/Hide Properties (Ctrl+Alt+7)"},
        {32884, u"Goto Folder (Ctrl+G)\nGoto Folder (Ctrl+G)"},
        {32960, u"Apply Category Splashers (Ctrl+S)\nApply Category Splashers (Ctrl+S)"},
        {32901, u"Restore Selection\nRestore Selection"},
        {32828, u"Runs a Selection to find images in your database (Ctrl+M)\nRuns a Selection to find images in "
                u"your database (Ctrl+M)"},
        {34124, u"Redo Copy to last copy folder\nRedo Copy to last copy folder"},
        {34122, u"Redo Move to last move folder\nRedo Move to last move folder"},
        {34170, u"Opens the One-Click Dialog Bar\nShow/Hide One-click Dialog Bar (Ctrl+Alt+6)"},
        {32826, u"Delete Image (Hold-down Ctrl to avoid prompt)\nDelete Image (Hold-down Ctrl to avoid prompt)"},
        {32969, u"Slide Show (Ctrl+F12)\nSlide Show (Ctrl+F12)"},
        {35575, u"Open the side-by-side window to compare images\nSide-by-Side (Alt+Ctrl+5)"},
        {34165, u"Open IPTC Editor (Ctrl+F11)\nOpen IPTC Editor (Ctrl+F11)"},
        {34173, u"Open EXIF Editor (Shift+F12)\nOpen EXIF Editor (Shift+F12)"},
        {34333, u"Open XMP Editor (Shift+Alt+F12)\nOpen XMP Editor (Shift+Alt+F12)"},
        {34295, u"Reset the light table sort to the currently visible sort order"},
        {35481, u"Open the Filter menu"},
        {35568, u"Configure the side-by-side window"},
        {35578, u"This command will reset the position and size of the ZAZ window to default values."},
        {800, u"Sort:"},
        {398, u"Do you want to reset your light table sort order to the sequence currently displayed?"},
        {509, u"More..."},
        {3504, u"&Edit Filters...\tCtrl+F"},
        // The external match dialog.
        {955, u"Group of %lu files"},
        {1742, u"Tavora FolderWatch is monitoring..."},
        {14405, u"Automatically monitor sub-folders of the selected folders"},
        {3391, u"Enable this option if you want Tavora to scan for duplicate images"},
        {14403, u"Find duplicates using the 32-Bit CRC checksum"},
        {14404, u"Find duplicates using one of your selectors"},
        {14406, u"The minimum similarity for considering files as duplicates"},
        {14408, u"Bookmark images considered as duplicates"},
        {14409, u"Assign duplicate images to a category of your choice"},
        {14412, u"Automatically delete files considered as duplicates (Be careful!)"},
        {14411, u"Browse for a category"},
        {3394, u"If this option is unchecked, Tavora will not retain intermediate result sets"},
        {14413, u"The amount of time to pass before Tavora rechecks for updates"},
        {14416, u"Hide the Tavora main window to the Windows System Tray"},
        {14420, u"Start Monitor"},
        {14421, u"Stop Monitor"},
        {14422, u"Monitoring..."},
        {14423, u"Scanning for updates..."},
        {14424, u"FolderWatch Result Set (%s)"},
        {14425, u"FolderWatch has found some pending update operations.\n\nDo you want to process these "
                u"updates before stopping the FolderWatch Monitor?"},
        {14426, u"You have choosen to assign duplicate images to a category, but no category is "
                u"selected!\n\nPlease check your input."},
        {14427, u"Running selection..."},
        {13009, u"You can switch to the preview (Ctrl+4) before launching the IPTC editor.\n\nIf the preview "
                u"window is visible while the IPTC editor is open, navigating images in the editor will also "
                u"update the preview window for a larger view of the image."},
        {12972, u"This is a thumbnail window (thumbnail view)\n\nA thumbnail window displays the contents of a "
                u"folder, a category, the matches in a result set or the contents of your bookmark collection. "
                u"Each item is represent by a rectangular panel, containing a thumbnail representation of the "
                u"image and additional information.\n\nUsing the context menu (right mouse click) or the local "
                u"toolbar you have access to a variety of commands:\n\nFile-level: \tMoving, copying, renaming, "
                u"deleting files\n\t\tSmart Renaming\n\nFunctions:\tImage Editor, Slide Show,\n\t\tIPTC and "
                u"EXIF editor, Review module\n\nCategories:\tAssign / Un-assign images,\n\t\tAdd and remove "
                u"bookmarks\n\nTransform:\tRotate images and thumbnails\n\t\tBatch Processing\n\nYou can control "
                u"the layout, the information displayed and the sort order of the thumbnail view using the "
                u"command on the local toolbar, and via the Options/Preferences menu."},
        {45036, u"&Open with %s...\tCtrl+Shift+O"},
        {45032, u"Send to..."},
        {300, u"Fit"},
        {1402, u"The image does not exist or cannot be accessed at this time."},
        {1403, u"No off-line cache image is available for this image.\n\nPlease update the off-line cache for "
               u"this folder the next time the media is on-line.\n\nIf you want to see full-size thumbnails "
               u"for images without an off-line cache image, please enable the corresponding option under "
               u"Options > Preferences > Off-line Cache."},
        {32773, u"Switch the preview on or off\nToggle Preview"},
        {32772, u"Fit the image into the window\nFit to Window"},
        {32777, u"Show the image at its original size\nOriginal Size"},
        {34321, u"Show or hide the histogram\nToggle Histogram"},
        // The commands of a thumbnail window on the files themselves.
        {261, u"One or more of the selected images are unsupported by the Tavora image editor!\nPlease use "
              u"another application to edit these images."},
        {12952, u"You have enabled the 'multi-edit' option under Options/Preferences/File format Preferences."
                u"\n\nTavora will open all selected images in a single image editor window. You can navigate "
                u"within this 'image series' by using the numeric keypad keys 4,6,8,2 or the toolbar arrow "
                u"buttons."},
        {12953, u"Tavora will open all selected images in individual image editor windows.\n\nIf you want to "
                u"open all images in a single editor window, with the ability to navigate between all selected "
                u"images, you can enable this option under Options/Preferences/File Format Preferences."},
        {12954, u"This file format cannot be edited with the Tavora image editor.\n\nTavora will open the "
                u"image with the associated application for this file format.\n\nIf you just want to view the "
                u"image, use the slide show (&lt;Ctrl&gt;+&lt;F12&gt;) or switch to the image preview window "
                u"(&lt;Ctrl&gt;+&lt;4&gt;)."},
        {32830, u"Opens the selected files with the associated application\nOpen (Ctrl+O)"},
        {32831, u"Opens the Windows property dialog box\nProperties (Alt+Enter)"},
        {32829, u"Edit the selected image with the built-in editor\nEdit"},
        {32822, u"Moves the selected files to another location\nMove"},
        {32820, u"Copies the selected files to another location\nCopy"},
        {32955, u"Copies the name of the selection into the clipboard\nCopy Name"},
        {32874, u"Toggle read-only state for the current selection\nToggle Read-Only"},
        {35374, u"Relocate the selected files to a different folder\nRelocate Files"},
        {57612, u"Sends the selected images to a recipient\nSend Email"},
        {34114, u"Replaces the current orignal image with this, keeping all properties of the original image"},
        {6052, u"Do you want to keep the properties and categories of the selected image?\n\nPress 'Yes' to keep "
               u"all properties of the original image.\nPress 'No' if you want to copy the categories and groups "
               u"of the selected match."},
        {6053, u"The original image will be removed from the current result set to  keep the result set in a "
               u"consistent state.\n\nIf this was the last original in your result set, the result window will "
               u"close automatically"},
        {32833, u"Moves the selected files to this folder\nMove to folder"},
        {32834, u"Moves the selected files to this folder\nMove to folder"},
        {32835, u"Moves the selected files to this folder\nMove to folder"},
        {32836, u"Moves the selected files to this folder\nMove to folder"},
        {32837, u"Moves the selected files to this folder\nMove to folder"},
        {32838, u"Moves the selected files to this folder\nMove to folder"},
        {32839, u"Moves the selected files to this folder\nMove to folder"},
        {32840, u"Moves the selected files to this folder\nMove to folder"},
        {32841, u"Moves the selected files to this folder\nMove to folder"},
        {32842, u"Moves the selected files to this folder\nMove to folder"},
        {32843, u"Moves the selected files to this folder\nMove to folder"},
        {32844, u"Moves the selected files to this folder\nMove to folder"},
        {32845, u"Moves the selected files to this folder\nMove to folder"},
        {32846, u"Moves the selected files to this folder\nMove to folder"},
        {32847, u"Moves the selected files to this folder\nMove to folder"},
        {32848, u"Moves the selected files to this folder\nMove to folder"},
        {32849, u"Moves the selected files to this folder\nMove to folder"},
        {32850, u"Moves the selected files to this folder\nMove to folder"},
        {32851, u"Moves the selected files to this folder\nMove to folder"},
        {32852, u"Moves the selected files to this folder\nMove to folder"},
        {32853, u"Copies the selected files to this folder\nCopy to folder"},
        {32854, u"Copies the selected files to this folder\nCopy to folder"},
        {32855, u"Copies the selected files to this folder\nCopy to folder"},
        {32856, u"Copies the selected files to this folder\nCopy to folder"},
        {32857, u"Copies the selected files to this folder\nCopy to folder"},
        {32858, u"Copies the selected files to this folder\nCopy to folder"},
        {32859, u"Copies the selected files to this folder\nCopy to folder"},
        {32860, u"Copies the selected files to this folder\nCopy to folder"},
        {32861, u"Copies the selected files to this folder\nCopy to folder"},
        {32862, u"Copies the selected files to this folder\nCopy to folder"},
        {32863, u"Copies the selected files to this folder\nCopy to folder"},
        {32864, u"Copies the selected files to this folder\nCopy to folder"},
        {32865, u"Copies the selected files to this folder\nCopy to folder"},
        {32866, u"Copies the selected files to this folder\nCopy to folder"},
        {32867, u"Copies the selected files to this folder\nCopy to folder"},
        {32868, u"Copies the selected files to this folder\nCopy to folder"},
        {32869, u"Copies the selected files to this folder\nCopy to folder"},
        {32870, u"Copies the selected files to this folder\nCopy to folder"},
        {32871, u"Copies the selected files to this folder\nCopy to folder"},
        {32872, u"Copies the selected files to this folder\nCopy to folder"},
        // The category properties dialog and its formula tool bar.
        {790, u"To see Color Coding in your thumbnail viewers, you need to enable the corresponding option "
              u"under [Options\\Genral\\Thumb View].\n\nDo you want to enable this now?\n"},
        {791, u"The short code is invalid. Please use only alphanumerical characters (a..z, A..Z, 0..9)"},
        {792, u"The short code is already in use by category\n\n '%s'\n\nPlease choose another short code."},
        {10005, u"Do you want to calculate the dynamic child categories at this time?\n\nIf you choose 'No', "
                u"Tavora will refresh the set of child categories but will not calculate the images belonging "
                u"to these categories. Tavora will calculate the categories when they are first accessed.\n\n"
                u"If you choose 'Yes', Tavora will calculate the contents of the child categories now."},
        {32808, u"Combine via OR (either A or B) \nCombine via OR (either A or B) "},
        {32809, u"Combine via AND (must be in both A and B)\nCombine via AND (must be in both A and B)"},
        {32810, u"Combine via NOT (A excluding B)\nCombine via NOT (A excluding B)"},
        {32811, u"Insert parentheses\nInsert parentheses"},
        {32805, u"Insert a category\nInsert a category"},
        {32806, u"Insert a folder\nInsert a folder"},
        {32807, u"Insert a persistent result set\nInsert a persistent result set"},
        {35424, u"Show Sample Expressions\nShow Sample Expressions"},
        // The image editor's undo: its messages, the Undo item and the names of the steps.
        {12800, u"Tavora is unable to undo this operation!\nTry to free some main memory and disk space "
                u"on your TEMP drive and retry."},
        {12801, u"There was an error while undoing the last operation!"},
        {12820, u"&Undo\tCtrl+Z"},
        {12823, u"&Undo %s\tCtrl+Z"},
        {12821, u"Mirror"},
        {12822, u"Flip"},
        {12824, u"Shear"},
        {12825, u"Rotate"},
        {12826, u"Color Resolution"},
        {12827, u"Grayscale"},
        {12828, u"Histogram Equalize"},
        {12829, u"Histogram Stretch"},
        {12830, u"Resize"},
        {12831, u"Invert"},
        {12832, u"Gamma Correction"},
        {12833, u"Add Noise"},
        {12834, u"Brightness, Contrast, Gamma"},
        {12835, u"Hue, Saturation, Lightness"},
        {12836, u"Posterize"},
        {12837, u"Solarize"},
        {12838, u"Mosaic"},
        {12839, u"Oil Paiting Effect"},
        {12840, u"Sharpen"},
        {12841, u"Soften"},
        {12842, u"Blur"},
        {12843, u"Remove Noise"},
        {12844, u"Intensity Detect"},
        {12845, u"Emboss"},
        {12846, u"Edge Enhance"},
        {12847, u"Auto Trim"},
        {12848, u"Crop"},
        {12849, u"Framer"},
        {12850, u"Change Colors"},
        {12851, u"Aging"},
        {12852, u"Black Point and White Point"},
        {12853, u"Frame Border Mask"},
        {12854, u"Unsharp Masking"},
        {12855, u"Gaussian Blur"},
        {12856, u"Motion Blur"},
        {12857, u"Red Eye Removal"},
        // The image editor's Count Colors answer.
        {2601, u"This image contains %s unique colors."},
        // The transformations, pasted attributes, ratings and labels of the thumbnails.
        {13952, u"An error ocurred while rotating an image:\n\n%s\n\nDo you want to continue with the "
                u"remaining images?\n"},
        {34177, u"Rotates the thumbnail 90° clockwise\nRotate thumbnail"},
        {34178, u"Rotates the thumbnail 180° clockwise\nRotate thumbnail"},
        {34179, u"Rotates the thumbnail 270° clockwise\nRotate thumbnail"},
        {34180, u"Rotates the thumbnail 90° counter-clockwise\nRotate thumbnail"},
        {34181, u"Rotates the thumbnail 180° counter-clockwise\nRotate thumbnail"},
        {34182, u"Rotates the thumbnail 270° counter-clockwise\nRotate thumbnail"},
        {34183, u"Mirrors the thumbnail\nMirror thumbnail"},
        {34184, u"Flips the thumbnail\nFlip thumbnail"},
        {34242, u"Reset all transformations. The thumbnail will represent the original image "
                u"afterwards\nReset all transformations"},
        {34191, u"Rotates the image 90° clockwise\nRotate image (Ctrl+Cursor Right)"},
        {34192, u"Rotates the image 180° clockwise\nRotate image"},
        {34193, u"Rotates the thumbnail 270° clockwise\nRotate image"},
        {34194, u"Rotates the image 90° counter-clockwise\nRotate image (Ctrl+Cursor Left)"},
        {34195, u"Rotates the image 180° counter-clockwise\nRotate image"},
        {34196, u"Rotates the image 270° counter-clockwise\nRotate image"},
        {34197, u"Mirrors the image\nMirror image (Ctrl+Cursor Up)"},
        {34198, u"Flips the image\nFlip image (Ctrl+Cursor Down)"},
        {34185, u"Paste Image Attributes\nPaste Attributes"},
        {34335, u"Rating: None"},
        {34336, u"Rating: 1"},
        {34337, u"Rating: 2"},
        {34338, u"Rating: 3"},
        {34339, u"Rating: 4"},
        {34340, u"Rating: 5"},
        {34346, u"No Label"},
        {34341, u"Red Label"},
        {34342, u"Green Label"},
        {34343, u"Yellow Label"},
        {34344, u"Blue Label"},
        {34345, u"Purple Label"},
        // The folder tree's commands and questions.
        {17, u"A folder with that name already exists!\nPlease choose a unique name and retry."},
        {25, u"New Folder"},
        {29, u"This operation will remove this folder and all child folders from your database.\nIt "
             u"will *not* delete any physical files or folders from your disk.\n\nAre you sure that "
             u"you want to remove this folder now?\n\n"},
        {189, u"Do you really want to delete the folder\n\n%s?\n\nfrom your hard disk?"},
        {190, u"Do you really want to delete the folder\n\n%s?\n\nThis will also physically delete all "
              u"sub-folders of this folder, and all images contained in these folders from your "
              u"DISK!\n\nNote: The folder may contain files not indexed by your current database and "
              u"hence not visible in Tavora. You should double-check with a file manager before you "
              u"delete this folder!"},
        {191, u"Do you really want to delete the folder\n\n%s\n\nand all its child folders and "
              u"files?\n\nNote: This folder appears to contain sub-folders and/or files  not indexed by "
              u"your current database."},
        {412, u"Do you really want to delete the folder\n\n%s?\n\nThis will also physically delete all "
              u"sub-folders of this folder, and all images contained in these folders from your "
              u"DISK!\n\nNote: The folder may contain files not indexed by your current database and "
              u"hence not visible in Tavora. You should double-check with a file manager before you "
              u"delete this folder!"},
        {1804, u"You cannot create new folders while in 'friendly folder name' mode.\n\nSwitch back to "
               u"normal folder name mode to create a new folder."},
        {12985, u"You have selected a large number of files.\n\nPlease note that some applications cannot "
                u"handle more than a couple of files at once.\n\nDo you want to continue anyway?"},
        {12971, u"This is the Database View.\n\nThe tree shows the folders of your database; click a folder "
                u"to see its images on the right. Right-click a folder for the commands that work on it "
                u"and on its images."},
        {12997, u"The Tavora off-line cache keeps small copies of the images of a folder, so that you can "
                u"still look at them while the folder's disk or medium is not at hand.\n\nFolders with an "
                u"off-line cache show blue icons in the folder tree."},
        {13003, u"Friendly Names show a name of your own choice for a folder in place of its name on disk; "
                u"the folder on disk keeps its name.\n\nPress F2 to change the friendly name of the selected "
                u"folder, and Shift+F to switch between friendly names and folder names."},
        {11112, u"The target folder selected for the Relocate operation is already indexed by the current "
                u"database!\n\nDo you want to relocate the folder there all the same?"},
        {28, u"The target folder for the Relocate operation does not exist or is not accessible.\nPlease make "
             u"sure that the media is in the drive and that you have enough privileges to access that "
             u"drive/folder."},
        {430, u"Warning!\n\nThe source folder from which you are relocating contains sub-folders and/or files which "
              u"cannot be found in the new target folder.\nTo prevent data loss, please make sure that you have "
              u"used the correct target folder for the relocation. All images which cannot be found in the target "
              u"folder will be removed during the next rescan!\n\nAre you sure you want to perform the relocation "
              u"now?"},
        {12900, u"Are you sure that you want to delete all off-line cache entries for this media/folder?\n\nYou can "
                u"re-create them at any time later."},
        {12901, u"It appears that you have either not defined a folder for off-line caching or that the folder has "
                u"been removed!\n\nPlease check your settings for the off-line cache folder."},
        {13023, u"To re-enable drive nodes, go to the <b>Options</b> menu and choose <b>Preferences</b>, then "
                u"click on the <b>General</b> tab."},
        {13502, u"You cannot copy or move the folder to this target folder."},
        {13970, u"Do you want to include sub-folders of this folder in the slide show?"},
        {14999, u"Change Friendl&y Name\tF2"},
        {15002, u"The parent folder of this folder has off-line caching enabled.\nDo you want to enable "
                u"off-line caching for this folder also?"},
        {32876, u"Displays the selected folder's properties"},
        {32877, u"Renames the selected folder or changes the friendly name"},
        {32878, u"Creates a new folder as a child of the current selected folder"},
        {32879, u"Delete the selected folder and all child folders"},
        {32880, u"Relocates a folder to a different drive/folder (e.g. a CD-ROM or DVD)"},
        {32882, u"Removes this folder and all child folders from the database"},
        {32976, u"Runs the Import and Export wizard"},
        {32979, u"Smart rename the current selection to create image series"},
        {33084, u"Launch a file manager for this folder"},
        {34120, u"Review all images in the current selection"},
        {34174, u"Allows you to set options for off-line caching"},
        {34244, u"Runs the batch processor to convert your images with many options"},
        {34245, u"Runs the Contact Sheet Builder to create contact sheets from your images"},
        {34252, u"Allows you to import IPTC info for categorizing and searching"},
        {34253, u"Allows you to import EXIF information into your property database"},
        {34315, u"Copies the folder to the clipboard"},
        {34316, u"Move/Copy a folder from the clipboard"},
        {34317, u"Cuts the folder to the clipboard"},
        {35384, u"Hide all folders which are currently off-line"},
        {35385, u"Don't show CD and DVD drives"},
        {35386, u"Hide remote (network) folders"},
        {35421, u"Hide folders without images or sub-folders with images"},
        {989, u"New Category"},
        {10000, u"Do you really want to remove the category '%s'  ?"},
        {10003, u"Other categories contain references to this category!\nYou cannot remove this category until you remove all references from other categories to this category."},
        {6019, u"Do you really want to restore the original sort order for this category?"},
        {12990, u"Warning!\n\nRunning this command on all images in your database may take a long time, and consume a huge amount of resources.\n\nDo you want to continue?"},
        // The folder tree's extended tips.
        {49, u"%s image(s)"},
        // The thumbnail window's tools, modules and category commands and its click actions.
        {32817, u"Set or remove a bookmark for the selected images\nToggle bookmark"},
        USER_TOOL_1(35050), USER_TOOL_100(35051), USER_TOOL_100(35151), USER_TOOL_100(35251),
        {34204, u"Batch convert selected images\nBatch Convert"},
        {34129, u"Applies the selected category splasher"},
        {34130, u"Applies the selected category splasher"},
        {34131, u"Applies the selected category splasher"},
        {34132, u"Applies the selected category splasher"},
        {34133, u"Applies the selected category splasher"},
        {34134, u"Applies the selected category splasher"},
        {34135, u"Applies the selected category splasher"},
        {34136, u"Applies the selected category splasher"},
        {34137, u"Applies the selected category splasher"},
        {34138, u"Applies the selected category splasher"},
        {34139, u"Applies the selected category splasher"},
        {34140, u"Applies the selected category splasher"},
        {34141, u"Applies the selected category splasher"},
        {34142, u"Applies the selected category splasher"},
        {34143, u"Applies the selected category splasher"},
        {34144, u"Applies the selected category splasher"},
        {34145, u"Applies the selected category splasher"},
        {34146, u"Applies the selected category splasher"},
        {34147, u"Applies the selected category splasher"},
        {34148, u"Applies the selected category splasher"},
        {34213, u"Creates a new category splasher from the images in the current selection\nCreate new splasher"},
        {34149, u"Un-assigns the selected images from the active category\nCtrl+Shift+A"},
        {35373, u"This commands invalidates the XMP cache for the selected files/folders/categories and rescans all images\nRefresh XMP Cache"},
        {35410, u"Imports an XMP template into the selected files\nApply XMP Template"},
        {12980, u"This is the thumbnail property window.\n\nIt shows you the contents of image properties for the currently selected image. If the image has embedded IPTC or EXIF information, this information is displayed in additional windows.\n\nTavora will retrieve the IPTC/EXIF information directly from the image if the file is online. If the image file is off-line, but you have enabled the Off-line caching for the folder containing the file, Tavora will automatically retrieve the cached IPTC/EXIF information.\n\nUsing the toolbars on the left of the property window, you can move the selection in the thumbnail window forwards and backwards. This is a convenient way to update property information for multiple images.\n\nYou can also open a second window within the property window to view all categories of the currently selected image(s)."},
        {13000, u"You can configure which actions are triggered for Double-Click, <Ctrl>+Double-Click and the <Return> key under the Options menu: Choose Preferences and then click on the \"General\" tab."},
        {13004, u"You currently have only one image selected.\n\nThe slide show will use all images in the current context, with the selected image as the initially displayed image."},
        {13018, u"This category is either sealed or a system category.\nYou cannot assign or un-assign images manually."},
        {13500, u"The batch processor has finished successfully.\n\nThe resulting images have been written to '%s'."},
        {13501, u"The batch processor has finished with errors or warnings!\n\nPlease check your batch processor settings or your input image selection.\n\nThe resulting images have been written to '%s'.\n"},
        // The thumbnail window's note after a drag that could not reorder its thumbnails.
        {13024, u"To change the order of thumbnails by drag and drop, first switch the sort order to "
                u"<b>Light Table</b>. Then drag the thumbnails to their new place.<br><br>Tavora stores "
                u"custom sort orders per folder and per category."},
        // The category window and the category tree's drops.
        {34237, u"Shows the previous category of the history\nHistory: Back"},
        {34238, u"Shows the next category of the history\nHistory: Next"},
        {6018, u"This is a formula-based category.\nAre you sure you want to drop images to this category?"},
        // The category expression builder: its failures, its coach messages and the prompts
        // of its commands.
        {5102, u"There was an error creating the new category.\n\nPlease make sure that you select a valid "
               u"parent category before creating the new category. The parent category may not be referenced "
               u"in the expression and must be writable."},
        {5103, u"There was an error setting the category.\n\nPlease make sure that you select a valid category "
               u"before creating the new category. The parent category may not be referenced in the expression "
               u"and must be writable."},
        {13016, u"The new category is created as a child of the category selected in the category tree, with "
                u"the expression of the category builder as its formula."},
        {13017, u"The expression of the category builder becomes the formula of the category selected in the "
                u"category tree, replacing the formula it had."},
        {13026, u"The category builder combines categories without typing a formula: drag categories from the "
                u"category tree into the columns OR, AND and NOT, one category per row. The expression below the "
                u"grid is the formula of the @Interactive category; select @Interactive (Ctrl+G) to see its "
                u"images."},
        {35391, u"Removes the current row from the expression\nRemove current Row"},
        {35392, u"Removes all categories from the expression\nClear Expression"},
        {35395, u"Selects the @Interactive category, which shows the images of the expression\nGo to @Interactive "
                u"Category"},
        {35397, u"Creates a new category from the expression\nNew Category from Expression"},
        {35399, u"Sets the expression as the formula of the selected category\nSet Category"},
        // The selection window: its tree's top items, the Run command's two texts, the
        // names of new templates and the questions and refusals of its commands.
        {160, u"My Bookmarks"},
        {161, u"Persistent Results"},
        {162, u"Selection Templates"},
        {163, u"Selection History"},
        {177, u"&Run..."},
        {178, u"&Run... (Select some images before you try to run this Selector)"},
        {5000, u"New Template %ld"},
        {5050, u"A selection template with this name already exists!\nPlease choose a unique name."},
        {5051, u"Do you really want to remove this template?"},
        {5052, u"A persistent result set with this name already exists!\nPlease choose a unique name."},
        {5053, u"Do you really want to remove this persistent result set?"},
        {10004, u"One or more categories contain references to this persistent result set!\nYou cannot remove this result set until you remove all references in all categories."},
        // The image editor's red eye removal without a selection.
        {12995, u"The red eye removal function requires a selection.\n\nUse one of the selection tools "
                u"(toolbar) to select the red area of the eye in your image."},
        // The border mask dialog's presets: a name refused, and the question before a delete.
        {14500, u"The preset name is invalid.\nPlease use only normal characters, digits and blanks to form preset names."},
        {14501, u"Are you sure that you want to delete this preset?"},
        // The one-click bar's tabs, item commands and tool bar.
        {255, u"Copy;Move;Assign;Splash;Script"},
        {34227, u"Removes the selected images from this category\nUnassign images"},
        {34228, u"Shows this category\nSwitch to this category..."},
        {34229, u"Shows this folder\nSwitch to this folder..."},
        {34240, u"Removes the selected images from the categories of this splasher\nUnsplash images"},
        {35440, u"Load, store and delete configurations\nManage Configurations..."},
        {35418, u"Edit the current item list\nEdit current item list..."},
    });
}

// Gives the text of an id as a QString of the caller's own, so filling in or changing the result
// leaves the table as it was. Nothing is replaced on the way: id 222 comes back as "New Variable
// %d" with the placeholder still in it, and 12820 keeps its ampersand and the tab before the
// shortcut. A command prompt such as 1708 also comes back whole, with the line break between its
// two parts, so a caller that wants only one of them has to split it.
QString LoadTavora4String(uint32_t id) {
    // Must come before the lookup: in a program where nothing else has registered the table yet,
    // the very first text asked for would otherwise not be found and would come back empty. After
    // the first time this costs little more than a check that the static object exists, so it can
    // stay on the path of each load.
    RegisterTavora4Strings();
    // Lookup may come back without a value, and value_or then supplies a default-constructed
    // QString, which is both null and empty. A missing id therefore raises no error here: a
    // mistyped number shows up as a blank label or message. A caller that must tell the two cases
    // apart should use TQStringTable::Lookup itself, after registration, and test whether the
    // result holds a value. The number is passed on alone, without the table name "Tavora4", so
    // the ids have to be chosen with that in mind.
    return TQStringTable::Lookup(id).value_or(QString());
}

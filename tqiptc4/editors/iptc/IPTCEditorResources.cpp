// The IPTC editor's strings, toolbar and toolbar pictures, in the library's tables.
#include "IPTCEditorResources.h"
#include "TQStringTable.h"
#include "TQToolBarResource.h"
#include "editors/common/ToolBarStrip.h"

#include <QPainter>
#include <QPolygon>

namespace {

const TQStringTable::Registrar g_strings(QStringLiteral("tqiptc4"), {
    {102, u"Do you really want to delete this preset?"},
    {103, u"Tavora IPTC Editor"},
    {104, u"Do you want to save the current settings to this preset?"},
    {105, u"Duplicate keywords have been found.\nDo you want to remove all duplicate keywords?\n\n(You must save afterwards to make changes persistent)"},
    {106, u"Duplicate categories have been found.\nDo you want to remove all duplicate categories?\n\n(You must save afterwards to make changes persistent)"},
    {107, u"Tavora IPTC Editor - [%s]   %d of %d"},
    {108, u"Tavora IPTC Editor - [%s]   %d of %d  [Read Only]"},
    {109, u"Close"},
    {110, u" - modified"},
    {111, u"You have modified the contents of the IPTC record!\n\nDo you want to save these changes?"},
    {112, u"This image does not contain valid EXIF date/time information.\n\nYou can leave this option checked to update other images in your current selection when you save your IPTC data."},
    {129, u"Description"},
    {130, u"Image Information"},
    {131, u"Other Fields and Options"},
    {202, u"Your selection contains no valid files!"},
    {204, u"File: %s"},
    {206, u"Error while writing the IPTC information to the file\n%s\n\nDo you want to continue with the remaining files?"},
    {207, u"The file format of the selected image does not support IPTC information!"},
    {210, u"Error while writing the IPTC information to the file\n%s"},
    {218, u"The THM file for the selected image is missing!\n\nTavora needs an THM file with the same name as the CRW to display or edit IPTC information."},
    {219, u"The THM files for one or more CRW images in the selection are missing!\n\nThese files can not be processed with the IPTC editor, because IPTC information for CRW images is stored in THM files.\n\nDo you want to continue with the remaining files?"},
    {220, u"Do you want to keep existing content in non-empty string fields and keywords/categories?\n\nIf you choose 'No', all fields will be replaced with the contents of the template."},
    {221, u"Warning!\n\nIf you edit IPTC data in one of the undocumented and proprietary RAW formats (like Nikon NEF, Canon CRW or others) you do this on your own risk. \n\nThese file formats are \"closed\" formats which means that the vendor does not publish informatin about these formats. They have all the freedom to change the file format at any time. Updating such files in the IPTC editor may corrupt the file or render it unusable in other applications."},
    {300, u"Processing %s"},
    {312, u"Please enter a valid bias in the format:\n\n+/-HHMM\n\nwhere HH means hours (0-24), MM means minutes (0-60) and either a + or - to specifiy the sign of the bias value.\nExamples: -0100, +0400"},
    {302, u"Loading synonym list..."},
    {310, u"[Synonyms]"},
    {5001, u"Single Image Mode and Multi-Image Mode\n\nIf you enable this option, the IPTC editor will update all selected files with the information contained in the IPTC editor dialog boxes.\n\nIf you uncheck this option, only the current file (template file) will be modified.\n\nIf you want to add/update IPTC information in multiple images at once, select the image you want to use as the template for the other images, modify the information in the IPTC editor, and then click on the Save-Button in the toolbar (<Ctrl>+<S>).\n\nTo update only the currently visible image, uncheck the option.\n\nYou can combine both methods by first adding standard information into multiple images using the multi-image mode, and then switching back to single image mode to edit individual images.\n\nNote: You can control how information is written back to your images and how new information is merged with existing content on the tab \"Other Fields and Options\" in the IPTC Editor.\n"},
    {5002, u"The selected file is read-only or not supported for write-back of IPTC data!\n\nIPTC information can only be added to supported file formats and writeable files.\nTo modify the IPTC information of this file, remove the read-only flag before opening the IPTC Editor."},
    {5003, u"Some files in your selection are read-only or don't support write-back of IPTC data!\n\nYou can only update IPTC information in supported file formats and writable files.\nThe IPTC Editor will skip these files when you write back IPTC information.\n\nRead-only files are indicated with a little red triangle in the thumbnail within the IPTC Editor. The caption of the dialog will also show a \"Read-Only\" message."},
    {5004, u"IPTC information is only supported in JPEG, TIFF and PSD images.\n\nOne or more of the files in your selection have an unsupported file format. These files will be skipped by the IPTC Editor."},
    {5005, u"This tool will scan all selected images and import the keywords found in these images into your thesaurus.\n\nThis is a great and easy way to supply an initial set of keywords to your thesaurus, or to setup a thesaurus from your existing keyword set.\n\nThe tool will only import keywords not already in your thesaurus. Duplicate keywords will be removed automatically."},
    {5006, u"The thesaurus has been filled from your images.\n\nSwitch to the 'Image Information' tab in this dialog box, and click the thesaurus button (T) next to the keywords list to see what has been imported."},
    {5007, u"Saving IPTC information\n\nYou have enabled the multi-image mode (see the leftmost button in the IPTC Editor toolbar).\nThe modifications you made will be written to all selected files.\n\nTo control how Tavora merges the IPTC information visible in the editor with the information already contained in your images , switch to the 3. tab ('Other Fields and Options') of the IPTC Editor.\n\nYou can switch between multi-image and single-image mode at any time by clicking the corresponding button in the IPTC Editor toolbar."},
    {5008, u"You have choosen (on the 'Other Fields and Options' tab) to save only modified fields.\n\nTavora determines which fields have been modified by comparing the original IPTC content of the 'template' file (the image currently visible in the editor) with the current contents of the editor. Only fields which are different will be written back to the file.\n\nThis allows you to target only certain fields when you are working in the multi-image mode. For example, if you only change the caption in the editor, only the caption will be written back to all selected images.\n\nIf you want to promote the current contents of the editor to all selected images, choose the 'Replace existing IPTC fields' mode instead.\n\nYou have also full control about how Tavora replaces or merges existing keywords and categories when you are working in the multi-image mode. See the tab 'Other Fields and Options' for more information."},
    {5009, u"Setting IPTC Date and Time from EXIF Date and Time\n\nThis option allows you initialize the IPTC timestamp from the EXIF timestamp embedded in your image. EXIF timestamps are supported by JPEG, TIFF and PSD files.\n\nSince there may be up to three different time stamps in an image, Tavora uses a specific sequence when it retrieves timestamps from the image:\n\n+ Date/Time Original\n+ Date/Time Digitized\n+ Date/Time\n\nIf you want to set only the timestamp for the current image, check the option, and then uncheck it again.\n\nIf you leave this option checked, Tavora will retrieve the EXIF timestamp for each image, and update the corresponding IPTC fields when you click on 'Save' in the IPTC editor.\n\nIf an image does not contain EXIF information, Tavora will use the IPTC date and time as defined in the IPTC editor. If you have disabled the date and time fields in the editor, the timestamps in the image will remain unchanged."},
    {5010, u"The cleanup has removed %lu item(s)."},
    {5011, u"You have added a very long keyword.\n\nPlease note that IPTC allows for a maximum keyword length of 64 characters. Most IPTC-enabled applications support longer keywords (Tavora does) but you may experience problems with some applications on the market.\n\nFor maximum compatibility, keep keywords shorter than 65 characters."},
    {5012, u"You have added a very long category name.\n\nPlease note that IPTC allows for a maximum supplemental category name length of 32 characters. Most IPTC-enabled applications support longer names (Tavora does) but you may experience problems with some applications on the market.\n\nFor maximum compatibility, use category names shorter than 33 characters."},
    {5013, u"Warning!\n\nDNG is a new file format. You can safely read IPTC data contained in DNG files. But writing IPTC data to DNG files is AT YOU OWN RISK and currently not officially supported by Tavora."},
    {5014, u"This command sets the current time zone bias as the default.\nTavora will use this time zone as default for all images without a valid time zone setting and for images with no IPTC time at all. \n\nNote: Unless you save the image, this setting has only an effect on what you see in the IPTC editor."},
    {32793, u"\nToggle between multi-image and single image mode (Ctrl+1)"},
    {32794, u"\nFirst Image (Ctrl+Cursor Up)"},
    {32795, u"\nPrevious Image (Ctrl+Cursor Left)"},
    {32796, u"\nNext Image (Ctrl+Cursor Right)"},
    {32797, u"\nLast Image (Ctrl+Cursor Down)"},
    {32805, u"\nCopy All (Ctrl+K)"},
    {32806, u"\nPaste All (Ctrl+L)"},
    {57643, u"\nReload original IPTC data to undo changes"},
    {32791, u"\nSave current or all (Ctrl+S)"},
    {32798, u"\nConvert text from Mac to Windows"},
    {32799, u"\nConvert text from Windows to Mac"},
    {32808, u"\nReplace existing IPTC information"},
    {32809, u"\nUpdate only modified fields"},
    {32810, u"\nKeep existing information in non-empty fields"},
});

constexpr int PictureWidth = 16;
constexpr int PictureHeight = 15;

// Multi-image | first, previous, next, last | copy, paste | undo, save | the two text
// conversions | the three write modes.
const CTQToolBarResource::Registrar g_toolBar(
    QStringLiteral("tqiptc4"), 20009, CSize{PictureWidth, PictureHeight},
    {32793, 32794, 32795, 32796, 32797, 0, 32805, 32806, 0, 57643, 32791, 0, 32798, 32799, 0,
     32808, 32809, 32810});

// The pictures, one per button on the transparent colour: a stack of pages for the
// multi-image mode, arrows to step through the files, sheets for the clipboard and the
// record, letters for the text conversions and bars for the write modes.
void DrawPicture(QPainter& painter, int index) {
    const int x = index * PictureWidth;
    const QColor ink(0x20, 0x30, 0x60);
    painter.setPen(ink);
    painter.setBrush(ink);
    const auto arrow = [&](bool right, bool bar) {
        const int tip = right ? x + 12 : x + 3;
        const int base = right ? x + 5 : x + 10;
        painter.drawPolygon(QPolygon({QPoint(base, 3), QPoint(tip, 7), QPoint(base, 11)}));
        if (bar)
            painter.drawLine(right ? x + 13 : x + 2, 3, right ? x + 13 : x + 2, 11);
    };
    switch (index) {
    case 0:
        for (int i = 0; i < 3; ++i)
            painter.fillRect(x + 2 + 2 * i, 2 + 2 * i, 9, 8, i == 2 ? Qt::white : QColor(0x90, 0xA0, 0xC0));
        break;
    case 1: arrow(false, true); break;
    case 2: arrow(false, false); break;
    case 3: arrow(true, false); break;
    case 4: arrow(true, true); break;
    case 5:
    case 6:
        painter.fillRect(x + 3, 1, 10, 13, Qt::white);
        painter.drawRect(x + 3, 1, 9, 12);
        painter.drawLine(x + 5, 5, x + 10, index == 5 ? 5 : 9);
        break;
    case 7: painter.drawArc(x + 3, 3, 10, 9, 30 * 16, 270 * 16); break;
    case 8: painter.fillRect(x + 2, 2, 12, 11, ink); painter.fillRect(x + 5, 2, 6, 4, Qt::white); break;
    case 9:
    case 10: painter.drawText(QRect(x, 0, PictureWidth, PictureHeight), Qt::AlignCenter, index == 9 ? u"M"_qs : u"W"_qs); break;
    default:
        for (int line = 0; line <= index - 11; ++line)
            painter.fillRect(x + 3, 3 + 4 * line, 10, 2, ink);
        break;
    }
}

} // namespace

namespace tqeditors {

void RegisterIPTCToolBarPictures() {
    CToolBarStrip::Register(20009, 14, {PictureWidth, PictureHeight}, &DrawPicture);
}

} // namespace tqeditors

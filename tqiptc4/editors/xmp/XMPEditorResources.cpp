// The XMP editor's strings, coach messages, toolbar and toolbar pictures, in the library's
// tables.
#include "editors/xmp/XMPEditorResources.h"

#include "TQStringTable.h"
#include "TQToolBarResource.h"
#include "editors/common/ToolBarStrip.h"

#include <QPainter>
#include <QPolygon>

namespace {

const TQStringTable::Registrar g_strings(QStringLiteral("tqiptc4"), {
    {222, u"The file format of the selected image does not support XMP information!"},
    {224, u"The selected file is read-only!\nXMP information can only be added to writeable files.\nTo modify the XMP information of this file, remove the read-only flag before opening the XMP Editor."},
    {225, u"One or more of the files in the selection are read-only!\nDo you want to skip these files and process all writeable files?"},
    {226, u"XMP information is only supported for certain image formats.\nOne or more of the files in your selection have an unsupported format.\n\nDo you want to continue with all valid files?"},
    {227, u"Your selection contains no valid files!"},
    {229, u"Failed to load the XMP data.\nEither the XMP data is invalid or the format of the data is unknown."},
    {303, u"Processing %s"},
    {304, u"Error while writing the XMP information to the file\n%s\n\nDo you want to continue with the remaining files?"},
    {305, u"Error while writing the XMP information to the file\n%s"},
    {5015, u"Tavora automatically stores XMP information in your database (Tavora XMP Caching).\n\nBy checking the 'last modified' time of the image (or XMP sidecar file) on disk, Tavora will determine if the cache needs to be updated for an image.\r\nIf you want to update the cache manually for some reason, hold down the &lt;Ctrl&gt; key while opening the XMP editor to enforce a cache update. Or, use the <font color=#0000ff>Tools menu > Refresh XMP Cache</font> command to update the cache for all images in a folder or category."},
    {5016, u"<b>Attention!</b>\n\nStoring/Updating XMP data inside an image file is a new feature in this release of Tavora. Although much testing has been done on that feature, problems may occur with certain, uncommon combinations of image formats and XMP embedding variants.\n\nThere are many different image file variants in use today, and XMP is a rather new technology. It may happen that an uncommon or unknown embedding schema is used by your image files or an application you have used to embed this information. This may cause problems while saving or updating XMP data in Tavora.\n\n\nFor data safety reasons, please <b>try this feature with some test images</b> or copies of your images before working with your real images.\nWriting data to external XMP \"sidecar\" files (See: <i>Options > Preferences > XMP</i>) is usually safe because the original image is not modified."},
    {20096, u"Save as XMP file\nSave as XMP"},
    {20099, u"Load from XMP file\nLoad from XMP File"},
    {20104, u"Import IPTC/EXIF data from file\nImport IPTC/EXIF from image file"},
    {32834, u"Add a core IPTC namespace\nAdd IPTC namespace for editing"},
});

constexpr int PictureWidth = 16;
constexpr int PictureHeight = 15;
constexpr uint32_t ToolBarId = 20021;

// Save, load, import | copy, copy as variable | thesaurus, add property, add language,
// IPTC namespace.
const CTQToolBarResource::Registrar g_toolBar(QStringLiteral("tqiptc4"), ToolBarId,
                                              CSize{PictureWidth, PictureHeight},
                                              {20096, 20099, 20104, 0, 20095, 32830, 0, 32827, 32826, 32828, 32834});

// One picture per button on the transparent colour: a disk, an opening folder, an arrow
// into a page, two sheets, a sheet with a bracket, a book, a plus, a flag and the letters
// of the namespace.
void DrawPicture(QPainter& painter, int index) {
    const int x = index * PictureWidth;
    const QColor ink(0x20, 0x30, 0x60);
    painter.setPen(ink);
    painter.setBrush(ink);
    const QRect cell(x, 0, PictureWidth, PictureHeight);
    switch (index) {
    case 0:
        painter.fillRect(x + 2, 2, 12, 11, ink);
        painter.fillRect(x + 5, 2, 6, 4, Qt::white);
        break;
    case 1:
        painter.fillRect(x + 1, 4, 13, 9, QColor(0xE0, 0xC0, 0x40));
        painter.drawRect(x + 1, 4, 12, 8);
        break;
    case 2:
        painter.fillRect(x + 6, 1, 8, 13, Qt::white);
        painter.drawRect(x + 6, 1, 7, 12);
        painter.drawPolygon(QPolygon({QPoint(x + 1, 5), QPoint(x + 6, 7), QPoint(x + 1, 9)}));
        break;
    case 3:
    case 4:
        painter.fillRect(x + 3, 1, 10, 13, Qt::white);
        painter.drawRect(x + 3, 1, 9, 12);
        painter.drawText(cell, Qt::AlignCenter, index == 3 ? u"="_qs : u"$"_qs);
        break;
    case 5: painter.fillRect(x + 3, 2, 10, 11, QColor(0x60, 0x30, 0x20)); break;
    case 6: painter.drawText(cell, Qt::AlignCenter, u"+"_qs); break;
    case 7: painter.drawText(cell, Qt::AlignCenter, u"L"_qs); break;
    default: painter.drawText(cell, Qt::AlignCenter, u"I"_qs); break;
    }
}

} // namespace

namespace tqeditors {

void RegisterXMPToolBarPictures() {
    CToolBarStrip::Register(ToolBarId, 9, {PictureWidth, PictureHeight}, &DrawPicture);
}

} // namespace tqeditors

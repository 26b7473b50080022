/*
 * Keeps the help tips as UTF-16 HTML arrays and registers each of them with KSBlob as raw bytes
 * under the module, the type and a numeric id. The arrays have static storage, so the registered
 * pointers stay valid for the whole run. RegisterTavora4Html must have run before a tip is looked
 * up by its id.
 */
#include "res/Tavora4Html.h"

#include "KSBlob.h"

#include <cstdint>

namespace {

// The tips beside the file name mask and the stored filters of the filter editor.
constexpr char16_t FilteringFileNames[] =
    u"<b>Filtering File Names</b><br><br>"
    u"Enter one or more file name masks here. Each mask is a regular expression; separate "
    u"several masks with a semicolon (<b>;</b>).<br><br>"
    u"Examples:<br>"
    u"<b>\\.jpg</b> shows only files whose name contains <i>.jpg</i>.<br>"
    u"<b>\\.tif;\\.psd</b> shows TIFF and Photoshop files.<br><br>"
    u"<b>Negate</b> inverts the result: the files whose names match are hidden. For example "
    u"<b>\\.thm</b> with Negate checked hides all THM files.";

// The limit of 20 named in this text is the number of place holders HistoryPopup creates for the
// filter menu in Tavora4Menus.cpp, so the two have to change together. The ampersand is written as
// an HTML entity because the text is parsed as HTML.
constexpr char16_t ManagingFilters[] =
    u"<b>Managing Filters</b><br><br>"
    u"The drop-down menu of the filter button in the thumbnail window's toolbar shows up to "
    u"20 stored filters, which can be combined.<br><br>"
    u"To save the current filter, enter a new name and click <b>Store</b>.<br>"
    u"To update a stored filter, choose its name and click <b>Store</b>.<br>"
    u"To delete a stored filter, choose its name and click <b>Delete</b>.<br><br>"
    u"An ampersand (<b>&amp;</b>) in a filter name defines the menu shortcut of that filter.";

// The tip beside the smart rename dialog's mask.
constexpr char16_t SmartRenameMask[] =
    u"<b>Smart Rename Masks</b><br><br>"
    u"The mask builds each new file name; the file's extension is always kept.<br><br>"
    u"<b>*</b> the present name (without its extension)<br>"
    u"<b>?</b> the next character of the present name<br>"
    u"<b>#</b> the sequence number; <b>###</b> writes at least three digits (007)<br>"
    u"<b>/find/replace/</b> replaces every <i>find</i> in the present name<br>"
    u"<b>{Image.EXIFDateYYYYMMDD}</b> and the other variables of the variables button<br><br>"
    u"Examples:<br>"
    u"<b>*_###</b> gives <i>IMG_0815_001.jpg</i>, <i>IMG_0816_002.jpg</i>, ...<br>"
    u"<b>img_{Image.EXIFDateYYYYMMDD}_######</b> gives <i>img_20080621_000001.jpg</i><br>"
    u"<b>/dsc/photo/*</b> turns <i>DSC_1.jpg</i> into <i>photo_1.jpg</i>.<br><br>"
    u"The characters <b>\" / : &lt; &gt; \\ |</b> are left out of names.";

// The sample expressions of the category properties dialog's formula help.
constexpr char16_t CategoryFormulas[] =
    u"<table style=\"font-family: Arial; font-size: 9pt\" cellpadding=\"2\" cellspacing=\"0\" border=\"0\">"
    u"<tr><td colspan=\"2\"><b>Category Expressions</b></td></tr>"
    u"<tr><td><b>\"A\" OR \"B\"</b></td><td>All images contained in either A or B</td></tr>"
    u"<tr><td><b>\"A\" AND \"B\"</b></td><td>All images contained in A and in B</td></tr>"
    u"<tr><td><b>\"A\" NOT \"B\"</b></td><td>All images contained in A but not also in B</td></tr>"
    u"<tr><td><b>\"CatNoRecurse@A\"</b></td><td>Returns images in A only, not including images in child "
    u"categories of A </td></tr>"
    u"<tr><td><b>\"CatDistinct@A\"</b></td><td>Returns images assigned exclusively to category A</td></tr>"
    u"<tr><td colspan=\"2\"><b>Special Formulas</b></td></tr>"
    u"<tr><td><b>@Unassigned</b></td><td>This formula returns images not assigned to a category (data-driven "
    u"categories ignored).<br>Use this formula <b>only once</b> and only in a category that is a child "
    u"category of @All.</td></tr>"
    u"<tr><td><b>@Rating[<font color=\"#0000ff\">Number</font>]</b></td><td>All images with XMP rating. "
    u"@Rating[1] returns all images with a '1' rating.</td></tr>"
    u"<tr><td><b>@Label[<font color=\"#0000ff\">Name</font>]</b></td><td>All images with the given XMP "
    u"label. @Label[Blue] returns all images with the 'Blue' label.</td></tr>"
    u"</table>";

// The size is in bytes and is taken with sizeof at the call, where the array type is still known;
// inside this function text is a plain pointer and its sizeof would be that of a pointer. It
// counts the closing zero unit: a text of two characters has three units and 6 bytes. The units
// are stored in the machine's own byte order.
void Register(uint32_t id, const char16_t* text, uint32_t bytes) {
    KSBlob::RegisterResource(Tavora4Html::Module, Tavora4Html::Type, id,
                             reinterpret_cast<const unsigned char*>(text), bytes);
}

} // namespace

void RegisterTavora4Html() {
    // A function-local static is initialised once, even when several threads arrive together, so
    // repeated calls cost next to nothing.
    static const bool registered = [] {
        // Pointer and size must name the same array; the size of a longer text would let a reader
        // run past the end of a shorter one. The id is what a dialog asks for, so it has to match
        // the number used there.
        Register(6490, FilteringFileNames, sizeof FilteringFileNames);
        Register(6491, ManagingFilters, sizeof ManagingFilters);
        Register(6480, SmartRenameMask, sizeof SmartRenameMask);
        Register(35424, CategoryFormulas, sizeof CategoryFormulas);
        return true;
    }();
    (void)registered;
}

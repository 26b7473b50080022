// The strings and the edit tool bar of the HTML window, in the library's tables.
#include "TQStringTable.h"
#include "TQToolBarResource.h"

namespace {

const TQStringTable::Registrar g_strings(QStringLiteral("tqgui4"), {
    {40491, u"HTML Files (*.htm;*.html)|*.htm;*.html|All Files (*.*)|*.*||"},
    {40492, u".html"},
    {57601, u"Open an existing HTML document\nLoad from file (Ctrl+O)"},
    {57603, u"Save the current contents to a file\nSave to file (Ctrl+S)"},
    {57634, u"Copy selection to clipboard\nCopy (Ctrl+C)"},
    {57635, u"Cut selected contents to clipboard\nCut (Ctrl+X)"},
    {57637, u"Paste clipboard contents\nPaste (Ctrl+V)"},
    {57643, u"Undo changes\nUndo (Ctrl+Z)"},
    {41001, u"Insert a new table\nInsert Table"},
    {41002, u"Insert a new row\nInsert Row"},
    {41003, u"Insert a new column\nInsert Column"},
    {41004, u"Set to bold\nBold (Ctrl+B)"},
    {41005, u"Italic Font\nItalic (Ctrl+I)"},
    {41006, u"Select fonf\nSelect Font"},
    {41007, u"Select a color\nColor Selector (Ctrl+L)"},
    {41008, u"Insert HTML Body base\nInsert Body"},
    {41009, u"Insert a link\nInsert Hyperlink"},
    {41010, u"Insert an image\nInsert Image"},
    {41011, u"Insert variable\nInsert Variable (Ctrl+R)"},
    {41012, u"Insert a transparent image\nInsert transparent image (spacer)"},
});

// Open, save | cut, copy, paste, undo | body, table, row, column, bold, italic, font,
// colour, link, image, spacer, variable.
const CTQToolBarResource::Registrar g_editToolBar(
    QStringLiteral("tqgui4"), 12001, CSize{16, 15},
    {57601, 57603, 0, 57635, 57634, 57637, 57643, 0, 41008, 41001, 41002, 41003, 41004, 41005,
     41006, 41007, 41009, 41010, 41012, 41011});

} // namespace

#include "builder/SelectStrings.h"

#include "TQStringTable.h"

namespace {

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
    {1140, u"Pre-Selectors"},
    {1141, u"Basic Selectors"},
    {1142, u"Image Selectors"},
    {1143, u"Plug-In Selectors"},
    {1144, u"User-defined Properties"},
    {1160, u"Enable"},
    {14000, u"Selection Builder"},
    {14001, u"Check your file size settings.\nThe minimum size is larger than the maximum size."},
    {14007, u"Area of Interest"},
    {14030, u"List of folders in the current database"},
    {14037, u"Also apply matching to sub-folders of the selected folder"},
    {14305, u"XMP Data"},
    {14306, u"GPS Distance"},
    {15013, u"Work only with the files contained in the active folder"},
    {15014, u"Work with all files in the selected folders below"},
});

} // namespace

QString SelectStrings::Load(uint32_t id) {
    return TQStringTable::Lookup(QStringLiteral("tqselect4"), id).value_or(QString());
}

/*
 * Fills a version record for the program's own binaries from a built-in table. The file must
 * exist, but its contents are not read: its name, reduced by BinaryName, selects the entry, and
 * the version comes from the build's constants.
 */
#include "TQVersionInfo.h"

#include "TQFileFunctions.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

constexpr uint32_t kSignature = 0xFEEF04BD;
constexpr uint32_t kStructVersion = 0x00010000;
constexpr uint32_t kFlagsMask = 0x3F;
constexpr uint32_t kTypeProgram = 1;
constexpr uint32_t kTypeLibrary = 2;
// Major version in the upper 16 bits, minor in the lower: 4 and 2 would give 0x00040002.
constexpr uint32_t kVersionMS = (TAVORA_VERSION_MAJOR << 16) | TAVORA_VERSION_MINOR;

// name is the bare form that BinaryName returns, without "lib" and ".so"; program selects the file
// type in the record.
struct Binary {
    const char16_t* name;
    const char16_t* description;
    bool program;
};

constexpr Binary kBinaries[] = {
    {u"Tavora4", u"Tavora", true},
    {u"TavoraADT", u"Tavora database tool", true},
    {u"kscdbconverter", u"Tavora database converter", true},
    {u"tqlib4", u"Tavora base library", false},
    {u"tqfdb4", u"Tavora blob file database", false},
    {u"tqsq4", u"Tavora SQL storage", false},
    {u"tqprop4", u"Tavora property database", false},
    {u"tqcore4", u"Tavora catalog engine", false},
    {u"tqwin4", u"Tavora windows", false},
    {u"kspif4", u"Tavora format plug-ins", false},
    {u"kspicore4", u"Tavora imaging core", false},
    {u"tqgui4", u"Tavora interface", false},
    {u"tqiptc4", u"Tavora metadata", false},
    {u"tqselect4", u"Tavora selections", false},
    {u"tqxml4", u"Tavora XML", false},
    {u"tqvisbrowser4", u"Tavora visual browser", false},
    {u"tqregexp4", u"Tavora regular expressions", false},
    {u"tqimg4", u"Tavora image engine", false},
};

// "libtqlib4.so.4.0" and "tqlib4" name the same binary.
QString BinaryName(const QString& fileName) {
    // Compiled once, at the first call. A name that does not fit the pattern, such as that of a
    // program, is returned unchanged.
    static const QRegularExpression library(u"^lib(.+)\\.so(\\..*)?$"_qs);
    const auto match = library.match(fileName);
    return match.hasMatch() ? match.captured(1) : fileName;
}

} // namespace

// Returns false for a file that is missing or not in the table, and then leaves info as it was.
bool GetFileVersionInfoRecord(const QString& file, SFileVersionInfo& info) {
    if (!FileExists(file))
        return false;
    const QString fileName = QFileInfo(file).fileName();
    const QString name = BinaryName(fileName);
    for (const Binary& binary : kBinaries) {
        // The whole name must match, including upper and lower case.
        if (name != QStringView(binary.name))
            continue;
        STQFixedFileInfo& fixed = info.fixedInfo;
        // Starts from defaults, so that fields not set below keep nothing from an earlier use of
        // info.
        fixed = STQFixedFileInfo();
        fixed.signature = kSignature;
        fixed.structVersion = kStructVersion;
        fixed.fileVersionMS = fixed.productVersionMS = kVersionMS;
        fixed.fileFlagsMask = kFlagsMask;
        fixed.fileType = binary.program ? kTypeProgram : kTypeLibrary;
        info.companyName = u"Kestrane"_qs;
        info.fileDescription = QString::fromUtf16(binary.description);
        info.internalName = name;
        info.legalCopyright = u"Copyright (C) Kestrane"_qs;
        // The name on disk, with any "lib" and ".so" parts, whereas internalName holds the reduced
        // one.
        info.originalFilename = fileName;
        info.productName = u"Tavora"_qs;
        info.privateBuild.clear();
        info.specialBuild.clear();
        return true;
    }
    return false;
}

/*
 * Reads the XML file that lists the picture formats and merges its entries into a list.
 * ParseDocument first builds the whole element tree, so a syntax error anywhere in the file is
 * found before the list receives an entry. LoadConfig then walks kspiconfig, formats and format,
 * has ReadFormat check each entry, and MergeFormat replaces or appends it. Failures of the parser
 * and exceptions come back as false with a message in the error text.
 */
#include "KSPIConfig.h"

#include "TQFormat.h"

#include <QFile>
#include <QXmlStreamReader>
#include <exception>
#include <optional>

namespace {

// Deeper files are not configurations; the limit keeps the reader's recursion bounded.
constexpr int kMaxDepth = 32;

struct SCapabilityWord {
    const char16_t* word;
    uint32_t bit;
};

constexpr SCapabilityWord kCapabilities[] = {
    {u"read", SKSPIConfigFormat::eRead},         {u"write", SKSPIConfigFormat::eWrite},
    {u"render", SKSPIConfigFormat::eRender},     {u"play", SKSPIConfigFormat::ePlay},
    {u"iptcr", SKSPIConfigFormat::eIPTCRead},    {u"exifr", SKSPIConfigFormat::eEXIFRead},
    {u"iptcw", SKSPIConfigFormat::eIPTCWrite},   {u"exifw", SKSPIConfigFormat::eEXIFWrite},
    {u"xmpemb", SKSPIConfigFormat::eXMPEmbedded},
};

// An unknown word gives 0 and so adds nothing to the mask; a format with unknown words alone is
// refused by ReadFormat.
uint32_t CapabilityBit(const QString& word) {
    for (const SCapabilityWord& entry : kCapabilities) {
        if (word == QStringView(entry.word))
            return entry.bit;
    }
    return 0;
}

// Reads the children and text of the element whose start the reader has just passed;
// the text of every descendant is appended to each ancestor's text.
void ReadElement(QXmlStreamReader& reader, KSPIConfigElement& element, int depth) {
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            // The root is met at depth 0, so 32 nested levels pass and the 33rd raises the error.
            if (depth >= kMaxDepth) {
                reader.raiseError(QStringLiteral("Elements nested too deeply"));
                return;
            }
            KSPIConfigElement child;
            child.Name = reader.name().toString();
            child.Attributes = reader.attributes();
            // The call consumes everything up to the child's own end tag, so an EndElement seen in
            // this loop belongs to this element.
            ReadElement(reader, child, depth + 1);
            // For an ext element written as jp<b>g</b>, the text becomes "jpg", in document order.
            element.Text += child.Text;
            element.Children.push_back(std::move(child));
            break;
        }
        case QXmlStreamReader::Characters:
            element.Text += reader.text();
            break;
        case QXmlStreamReader::EndElement:
            return;
        case QXmlStreamReader::DTD:
            // A document type could declare entities; the configuration needs none.
            reader.raiseError(QStringLiteral("Document type definitions are not accepted"));
            return;
        // Comments and the like are passed over. A parse error also lands here, and atEnd then
        // ends the loop at each level.
        default:
            break;
        }
    }
}

// The document as a pseudo-element holding the root, or the parse error.
std::optional<KSPIConfigElement> ParseDocument(QFile& file, QString& error) {
    QXmlStreamReader reader(&file);
    reader.setNamespaceProcessing(false);
    KSPIConfigElement document;
    ReadElement(reader, document, 0);
    // An error raised in a nested call stays in the reader, so this one test covers the whole
    // recursion; the partly built tree is dropped.
    if (reader.hasError()) {
        error = TQFormat(u"Error in configuration file, line %d: %s",
                         static_cast<int32_t>(reader.lineNumber()), reader.errorString());
        return std::nullopt;
    }
    return document;
}

// IDs are compared without regard to case: a later "jpeg" replaces "JPEG" as a whole, with no
// fields carried over. The new entry keeps the old position, which matters to lookups that take
// the first match. The same rule applies to two entries within one file.
void MergeFormat(std::vector<SKSPIConfigFormat>& formats, SKSPIConfigFormat&& format) {
    for (SKSPIConfigFormat& entry : formats) {
        if (entry.ID.compare(format.ID, Qt::CaseInsensitive) == 0) {
            entry = std::move(format);
            return;
        }
    }
    formats.push_back(std::move(format));
}

} // namespace

// Without merge the list is emptied before the file is opened, so it is empty if the file cannot
// be read. Entries merged before a refused one stay in the list although the result is false.
bool KSPIConfig::LoadConfig(const QString& path, std::vector<SKSPIConfigFormat>& formats,
                            QString& error, bool merge) {
    error.clear();
    if (!merge)
        formats.clear();
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            error = TQFormat(u"Error in configuration file, line %d: %s", 0, u"Cannot open file");
            return false;
        }
        const std::optional<KSPIConfigElement> document = ParseDocument(file, error);
        if (!document)
            return false;
        // The tree owns the elements these pointers refer to, so it has to live until the loops
        // are done.
        for (const KSPIConfigElement* root : document->ChildrenNamed(u"kspiconfig")) {
            for (const KSPIConfigElement* list : root->ChildrenNamed(u"formats")) {
                for (const KSPIConfigElement* node : list->ChildrenNamed(u"format")) {
                    SKSPIConfigFormat format;
                    if (!ReadFormat(*node, format, error))
                        return false;
                    MergeFormat(formats, std::move(format));
                }
            }
        }
        return true;
    } catch (const std::exception&) {
        error = QStringLiteral("Error loading/processing configuration (CEx)");
    } catch (...) {
        error = QStringLiteral("Error loading/processing configuration (...)");
    }
    return false;
}

// Needs an id, a name, at least one extension and at least one known capability; the rest is
// optional. One refused entry ends the whole load.
bool KSPIConfig::ReadFormat(const KSPIConfigElement& element, SKSPIConfigFormat& format,
                            QString&) {
    if (!element.Attribute(u"id", format.ID) || !element.Attribute(u"name", format.Name))
        return false;
    if (const KSPIConfigElement* description = element.Child(u"description"))
        format.Description = description->Text;
    element.Attribute(u"class", format.Class);
    format.Class = format.Class.toLower();
    if (const KSPIConfigElement* plugin = element.Child(u"plugin"))
        plugin->Attribute(u"type", format.PlugInType);
    // Without a plug-in type the format goes to the type that KSPlugInManager serves with the
    // built-in KSPIImage.
    if (format.PlugInType.isEmpty())
        format.PlugInType = QStringLiteral("KSPIIMGDEF");
    format.PlugInType = format.PlugInType.toUpper();
    for (const KSPIConfigElement* list : element.ChildrenNamed(u"extensions")) {
        // KSPlugInManager looks extensions up in upper case with a dot. No dot is added here, so
        // the file has to say ".jpg", which is stored as ".JPG".
        for (const KSPIConfigElement* ext : list->ChildrenNamed(u"ext"))
            format.Extensions.append(ext->Text.toUpper().trimmed());
    }
    if (format.Extensions.isEmpty())
        return false;
    format.Capabilities = 0;
    for (const KSPIConfigElement* list : element.ChildrenNamed(u"capabilities")) {
        // Bits are collected over all lists, so a word given twice does no harm.
        for (const KSPIConfigElement* word : list->ChildrenNamed(u"c"))
            format.Capabilities |= CapabilityBit(word->Text.toLower().trimmed());
    }
    return format.Capabilities != 0;
}

// The XMP work of a catalog: packets parsed and turned into full-text rows, against
// exempi parsing the same packets and walking their leaves bare; and the XMP of the
// bench's 1,000 camera JPEGs read through the XMP object, against Exiv2's tool printing
// the packets of the same files in one run.
#include "TQXMP.h"

#include "TQBenchFiles.h"
#include "TQXMPFileStore.h"

#include <benchmark/benchmark.h>
#include <exempi/xmp.h>

namespace {

using namespace benchfiles;

// About 60 properties: simple ones of several schemas, keywords, language alternatives
// and a struct, with values that differ from packet to packet.
std::string MakePacket(int n) {
    SXMPMeta meta;
    const std::string tag = std::to_string(n);
    const char* xmpNS = "http://ns.adobe.com/xap/1.0/";
    const char* dc = "http://purl.org/dc/elements/1.1/";
    const char* exif = "http://ns.adobe.com/exif/1.0/";
    const char* tiff = "http://ns.adobe.com/tiff/1.0/";
    const char* ps = "http://ns.adobe.com/photoshop/1.0/";
    // The rating runs through 0 to 5 and starts over: packet 5 gets 5, packet 6 gets 0 again.
    meta.SetProperty(xmpNS, "Rating", std::to_string(n % 6));
    meta.SetProperty(xmpNS, "Label", "Red");
    meta.SetProperty(xmpNS, "CreateDate", "2007-06-15T14:03:09");
    meta.SetProperty(xmpNS, "ModifyDate", "2008-01-02T03:04:05");
    meta.SetProperty(xmpNS, "CreatorTool", "Bench " + tag);
    // Twelve keywords from a window that slides with the packet: packet 0 holds "keyword 0" to
    // "keyword 11", packet 6 "keyword 6" to "keyword 17", packet 7 the first window again. The
    // array flag lets the first append create the bag; without it the toolkit refuses to append to
    // an array that does not exist yet.
    for (int i = 0; i < 12; ++i)
        meta.AppendArrayItem(dc, "subject", kXMP_PropValueIsArray, ("keyword " + std::to_string(i + n % 7)).c_str());
    // Setting the x-default text creates the language alternative, so each of these three
    // properties is an array with one item and not a plain value.
    meta.SetLocalizedText(dc, "description", "", "x-default", ("Caption of picture " + tag).c_str());
    meta.SetLocalizedText(dc, "title", "", "x-default", ("Title " + tag).c_str());
    meta.SetLocalizedText(dc, "rights", "", "x-default", "Bench photographer");
    // The ordered flag makes this a sequence, a different array form from the keywords' unordered
    // bag.
    meta.AppendArrayItem(dc, "creator", kXMP_PropValueIsArray | kXMP_PropArrayIsOrdered, "Bench");
    // Values that are the same in each packet. Fractions, dates and coordinates go in as the text
    // XMP stores them in, so no number is converted here.
    const std::pair<const char*, const char*> exifValues[] = {
        {"FNumber", "56/10"}, {"ExposureTime", "1/250"}, {"ExposureProgram", "3"},
        {"MeteringMode", "5"}, {"FocalLength", "50/1"}, {"ExposureBiasValue", "-1/3"},
        {"ApertureValue", "5/1"}, {"MaxApertureValue", "4/1"}, {"ShutterSpeedValue", "8/1"},
        {"ColorSpace", "1"}, {"PixelXDimension", "640"}, {"PixelYDimension", "480"},
        {"DateTimeOriginal", "2007-06-15T14:03:09"}, {"DateTimeDigitized", "2007-06-15T14:03:09"},
        {"WhiteBalance", "0"}, {"ExposureMode", "0"}, {"SceneCaptureType", "0"},
        {"FocalLengthIn35mmFilm", "80"}, {"GPSLatitude", "48,51.4000000N"},
        {"GPSLongitude", "2,21.1166667E"}, {"GPSAltitude", "35/1"}, {"GPSAltitudeRef", "0"},
        {"CustomRendered", "0"}, {"SensingMethod", "2"}, {"Contrast", "0"}};
    for (const auto& [name, value] : exifValues)
        meta.SetProperty(exif, name, value);
    // The first of these paths creates the Flash struct along with its field, the second adds a
    // field to it. Fields carry their own namespace prefix in the path.
    meta.SetProperty(exif, "Flash/exif:Fired", "False");
    meta.SetProperty(exif, "Flash/exif:Mode", "2");
    meta.AppendArrayItem(exif, "ISOSpeedRatings", kXMP_PropValueIsArray | kXMP_PropArrayIsOrdered, "200");
    // The first letter picks out Make and Model for the text value; the other four names get "1".
    for (const char* name : {"Make", "Model", "Orientation", "XResolution", "YResolution", "ResolutionUnit"})
        meta.SetProperty(tiff, name, name[0] == 'M' ? "Canon" : "1");
    for (const char* name : {"City", "Country", "Credit", "Source", "Headline"})
        meta.SetProperty(ps, name, "Bench text " + tag);
    // Serializing once gives both parsers the same bytes to work on. The compact form writes
    // simple properties as attributes where it can, which shortens the packet.
    std::string packet;
    meta.SerializeToBuffer(&packet, kXMP_UseCompactFormat);
    return packet;
}

// Builds the 10,000 packets on the first call and hands out the same vector from then on. Callers
// fetch it before their timing loop, so the building is not part of a figure.
const std::vector<std::string>& Packets() {
    static const std::vector<std::string> packets = [] {
        std::vector<std::string> out;
        for (int i = 0; i < 10000; ++i)
            out.push_back(MakePacket(i));
        return out;
    }();
    return packets;
}

// Each packet gets a fresh object, so its construction and destruction are timed with the parse
// and the rows, and no properties carry over from the packet before.
void BM_ParseAndRows(benchmark::State& state) {
    const auto& packets = Packets();
    size_t rows = 0;
    for (auto _ : state) {
        for (const std::string& packet : packets) {
            CTQXMP xmp;
            // The toolkit takes a 32-bit length, hence the conversion from size_t.
            xmp.XMPMeta().ParseFromBuffer(packet.data(), XMP_StringLen(packet.size()));
            rows += xmp.FTIRecords().size();
        }
    }
    benchmark::DoNotOptimize(rows);
    // The sum runs over all iterations, so it is divided by both counts: 1,800,000 rows from 3
    // iterations over 10,000 packets would show as 60.
    state.counters["rows/packet"] = double(rows) / double(packets.size()) / double(state.iterations());
    // An item is one packet, so the rate reads as packets per second and can be compared between
    // the benchmarks whatever their iteration counts.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(packets.size()));
}
BENCHMARK(BM_ParseAndRows)->Unit(benchmark::kMillisecond)->UseRealTime();

// The parse alone, through the toolkit layer: the share of the rows in the first figure.
void BM_Parse(benchmark::State& state) {
    const auto& packets = Packets();
    for (auto _ : state) {
        for (const std::string& packet : packets) {
            SXMPMeta meta;
            meta.ParseFromBuffer(packet.data(), XMP_StringLen(packet.size()));
            // The parsed object is not used otherwise; this keeps the compiler from treating the
            // work as dead.
            benchmark::DoNotOptimize(meta);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(packets.size()));
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareExempiParseAndLeaves(benchmark::State& state) {
    const auto& packets = Packets();
    // The three strings are allocated once and refilled by each step of the walk, so the loop does
    // not pay for new ones per leaf.
    XmpStringPtr ns = xmp_string_new(), path = xmp_string_new(), value = xmp_string_new();
    size_t leaves = 0;
    for (auto _ : state) {
        for (const std::string& packet : packets) {
            XmpPtr xmp = xmp_new(packet.data(), packet.size());
            // Null schema and null path start the walk at the root of the packet. The leaf option
            // passes over schema, array and struct nodes, so keywords count one by one but their
            // bag does not.
            XmpIteratorPtr walk = xmp_iterator_new(xmp, nullptr, nullptr, XMP_ITER_JUSTLEAFNODES);
            uint32_t options = 0;
            while (xmp_iterator_next(walk, ns, path, value, &options))
                ++leaves;
            // exempi hands out plain handles that must be freed by hand in every round; the
            // iterator goes before the packet it walks.
            xmp_iterator_free(walk);
            xmp_free(xmp);
        }
    }
    xmp_string_free(ns);
    xmp_string_free(path);
    xmp_string_free(value);
    benchmark::DoNotOptimize(leaves);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(packets.size()));
}
BENCHMARK(BM_BareExempiParseAndLeaves)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadJpegXmp(benchmark::State& state) {
    const auto& paths = Files();
    size_t loaded = 0;
    for (auto _ : state) {
        for (const QString& path : paths) {
            CTQXMP xmp;
            // Reset for each file, so a load that does not set it adds 0 to the count and an
            // earlier file's result cannot leak in.
            bool found = false;
            xmp.LoadFile(path, {}, false, &found, 0);
            loaded += found;
        }
    }
    benchmark::DoNotOptimize(loaded);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(paths.size()));
}
BENCHMARK(BM_LoadJpegXmp)->Unit(benchmark::kMillisecond)->UseRealTime();

// The packets alone, as the exiv2 tool prints them: the like-for-like figure.
void BM_ReadJpegPackets(benchmark::State& state) {
    const auto& paths = Files();
    size_t bytes = 0;
    // Declared outside the loops so that its buffer can serve file after file.
    std::string packet;
    for (auto _ : state) {
        for (const QString& path : paths) {
            CTQXMPFileStore::ReadEmbedded(path, packet);
            // Summing the sizes gives the reads a result that is used after the loop.
            bytes += packet.size();
        }
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(paths.size()));
}
BENCHMARK(BM_ReadJpegPackets)->Unit(benchmark::kMillisecond)->UseRealTime();

// exiv2 -pX over every file in one process, its output thrown away.
void BM_Exiv2PrintXmpPackets(benchmark::State& state) {
    const auto& paths = Files();
    // One iteration is one run over the whole list, so the cost of starting the process is spread
    // over all files, while the item count below stays in files.
    for (auto _ : state)
        benchmark::DoNotOptimize(RunTool({"-pX"}, paths));
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(paths.size()));
}
// Wall-clock time matters most here: the work happens in a child process, whose CPU time does not
// show up in the benchmark thread's own.
BENCHMARK(BM_Exiv2PrintXmpPackets)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

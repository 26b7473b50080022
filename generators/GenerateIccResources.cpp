// Writes the reference profiles as a C++ source that registers them as resources of
// kspif4: generate_icc_resources <output>.
#include "IccProfiles.h"

#include <cstdio>
#include <fstream>

namespace {

void WriteArray(std::ofstream& out, const char* name, const std::vector<uint8_t>& bytes) {
    out << "const unsigned char " << name << "[" << bytes.size() << "] = {";
    for (size_t i = 0; i < bytes.size(); ++i)
        out << (i % 16 ? " " : "\n    ") << int(bytes[i]) << ",";
    out << "\n};\n\n";
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<uint8_t> adobe = CIccProfiles::AdobeRgb(), srgb = CIccProfiles::SRgb();
    if (argc != 2 || adobe.empty() || srgb.empty()) {
        std::fprintf(stderr, "usage: generate_icc_resources <output.cpp>\n");
        return 1;
    }
    std::ofstream out(argv[1]);
    out << "// Generated with Little CMS; do not edit.\n"
           "#include \"KSBlob.h\"\n\n"
           "namespace {\n\n";
    WriteArray(out, "kAdobeRgb", adobe);
    WriteArray(out, "kSRgb", srgb);
    out << "// Registered when the library is loaded, before any image object asks for them.\n"
           "const bool kRegistered = [] {\n"
           "    KSBlob::RegisterResource(QStringLiteral(\"kspif4\"), QStringLiteral(\"ICCPROFILE\"), 3002,\n"
           "                             kAdobeRgb, sizeof(kAdobeRgb));\n"
           "    KSBlob::RegisterResource(QStringLiteral(\"kspif4\"), QStringLiteral(\"ICCPROFILE\"), 3003,\n"
           "                             kSRgb, sizeof(kSRgb));\n"
           "    return true;\n"
           "}();\n\n"
           "} // namespace\n";
    return out.good() ? 0 : 1;
}

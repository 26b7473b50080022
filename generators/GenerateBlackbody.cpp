// Writes the blackbody table as a C++ source: generate_blackbody <cmf file> <output>.
#include "BlackbodyTable.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    CBlackbodyTable::SMatchingFunctions cmf;
    if (argc != 3 || !CBlackbodyTable::ReadMatchingFunctions(argv[1], cmf)) {
        std::fprintf(stderr, "usage: generate_blackbody <CIE1931-2deg-XYZ.cmf> <output.cpp>\n");
        return 1;
    }
    std::ofstream out(argv[2]);
    out << "// Generated from the CIE 1931 2-degree colour-matching functions; do not edit.\n"
           "#include \"KSColorBlackbody.h\"\n\n#include <iterator>\n\n"
           "const KSColorBlackbody::SRow KSColorBlackbody::kRows[] = {\n";
    for (const SBlackbodyRow& row : CBlackbodyTable::Build(cmf))
        out << "    {" << row.kelvin << ", " << int(row.red) << ", " << int(row.green) << ", "
            << int(row.blue) << ", 0},\n";
    out << "    {0, 0, 0, 0, 0},\n};\n\n"
           "std::span<const KSColorBlackbody::SRow> KSColorBlackbody::Rows() {\n"
           "    return {kRows, std::size(kRows) - 1};\n"
           "}\n";
    return out.good() ? 0 : 1;
}

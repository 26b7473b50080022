/*
 * Two pairs of benchmarks each set the parser next to a baseline that yields the same output from
 * the same strings. The inputs sit in function-local statics, built by the first benchmark that
 * asks and shared after that. Tables, maps and texts are prepared before the timed loops, so the
 * loops hold only the setting of values, the expansion and the lookups. Both members of a pair
 * report the same item count, which makes their rates comparable.
 */
#include "TQProperty.h"
#include "variables/TQVar.h"
#include "variables/TQVarParser.h"
#include "variables/TQVarTable.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <random>
#include <vector>

// The parser against plain code doing the same work: file names set into a table and
// expanded through a mask, and texts full of references to a very large user table.

namespace {

constexpr int FileCount = 1000000;
constexpr int UserVarCount = 1000000;
constexpr int TextCount = 1000;
// One pass over the texts resolves 1,000 * 10 = 10,000 references.
constexpr int RefsPerText = 10;

struct SFileName {
    QString name;
    QString extension;
};

// The callers fetch the list ahead of their timed loops, so building the million strings on the
// first call is not measured.
const std::vector<SFileName>& FileNames() {
    static const std::vector<SFileName> names = [] {
        std::vector<SFileName> out;
        out.reserve(FileCount);
        // The name already carries its extension: i = 42 gives "IMG_0000042.jpg", which the mask
        // expands to "IMG_0000042.jpg (jpg)".
        for (int i = 0; i < FileCount; ++i)
            out.push_back({QString::asprintf("IMG_%07d.jpg", i), QStringLiteral("jpg")});
        return out;
    }();
    return names;
}

CTQProperty Text(const QString& text) {
    CTQProperty value;
    value.SetString(text);
    return value;
}

void BM_ExpandFileNameMask(benchmark::State& state) {
    const auto& files = FileNames();
    CTQVarTable image(QStringLiteral("Image"));
    image.SetVar(std::make_unique<CTQVar>(QStringLiteral("Image.Name")));
    image.SetVar(std::make_unique<CTQVar>(QStringLiteral("Image.Extension")));
    CTQVarParser parser;
    // The parser is given the address of a local table; RemoveTable takes it out again after the
    // loop, while both still exist.
    parser.AddTable(&image);
    const QString mask = QStringLiteral("{Image.Name} ({Image.Extension})");
    // The variable names are made once, so the loop pays for the values and not for building the
    // keys.
    const QString name = QStringLiteral("Image.Name"), extension = QStringLiteral("Image.Extension");
    QString result;
    for (auto _ : state) {
        for (const SFileName& file : files) {
            image.SetVarValue(name, Text(file.name));
            image.SetVarValue(extension, Text(file.extension));
            parser.Parse(mask, result, false);
            benchmark::DoNotOptimize(result.data());
        }
    }
    parser.RemoveTable(QStringLiteral("Image"));
    state.SetItemsProcessed(state.iterations() * FileCount);
}
BENCHMARK(BM_ExpandFileNameMask)->Unit(benchmark::kMillisecond);

void BM_ConcatenateFileNames(benchmark::State& state) {
    const auto& files = FileNames();
    QString result;
    for (auto _ : state) {
        for (const SFileName& file : files) {
            // Must spell out the same text as the mask of BM_ExpandFileNameMask, or the two
            // timings no longer compare.
            result = file.name + QStringLiteral(" (") + file.extension + QStringLiteral(")");
            benchmark::DoNotOptimize(result.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * FileCount);
}
BENCHMARK(BM_ConcatenateFileNames)->Unit(benchmark::kMillisecond);

// Indices stay below 1,000,000, so seven padded digits give names of equal length: 42 becomes
// "User.Var0000042".
QString UserVarName(int i) {
    return QString::asprintf("User.Var%07d", i);
}

// Ten references to random user variables per text, with a little text between them.
const std::vector<std::vector<QString>>& ReferencedNames() {
    static const std::vector<std::vector<QString>> texts = [] {
        // The fixed seed gives the same names in every run. A name may occur more than once.
        std::mt19937 random(57);
        std::vector<std::vector<QString>> out(TextCount);
        for (auto& names : out)
            for (int k = 0; k < RefsPerText; ++k)
                names.push_back(UserVarName(int(random() % UserVarCount)));
        return out;
    }();
    return texts;
}

void BM_ExpandUserReferences(benchmark::State& state) {
    CTQVarTable user(QStringLiteral("User"));
    for (int i = 0; i < UserVarCount; ++i)
        user.SetVar(std::make_unique<CTQVar>(UserVarName(i), Text(QString::number(i))));
    CTQVarParser parser;
    parser.AddTable(&user);
    std::vector<QString> texts;
    // Each name becomes "{User.Var0000042} " with a trailing space, matching the space that the
    // map baseline appends after a value.
    for (const auto& names : ReferencedNames()) {
        QString text;
        for (const QString& name : names)
            text += u'{' + name + QStringLiteral("} ");
        texts.push_back(text);
    }
    QString result;
    for (auto _ : state) {
        for (const QString& text : texts) {
            parser.Parse(text, result, false);
            benchmark::DoNotOptimize(result.data());
        }
    }
    parser.RemoveTable(QStringLiteral("User"));
    // An item is one reference, not one text.
    state.SetItemsProcessed(state.iterations() * TextCount * RefsPerText);
}
BENCHMARK(BM_ExpandUserReferences)->Unit(benchmark::kMillisecond);

void BM_LookUpUserReferencesInMap(benchmark::State& state) {
    std::map<QString, QString> user;
    for (int i = 0; i < UserVarCount; ++i)
        user.emplace(UserVarName(i), QString::number(i));
    const auto& texts = ReferencedNames();
    QString result;
    for (auto _ : state) {
        for (const auto& names : texts) {
            result.clear();
            for (const QString& name : names) {
                // The result of find is used unchecked: the names come from UserVarName with an
                // index below UserVarCount, and the map holds all of those.
                result += user.find(name)->second;
                result += u' ';
            }
            benchmark::DoNotOptimize(result.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * TextCount * RefsPerText);
}
BENCHMARK(BM_LookUpUserReferencesInMap)->Unit(benchmark::kMillisecond);

} // namespace

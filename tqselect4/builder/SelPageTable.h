#pragma once

#include "TQProperty.h"

#include <QString>
#include <array>
#include <cstdint>
#include <concepts>
#include <functional>
#include <memory>

class CPPSelBase;
class CTQMemFile;
class CTQTable;
class CTQWinEngine;
class QWidget;
struct SSelCoreData;
struct STQTableColumn;

// The tree groups of the criteria master, in tree order.
enum class ESelGroup { PreSelectors, BasicSelectors, ImageSelectors, UserDefinedProperties, PlugInSelectors };

// One fixed criterion page: its class, template, title string, feature key, group, image
// and its place in the load and store order.
struct SSelPageEntry {
    const char* className;
    uint32_t templateId;
    const char16_t* key;
    ESelGroup group;
    int image;
    int loadOrder;
};

// The fixed pages in tree order, and the makers of the pages whose classes exist: a
// page class registers its maker under its feature key; an entry without a maker gets no
// page and no tree item. Property pages are made by column type.
class CSelPageTable {
public:
    static constexpr size_t FixedCount = 13;
    using Entries = std::array<SSelPageEntry, FixedCount>;
    using Maker = std::function<std::unique_ptr<CPPSelBase>(QWidget* parent)>;
    // Whether the page, loaded from the feature, would store exactly its bytes again;
    // common takes the feature's common part. The feature is read from its start and its
    // data left as they are. False or an exception makes the page.
    using Keep = std::function<bool(CTQMemFile& feature, SSelCoreData& common)>;
    // A fixed page's maker. A kind with keep is made only when its page is first shown or
    // asked for, or when a load brings a feature keep does not take: until then the
    // master keeps the feature as stored, titles the item with the template's string and
    // shows the state keep read (a page never loaded is reset, which is inactive).
    struct SFixedMaker {
        Maker make;
        Keep keep;
        SFixedMaker() = default;
        template <class F>
            requires std::constructible_from<Maker, F>
        SFixedMaker(F f) : make(std::move(f)) {}
        SFixedMaker(Maker m, Keep k) : make(std::move(m)), keep(std::move(k)) {}
        explicit operator bool() const { return bool(make); }
    };
    // The keep of a kind whose every stored feature goes to its page at the load: only a
    // page without feature waits.
    static bool KeepNone(CTQMemFile& feature, SSelCoreData& common);
    // A property page for its column; false from the initialiser drops the page.
    // A kind that gives its feature key and can tell its own stored form is made only
    // when its page is first shown or asked for: until then the master keeps the feature
    // as stored, and the tree shows the state of the common part keep has read from it.
    struct SPropertyMaker {
        Maker make;
        std::function<bool(CPPSelBase& page, const CTQTable& set, const STQTableColumn& column,
                           CTQWinEngine* engine)>
            init;
        std::function<QString(const CTQTable& set, const STQTableColumn& column)> key;
        // As Keep, for the column.
        std::function<bool(const STQTableColumn& column, CTQMemFile& feature, SSelCoreData& common)> keep;
    };
    static constexpr int PropertyTypes = 14;

    static const Entries& Fixed();
    // The entries in load and store order.
    static std::array<const SSelPageEntry*, FixedCount> LoadOrder();
    static const SSelPageEntry* Find(const QString& key);

    // Installs a maker and returns the one it replaces.
    static SFixedMaker SetMaker(const QString& key, SFixedMaker maker);
    static SFixedMaker MakerFor(const QString& key);
    // A plug-in page for the plug-in at position in the engine's list; null when it
    // cannot be made.
    using PlugInMaker = std::function<std::unique_ptr<CPPSelBase>(QWidget* parent, CTQWinEngine& engine,
                                                                  size_t position)>;
    static PlugInMaker SetPlugInMaker(PlugInMaker maker);
    static PlugInMaker PlugInMakerFor();
    static SPropertyMaker SetPropertyMaker(CTQProperty::EType type, SPropertyMaker maker);
    static SPropertyMaker PropertyMakerFor(CTQProperty::EType type);
};

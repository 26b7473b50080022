#pragma once

#include "TQProperty.h"

#include <QString>
#include <array>
#include <cstdint>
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
        // Whether the page, loaded from the feature, would store exactly its bytes again;
        // common takes the feature's common part. The feature is read from its start and
        // its data left as they are. False or an exception makes the page.
        std::function<bool(const STQTableColumn& column, CTQMemFile& feature, SSelCoreData& common)> keep;
    };
    static constexpr int PropertyTypes = 14;

    static const Entries& Fixed();
    // The entries in load and store order.
    static std::array<const SSelPageEntry*, FixedCount> LoadOrder();
    static const SSelPageEntry* Find(const QString& key);

    // Installs a maker and returns the one it replaces.
    static Maker SetMaker(const QString& key, Maker maker);
    static Maker MakerFor(const QString& key);
    // A plug-in page for the plug-in at position in the engine's list; null when it
    // cannot be made.
    using PlugInMaker = std::function<std::unique_ptr<CPPSelBase>(QWidget* parent, CTQWinEngine& engine,
                                                                  size_t position)>;
    static PlugInMaker SetPlugInMaker(PlugInMaker maker);
    static PlugInMaker PlugInMakerFor();
    static SPropertyMaker SetPropertyMaker(CTQProperty::EType type, SPropertyMaker maker);
    static SPropertyMaker PropertyMakerFor(CTQProperty::EType type);
};

#pragma once

// The XMP grid benches' packet: 20,000 properties, 10,000 keywords in one bag and 10,000
// simple values in 40 namespaces, and the grid's walk into a bare tree widget.
#include "TQProfile.h"
#include "TQXMP.h"

#include <QTemporaryDir>
#include <QTreeWidget>
#include <memory>
#include <string>

namespace xmpbench {

inline constexpr char kDC[] = "http://purl.org/dc/elements/1.1/";
inline QByteArray Numbered(const char* stem, int n) {
    return QByteArray(stem) + QByteArray::number(n);
}

struct SBenchPacket {
    QTemporaryDir folder;
    CTQXMP xmp;

    SBenchPacket() {
        CTQProfile::SetFile(folder.filePath(QStringLiteral("profile.conf")));
        SXMPMeta& meta = xmp.XMPMeta();
        for (int i = 0; i < 10000; ++i)
            meta.AppendArrayItem(kDC, "subject", kXMP_PropValueIsArray, Numbered("keyword ", i));
        for (int ns = 0; ns < 40; ++ns) {
            const QByteArray uri = Numbered("http://example.com/bench/ns", ns) + '/';
            std::string prefix;
            SXMPMeta::RegisterNamespace(uri, Numbered("b", ns), &prefix);
            for (int i = 0; i < 250; ++i)
                meta.SetProperty(uri, Numbered("p", i), Numbered("value ", ns * 250 + i));
        }
    }
};

inline SBenchPacket& Packet() {
    static SBenchPacket packet;
    return packet;
}

// The grid's walk without the grid: children of each node, one item each.
inline void WalkIntoTree(const SXMPMeta& meta, const std::string& schema, const std::string& path,
                  QTreeWidgetItem* parent, QTreeWidget& tree) {
    SXMPIterator walk(meta, schema.c_str(), path.c_str(), kXMP_IterJustChildren);
    std::string ns, nodePath, value;
    XMP_OptionBits options = 0;
    while (walk.Next(&ns, &nodePath, &value, &options)) {
        const QStringList texts = {CTQXMP::UTF82Unicode(nodePath.empty() ? ns : nodePath),
                                   CTQXMP::UTF82Unicode(value)};
        auto item = std::make_unique<QTreeWidgetItem>(texts);
        QTreeWidgetItem* added = item.get();
        // The tree or the parent item owns what it is given.
        if (parent)
            parent->addChild(item.release());
        else
            tree.addTopLevelItem(item.release());
        if (options & (kXMP_SchemaNode | kXMP_PropCompositeMask))
            WalkIntoTree(meta, ns, nodePath, added, tree);
    }
}

} // namespace xmpbench

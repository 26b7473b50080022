#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The photographs of the folder-scan benchmarks: TAVORA_SCAN_PHOTOS (default: the GNOME
// backgrounds), each turned baseline losslessly with jpegtran and repeated into 20
// folders of "tree" until there are TAVORA_SCAN_FILES of them (default 2000). Made once
// per process; empty when no photograph could be had.
namespace scanbench {

constexpr int Folders = 20;

struct STree {
    QTemporaryDir dir;
    QStringList files;
};

inline QStringList SourcePhotos() {
    const QString folder = qEnvironmentVariable("TAVORA_SCAN_PHOTOS", u"/usr/share/backgrounds"_qs);
    QStringList found;
    QDirIterator it(folder, {u"*.jpg"_qs, u"*.jpeg"_qs}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    found.sort();
    return found;
}

// Baseline copies made once, then hard links up to the count.
inline const STree& Tree() {
    static STree tree;
    static const bool made = [] {
        const QStringList sources = SourcePhotos();
        const int count = qEnvironmentVariableIntValue("TAVORA_SCAN_FILES") > 0
                              ? qEnvironmentVariableIntValue("TAVORA_SCAN_FILES")
                              : 2000;
        QStringList baseline;
        for (int i = 0; i < sources.size(); ++i) {
            const QString out = tree.dir.filePath(QStringLiteral("base%1.jpg").arg(i));
            if (QProcess::execute(u"jpegtran"_qs, {u"-copy"_qs, u"all"_qs, u"-optimize"_qs,
                                                    u"-outfile"_qs, out, sources[i]}) == 0)
                baseline << out;
        }
        if (baseline.isEmpty())
            return false;
        for (int f = 0; f < Folders; ++f)
            QDir(tree.dir.path()).mkpath(QStringLiteral("tree/%1").arg(f));
        for (int i = 0; i < count; ++i) {
            const QString path =
                tree.dir.filePath(QStringLiteral("tree/%1/%2.jpg").arg(i % Folders).arg(i));
            QFile::copy(baseline[i % baseline.size()], path);
            tree.files << path;
        }
        return true;
    }();
    return made ? tree : (static_cast<void>(tree.files.clear()), tree);
}

} // namespace scanbench

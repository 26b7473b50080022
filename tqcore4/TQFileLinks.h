#pragma once

#include "TQBase.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <map>
#include <vector>

// The buddy-file rules: which companion files (sidecars, thumbnails, JPEG and sound files
// beside a raw file) travel with a master file of each extension, and the questions built
// on them, asked whenever files are copied, moved, renamed or deleted. Extensions are
// upper-case texts with their leading full stop; ".XMP" is every master's buddy. Works on
// names only, apart from the rule file and the existence checks of GetMasters; writes
// nothing.
//
// Letter case: base names of local paths (beginning with "/") compare exactly, as the
// file system tells them; bare names and Windows-style paths compare without regard to
// case.
class CTQFileLinks : public CTQBase {
public:
    struct SBuddy {
        QString Extension;
        uint32_t Flag = 0; // 1 on the built-in ".NEF" buddies, else 0; carried, never read

        bool operator==(const SBuddy&) const = default;
    };
    using LinkMap = std::map<QString, std::vector<SBuddy>>;

    // How the first name relates to the second.
    enum ELinkRelation { RelBuddy = 0, RelMaster = 1, RelNone = 2 };

    CTQFileLinks();
    CTQFileLinks(const CTQFileLinks&) = default;
    CTQFileLinks& operator=(const CTQFileLinks&) = default;
    ~CTQFileLinks() override;

    // Replaces every rule (the built-in ones too) by the rule texts (".NEF;.JPG;.WAV").
    void Load(const QStringList& rules);
    // Without append resets to the built-in rules first; then merges the rules of the
    // rule file, one a line, when it exists.
    void Load(const QString& path, bool append);
    // Writes nothing: the owner keeps the rule texts.
    void Store(const QString& path) const;

    void GetLinks(LinkMap& links) const { links = m_links; }
    bool GetBuddies(QStringView extension, std::vector<SBuddy>& buddies) const;
    bool IsBuddy(QStringView master, QStringView candidate) const;
    // The full paths of the master files the buddy file at path may belong to; with check
    // only existing files, and for a sidecar every other existing file of its base name.
    bool GetMasters(const QString& path, QStringList& masters, bool check) const;
    // GetMasters with check, for a caller that lists the sidecar's folder once for many
    // sidecars: named holds the folder's file names beginning with the sidecar's base name
    // and a full stop (in any letter case; more names do no harm), instead of a listing.
    // For an XMP sidecar a master missing from named counts as absent.
    bool GetMasters(const QString& path, const QStringList& named, QStringList& masters) const;
    ELinkRelation IsRelated(QStringView first, QStringView second) const;

protected:
    static void Setup(LinkMap& links);
    static void Postprocess(LinkMap& links);

private:
    // Parses one rule text into links unless its master is there already.
    static void ParseRule(QStringView text, LinkMap& links);
    static void Merge(LinkMap& from, LinkMap& into);
    bool HasBuddy(const QString& masterExtension, const QString& extension) const;
    void RuleMasters(const QString& path, QStringList& masters) const;
    static void AddNamedMasters(const QString& path, const QStringList& named, QStringList& masters);

    LinkMap m_links;
};

/*
 * Answers volume queries from a list fixed at construction: the mount table is built once from
 * that list, and the other queries look a mount up in it by mount point. Scoped() installs a
 * provider for the whole process and returns a guard that must be kept in a named variable, since
 * dropping it ends the installation at once.
 */
#pragma once

#include "TQVolumeProvider.h"

#include <map>

// A volume provider with a mount table and device facts set by the test. Installing
// it with Scoped() makes the volume functions use it until the guard goes.
class FakeVolumeProvider : public CTQVolumeProvider {
public:
    struct Volume {
        STQMount mount;
        STQVolumeIds ids;
        STQDeviceTraits traits;
        STQVolumeSpace space;
    };

    static Volume Make(STQMount mount, STQVolumeIds ids = {}, STQDeviceTraits traits = {},
                       STQVolumeSpace space = {}) {
        return {std::move(mount), std::move(ids), traits, space};
    }

    explicit FakeVolumeProvider(std::vector<Volume> volumes) : m_volumes(std::move(volumes)) {
        std::vector<STQMount> mounts;
        // Reads the member, since the parameter has been moved from by now.
        for (const Volume& v : m_volumes)
            mounts.push_back(v.mount);
        m_mounts = std::make_shared<const CTQMountTable>(std::move(mounts));
    }

    std::shared_ptr<const CTQMountTable> Mounts() override { return m_mounts; }
    STQVolumeIds Ids(const STQMount& mount) override { return Find(mount).ids; }
    STQDeviceTraits Traits(const STQMount& mount) override { return Find(mount).traits; }
    bool Space(const STQMount& mount, STQVolumeSpace& space) override {
        space = Find(mount).space;
        // Succeeds for an unknown mount too, which then gets a default STQVolumeSpace.
        return true;
    }

    struct Guard {
        // Installs null, not the provider that was there before, so the end of an inner guard also
        // ends an outer one.
        ~Guard() { CTQVolumeProvider::Install(nullptr); }
    };
    static Guard Scoped(std::vector<Volume> volumes) {
        CTQVolumeProvider::Install(std::make_shared<FakeVolumeProvider>(std::move(volumes)));
        return {};
    }

    // A plain local disk at "/" and a FAT memory card at "/media/u/CARD".
    static std::vector<Volume> DiskAndCard() {
        return {
            {{u"/"_qs, u"/"_qs, u"ext4"_qs, u"/dev/sda1"_qs, 8, 1},
             {u"system"_qs, u"3f2c0d4e-81a7-4f55-9b1e-0c6a1d2e3f40"_qs, u"ext4"_qs},
             {true, false, false},
             {1000, 5000, 255, false}},
            {{u"/media/u/CARD"_qs, u"/"_qs, u"vfat"_qs, u"/dev/sdb1"_qs, 8, 17},
             {u"CARD"_qs, u"1A2B-3C4D"_qs, u"vfat"_qs},
             {true, true, false},
             {700, 8000, 255, false}},
        };
    }

private:
    // The first volume with the same mount point wins; other fields of the mount are not compared.
    const Volume& Find(const STQMount& mount) const {
        for (const Volume& v : m_volumes)
            if (v.mount.mountPoint == mount.mountPoint)
                return v;
        // Static, so that the reference returned for an unknown mount stays valid.
        static const Volume none;
        return none;
    }

    std::vector<Volume> m_volumes;
    std::shared_ptr<const CTQMountTable> m_mounts;
};

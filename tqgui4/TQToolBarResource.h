#pragma once

#include "TQGeometry.h"

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

// The compiled-in tool-bar resources of the deliverables, registered like string tables:
// module, id, the size of a button's picture and the buttons' command ids (0 a
// separator). The pictures are the module's bitmap resource (type "2") of the same id: a
// PNG strip with one picture per button that is no separator.
class CTQToolBarResource {
public:
    QString module;
    uint32_t id = 0;
    CSize imageSize;
    std::vector<uint32_t> commands;

    static void Register(const QString& module, uint32_t id, CSize imageSize,
                         std::initializer_list<uint32_t> commands);
    // The resource of the id, the most recently registered module's first.
    static std::optional<CTQToolBarResource> Lookup(uint32_t id);

    struct Registrar {
        Registrar(const QString& module, uint32_t id, CSize imageSize,
                  std::initializer_list<uint32_t> commands) {
            Register(module, id, imageSize, commands);
        }
    };
};

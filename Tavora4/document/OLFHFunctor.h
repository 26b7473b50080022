#pragma once

#include "document/OffLineFileHandler.h"

#include <cstdint>

// One operation over the files of an off-line file handler: the handler calls it for every
// file, usable or not, and stops at the first answer other than 10001.
class COLFHFunctor {
public:
    virtual ~COLFHFunctor() = default;
    virtual uint32_t operator()(IOffLineFileHandler& handler, const IOffLineFileHandler::SFileState& item) = 0;

    // The handler's walk with this operation; the handler's result.
    static uint32_t Run(IOffLineFileHandler& handler, const IOffLineFileHandler::SOptions& options,
                        COLFHFunctor& functor) {
        return handler.Process(options, [&handler, &functor](const IOffLineFileHandler::SFileState& item) {
            return functor(handler, item);
        });
    }
};

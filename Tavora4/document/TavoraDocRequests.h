#pragma once

#include <cstdint>
#include <vector>

// What a refresh of the XMP cache covers.
struct SXMPCacheRequest {
    enum EKind : int32_t {
        Files = 0,
        Folder = 1,
        FolderTree = 2,
        Category = 3,
        FileList = 4,
    };
    int32_t Kind = Files;
    // The files of kinds 0 and 4; the folder or category (its first entry) of the others.
    std::vector<uint32_t> Oids;
};

// A run of one import or export module on files of the document, as the views, frames
// and automation objects ask for it; the document adds itself and its engine.
struct SImportExportRequest {
    enum EKind : int32_t {
        Dialog = 0,
        BatchConverter = 1,
        ContactSheet = 2,
        IPTCImport = 3,
        EXIFImport = 4,
    };
    int32_t Kind = Dialog;
    int32_t Context1 = 0;
    int32_t Context2 = 0;
    std::vector<uint32_t> Files;
    int32_t Value1 = 0;
    int32_t Value2 = 0;
    bool Flag = false;
};

#pragma once

#include <QString>

// The batch converter module over the files of one import and export scope, as the
// thumbnail window's batch convert runs it with the preset the user chose.
class CThumbBatchConverter {
public:
    virtual ~CThumbBatchConverter() = default;
    virtual bool Init() = 0;
    virtual bool LoadPresetFile(const QString& path) = 0;
    // True when every file was converted without errors or warnings.
    virtual bool Run() = 0;
    // Where the converted images were written.
    virtual QString OutputFolder() const = 0;
    // The module's closing step with the run's result.
    virtual void Finish(bool success) = 0;
};

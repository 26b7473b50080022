#pragma once

#include "TQEXIF.h"
#include "thumbs/ThumbPropHTMLBase.h"

// Page 2 of the thumbnail property window: the EXIF template for the shown file, read
// through the panel's own EXIF reader. A template without any "#" shows nothing (the
// built-in one has its colours). A reading error blanks and disables the panel.
class CThumbPropEXIFEdit : public CThumbPropHTMLBase {
public:
    static constexpr uint32_t BuiltInTemplate = 1501;

    void SetFiles(const std::vector<uint32_t>& files, uint32_t focused) override;

protected:
    void Refresh() override;
    QString& Template() override;
    QString EditorStartText() override;
    bool EnablesForEditing() const override { return false; }

private:
    // Reads the shown file's EXIF data; true when it was read.
    bool ReadShownFile();

    CTQEXIF m_exif;
};

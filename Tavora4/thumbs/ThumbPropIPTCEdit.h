#pragma once

#include "thumbs/ThumbPropHTMLBase.h"

// Page 1 of the thumbnail property window: the IPTC template for the shown file, read
// through the document's IPTC record. A file whose format carries no IPTC data shows
// "Image has no IPTC information."; a reading error blanks the panel.
class CThumbPropIPTCEdit : public CThumbPropHTMLBase {
public:
    static constexpr uint32_t BuiltInTemplate = 1500;

    void SetFiles(const std::vector<uint32_t>& files, uint32_t focused) override;

protected:
    void Refresh() override;
    QString& Template() override;
    QString EditorStartText() override;
    bool EnablesForEditing() const override { return false; }

private:
    // Reads the shown file's IPTC data; true when it was read.
    bool ReadShownFile();
};

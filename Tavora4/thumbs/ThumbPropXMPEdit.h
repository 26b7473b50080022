#pragma once

#include "TQXMP.h"
#include "thumbs/ThumbPropHTMLBase.h"

#include <memory>

class CTQImgVarTable;

// Page 4 of the thumbnail property window: the XMP template for the shown file. With one
// file the panel asks the XMP component whether the file carries XMP; its variable table
// is made on first use and kept.
class CThumbPropXMPEdit : public CThumbPropHTMLBase {
public:
    CThumbPropXMPEdit();
    ~CThumbPropXMPEdit() override;

    void AttachEngine(CTQWinEngine* engine, TQDatabaseDocument* document) override;
    void SetFiles(const std::vector<uint32_t>& files, uint32_t focused) override;

protected:
    void Refresh() override;
    QString& Template() override;

private:
    CTQXMP m_xmp;
    std::unique_ptr<CTQImgVarTable> m_table;
    bool m_tableDefined = false;
};

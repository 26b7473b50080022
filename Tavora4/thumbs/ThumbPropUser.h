#pragma once

#include "thumbs/ThumbPropHTMLBase.h"

// Pages 5 to 7 of the thumbnail property window: a user template (index 0, 1 or 2) for
// the shown file. A user panel always has data.
class CThumbPropUser : public CThumbPropHTMLBase {
public:
    static constexpr int Count = 3;

    explicit CThumbPropUser(int index);

    void SetFiles(const std::vector<uint32_t>& files, uint32_t focused) override;
    int GetIndex() const { return m_index; }

protected:
    void Refresh() override;
    QString& Template() override;

private:
    int m_index;
};

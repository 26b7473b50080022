#pragma once

#include "thumbs/OCCTargetPickers.h"

class CTQWinEngine;

// The pickers the program has: categories, from the category tree pop-up with its root.
class COCCCategoryPicker : public IOCCTargetPickers {
public:
    explicit COCCCategoryPicker(CTQWinEngine* engine) : m_engine(engine) {}

    bool HasPicker(EOCCKind kind) const override { return kind == EOCCKind::Assign; }
    bool PickFolder(const QRect&, QWidget*, uint32_t&) override { return false; }
    bool PickCategory(const QRect& rect, QWidget* parent, uint32_t& oid) override;
    bool PickSplasher(const QRect&, QWidget*, QString&) override { return false; }
    bool PickScript(const QRect&, QWidget*, QString&, QString&) override { return false; }

private:
    CTQWinEngine* m_engine;
};

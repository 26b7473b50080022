#pragma once

#include "thumbs/OCCItem.h"

#include <QRect>
#include <QString>
#include <cstdint>

class QWidget;

// The pop-ups through which the one-click list editor picks what a button points to. Each
// opens on a rectangle in screen coordinates and returns true when the user picked.
// A kind whose picker is missing can neither add nor re-point its buttons.
class IOCCTargetPickers {
public:
    virtual ~IOCCTargetPickers() = default;

    virtual bool HasPicker(EOCCKind kind) const = 0;
    // oid comes in as the folder or category to preselect and goes out as the one picked.
    virtual bool PickFolder(const QRect& rect, QWidget* parent, uint32_t& oid) = 0;
    virtual bool PickCategory(const QRect& rect, QWidget* parent, uint32_t& oid) = 0;
    virtual bool PickSplasher(const QRect& rect, QWidget* parent, QString& name) = 0;
    // path comes in as the script to preselect, relative to the scripts folder.
    virtual bool PickScript(const QRect& rect, QWidget* parent, QString& path, QString& title) = 0;
};

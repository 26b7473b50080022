#pragma once

#include "TQBase.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class CTQSelector;
class CTQWinEngine;

// The door through which the program lets the user compose a selection over one
// document engine. Holds nothing but the engine, so copies are cheap and independent.
class CTQSelectCore : public CTQBase {
public:
    explicit CTQSelectCore(CTQWinEngine* engine);
    CTQSelectCore(const CTQSelectCore& other) = default;
    CTQSelectCore& operator=(const CTQSelectCore& other) = default;
    ~CTQSelectCore() override;

    // Runs the modal builder over selector: 10001 after OK (selector refilled, startPage
    // the key of the page selected, empty for a group), 10000 for any other ending
    // (selector and startPage untouched), else the code of what went wrong. With load
    // the pages start from the selector, else from their defaults.
    uint32_t RunSelectionBuilder(CTQSelector& selector, QString& startPage, const QStringList& originals,
                                 bool load);

private:
    CTQWinEngine* m_engine;
};

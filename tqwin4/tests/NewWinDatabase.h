#pragma once

#include "TQResultCodes.h"
#include "TQWinEngine.h"

#include <QString>
#include <gtest/gtest.h>

// Makes a database at path with a document engine of its own, closes it, and opens it
// with engine, as a window finds a database it is given.
inline void OpenNewWinDatabase(const QString& path, CTQWinEngine& engine) {
    CTQEngine::STQCreateInfo info;
    info.Path = path;
    {
        CTQWinEngine creator;
        ASSERT_EQ(creator.Create(info, {}, QString()), TQErr::Ok);
        ASSERT_EQ(creator.Close(), TQErr::Ok);
    }
    ASSERT_EQ(engine.Open(info), TQErr::Ok);
}

#pragma once

#include "TQCatalog.h"
#include "TQDBRec_3.h"
#include "TQEngine.h"
#include "TQResultCodes.h"
#include "TQThumb.h"

#include <QFile>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

// Small thumbnails and similarity records for files added through the engine, and the
// catalog write hook with which a forked child kills itself before a chosen write.
inline CTQThumb Thumb(uint32_t width, uint32_t height) {
    CTQThumb thumb;
    const unsigned char bytes[] = {1, 2, 3, 4};
    thumb.Create(width, height, 1, sizeof bytes, bytes);
    return thumb;
}

inline STQDBRec_3 Shape(unsigned char fill) {
    STQDBRec_3 record;
    std::memset(static_cast<void*>(&record), fill, sizeof record);
    return record;
}

// The writes the child may still make; counted down by KillAtWrite.
inline int g_writesLeft = 0;
inline void KillAtWrite() {
    if (--g_writesLeft < 0)
        raise(SIGKILL);
}

// Runs the engine operation in a child on a fresh copy of the pristine database, killed
// before its write number `at`; true when the operation ended, with success, before that.
template <class Op>
bool RunKilledAt(const CTQEngine::STQCreateInfo& info, const QString& pristine, int at, Op op) {
    QFile::remove(info.Path);
    EXPECT_TRUE(QFile::copy(pristine, info.Path));
    const pid_t child = fork();
    if (child == 0) {
        CTQEngine engine;
        if (engine.Open(info, nullptr, 0) != TQErr::Ok)
            _exit(3);
        g_writesLeft = at;
        CTQCatalog::SetWriteHook(&KillAtWrite);
        const uint32_t code = op(engine);
        CTQCatalog::SetWriteHook(nullptr);
        _exit(code == TQErr::Ok ? 0 : 4);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) ? WEXITSTATUS(status) == 0 : WTERMSIG(status) == SIGKILL);
    return WIFEXITED(status);
}

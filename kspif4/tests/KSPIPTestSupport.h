#pragma once

#include "KSPIP.h"
#include "QDLLogfile.h"
#include "TQProfile.h"
#include "TempFolder.h"

#include <QFile>
#include <QGuiApplication>
#include <gtest/gtest.h>

// The image's alpha mask as bytes, "<none>" when it has none.
inline QByteArray MaskOf(KSPIP& pip) {
    KSBlob mask;
    return pip.GetAlphaMask(mask) ? QByteArray(reinterpret_cast<const char*>(mask.Buffer()), mask.Size())
                                  : QByteArray("<none>");
}

// A test with a folder of its own, a log file in it and a profile file of its own.
class KSPIPTestBase : public ::testing::Test {
protected:
    KSPIPTestBase() {
        CTQProfile::SetFile(m_folder.Path(u"profile.conf"));
        m_log.Open(m_folder.Path(u"test.log"), 10);
    }
    ~KSPIPTestBase() override {
        m_log.Close();
        CTQProfile::SetFile(QString());
    }

    QString Write(const char16_t* name, const QByteArray& bytes) {
        const QString path = m_folder.Path(name);
        WriteFile(path, bytes);
        return path;
    }

    // The log's text so far (UTF-16LE after its mark).
    QString LogText() {
        m_log.Flush();
        const QByteArray bytes = ReadFile(m_folder.Path(u"test.log"));
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                  (bytes.size() - 2) / 2);
    }

    TempFolder m_folder;
    CQDLLogfile m_log;
};

// A test whose images become pictures, text or screen bitmaps: those need a GUI
// application, as in the program.
class KSPIPGuiTestBase : public KSPIPTestBase {
protected:
    static void SetUpTestSuite() {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "kspif4_tests";
            static char* argv[] = {name, nullptr};
            static QGuiApplication application(argc, argv);
        }
    }
};

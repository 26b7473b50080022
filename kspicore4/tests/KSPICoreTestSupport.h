#pragma once

#include "KSPIPTestSupport.h"
#include "KSPlugInManager.h"

#include <QDir>
#include <QFile>
#include <dlfcn.h>
#include <gtest/gtest.h>

// A manager of the test's own, so that tests do not share instances or formats.
class TestManager : public KSPlugInManager {
public:
    TestManager() = default;
};

// One format element of a configuration file.
inline QByteArray FormatXml(const char* id, const char* extensions, const char* type = nullptr,
                            const char* cls = nullptr, const char* caps = "<c>read</c>") {
    QByteArray xml = QByteArray("<format id=\"") + id + "\" name=\"" + id + " files\"";
    if (cls)
        xml += QByteArray(" class=\"") + cls + "\"";
    xml += ">";
    if (type)
        xml += QByteArray("<plugin type=\"") + type + "\"/>";
    xml += "<extensions>";
    for (const QByteArray& ext : QByteArray(extensions).split(';'))
        xml += "<ext>" + ext + "</ext>";
    return xml + "</extensions><capabilities>" + caps + "</capabilities></format>";
}

inline QByteArray ConfigXml(const QByteArray& formats) {
    return "<?xml version=\"1.0\"?>\n<kspiconfig>\n<formats>\n" + formats +
           "\n</formats>\n</kspiconfig>\n";
}

// The formats most tests use: still images through the built-in plug-in, the test
// plug-in library for .TST and .BLK, and multimedia types.
inline QByteArray StandardConfig() {
    return ConfigXml(FormatXml("JPEG", ".jpg;.jpeg") + FormatXml("ICO", ".ico") +
                     FormatXml("TEST", ".tst;.blk", "KSPITEST") +
                     FormatXml("MP3", ".mp3", "kspimm", "MP3") +
                     FormatXml("MP4", ".mp4", "kspimm", "video"));
}

// A test with a folder of its own (with its log and profile) holding a plug-in folder
// "plugins/" with links to the test plug-in libraries.
class KSPICoreTestBase : public KSPIPTestBase {
protected:
    KSPICoreTestBase() {
        QDir().mkpath(PlugInFolder());
        for (const char16_t* name : {u"KSPITEST.tqpi", u"KSPINOEXP.tqpi"})
            QFile::link(QStringLiteral(TAVORA_TEST_PLUGINS "/") + QString::fromUtf16(name),
                        PlugInFolder() + QString::fromUtf16(name));
    }

    QString PlugInFolder() const { return m_folder.Path(u"plugins/"); }
    void WriteConfig(const QByteArray& xml) {
        WriteFile(PlugInFolder() + QStringLiteral("kspiconfig.xml"), xml);
    }
};

// The test plug-in library opened by the test itself, for its control functions. While
// it is open the library stays loaded.
class TestPlugInControl {
public:
    TestPlugInControl()
        : m_module(dlopen(TAVORA_TEST_PLUGINS "/KSPITEST.tqpi", RTLD_NOW | RTLD_LOCAL)) {
        EXPECT_NE(m_module, nullptr) << dlerror();
    }
    ~TestPlugInControl() {
        SetHold(false);
        SetFactoryNull(false);
        dlclose(m_module);
    }
    TestPlugInControl(const TestPlugInControl&) = delete;
    TestPlugInControl& operator=(const TestPlugInControl&) = delete;

    int LiveInstances() { return Call<int (*)()>("KSPITest_LiveInstances")(); }
    void SetFactoryNull(bool on) { Call<void (*)(bool)>("KSPITest_SetFactoryNull")(on); }
    void SetHold(bool held) { Call<void (*)(bool)>("KSPITest_SetHold")(held); }
    void WaitForWaiting(int count) { Call<void (*)(int)>("KSPITest_WaitForWaiting")(count); }

private:
    template <class Fn> Fn Call(const char* name) {
        return reinterpret_cast<Fn>(dlsym(m_module, name));
    }

    void* m_module;
};

// Whether the library of that path is loaded in the process now.
inline bool IsLibraryLoaded(const QString& path) {
    void* module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (module)
        dlclose(module);
    return module != nullptr;
}

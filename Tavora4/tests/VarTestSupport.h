#pragma once

#include "QDLLogfile.h"
#include "QStringPrinter.h"
#include "StreamTestUtil.h"
#include "TQMemFile.h"
#include "TQProperty.h"
#include "TempFolder.h"
#include "variables/TQVar.h"
#include "variables/TQVarTable.h"

#include <QByteArray>
#include <memory>

inline CTQProperty TextValue(const QString& text) {
    CTQProperty value;
    value.SetString(text);
    return value;
}

inline std::unique_ptr<CTQVar> TextVar(const QString& name, const QString& text,
                                       EVarType type = vtValue) {
    return std::make_unique<CTQVar>(name, TextValue(text), QString(), type, false);
}

// The table's stored form.
inline QByteArray StoredTable(CTQVarTable& table) {
    CTQMemFile mem(false, 4096, 4096);
    EXPECT_TRUE(table.Serialize(&mem, true));
    return StoredBytes(mem);
}

// Loads the bytes into the table through a memory stream.
inline bool LoadTable(CTQVarTable& table, const QByteArray& bytes) {
    CTQMemFile mem(false, 4096, 4096);
    LoadBytes(mem, bytes);
    return table.Serialize(&mem, false);
}

// A log in a folder of its own, read back as text.
class TestLog {
public:
    TestLog() { EXPECT_TRUE(m_log.Open(m_folder.Path(u"test.log"), 9)); }
    CQDLLogfile* operator->() { return &m_log; }
    CQDLLogfile* Get() { return &m_log; }

    QString Text() {
        m_log.Flush();
        const QByteArray bytes = ReadFile(m_folder.Path(u"test.log"));
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                  (bytes.size() - 2) / 2);
    }

private:
    TempFolder m_folder;
    CQDLLogfile m_log;
};

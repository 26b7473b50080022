#include "VarTestSupport.h"

#include "ByteMutations.h"
#include "shell/GlobalVarSources.h"
#include "shell/GlobalVariables.h"
#include "variables/TQVarParser.h"

#include <gtest/gtest.h>

// Damaged stored tables and global variables files: every load ends with a result, the
// sanitizers and the test's time catch a crash, a hang or a runaway allocation.

namespace {

CTQVarTable& SampleTable() {
    static CTQVarTable table(u"User"_qs);
    if (table.GetCount() == 0) {
        table.SetVar(TextVar(u"User.Film"_qs, u"Velvia {User.Iso}"_qs));
        table.SetVar(std::make_unique<CTQVar>(u"User.Year"_qs, CTQProperty(), u"year"_qs, vtYear,
                                              true));
        CTQProperty number;
        number.SetInt(int32_t(-7));
        table.SetVar(std::make_unique<CTQVar>(u"User.Iso"_qs, number, QString(), vtValue, false));
        CTQProperty blob;
        blob.SetBlob("\x01\x02\x03", 3);
        table.SetVar(std::make_unique<CTQVar>(u"User.Blob"_qs, blob, QString(), EVarType(12), false));
    }
    return table;
}

// The count, the first record's name length and its description's length.
constexpr qsizetype CountField = 2, NameLength = 6 + 2 + 4 + 4;

TEST(VarMutation, DamagedTablesLoadOrFail) {
    const QByteArray valid = StoredTable(SampleTable());
    const QByteArray twice = valid + valid;
    for (const QByteArray& bytes : ByteMutations(valid, {CountField, NameLength})) {
        CTQVarTable table(u"User"_qs);
        if (!LoadTable(table, bytes) && bytes.size() < valid.size()) {
            EXPECT_EQ(table.GetCount(), 0u);
            continue;
        }
        // Whatever was read can be used and stored again.
        CTQVarParser parser;
        parser.AddTable(&table);
        QString text;
        parser.Parse(u"{User.Film} {User.Year}", text, true);
        StoredTable(table);
        parser.RemoveTable(u"User"_qs);
    }
    CTQVarTable table(u"User"_qs);
    EXPECT_TRUE(LoadTable(table, twice));
}

TEST(VarMutation, DamagedGlobalFilesFallBackToDefaults) {
    TempFolder folder;
    const QString appData = folder.Folder() + u"/"_qs;
    SGlobalVarSources sources;
    sources.programFile = folder.Path(u"Tavora4");
    CTQVarTable globals(u"Globals"_qs);
    globals.SetVar(TextVar(u"Application.Templates"_qs, u"/p/"_qs));
    const QByteArray valid = StoredTable(globals) + StoredTable(SampleTable());
    for (const QByteArray& bytes : ByteMutations(valid, {CountField, NameLength}, 7, 120)) {
        WriteFile(appData + u"Tavora4.tqv"_qs, bytes);
        CGlobalVariables variables(appData, nullptr);
        ASSERT_TRUE(variables.Load(sources));
        EXPECT_GE(variables.GetGlobalVarTable()->GetCount(), 13u);
        EXPECT_TRUE(variables.GetVarParser());
    }
}

} // namespace

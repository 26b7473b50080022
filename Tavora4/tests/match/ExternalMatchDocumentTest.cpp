/*
 * Runs the external-match command on an open document and checks what reaches it from the dialog.
 * Each test installs RunForDocument as the document's service and a runner that takes the place of
 * the dialog's own loop, then sends command 32961. The runner fills the dialog and ends it by
 * accept or reject, and its result decides whether a result window or a start question follows.
 * The fixture clears the runner in TearDown, so no test inherits another's answers.
 */
#include "ExternalMatchFixture.h"

#include <QFile>

namespace {

class ExternalMatchDocumentTest : public ExternalMatchFixture {};

TEST_F(ExternalMatchDocumentTest, OutsideFilesRunAsOriginalsOfADuplicateSearch) {
    ASSERT_TRUE(QFile::copy(Catalogued(u"img003.jpg"_qs), Outside(u"inner/deep/copy.jpg"_qs)));
    const uint32_t copies = AddTemplate(u"Binary copies"_qs, true);
    const uint32_t folderOid = CatalogFolderOid();
    const uint32_t original = Engine().LookupFile(u"img003.jpg"_qs, folderOid);
    // An OID of 0 means no catalogued file. Stopping here keeps the comparison with the matches
    // below from resting on a failed lookup.
    ASSERT_NE(original, 0u);
    CTavoraDoc::Services().RunExternalMatch = &CDlgExternalMatch::RunForDocument;
    CDlgExternalMatch::SetRunner([&](CDlgExternalMatch& dialog) {
        // The template has to be selected before accept. It is found by the OID stored as item
        // data, so its place in the list does not matter.
        dialog.Templates().setCurrentIndex(dialog.Templates().findData(copies));
        AddFolder(dialog, m_outside, true);
        dialog.accept();
        return dialog.result();
    });
    ASSERT_TRUE(Update(32961).first);
    Command(32961);
    ASSERT_EQ(m_windows.size(), 1u);
    ASSERT_TRUE(m_windows[0]);
    const SResultEntry* entry = m_document->FindResultEntry(m_windows[0]->EntryId());
    ASSERT_NE(entry, nullptr);
    const std::vector<STQResultSetEntry>& entries = entry->ResultSet.Properties().Entries;
    // The recursive add brings in seven images, the fixture's six and copy.jpg. Those six have
    // pictures of their own, so one original is left with a match.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.front().Original.Oid, 0u);
    EXPECT_EQ(entries.front().Original.URI.WindowsPath(), Outside(u"inner/deep/copy.jpg"_qs));
    EXPECT_EQ(Matches(entry->ResultSet), std::vector<uint32_t>{original});
    EXPECT_EQ(IdleLocks(), 0);
}

TEST_F(ExternalMatchDocumentTest, CancelRunsNothing) {
    CTavoraDoc::Services().RunExternalMatch = &CDlgExternalMatch::RunForDocument;
    CDlgExternalMatch::SetRunner([&](CDlgExternalMatch& dialog) {
        // A folder is added before the reject, so the missing window comes from the cancel and not
        // from an empty list.
        AddFolder(dialog, m_outside, true);
        dialog.reject();
        return dialog.result();
    });
    Command(32961);
    EXPECT_TRUE(m_windows.empty());
    EXPECT_TRUE(m_matchStartAsked.empty());
}

TEST_F(ExternalMatchDocumentTest, ANewInteractiveSelectionAsksHowToRunWithTheOutsideFiles) {
    CTavoraDoc::Services().RunExternalMatch = &CDlgExternalMatch::RunForDocument;
    CDlgExternalMatch::SetRunner([&](CDlgExternalMatch& dialog) {
        AddFiles(dialog, {Outside(u"a.jpg"_qs)});
        dialog.accept();
        return dialog.result();
    });
    Command(32961);
    ASSERT_EQ(m_matchStartAsked.size(), 1u);
    EXPECT_TRUE(m_matchStartAsked.front().HasOriginals);
}

} // namespace

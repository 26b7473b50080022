/*
 * Builds on the result window fixture to open real windows whose originals list is a live
 * CRSOrgControl that tests can reach through a pointer. The constructor hooks the pane factory,
 * the command handler and the message box handler, so commands and boxes are recorded instead of
 * acted on or shown. SetUp then writes and scans the second folder and leaves one picture
 * unscanned. Tests build a result set from these files, open it with a selector, and only then use
 * the helpers that go through the list pointer.
 */
#pragma once

#include "match/ResultWndFixture.h"

#include "SelLimits.h"
#include "TQGroup.h"
#include "TQMemFile.h"
#include "match/RSOrgControl.h"
#include "shell/DocHint.h"

#include <QFile>

// The twelve photos and eight more in a second folder, result windows with the real
// originals list, and a result of six originals: "same-1.jpg" and "wide.jpg" with matches,
// "own-3.jpg" and "own-4.jpg" without, "more-1.jpg" of the second folder with a match and
// an original outside the database with a match.
class RSOrgControlFixture : public ResultWndFixture {
protected:
    RSOrgControlFixture() {
        SResultPaneFactory::Get().Originals = [this] {
            auto list = std::make_unique<CRSOrgControl>();
            // The returned unique_ptr owns the list; this keeps a plain pointer to the one created
            // last, so opening another window redirects the helpers to its list.
            m_org = list.get();
            return list;
        };
        m_previousCommands = CRSOrgControl::SetCommandHandler([this](CRSOrgControl&, uint32_t id, int code, CCmdUI* ui) {
            // Calls with another code or with a CCmdUI are state queries, so they are not
            // recorded, yet they too are answered with true.
            if (code == CN_COMMAND && !ui)
                m_commands.push_back(id);
            return true;
        });
        m_previousBox = TQMessageBox::SetHandler([this](const QString& text, uint32_t, uint32_t help) {
            // Text and help number are pushed together, so equal indexes in the two vectors belong
            // to the same box.
            m_boxes.push_back(text);
            m_boxHelp.push_back(help);
            return IDOK;
        });
    }
    ~RSOrgControlFixture() override {
        CRSOrgControl::SetCommandHandler(m_previousCommands);
        TQMessageBox::SetHandler(m_previousBox);
    }

    void SetUp() override {
        ResultWndFixture::SetUp();
        m_app->GetResourceCache().Load();
        m_more = m_env.Home() + u"/more"_qs;
        ASSERT_TRUE(QDir().mkpath(m_more));
        for (uint32_t seed = 1; seed <= 8; ++seed)
            WriteFile(m_more + u"/more-%1.jpg"_qs.arg(seed), fixtures::MakeJpeg(Picture(seed * 7919)));
        // The scan gives the eight files their OIDs, which MoreId looks up later; the files must
        // be written before it.
        ASSERT_EQ(Engine().ScanFolder(m_more, {u"*.jpg"_qs}, {}, 0, nullptr, 9), TQErr::Ok);
        const QString outside = m_env.Home() + u"/outside"_qs;
        ASSERT_TRUE(QDir().mkpath(outside));
        m_outside = outside + u"/visitor.jpg"_qs;
        // Written but not scanned, so the catalog has no entry for this picture and its original
        // is described by address alone.
        WriteFile(m_outside, fixtures::MakeJpeg(Picture(31)));
    }

    uint32_t MoreId(const QString& name) {
        CTQFolder folder;
        Engine().GetFolderProperties(m_more, folder);
        // The folder is looked up by address, media ID and serial together, so its properties are
        // read first.
        return Engine().LookupFile(name, Engine().LookupFolder(folder.URI(), folder.MediaID(), folder.MediaSerial()));
    }
    STQFileDescriptor MoreOriginal(const QString& name) {
        STQFileDescriptor file(MoreId(name), 0);
        Engine().GetFileURI(file.Oid, file.URI);
        Engine().GetFileFolder(file.Oid, file.FolderOid);
        return file;
    }
    void AddRecord(CTQResultSet& set, uint32_t number, const STQFileDescriptor& original,
                   std::initializer_list<const char16_t*> matches) {
        AddEntry(set, number, original, matches);
        // AddEntry has just appended the entry, so the last one is the record to complete.
        STQResultSetEntry& entry = set.Properties().Entries.back();
        // OID 0 means there is no catalog record to load; the file name from the address is then
        // all the entry gets.
        if (original.Oid != 0)
            Engine().GetFile(original.Oid, entry.File);
        else
            entry.File.Properties().Name = original.URI.FileName();
    }
    CTQResultSet SixOriginals() {
        CTQResultSet set;
        AddRecord(set, 1, Original(u"same-1.jpg"_qs), {u"same-2.jpg", u"same-3.jpg"});
        AddRecord(set, 2, Original(u"wide.jpg"_qs), {u"wide-half.jpg"});
        AddRecord(set, 3, Original(u"own-3.jpg"_qs), {});
        AddRecord(set, 4, Original(u"own-4.jpg"_qs), {});
        AddRecord(set, 5, MoreOriginal(u"more-1.jpg"_qs), {u"own-5.jpg"});
        AddRecord(set, 6, STQFileDescriptor(CTQURI(m_outside, false)), {u"own-6.jpg"});
        return set;
    }
    static CTQSelector Selector(bool originals, bool hideWithoutMatches) {
        CTQSelector selector;
        selector.Properties().NeedsOriginals = originals;
        SSelLimits limits;
        // Reset first, so that only the limit set below differs from the defaults.
        limits.Reset();
        limits.OnlyWithMatches = hideWithoutMatches ? 1 : 0;
        CTQMemFile stream(false, 0, 4096);
        limits.Store(&stream, true);
        // The limits travel inside the selector as a serialized feature stored under their key.
        selector.SetFeature(QString::fromUtf16(SSelLimits::Key), stream);
        return selector;
    }
    CResultWnd* OpenWith(const CTQResultSet& set, const CTQSelector& selector) {
        auto* client = dynamic_cast<CResultWndClient*>(m_document->OpenResultWindow(set, selector));
        // A null result or a window of another type both end here, so callers can test the
        // returned pointer.
        if (!client)
            return nullptr;
        CResultWnd& frame = client->Frame();
        frame.resize(800, 600);
        QCoreApplication::processEvents();
        return &frame;
    }
    CResultWnd* OpenSix() { return OpenWith(SixOriginals(), Selector(true, false)); }
    // The list's notification of a catalog change.
    void Notify(int32_t code, uint32_t id, uintptr_t param = 0) {
        CDocHint hint;
        hint.Class = 13;
        hint.Code = code;
        hint.Id = id;
        hint.Param = param;
        // The hint lives on the stack and is delivered by a direct call, so the list has handled
        // it when Notify returns; a window must have been opened before.
        m_org->OnDocumentUpdate(3, &hint);
    }
    // The entry numbers of the lines, in order.
    std::vector<uint32_t> Lines() const {
        std::vector<uint32_t> lines;
        // A line without an item is reported as 0, which keeps the vector's indexes equal to the
        // rows.
        for (int row = 0; row < m_org->GetCount(); ++row)
            lines.push_back(m_org->GetItem(row) ? m_org->GetItem(row)->EntryNumber : 0);
        return lines;
    }
    // Paints what is due and lets the view repaint.
    void Settle() {
        QCoreApplication::processEvents();
        // The second pass handles events that were posted as a result of the first.
        QCoreApplication::processEvents();
    }
    static void SetReadOnly(const QString& path, bool readOnly) {
        QFile::Permissions permissions = QFile::permissions(path);
        if (readOnly)
            permissions &= ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther);
        else
            permissions |= QFile::WriteOwner;
        QFile::setPermissions(path, permissions);
    }

    // Null until the factory has made a list; the window side owns it, so it must not be used
    // after that window is destroyed.
    CRSOrgControl* m_org = nullptr;
    QString m_more;
    QString m_outside;
    std::vector<uint32_t> m_commands;
    std::vector<QString> m_boxes;
    std::vector<uint32_t> m_boxHelp;

private:
    // The handlers found at construction, put back by the destructor so that later tests do not
    // call into a destroyed fixture.
    CRSOrgControl::CommandHandler m_previousCommands;
    TQMessageBox::Handler m_previousBox;
};

/*
 * Lets a test drive the FolderWatch dialog without a user, a real clock or the desktop's trash.
 * SetUp opens the document and redirects the trash; a test then prepares folders, categories,
 * templates and stored settings, and calls OpenDialog. From there it clicks controls by id, sends
 * messages as the monitor or the engine would, or moves the clock and fires the timer. The helpers
 * that touch controls or send messages use m_dialog unchecked, so OpenDialog must come first.
 */
#pragma once

#include "KSWindowMessageEvent.h"
#include "TQEngineNotification.h"
#include "TQGroup.h"
#include "TQSelector.h"
#include "WidgetCmdUI.h"
#include "document/TavoraDocSyncFixture.h"
#include "match/DlgFolderWatch.h"
#include "shell/ResultHistory.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <memory>
#include <optional>

// The dialog with the category popup answered by the test and a main window of the
// test's own.
class TestFolderWatch : public CDlgFolderWatch {
public:
    using CDlgFolderWatch::CDlgFolderWatch;

    // Without a value the popup counts as cancelled.
    std::optional<uint32_t> pick;
    QRect pickedAt;
    QWidget* main = nullptr;

protected:
    // The rectangle is recorded even for a cancelled popup, while category is left untouched then.
    bool PickCategory(const QRect& rect, uint32_t& category) override {
        pickedAt = rect;
        if (!pick)
            return false;
        category = *pick;
        return true;
    }
    QWidget* MainWindow() const override { return main; }
};

// An open database over folders of generated JPEGs, the FolderWatch dialog on it with
// the test's clock, its folder reports sent as the monitor posts them, and the trash a
// folder of the test's.
class FolderWatchFixture : public TavoraDocSyncFixture {
protected:
    // The document must be open before Engine() is used, because the engine is a member of it. The
    // trash function refuses before it records anything when m_trashWorks is false. Otherwise it
    // notes the name and calls m_onTrash while the file still exists, so a test can act just
    // before the removal.
    void SetUp() override {
        ASSERT_TRUE(OpenDocument());
        Engine().FileSys().SetTrash([this](const QString& path) {
            if (!m_trashWorks)
                return false;
            m_trashed.push_back(QFileInfo(path).fileName());
            if (m_onTrash)
                m_onTrash(path);
            return QFile::remove(path);
        });
    }
    // The dialog is built on the document and its engine, so it is destroyed here, ahead of the
    // fixture's members.
    void TearDown() override { m_dialog.reset(); }

    CTQWinEngine& Engine() { return m_document->m_WinEngine; }
    QString SettingsPath() { return SFolderWatchSettings::FilePath(Engine()); }

    // A folder with count pictures, catalogued; its OID.
    uint32_t CataloguedFolder(const QString& name, int count, int first = 0) {
        // The pictures must be on disk before the scan, which is what gives the folder and its
        // files their OIDs.
        WriteJpegs(Folder(name), count, first);
        EXPECT_EQ(Scan(Folder(name)), 10001u);
        return FolderOid(Folder(name));
    }
    uint32_t AddCategory(const QString& name) {
        CTQGroup group(Engine().Catalog().GenerateGroupOID());
        group.Name() = name;
        EXPECT_EQ(Engine().AddGroup(group), 10001u);
        return group.Oid();
    }
    uint32_t AddTemplate(const QString& name, bool matches) {
        CTQSelector selector;
        selector.Properties().Name = name;
        selector.Properties().NeedsOriginals = matches;
        EXPECT_EQ(Engine().AddSelectionTemplate(selector), 10001u);
        return selector.Oid();
    }
    // The settings of this database as the file keeps them, with the changes made.
    void StoreSettings(const std::function<void(SFolderWatchSettings&)>& change) {
        // Starts from a new record, not from the stored file, so a second call drops the changes
        // of the first. The database id is set before change runs, which lets a test store a
        // foreign one.
        SFolderWatchSettings settings;
        settings.DatabaseId = Engine().GetUniqueId();
        change(settings);
        ASSERT_TRUE(settings.Save(SettingsPath()));
    }
    SFolderWatchSettings StoredSettings() {
        SFolderWatchSettings settings;
        EXPECT_TRUE(settings.Load(SettingsPath(), Engine().GetUniqueId()));
        return settings;
    }

    // The clock and main window are set before OnInitDialog, so they are in place while the dialog
    // initialises. A second call destroys the earlier dialog, and references to it become invalid.
    TestFolderWatch& OpenDialog() {
        m_dialog = std::make_unique<TestFolderWatch>(Engine(), m_document);
        m_dialog->SetClock([this] { return m_now; });
        m_dialog->main = &m_main;
        m_main.show();
        m_dialog->OnInitDialog();
        m_dialog->show();
        return *m_dialog;
    }
    // Returns null both when no child has the id and when the child is not a T. A widget without
    // the property reads as 0, so 0 cannot be used to look up a control.
    template <class T = QWidget> T* Control(int32_t id) {
        for (QWidget* child : m_dialog->findChildren<QWidget*>())
            if (child->property("TQCtrlId").toInt() == id)
                return qobject_cast<T*>(child);
        return nullptr;
    }
    bool IsChecked(int32_t id) { return Control<QAbstractButton>(id)->isChecked(); }
    bool IsEnabled(int32_t id) {
        // The enabled state is brought up to date first; without this the button could still show
        // the state of an earlier update.
        CWidgetCmdUI::UpdateDialogControls(m_dialog.get(), m_dialog.get(), false);
        return Control(id)->isEnabled();
    }
    // Qt ignores click() on a disabled button, so a click without effect may mean that the control
    // was disabled.
    void Click(int32_t id) { Control<QAbstractButton>(id)->click(); }

    // The monitor's report of a changed folder.
    void Report(uint32_t folder) {
        KSWindowMessageEvent::Send(m_dialog.get(), CFileSystemMonitor::Message(), 0, intptr_t(folder));
    }
    // The note lives on this call's stack and is passed by address, so it is valid only until Send
    // returns. The result is -1 when Send yields no value.
    intptr_t Notify(uint32_t code, uint32_t value1, uint32_t value2, const QString& text) {
        STQEngineNotification note;
        note.Code = code;
        note.Value1 = value1;
        note.Value2 = value2;
        note.Text = text;
        return KSWindowMessageEvent::Send(m_dialog.get(), CTQWinEngine::TQWinEngineNotifyMessage, 0,
                                          intptr_t(&note))
            .value_or(-1);
    }
    // Time passes and the timer fires.
    void TickAfter(int64_t seconds) {
        // The clock moves before the timer fires, and the timer fires once however long the step
        // is.
        m_now += seconds;
        m_dialog->OnTimer();
    }
    std::vector<QString> ResultNames() {
        std::vector<QString> names;
        for (const auto& entry : m_document->GetResultHistory()->Entries())
            names.push_back(entry->Name);
        return names;
    }
    bool OnDisk(const QString& folder, const QString& name) { return QFile::exists(Folder(folder) + u'/' + name); }

    int64_t m_now = 1700000000;
    // Declared before m_dialog and so destroyed after it, since the dialog keeps a plain pointer
    // to this window.
    QWidget m_main;
    std::unique_ptr<TestFolderWatch> m_dialog;
    bool m_trashWorks = true;
    std::function<void(const QString& path)> m_onTrash;
    QStringList m_trashed;
};

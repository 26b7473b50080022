#pragma once

#include "GroupDialogFixture.h"
#include "KSWindowMessageEvent.h"
#include "TQFilterContainer.h"
#include "TQFilterStore.h"
#include "TQWnd.h"
#include "TQXMPDB.h"
#include "dialogs/DialogFilter.h"

#include <QTimer>
#include <algorithm>
#include <map>

// The thumbnail window as the filter editor sees it: it counts the preview messages and
// answers each by applying its container (whose interactive filter the dialog edits) to
// every file of the database.
class PreviewWindow : public QWidget {
public:
    PreviewWindow(CTQFilterContainer& container, std::vector<unsigned long> files)
        : m_container(container), m_files(std::move(files)) {}
    bool event(QEvent* e) override {
        if (e->type() != KSWindowMessageEvent::EventType())
            return QWidget::event(e);
        auto* message = static_cast<KSWindowMessageEvent*>(e);
        if (message->Message() == CDialogFilter::FilterMessage() && message->WParam() == 1) {
            ++previews;
            shown = m_files;
            results.push_back(m_container.Apply(shown, nullptr));
        }
        return true;
    }
    int previews = 0;
    std::vector<unsigned long> shown;
    std::vector<uint32_t> results;

private:
    CTQFilterContainer& m_container;
    std::vector<unsigned long> m_files;
};

// A database with named files, ratings and two categories; the interactive filter of a
// window's container, the window that previews it, and the filters the new database
// stores by default taken away.
class FilterDialogTest : public GroupDialogTest {
protected:
    void SetUp() override {
        GroupDialogTest::SetUp();
        if (HasFatalFailure())
            return;
        std::vector<CTQFilter> defaults;
        m_engine.Filters()->GetFilters(defaults);
        for (const CTQFilter& filter : defaults)
            m_engine.Filters()->DeleteFilter(filter.Name());
        m_container = std::make_unique<CTQFilterContainer>(&m_engine);
        m_container->Enable(true);
        m_container->EnableInteractive(true);
    }
    void TearDown() override {
        m_window.reset();
        m_container.reset();
        GroupDialogTest::TearDown();
    }
    uint32_t AddRated(const QString& name, int32_t rating) {
        const uint32_t oid = AddFile(name);
        SXMPRecord record(oid);
        record.rnk = rating;
        EXPECT_EQ(Core().XMPDB()->Set(record, false), 0);
        m_names[oid] = name;
        return oid;
    }
    CTQFilter& Interactive() { return *m_container->GetInterActiveFilter(); }
    PreviewWindow& Window() {
        std::vector<unsigned long> files;
        for (const auto& [oid, name] : m_names)
            files.push_back(oid);
        m_window = std::make_unique<PreviewWindow>(*m_container, files);
        return *m_window;
    }
    std::unique_ptr<CDialogFilter> Open(QObject* notify = nullptr) {
        auto dialog = std::make_unique<CDialogFilter>(&m_engine, &Interactive(), notify);
        dialog->OnInitDialog();
        return dialog;
    }
    static void SetAutoPreview(bool on) { CTQProfile::WriteInt(u"Settings\\Filter"_qs, u"AutoPreview"_qs, on ? 1 : 0); }
    // Fires the preview timer as its time running out does; false when it was not running.
    static bool FireTimer(CDialogFilter& dialog) {
        auto* timer = dialog.findChild<QTimer*>(u"100"_qs);
        if (!timer || !timer->isActive())
            return false;
        timer->stop();
        return QMetaObject::invokeMethod(timer, "timeout");
    }
    template <class T> static T& Control(CDialogFilter& dialog, uint32_t id) {
        T* control = qobject_cast<T*>(CTQWnd::GetDlgItem(&dialog, id));
        EXPECT_NE(control, nullptr) << id;
        return *control;
    }
    static QCheckBox& Box(CDialogFilter& dialog, uint32_t id) { return Control<QCheckBox>(dialog, id); }
    std::vector<QString> Names(const std::vector<unsigned long>& files) {
        std::vector<QString> names;
        for (unsigned long oid : files)
            names.push_back(m_names[uint32_t(oid)]);
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<QString> StoredNames() {
        std::vector<CTQFilter> filters;
        m_engine.Filters()->GetFilters(filters);
        std::vector<QString> names;
        for (const CTQFilter& filter : filters)
            names.push_back(filter.Name());
        return names;
    }

    std::unique_ptr<CTQFilterContainer> m_container;
    std::unique_ptr<PreviewWindow> m_window;
    std::map<uint32_t, QString> m_names;
};

#pragma once

#include "TQFileDescriptor.h"
#include "match/DualImagePane.h"
#include "match/RSContainerPane.h"
#include "match/RSFileInfoPane.h"
#include "match/RSOrgList.h"
#include "match/ResultWnd.h"
#include "shell/TQWorkspace.h"

#include <QPainter>
#include <QString>
#include <memory>
#include <vector>

// What the panes of a result window were told, in order, one line per call; descriptors
// as "oid:uri" ("0:" for an empty one).
struct SPaneLog {
    std::vector<QString> container;
    std::vector<QString> list;
    std::vector<QString> viewer;
    std::vector<QString> strip;
    std::vector<uint32_t> listCommands;
    std::vector<const CDocHint*> objects;
    void Clear() { *this = SPaneLog(); }

    static QString Of(const STQFileDescriptor& file) {
        return QString::number(file.Oid) + u':' + file.URI.AsString();
    }
};

// The matches pane: it keeps the focused match it is given and notes the rest.
class FakeContainer : public IRSContainer {
public:
    explicit FakeContainer(std::shared_ptr<SPaneLog> log) : m_keep(std::move(log)), m_log(*m_keep) { setFocusPolicy(Qt::StrongFocus); }
    void SetResultWnd(CResultWnd*) override {}
    int CreateContent() override { return 0; }
    void ApplyLayout(const CTQWorkspace&) override { m_log.container.push_back(u"apply"_qs); }
    void SaveLayout(CTQWorkspace& workspace) override {
        workspace.m_nDisplayMode3 = 7;
        m_log.container.push_back(u"save"_qs);
    }
    void ShowOriginal(uint32_t entry, bool clear) override {
        m_log.container.push_back(u"show %1 %2"_qs.arg(entry).arg(clear ? u"clear"_qs : u"keep"_qs));
    }
    uint32_t GetFocusedMatch() const override { return focused; }
    size_t GetSelectedMatches(std::vector<uint32_t>& files) const override {
        files = selected;
        return files.size();
    }
    void NextMatch() override { m_log.container.push_back(u"next"_qs); }
    void PreviousMatch() override { m_log.container.push_back(u"previous"_qs); }
    void OnDocumentUpdate(intptr_t hint, const CDocHint* object) override {
        m_log.container.push_back(u"hint %1"_qs.arg(hint));
        m_log.objects.push_back(object);
    }
    bool GetReferenceFile(STQFileDescriptor&) const override { return false; }
    bool IsResultSetEmpty() const override { return true; }

    uint32_t focused = 0;
    std::vector<uint32_t> selected;

private:
    // The panes may outlive the test's own members while the document closes.
    std::shared_ptr<SPaneLog> m_keep;
    SPaneLog& m_log;
};

// The originals list: showing a result selects its first entry, as the list does.
class FakeOrgControl : public IRSOrgControl {
public:
    explicit FakeOrgControl(std::shared_ptr<SPaneLog> log) : m_keep(std::move(log)), m_log(*m_keep) { setFocusPolicy(Qt::StrongFocus); }
    void Init(CTavoraDoc*, CResultWnd* window) override {
        m_window = window;
        m_log.list.push_back(u"init"_qs);
    }
    void ShowResult(uint32_t resultNumber) override {
        m_log.list.push_back(u"result %1"_qs.arg(resultNumber));
        if (m_window)
            m_window->SelectOriginal(1, false);
    }
    bool HasPrevious() const override { return hasPrevious; }
    void SelectPrevious() override { m_log.list.push_back(u"previous"_qs); }
    bool HasNext() const override { return hasNext; }
    void SelectNext() override { m_log.list.push_back(u"next"_qs); }
    void OnDocumentUpdate(intptr_t hint, const CDocHint*) override { m_log.list.push_back(u"hint %1"_qs.arg(hint)); }
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override {
        if (code == 0 && !ui)
            m_log.listCommands.push_back(id);
        return id == handled;
    }

    bool hasPrevious = false;
    bool hasNext = true;
    uint32_t handled = 32924;

private:
    // The panes may outlive the test's own members while the document closes.
    std::shared_ptr<SPaneLog> m_keep;
    SPaneLog& m_log;
    CResultWnd* m_window = nullptr;
};

class FakeViewer : public IDualImageView {
public:
    explicit FakeViewer(std::shared_ptr<SPaneLog> log) : m_keep(std::move(log)), m_log(*m_keep) {}
    void Attach(CTavoraDoc*, const CTQWorkspace&) override { m_log.viewer.push_back(u"attach"_qs); }
    void SaveLayout(CTQWorkspace&) override { m_log.viewer.push_back(u"save"_qs); }
    void SetViewMode(int32_t mode) override { m_log.viewer.push_back(u"mode %1"_qs.arg(mode)); }
    void RestoreViewMode() override { m_log.viewer.push_back(u"restore mode"_qs); }
    void SetLeftFile(const STQFileDescriptor& file) override { m_log.viewer.push_back(u"left "_qs + SPaneLog::Of(file)); }
    void SetRightFile(const STQFileDescriptor& file, bool fast) override {
        m_log.viewer.push_back((fast ? u"right fast "_qs : u"right "_qs) + SPaneLog::Of(file));
    }
    void OnDocumentUpdate(intptr_t hint, const CDocHint*) override { m_log.viewer.push_back(u"hint %1"_qs.arg(hint)); }
    bool OnCmdMsg(uint32_t, int, CCmdUI*) override { return false; }

private:
    // The panes may outlive the test's own members while the document closes.
    std::shared_ptr<SPaneLog> m_keep;
    SPaneLog& m_log;
};

// The strip paints itself dark so that a picture of the window shows where it is.
class FakeInfoStrip : public IRSFileInfoWnd {
public:
    static constexpr int Height = 40;
    explicit FakeInfoStrip(std::shared_ptr<SPaneLog> log) : m_keep(std::move(log)), m_log(*m_keep) {}
    void SetEngine(CTQWinEngine*) override {}
    void SetOriginal(const STQFileDescriptor& file) override { m_log.strip.push_back(u"original "_qs + SPaneLog::Of(file)); }
    void SetMatch(const STQFileDescriptor& file) override { m_log.strip.push_back(u"match "_qs + SPaneLog::Of(file)); }
    int GetHeight() const override { return Height; }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::darkBlue); }

private:
    // The panes may outlive the test's own members while the document closes.
    std::shared_ptr<SPaneLog> m_keep;
    SPaneLog& m_log;
};

/*
 * Supplies a small but complete criterion page for tests of the builder: three edits bound to a
 * record, which is stored after the common part that CPPSelBase handles. UpdateData moves values
 * between edits and record through DoDataExchange, while Load and Store move the record between
 * page and file. STestPageOptions lets a test make Reset or Store throw. The common part comes
 * first in both directions, so the two sequences must be changed together.
 */
#pragma once

#include "DataExchange.h"
#include "SelCoreData.h"
#include "TQException.h"
#include "TQMemFile.h"
#include "TQResultCodes.h"
#include "TQWnd.h"
#include "builder/PPSelBase.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QString>
#include <algorithm>
#include <array>

// The test criterion: a record of three fields (a lower and an upper number and a text)
// after the common part; the page refuses a lower number above the upper one.
struct STestSelRecord {
    int32_t Lower = 0;
    int32_t Upper = 100;
    QString Text;

    // Load reads the fields in this same order, so a field added here has to be added there at the
    // same place.
    void Store(CTQFile& file) const { file << uint16_t(16) << u"TST" << Lower << Upper << Text; }
    void Load(CTQFile& file) {
        // Version and tag are read to move the file past them; their values are not examined.
        uint16_t version = 0;
        QString tag;
        file >> version >> tag >> Lower >> Upper >> Text;
    }
};

// How a test page behaves beyond its record.
struct STestPageOptions {
    int height = 200;
    // Any code but Ok makes Reset throw it.
    uint32_t resetCode = TQErr::Ok;
    // Any code but 0 makes Store throw it before a byte is written.
    uint32_t storeThrows = 0;
    bool interactiveOnLoad = false;
};

class CTestSelPage : public CPPSelBase {
public:
    // The three ids must stay consecutive and in the order of the edits, because Edit() uses the
    // distance from LowerId as the index.
    static constexpr uint32_t LowerId = 1001;
    static constexpr uint32_t UpperId = 1002;
    static constexpr uint32_t TextId = 1003;
    static constexpr uint32_t RefusalText = 14000;

    CTestSelPage(QWidget* parent, QString key, QString title, STestPageOptions options)
        : CPPSelBase(130, parent), m_key(std::move(key)), m_title(std::move(title)), m_options(options) {
        resize(300, options.height);
        const std::array<uint32_t, 3> ids{LowerId, UpperId, TextId};
        for (size_t i = 0; i < m_edits.size(); ++i) {
            // The edits are members and also children of the page. Members are destroyed before
            // the QWidget base and then leave the parent's child list, so the parent does not
            // delete them a second time.
            m_edits[i].setParent(this);
            m_edits[i].setGeometry(10, 10 + int(i) * 30, 200, 24);
            CTQWnd::SetDlgCtrlID(&m_edits[i], ids[i]);
        }
    }

    // Like the pages with defaults in their controls, it resets itself once made.
    void OnInitDialog() override {
        CPPSelBase::OnInitDialog();
        const STestPageOptions options = m_options;
        // The reset code is put aside, so that a page told to fail its resets can still be made.
        // The options are restored afterwards and the counter returns to 0, so it shows the resets
        // that follow.
        m_options.resetCode = TQErr::Ok;
        Reset();
        m_options = options;
        resets = 0;
    }
    QString GetTitle() const override { return m_title; }
    QString GetKey() const override { return m_key; }
    uint32_t Reset() override {
        const uint32_t code = CPPSelBase::Reset();
        // Counted before the throw, so a failing reset counts too, while the record and the edits
        // keep their values.
        ++resets;
        if (m_options.resetCode != TQErr::Ok)
            TQ_THROW(m_options.resetCode, 0);
        m_record = STestSelRecord();
        UpdateData(false);
        return code;
    }
    void Load(CTQMemFile& file) override {
        CPPSelBase::Load(file);
        m_record.Load(file);
        UpdateData(false);
    }
    void Store(CTQMemFile& file) override {
        // Thrown ahead of UpdateData and the base, so the file and the record are left as they
        // were.
        if (m_options.storeThrows)
            TQ_THROW(m_options.storeThrows, 0);
        UpdateData(true);
        CPPSelBase::Store(file);
        m_record.Store(file);
    }

    // Whether a test page loaded from the feature stores exactly its bytes again: the
    // common part and the record, nothing after them.
    static bool StoresUnchanged(CTQMemFile& feature, SSelCoreData& common) {
        feature.Rewind();
        common.Load(&feature, false);
        STestSelRecord record;
        record.Load(feature);
        CTQMemFile out(false, 4096, 4096);
        common.Store(&out, false);
        record.Store(out);
        return SameData(feature, out);
    }
    void SetKeyAndTitle(QString key, QString title) {
        m_key = std::move(key);
        m_title = std::move(title);
    }
    QLineEdit& Edit(uint32_t id) { return m_edits.at(size_t(id - LowerId)); }
    SSelCoreData& Common() { return m_common; }
    STestSelRecord& Record() { return m_record; }
    STestPageOptions& Options() { return m_options; }
    int resets = 0;

protected:
    void DoDataExchange(CDataExchange& dx) override {
        DDX_Text(dx, Edit(LowerId), m_record.Lower);
        DDX_Text(dx, Edit(UpperId), m_record.Upper);
        DDX_Text(dx, Edit(TextId), m_record.Text);
        // Checked when saving, after both numbers have been read from the edits. Equal numbers
        // pass: 100 and 100 are accepted, 101 and 100 are refused.
        if (dx.m_bSaveAndValidate && m_record.Lower > m_record.Upper)
            FailValidation(dx, LowerId, RefusalText, true);
    }

private:
    QString m_key;
    QString m_title;
    STestPageOptions m_options;
    std::array<QLineEdit, 3> m_edits;
    STestSelRecord m_record;
};

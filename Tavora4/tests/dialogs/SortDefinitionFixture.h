/*
 * Sets up an engine database, a list of sort presets and a recorder for message boxes, and offers
 * helpers that drive CDlgSortDefinition the way a user would. The constructor makes the columns
 * and tags first and then the presets. Make hands these to a new dialog and starts it without
 * showing it. TypeFilter, Select and Choose then act on the dialog, while Texts and Names turn its
 * lists into strings to compare. Boxes the dialog raises end up in m_boxes and take their answers
 * from m_answers.
 */
#pragma once

#include "MainFrameFixture.h"
#include "QDLLogfile.h"
#include "StartupTestSupport.h"
#include "TQMessageBox.h"
#include "TQProfile.h"
#include "TQPropDB.h"
#include "TQResultCodes.h"
#include "TQTable.h"
#include "TQWinEngine.h"
#include "TempFolder.h"
#include "dialogs/DlgSortDefinition.h"

#include <QApplication>
#include <QTimer>
#include <deque>
#include <gtest/gtest.h>
#include <vector>

// One box the dialog showed: its text, style flags and help id.
struct SSortBox {
    QString text;
    uint32_t style = 0;
    uint32_t help = 0;
};

// A database with image-property columns, XMP tags in its full-text index and a working
// list of presets with two reserved ones and the standard one; boxes are recorded and
// answered from a queue (No when it is empty).
class SortDefinitionFixture : public MainFrameFixture {
protected:
    // EXPECT is used throughout because the ASSERT macros return from the function, which a
    // constructor doesn't allow.
    SortDefinitionFixture() {
        // Every test starts without a stored filter.
        CTQProfile::Remove(u"Settings\\SortDef"_qs, u"Filter"_qs);
        EXPECT_TRUE(m_log.Open(m_dir.Path(u"engine.log"), 9));
        m_engine.SetLogFile(&m_log);
        CTQEngine::STQCreateInfo info;
        info.Path = m_dir.Path(u"db.tqd4");
        EXPECT_EQ(m_engine.Create(info, {}, QString()), TQErr::Ok);
        // Two of the three names contain "Date", as do two of the tags below, so a filter can
        // match some entries and leave others out.
        for (const QString& name : {u"ShootDate"_qs, u"Rating"_qs, u"UpdateDates"_qs}) {
            CTQTable::STQColumn column;
            column.name = name;
            EXPECT_EQ(m_engine.GetPropertyDatabase()->TableAddColumn(CTQPropDB::ImageSet, column), TQErr::Ok);
        }
        for (const QString& tag : {u"exif:DateTimeOriginal"_qs, u"dc:subject[1]"_qs, u"dc:subject[2]"_qs,
                                   u"xmp:CreateDate"_qs, u"dc:title"_qs})
            EXPECT_EQ(m_engine.SetXMPFTI(1, tag, u"x"_qs, u"x"_qs), TQErr::Ok);
        // Has to be read before the working list is built, as the list takes a copy of it at index
        // 3.
        m_engine.GetStandardSortDefinition(m_standard);
        m_working = {Preset(u"Light table"_qs, {{11, 0}}), Preset(u"By shot"_qs, {{13, 1}, {1, 0}}),
                     Preset(u"Date"_qs, {{1, 0}}), m_standard, Preset(u"Manual 2"_qs, {{11, 0}, {1, 0}})};
        CTQTable table;
        EXPECT_EQ(m_engine.GetImagePropertiesTable(table), TQErr::Ok);
        for (const STQTableColumn& column : table.Columns())
            if (column.name == u"ShootDate"_qs)
                m_shootDateId = column.columnOid;
        // The handler refers to this fixture, so the destructor has to put the previous one back.
        // Answers are used in the order they were queued.
        m_previousBox = TQMessageBox::SetHandler([this](const QString& text, uint32_t style, uint32_t help) {
            m_boxes.push_back({text, style, help});
            if (m_answers.empty())
                return IDNO;
            const int answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        });
    }
    ~SortDefinitionFixture() override {
        TQMessageBox::SetHandler(m_previousBox);
        m_engine.Close();
    }

    // Each pair is an attribute and its order, and the pairs keep their sequence: {{13, 1}, {1,
    // 0}} sorts by attribute 13 first and then by 1.
    static CTQSortDefinition Preset(const QString& name, std::initializer_list<std::pair<int32_t, int>> criteria) {
        CTQSortDefinition definition;
        definition.Name() = name;
        for (const auto& [type, order] : criteria) {
            STQSortItemDefinition& item = definition.Items().emplace_back();
            item.Attribute = type;
            item.Order = STQSortItemDefinition::ESortOrder(order);
        }
        return definition;
    }

    // The dialog over the working list, started as showing it starts it.
    std::unique_ptr<CDlgSortDefinition> Make() {
        auto dialog = std::make_unique<CDlgSortDefinition>(m_engine, u"Holidays"_qs);
        // The presets have to be in place before OnInitDialog. They are copied, so m_working still
        // holds the initial state for comparison.
        dialog->SortDefinitions() = m_working;
        dialog->OnInitDialog();
        return dialog;
    }

    // The filter typed and its timer run out.
    static bool TypeFilter(CDlgSortDefinition& dialog, const QString& text) {
        dialog.Filter().setText(text);
        auto* timer = dialog.findChild<QTimer*>(u"1"_qs);
        // Returns false unless the text started a single-shot timer of 500 ms, which is found by
        // its object name "1".
        if (!timer || !timer->isActive() || !timer->isSingleShot() || timer->interval() != 500)
            return false;
        // Stopped first, so that it can't fire a second time later; the signal is then raised by
        // hand without waiting.
        timer->stop();
        return QMetaObject::invokeMethod(timer, "timeout");
    }
    static QStringList Texts(const CSDListBox& list) {
        QStringList texts;
        for (const SSortFieldItem& item : list.Items())
            texts << item.text;
        return texts;
    }
    static QStringList Names(const std::vector<CTQSortDefinition>& list) {
        QStringList names;
        for (const CTQSortDefinition& definition : list)
            names << definition.Name();
        return names;
    }
    static void Select(CSDListBox& list, const QString& text) { list.SelectRow(list.FindText(text)); }
    // Chooses the preset in the combo as the user does.
    static void Choose(CDlgSortDefinition& dialog, const QString& name) {
        const int entry = dialog.Presets().findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        ASSERT_GE(entry, 0) << name.toStdString();
        dialog.Presets().setCurrentIndex(entry);
        // Setting the index from code doesn't send the signal a combo box gives for a user's
        // choice, so the handler is called directly.
        dialog.OnPresetSelected(entry);
    }
    QString LogText() {
        // Flushed first, so that lines still buffered are in the file when it is read.
        m_log.Flush();
        return ReadLogFile(m_dir.Path(u"engine.log"));
    }

    // Members are destroyed in reverse order, so the engine goes before its log, and the folder
    // with their files goes after both.
    TempFolder m_dir;
    CQDLLogfile m_log;
    CTQWinEngine m_engine;
    CTQSortDefinition m_standard;
    std::vector<CTQSortDefinition> m_working;
    uint32_t m_shootDateId = 0;
    std::vector<SSortBox> m_boxes;
    std::deque<int> m_answers;
    TQMessageBox::Handler m_previousBox;
};

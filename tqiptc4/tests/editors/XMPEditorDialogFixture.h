/*
 * Runs the real editor dialog without a modal window ever waiting for a user. SetUp loads the
 * packet and installs the two handlers, Open builds the dialog over that data, and Command sends
 * it commands. The handlers log each request and answer from m_answers and m_chosenFile, so a test
 * fills these before the command that asks. The dialog works on pointers to the fixture's data and
 * has to be destroyed before that data is shut down. ShownValues reads what the grid displays and
 * Field what the data holds, so a test can compare the two.
 */
#pragma once

// The XMP editor's dialog over a JPEG with a typical packet, an IPTC record over the
// shipped descriptors, a profile and a schema folder of the test's own, and the message
// boxes and file dialogs answered by the test.

#include "TQCmdUI.h"
#include "TQFileDialog.h"
#include "TQIPTC.h"
#include "TQMessageBox.h"
#include "TQProfile.h"
#include "TQXMP.h"
#include "TQXMPTestSupport.h"
#include "TempFolder.h"
#include "XMPGridFixtures.h"
#include "editors/xmp/DlgXMPEditor.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

struct SShownBox {
    QString text;
    uint32_t style;
};

class XMPEditorDialogTest : public ::testing::Test {
protected:
    using CDlgXMPEditor = tqeditors::CDlgXMPEditor;
    using CXMPWnd = tqeditors::CXMPWnd;

    void SetUp() override {
        CTQProfile::SetFile(m_folder.Path(u"profile.conf"));
        ASSERT_EQ(m_iptc.Initialize(QStringLiteral(TQIPTC_TAGS_FOLDER), m_folder.Folder()), CIPTC::eOK);
        m_schemaFolder = m_folder.Path(u"schema");
        QDir().mkpath(m_schemaFolder);
        // The editor gets a copy of the schema file, so a test that changes it leaves the shipped
        // one alone. QFile::copy doesn't create folders, hence the mkpath before it.
        QFile::copy(QStringLiteral(TQIPTC_TAGS_FOLDER "/") + CDlgXMPEditor::SchemaFileName(),
                    m_schemaFolder + u'/' + CDlgXMPEditor::SchemaFileName());
        m_image = m_folder.Path(u"harbour.jpg");
        WriteFile(m_image, xmpfixtures::WithXmp(exiffixtures::PlainJpeg(), xmpgrid::kTypical));
        bool loaded = false;
        ASSERT_EQ(m_xmp.LoadFile(m_image, QString(), false, &loaded, 0), CTQXMP::eOK);
        ASSERT_TRUE(loaded);
        m_oldBox = TQMessageBox::SetHandler([this](const QString& text, uint32_t style, uint32_t) {
            m_boxes.push_back({text, style});
            // With no answer queued, a box with only an OK button gets IDOK and any other gets
            // IDNO, so an unplanned question is declined. The mask strips the icon bits from the
            // style. A queued answer is used up by whichever box comes next, plain OK boxes
            // included.
            if (m_answers.empty())
                return (style & MB_TYPEMASK) == MB_OK ? IDOK : IDNO;
            const int answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        });
        m_oldFiles = TQFileDialog::SetHandler([this](TQFileDialog& dialog) {
            m_fileDialogFolders.push_back(dialog.directory().absolutePath());
            m_fileDialogSaves.push_back(dialog.acceptMode() == QFileDialog::AcceptSave);
            if (m_chosenFile.isEmpty())
                return int(QDialog::Rejected);
            dialog.selectFile(m_chosenFile);
            return int(QDialog::Accepted);
        });
    }
    void TearDown() override {
        // The dialog goes first, while the handlers and the IPTC record it uses are still in
        // place.
        m_dialog.reset();
        TQMessageBox::SetHandler(m_oldBox);
        TQFileDialog::SetHandler(m_oldFiles);
        m_iptc.ShutDown();
        CTQProfile::SetFile(QString());
    }

    // The dialog shown over files selected files.
    CDlgXMPEditor& Open(size_t files = 1, QWidget* parent = nullptr) {
        // The old dialog is destroyed before the new one is built, so two never share the data. A
        // reference from an earlier Open is dead after this. Three files give the ids 1, 2 and 3,
        // but the metadata behind them is the same m_xmp.
        m_dialog.reset();
        std::vector<uint32_t> oids(files);
        for (size_t i = 0; i < files; ++i)
            oids[i] = uint32_t(i + 1);
        m_dialog = std::make_unique<CDlgXMPEditor>(m_schemaFolder, &m_xmp, &m_iptc, false, oids, 1, parent);
        m_dialog->show();
        return *m_dialog;
    }
    void Command(uint32_t id) { m_dialog->OnCmdMsg(id, CN_COMMAND, nullptr); }

    // The value rows the grid shows, as "path=value".
    std::vector<std::string> ShownValues() const {
        std::vector<std::string> values;
        CXMPWnd& grid = *m_dialog->Grid();
        // Starting at FixedRows skips the header rows, and only KindValue records are listed. The
        // first keyword appears as "dc:subject[1]=red".
        for (int32_t row = grid.FixedRows(); row < grid.Rows(); ++row)
            if (const tqeditors::SXMPGridRow* record = grid.FindRowRecord(row, CXMPWnd::Bounded);
                record && record->kind == tqeditors::SXMPGridRow::KindValue)
                values.push_back(record->path + '=' + grid.TextMatrix(row, 1).toStdString());
        return values;
    }
    // Returns the first row with this path, whatever its kind or schema, or -1 when the grid has
    // none.
    int32_t RowOf(const std::string& path) const {
        CXMPWnd& grid = *m_dialog->Grid();
        for (int32_t row = grid.FixedRows(); row < grid.Rows(); ++row)
            if (const tqeditors::SXMPGridRow* record = grid.FindRowRecord(row, CXMPWnd::Bounded);
                record && record->path == path)
                return row;
        return -1;
    }
    // The grid's own edit: the keyword "red" deleted.
    void DeleteRed() {
        const int32_t row = RowOf("dc:subject[1]");
        ASSERT_GT(row, 0);
        // The delete command carries no row, so the row must be made current first.
        m_dialog->Grid()->SetRow(row);
        Command(CXMPWnd::IdDelete);
        ASSERT_TRUE(m_dialog->Grid()->ModifiedFlag());
    }
    std::string Field(const std::string& ns, const char* path) const {
        std::string value;
        // The marker tells a missing field from one that is present but empty.
        return m_xmp.GetField(ns, path, value) == 0 ? value : "<none>";
    }
    // Types into the filter as a user does, key by key, without the event loop between.
    static void Type(QLineEdit& edit, const QString& text) {
        edit.setFocus();
        // No events are processed between the letters, so the filter timer can't fire until the
        // caller waits. Typing "red" reports r, re and red.
        for (const QChar c : text) {
            edit.insert(c);
            emit edit.textEdited(edit.text());
        }
    }
public:
    void WaitForFilter() {
        // Waiting runs the event loop, which lets the timer fire. If the timer isn't running, this
        // returns at once.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !m_dialog->FilterTimer()->isActive(); }, 5000));
    }
protected:
    std::vector<QString> BoxTexts() const {
        std::vector<QString> texts;
        for (const SShownBox& box : m_boxes)
            texts.push_back(box.text);
        return texts;
    }

    TempFolder m_folder;
    CIPTC m_iptc;
    CTQXMP m_xmp;
    QString m_schemaFolder;
    QString m_image;
    // Declared after the data it points to, so it is also destroyed before that data.
    std::unique_ptr<CDlgXMPEditor> m_dialog;
    TQMessageBox::Handler m_oldBox;
    TQFileDialog::Handler m_oldFiles;
    std::vector<SShownBox> m_boxes;
    std::deque<int> m_answers;
    // Empty means the file dialog is cancelled. Unlike m_answers it isn't used up, so it answers
    // every later file dialog until changed.
    QString m_chosenFile;
    // Entry i here and in m_fileDialogSaves describe the same file dialog.
    std::vector<QString> m_fileDialogFolders;
    std::vector<bool> m_fileDialogSaves;
};

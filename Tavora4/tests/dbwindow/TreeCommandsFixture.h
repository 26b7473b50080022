#pragma once

#include "RepoTreeFixture.h"

#include "TQCmdUI.h"
#include "TQMessageBox.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <deque>

// The folder tree over real folders below the test's folder of pictures, its commands
// routed as the folder window routes them, and every message box recorded and answered
// from a list (No once the list is empty).
class TreeCommandsFixture : public RepoTreeFixture {
protected:
    struct SBox {
        QString text;
        uint32_t style = 0;
        uint32_t help = 0;
    };

    void SetUp() override {
        RepoTreeFixture::SetUp();
        m_previous = TQMessageBox::SetHandler([this](const QString& text, uint32_t style, uint32_t help) {
            boxes.push_back({text, style, help});
            if (answers.empty())
                return IDNO;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
        m_host.route = [this](uint32_t id, int code, CCmdUI* ui) { return m_tree && m_tree->OnCmdMsg(id, code, ui); };
    }
    void TearDown() override {
        TQMessageBox::SetHandler(m_previous);
        RepoTreeFixture::TearDown();
    }

    // A directory below the folder of pictures, made on disk and catalogued with its
    // medium under its parent.
    uint32_t MakeFolder(const QString& relative, uint32_t parent) {
        const QString path = m_pictures.Folder() + u'/' + relative;
        EXPECT_TRUE(QDir().mkpath(path));
        return Catalogue(path, parent);
    }
    uint32_t Catalogue(const QString& path, uint32_t parent) {
        CTQFolder record;
        EXPECT_EQ(m_engine.AddFolder(CTQURI(path, true), record), TQErr::Ok) << path.toStdString();
        EXPECT_EQ(record.ParentFolder(), parent);
        return record.Oid();
    }
    bool OnDisk(const QString& relative) const { return QDir(m_pictures.Folder() + u'/' + relative).exists(); }
    // The last path elements of the folder's child records, sorted.
    QStringList ChildNames(uint32_t folder) {
        QStringList names;
        const CTQFolder record = Folder(folder);
        for (uint32_t child : record.Children())
            names << Folder(child).URI().LastName();
        names.sort();
        return names;
    }
    bool Enabled(uint32_t id) {
        CCmdUI ui;
        EXPECT_TRUE(m_tree->OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui)) << id;
        return ui.IsEnabled();
    }
    void Run(uint32_t id) { EXPECT_TRUE(m_tree->OnCmdMsg(id, CN_COMMAND, nullptr)) << id; }
    // Types the text into the open label editor and presses the key.
    void Type(const QString& text, Qt::Key key = Qt::Key_Return) {
        QLineEdit* editor = m_tree->LabelEditor();
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QTest::keyClick(editor, key);
    }
    QStringList Actions() const { return m_host.Calls(u"action"_qs); }

    std::vector<SBox> boxes;
    std::deque<int> answers;

private:
    TQMessageBox::Handler m_previous;
};

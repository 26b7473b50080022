#pragma once

#include "GeneratedJpegs.h"
#include "ImgFixtures.h"
#include "TQCmdUI.h"
#include "TQException.h"
#include "TQFolder.h"
#include "TQImgEngine.h"
#include "WidgetCmdUI.h"
#include "document/SelectionRunFixture.h"
#include "match/DlgExternalMatch.h"
#include "match/DlgExternalMatchSelFolder.h"

#include <QDir>
#include <deque>
#include <functional>
#include <optional>
#include <set>

// The external-match dialog with its disk side open to faults: a folder that cannot be
// listed, and a call made as each folder is listed (which may throw).
class DiskFaultDialog : public CDlgExternalMatch {
public:
    using CDlgExternalMatch::CDlgExternalMatch;

    QString unreadable;
    std::function<void(const QString& folder)> onList;
    // The template reads that fail: the list (0) or one template; a throwing read.
    std::optional<uint32_t> failingTemplate;
    bool throwOnTemplate = false;

protected:
    uint32_t ReadTemplateList(std::vector<uint32_t>& oids) override {
        if (failingTemplate == 0u)
            return TQErr::Framework;
        return CDlgExternalMatch::ReadTemplateList(oids);
    }
    uint32_t ReadTemplate(uint32_t oid, CTQSelector& selector) override {
        if (throwOnTemplate)
            throw CTQException(10203, 0, QString::fromLatin1(__FILE__), __LINE__);
        if (failingTemplate == oid)
            return TQErr::NotFound;
        return CDlgExternalMatch::ReadTemplate(oid, selector);
    }
    bool ListImages(const CTQURI& folder, std::vector<QString>& names) override {
        if (onList)
            onList(folder.WindowsPath());
        if (!unreadable.isEmpty() && folder.WindowsPath() == unreadable)
            return false;
        return CDlgExternalMatch::ListImages(folder, names);
    }
};

// An open database with a catalogued folder of ten generated JPEGs and, outside it, a tree
// of three levels: "outside" with two images, a text file and "IMG.JPG", "outside/inner"
// with one image and "outside/inner/deep" with two. The folder picker and the file dialog
// answer from queues of the test; the message boxes are recorded.
class ExternalMatchFixture : public SelectionRunFixture {
protected:
    struct SFolderAnswer {
        QString text;
        bool recursive = false;
        bool accept = true;
    };

    void SetUp() override {
        SelectionRunFixture::SetUp();
        m_catalog = m_env.Home() + u"/catalog"_qs;
        ASSERT_TRUE(WriteGeneratedJpegs(m_catalog, 10));
        ASSERT_EQ(Engine().ScanFolder(m_catalog, {u"*.jpg"_qs}, {}, 0, nullptr, 9), TQErr::Ok);
        // In the catalogued folder, but written after its scan.
        WriteFile(Catalogued(u"late.jpg"_qs), fixtures::MakeJpeg(fixtures::Pattern(20, 20)));
        m_outside = m_env.Home() + u"/outside"_qs;
        ASSERT_TRUE(QDir().mkpath(m_outside + u"/inner/deep"_qs));
        const QString images[] = {u"b.jpg"_qs, u"a.jpg"_qs, u"IMG.JPG"_qs, u"inner/c.jpg"_qs,
                                  u"inner/deep/d.jpg"_qs, u"inner/deep/e.jpg"_qs};
        // Each image of its own, so that none is a copy of another.
        for (int i = 0; i < int(std::size(images)); ++i)
            WriteFile(Outside(images[i]), fixtures::MakeJpeg(fixtures::Pattern(24 + i, 16)));
        WriteFile(Outside(u"notes.txt"_qs), "not an image");
        m_previousFolder = CDlgExternalMatchSelFolder::SetRunner([this](CDlgExternalMatchSelFolder& dialog) {
            m_folderStarts.push_back(dialog.PathEdit().text());
            if (m_folderAnswers.empty())
                return int(QDialog::Rejected);
            const SFolderAnswer answer = m_folderAnswers.front();
            m_folderAnswers.pop_front();
            dialog.PathEdit().setText(answer.text);
            dialog.RecursiveBox().setChecked(answer.recursive);
            if (!answer.accept || !dialog.OKButton().isEnabled())
                return int(QDialog::Rejected);
            dialog.accept();
            return int(QDialog::Accepted);
        });
        m_previousFiles = CDlgExternalMatch::SetFilesChooser([this](QWidget*, CDlgExternalMatch::SFilesRequest& request) {
            m_fileStarts.push_back(request);
            if (m_fileAnswers.empty())
                return false;
            request.Files = m_fileAnswers.front();
            m_fileAnswers.pop_front();
            return true;
        });
    }
    void TearDown() override {
        CDlgExternalMatchSelFolder::SetRunner(m_previousFolder);
        CDlgExternalMatch::SetFilesChooser(m_previousFiles);
        CDlgExternalMatch::SetRunner({});
        SelectionRunFixture::TearDown();
    }

    QString Catalogued(const QString& name) const { return m_catalog + u'/' + name; }
    QString Outside(const QString& name) const { return m_outside + u'/' + name; }

    std::unique_ptr<DiskFaultDialog> OpenDialog() {
        auto dialog = std::make_unique<DiskFaultDialog>(&Engine(), nullptr);
        dialog->OnInitDialog();
        return dialog;
    }
    void AddFolder(CDlgExternalMatch& dialog, const QString& folder, bool recursive) {
        m_folderAnswers.push_back({folder, recursive, true});
        dialog.OnAddFolder();
    }
    void AddFiles(CDlgExternalMatch& dialog, const QStringList& files) {
        m_fileAnswers.push_back(files);
        dialog.OnAddFiles();
    }
    // Whether the button shows enabled after the dialog's update before a message.
    static bool Enabled(CDlgExternalMatch& dialog, QPushButton& button) {
        CWidgetCmdUI::UpdateDialogControls(&dialog, &dialog, false);
        return button.isEnabled();
    }
    // The local paths of the descriptors, in order.
    static QStringList Paths(const CDlgExternalMatch& dialog) {
        QStringList paths;
        for (const STQFileDescriptor& descriptor : dialog.GetDescriptors())
            paths << descriptor.URI.WindowsPath();
        return paths;
    }
    uint32_t CatalogFolderOid() {
        CTQFolder folder;
        Engine().GetFolderProperties(m_catalog, folder);
        return Engine().LookupFolder(folder.URI(), folder.MediaID(), folder.MediaSerial());
    }
    uint32_t AddTemplate(const QString& name, bool matches) {
        CTQSelector selector = CTavoraDoc::BuildSearchSelector(34218);
        selector.Properties().Name = name;
        selector.Properties().NeedsOriginals = matches;
        EXPECT_EQ(Engine().AddSelectionTemplate(selector), TQErr::Ok) << name.toStdString();
        return selector.Oid();
    }

    QString m_catalog;
    QString m_outside;
    std::deque<SFolderAnswer> m_folderAnswers;
    std::deque<QStringList> m_fileAnswers;
    QStringList m_folderStarts;
    std::vector<CDlgExternalMatch::SFilesRequest> m_fileStarts;
    CDlgExternalMatchSelFolder::Runner m_previousFolder;
    CDlgExternalMatch::FilesChooser m_previousFiles;
};

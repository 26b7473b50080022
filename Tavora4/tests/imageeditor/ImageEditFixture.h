#pragma once

#include "ImageContainerFixture.h"
#include "LBitmapWindow.h"
#include "TQFileFunctions.h"
#include "TQMessageBox.h"
#include "TempFolder.h"

#include <QDir>
#include <deque>

// A message box as the editor showed it.
struct SShownBox {
    QString text;
    uint32_t style;
    uint32_t help;
};

// The container of ImageContainerFixture with the temporary folder inside the test's own
// folder, the message boxes recorded and answered, and pictures of each kind the editor
// keeps: 24-bit colour, 8-bit grey and 32-bit colour.
class ImageEditFixture : public ImageContainerFixture {
protected:
    void SetUp() override {
        m_oldTmp = qgetenv("TMPDIR");
        ASSERT_TRUE(QDir().mkpath(m_tmp.Path(u"tmp")));
        qputenv("TMPDIR", QFile::encodeName(m_tmp.Path(u"tmp")));
        m_oldBox = TQMessageBox::SetHandler([this](const QString& text, uint32_t style, uint32_t help) {
            boxes.push_back({text, style, help});
            if (answers.empty())
                return (style & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        });
        ImageContainerFixture::SetUp();
        // A run of many tests in one process keeps the first private folder it made; the
        // copies counted are then those this test made.
        m_ownFolder = GetTempFolder().startsWith(m_tmp.Folder());
        m_earlier = AllCopies();
    }
    void TearDown() override {
        ImageContainerFixture::TearDown();
        TQMessageBox::SetHandler(m_oldBox);
        if (m_oldTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_oldTmp);
    }

    // The 800 x 600 picture at a depth: 24 and 32 bits in colour, 8 bits grey.
    static LBitmap PictureAt(int bits) {
        LBitmap bitmap = Picture();
        if (bits == 8)
            EXPECT_EQ(bitmap.GrayScale(8), LBase::Success);
        else
            EXPECT_EQ(bitmap.ColorRes(bits, LBitmapBase::OrderBGR), LBase::Success);
        return bitmap;
    }
    void Show(const LBitmap& bitmap) {
        Vova().Load(bitmap);
        host.calls.clear();
    }
    // The undo copies this test left waiting in the temporary folder.
    QStringList TempCopies() const {
        QStringList copies = AllCopies();
        copies.removeIf([this](const QString& name) { return m_earlier.contains(name); });
        return copies;
    }
    // The temporary folder is this test's own, not one an earlier test of the process made.
    bool OwnTempFolder() const { return m_ownFolder; }
    CCmdUI UndoItem() { return Update(CTQImgUndoManager::CmdEditUndo); }
    const QImage& Shown() { return Vova().Bitmap().Image(); }

    std::vector<SShownBox> boxes;
    std::deque<int> answers;
    TempFolder m_tmp;

private:
    static QStringList AllCopies() {
        const QString folder = GetTempFolder();
        return folder.isEmpty() ? QStringList() : QDir(folder).entryList({u"TQT*"_qs}, QDir::Files);
    }

    bool m_ownFolder = false;
    QStringList m_earlier;
    QByteArray m_oldTmp;
    TQMessageBox::Handler m_oldBox;
};

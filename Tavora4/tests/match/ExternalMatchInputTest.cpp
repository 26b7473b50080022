#include "ExternalMatchFixture.h"

#include <QFile>
#include <QScopeGuard>
#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace {

class ExternalMatchInputTest : public ExternalMatchFixture {
protected:
    // Whether the local path the descriptor names opens as a file.
    static bool Opens(const STQFileDescriptor& descriptor) {
        const int fd = ::open(QFile::encodeName(descriptor.URI.WindowsPath()).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        ::close(fd);
        return true;
    }
};

TEST_F(ExternalMatchInputTest, ALinkLoopAndAnUnreadableFolderEndWithTheReadableFiles) {
    ASSERT_EQ(::symlink("..", QFile::encodeName(Outside(u"inner/deep/up"_qs)).constData()), 0);
    ASSERT_EQ(::symlink(".", QFile::encodeName(Outside(u"self"_qs)).constData()), 0);
    auto dialog = OpenDialog();
    dialog->unreadable = m_outside + u"/inner/"_qs;
    AddFolder(*dialog, m_outside, true);
    AddFolder(*dialog, m_outside + u"/inner/deep"_qs, true);
    dialog->accept();
    QStringList paths = Paths(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // The unreadable folder keeps its own files and those below it out; the deep folder
    // added by itself is read.
    EXPECT_FALSE(paths.contains(Outside(u"inner/c.jpg"_qs)));
    EXPECT_TRUE(paths.contains(Outside(u"a.jpg"_qs)));
    EXPECT_TRUE(paths.contains(Outside(u"inner/deep/d.jpg"_qs)));
    EXPECT_LE(paths.size(), 64);
    for (const STQFileDescriptor& descriptor : dialog->GetDescriptors())
        EXPECT_TRUE(Opens(descriptor)) << descriptor.URI.WindowsPath().toStdString();
}

TEST_F(ExternalMatchInputTest, OddNamesBecomeAddressesThatNameTheirFiles) {
    const QByteArray folder = QFile::encodeName(m_outside + u"/inner/deep/"_qs);
    const QByteArray jpeg = fixtures::MakeJpeg(fixtures::Pattern(8, 8));
    const struct {
        QByteArray name;
        bool named;
    } cases[] = {
        {"new\nline.jpg", true},
        {"tab\there.jpg", true},
        {"back\\slash.jpg", true},
        {"caf\xc3\xa9.jpg", true},
        // The folder listing decodes names as UTF-8 text: bytes that are none come back
        // as replacement characters, which name another file.
        {"bad\xff\xfe.jpg", false},
        {"half\xe2\x82.jpg", false},
    };
    for (const auto& c : cases) {
        const int fd = ::open((folder + c.name).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0) << c.name.toStdString();
        ASSERT_EQ(::write(fd, jpeg.constData(), size_t(jpeg.size())), jpeg.size());
        ::close(fd);
    }
    // Qt cannot remove what it cannot name: the test does.
    const auto removed = qScopeGuard([&] {
        for (const auto& c : cases)
            ::unlink((folder + c.name).constData());
    });
    auto dialog = OpenDialog();
    AddFolder(*dialog, m_outside + u"/inner/deep"_qs, false);
    dialog->accept();
    EXPECT_EQ(dialog->GetDescriptors().size(), 2u + std::size(cases));
    int named = 0;
    for (const STQFileDescriptor& descriptor : dialog->GetDescriptors()) {
        SCOPED_TRACE(descriptor.URI.WindowsPath().toStdString());
        EXPECT_EQ(CTQURI(descriptor.URI.WindowsPath(), false), descriptor.URI);
        named += Opens(descriptor);
    }
    const auto expected = std::count_if(std::begin(cases), std::end(cases), [](const auto& c) { return c.named; });
    EXPECT_EQ(named, 2 + expected);
}

} // namespace

#include "AccessorFixture.h"
#include "TQFolderFileNames.h"

#include <QFile>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A folder "r" with files of several kinds (two-part and non-ASCII extensions among them),
// a sub-folder with an image of its own, and entries that look like images before their
// stat: links to a file, to a folder and to nothing, a folder and a pipe named like
// images, a name that is not valid UTF-8.
class FolderFileNamesTest : public AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        m_root = Path(u"fixed/r");
        ASSERT_TRUE(QDir().mkpath(m_root + u"/sub"_qs));
        ASSERT_TRUE(QDir().mkpath(m_root + u"/folder.jpg"_qs));
        for (const char16_t* file : {u"1.jpg", u"2.JPG", u"3.png", u"a.tar.gz", u"photo.JP\u00C9G",
                                     u"notes.txt", u"sub/4.jpg"})
            WriteFile(m_root + u'/' + QString::fromUtf16(file), "x");
        ASSERT_TRUE(QFile::link(m_root + u"/1.jpg"_qs, m_root + u"/link.jpg"_qs));
        ASSERT_TRUE(QFile::link(m_root + u"/sub"_qs, m_root + u"/sub-link.jpg"_qs));
        ASSERT_TRUE(QFile::link(m_root + u"/none"_qs, m_root + u"/gone.jpg"_qs));
        const QByteArray root = QFile::encodeName(m_root);
        ASSERT_EQ(::mkfifo((root + "/pipe.jpg").constData(), 0600), 0);
        const int fd = ::open((root + "/odd\n\xff.jpg").constData(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    CTQURI Root() const { return CTQURI(m_root, true); }
    QString m_root;
};

// The names are exactly those of the listing that reads each file's data, in its order.
TEST_F(FolderFileNamesTest, NamesAreTheFolderFilesListedWithoutTheirData) {
    const QString odd = QFile::decodeName("odd\n\xff.jpg");
    const struct {
        std::vector<QString> masks;
        QStringList expected;
    } cases[] = {
        {{u"*.jpg"_qs}, {u"1.jpg"_qs, u"2.JPG"_qs, u"link.jpg"_qs, odd, u"pipe.jpg"_qs}},
        {{u"*.jpg"_qs, u"1.*"_qs, u"*.png"_qs},
         {u"1.jpg"_qs, u"2.JPG"_qs, u"3.png"_qs, u"link.jpg"_qs, odd, u"pipe.jpg"_qs}},
        {{u"?.JPG"_qs}, {u"1.jpg"_qs, u"2.JPG"_qs}},
        {{u"*.PNG"_qs, u"*.gz"_qs, u"*.jp\u00E9g"_qs}, {u"3.png"_qs, u"a.tar.gz"_qs, u"photo.JP\u00C9G"_qs}},
        {{u"*.tar.gz"_qs, u"*."_qs}, {u"a.tar.gz"_qs}},
        {{u"*.gif"_qs}, {}},
        {{}, {}},
    };
    const CTQFolderFileNames listing(Fsa());
    for (const auto& [masks, expected] : cases) {
        const std::string label = QStringList(masks.begin(), masks.end()).join(u';').toStdString();
        std::vector<QString> names(2);
        ASSERT_TRUE(listing.List(Root(), masks, names)) << label;
        std::vector<CTQFileSystemAccessor::FSAFileInfo> files;
        ASSERT_TRUE(Fsa().GetFolderFiles(Root(), masks, files, false)) << label;
        const QStringList listed(names.begin(), names.end());
        EXPECT_EQ(listed, FileNames(files)) << label;
        QStringList sorted = listed;
        sorted.sort();
        QStringList want = expected;
        want.sort();
        EXPECT_EQ(sorted, want) << label;
    }
}

TEST_F(FolderFileNamesTest, AddressesThatNameNoFolderGiveNoNames) {
    for (const QString& text : {u"ftp://host/r/"_qs, u"http://host/r/"_qs, u"C:\\r\\"_qs,
                                m_root + u"/none/"_qs, m_root + u"/1.jpg"_qs}) {
        std::vector<QString> names(3);
        EXPECT_FALSE(CTQFolderFileNames(Fsa()).List(CTQURI(text, true), {u"*.*"_qs}, names))
            << text.toStdString();
        EXPECT_TRUE(names.empty());
    }
}

} // namespace

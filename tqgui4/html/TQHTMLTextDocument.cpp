#include "TQHTMLTextDocument.h"

#include "KSBlob.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QTextFrame>
#include <QUrl>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The raw-data resource type of named resources.
const QString kRawDataType = QStringLiteral("10");

bool HasScheme(const QString& source) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    return scheme.match(source).hasMatch();
}

// Reads the picture's header first: one announcing more pixels than the limit is refused
// before any pixel is decoded.
QImage DecodeBounded(QIODevice& device) {
    QImageReader reader(&device);
    const QSize size = reader.size();
    if (!size.isValid() || int64_t(size.width()) * size.height() > CTQHTMLTextDocument::kMaxPixels)
        return QImage();
    return reader.read();
}

bool IsReadableFile(const struct stat& info) {
    return S_ISREG(info.st_mode) && info.st_size <= CTQHTMLTextDocument::kMaxFileBytes;
}

QImage LoadLocal(const QString& path) {
    if (path.isEmpty())
        return QImage();
    // Checked before the open, which must have no effect on a device; the open itself never
    // waits (a FIFO swapped in meanwhile), and the open file is checked again.
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0 || !IsReadableFile(info))
        return QImage();
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return QImage();
    // A device of our own: given a name, the reader would also try it with suffixes added.
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return QImage();
    }
    if (::fstat(fd, &info) != 0 || !IsReadableFile(info))
        return QImage();
    return DecodeBounded(file);
}

QImage LoadResource(const QString& name) {
    KSBlob blob;
    if (!blob.LoadFromResource(QString(), name, kRawDataType))
        return QImage();
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(blob.Buffer()),
                                               qsizetype(blob.Size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return DecodeBounded(buffer);
}

// The picture a page's source names; null for sources that load nothing.
QImage PictureOf(const QString& source, const QString& baseFolder) {
    if (source.startsWith(u"res:", Qt::CaseInsensitive))
        return LoadResource(source.mid(4));
    if (source.startsWith(u"file:", Qt::CaseInsensitive))
        return LoadLocal(QUrl(source).toLocalFile());
    if (source.startsWith(u'/'))
        return LoadLocal(source);
    if (HasScheme(source) || baseFolder.isEmpty() || source.isEmpty())
        return QImage();
    return LoadLocal(baseFolder + u'/' + source);
}

} // namespace

CTQHTMLTextDocument::CTQHTMLTextDocument(const CTQHTMLDialect& dialect, const QString& baseFolder)
    : m_dialect(dialect), m_baseFolder(baseFolder) {}

QBrush CTQHTMLTextDocument::LoadPage(const QFont& font, qreal width) {
    setUndoRedoEnabled(false);
    setDocumentMargin(0);
    setDefaultFont(font);
    // Every change of the width lays the page out again, as soon as a layout exists: the
    // width is set once, before the first layout.
    if (width >= 0)
        setTextWidth(width);
    if (const auto& link = m_dialect.LinkColor())
        setDefaultStyleSheet(QStringLiteral("a { color: %1 }").arg(link->name()));
    setHtml(m_dialect.Html());
    QTextFrameFormat root = rootFrame()->frameFormat();
    const QBrush background = root.background();
    root.clearBackground();
    const auto& margins = m_dialect.Margins();
    root.setLeftMargin(margins[0].value_or(0));
    root.setTopMargin(margins[1].value_or(0));
    root.setRightMargin(margins[2].value_or(0));
    root.setBottomMargin(margins[3].value_or(0));
    rootFrame()->setFrameFormat(root);
    return background;
}

QVariant CTQHTMLTextDocument::loadResource(int type, const QUrl& name) {
    // Qt keeps what loaded but asks again for what did not, at every layout and paint.
    const QString key = name.toString();
    if (type != QTextDocument::ImageResource || m_failed.contains(key))
        return QVariant();
    const QImage image = PictureOf(m_dialect.Source(name), m_baseFolder);
    if (image.isNull()) {
        m_failed.insert(key);
        return QVariant();
    }
    return image;
}

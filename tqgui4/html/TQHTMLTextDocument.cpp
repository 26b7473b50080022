#include "TQHTMLTextDocument.h"

#include "KSBlob.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QUrl>

namespace {

// The raw-data resource type of named resources.
const QString kRawDataType = QStringLiteral("10");

bool HasScheme(const QString& source) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    return scheme.match(source).hasMatch();
}

QByteArray ReadLocal(const QString& path) {
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) ||
        file.size() > CTQHTMLTextDocument::kMaxFileBytes)
        return QByteArray();
    return file.readAll();
}

QByteArray ReadResource(const QString& name) {
    KSBlob blob;
    if (!blob.LoadFromResource(QString(), name, kRawDataType))
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(blob.Buffer()), qsizetype(blob.Size()));
}

// The bytes a page's source names; empty for sources that load nothing.
QByteArray BytesOf(const QString& source, const QString& baseFolder) {
    if (source.startsWith(u"res:", Qt::CaseInsensitive))
        return ReadResource(source.mid(4));
    if (source.startsWith(u"file:", Qt::CaseInsensitive))
        return ReadLocal(QUrl(source).toLocalFile());
    if (source.startsWith(u'/'))
        return ReadLocal(source);
    if (HasScheme(source) || baseFolder.isEmpty() || source.isEmpty())
        return QByteArray();
    return ReadLocal(baseFolder + u'/' + source);
}

QImage DecodeBounded(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || int64_t(size.width()) * size.height() > CTQHTMLTextDocument::kMaxPixels)
        return QImage();
    return reader.read();
}

} // namespace

CTQHTMLTextDocument::CTQHTMLTextDocument(const CTQHTMLDialect& dialect, const QString& baseFolder)
    : m_dialect(dialect), m_baseFolder(baseFolder) {}

QVariant CTQHTMLTextDocument::loadResource(int type, const QUrl& name) {
    if (type != QTextDocument::ImageResource)
        return QVariant();
    const QByteArray bytes = BytesOf(m_dialect.Source(name), m_baseFolder);
    if (bytes.isEmpty())
        return QVariant();
    const QImage image = DecodeBounded(bytes);
    return image.isNull() ? QVariant() : QVariant(image);
}

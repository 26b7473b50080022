#include "document/FPUriView.h"

namespace {

// CTQURI's longest name element.
constexpr qsizetype MaxElement = 255;

} // namespace

QStringView CFPUriView::LastElement(QStringView text) {
    const qsizetype slash = text.lastIndexOf(u'/');
    return slash < 0 ? text : text.mid(slash + 1).left(MaxElement);
}

QStringView CFPUriView::FileName(const CTQURI& uri) {
    if (uri.IsFolder())
        return {};
    QStringView text = uri.AsString();
    if (text.size() >= 4 && (text.endsWith(u'/') || text.endsWith(u'\\')))
        text.chop(1);
    return text.mid(text.lastIndexOf(u'/') + 1);
}

QStringView CFPUriView::NamePart(const CTQURI& uri) {
    const QStringView element = LastElement(uri.AsString());
    const qsizetype dot = element.lastIndexOf(u'.');
    return dot < 0 ? element : element.left(dot);
}

QStringView CFPUriView::ExtPart(const CTQURI& uri) {
    const QStringView element = LastElement(uri.AsString());
    const qsizetype dot = element.lastIndexOf(u'.');
    return dot < 0 ? QStringView() : element.mid(dot);
}

QStringView CFPUriView::PosixFolder(const CTQURI& uri) {
    // The protocol in lower case is compared as it is, where the address's own test
    // compares without regard to case, unit by unit. Without its protocol a POSIX text may
    // hold "://" further on, where Path() would cut it.
    const QStringView text = uri.AsString();
    if (uri.IsFolder() || uri.Type() != CTQURI::eLocal || !text.startsWith(u"file:///") ||
        text.startsWith(u"file:////"))
        return {};
    return text.left(text.lastIndexOf(u'/') + 1);
}

// The static text services of the HTML renderer.
#include "TQGUIHTMLRenderer.h"

namespace {

// The entity of a character that has one, or null.
const char16_t* EntityOf(char16_t c) {
    // Characters without an entry, such as U+00F1, are passed on as they are by HTMLEncode. U+0099
    // is the Windows-1252 code of the trademark sign held as a plain character; its numeric
    // reference is understood by the dialect reader.
    switch (c) {
    case u'"': return u"&quot;";
    case u'&': return u"&amp;";
    case u'<': return u"&lt;";
    case u'>': return u"&gt;";
    case 0x0099: return u"&#153;";
    case 0x00E0: return u"&agrave;";
    case 0x00C0: return u"&Agrave;";
    case 0x00E2: return u"&acirc;";
    case 0x00C2: return u"&Acirc;";
    case 0x00E4: return u"&auml;";
    case 0x00C4: return u"&Auml;";
    case 0x00E5: return u"&aring;";
    case 0x00C5: return u"&Aring;";
    case 0x00E6: return u"&aelig;";
    case 0x00C6: return u"&AElig;";
    case 0x00E7: return u"&ccedil;";
    case 0x00C7: return u"&Ccedil;";
    case 0x00E9: return u"&eacute;";
    case 0x00C9: return u"&Eacute;";
    case 0x00E8: return u"&egrave;";
    case 0x00C8: return u"&Egrave;";
    case 0x00EA: return u"&ecirc;";
    case 0x00CA: return u"&Ecirc;";
    case 0x00EB: return u"&euml;";
    case 0x00CB: return u"&Euml;";
    case 0x00EF: return u"&iuml;";
    case 0x00CF: return u"&Iuml;";
    case 0x00F4: return u"&ocirc;";
    case 0x00D4: return u"&Ocirc;";
    case 0x00F6: return u"&ouml;";
    case 0x00D6: return u"&Ouml;";
    case 0x00F8: return u"&oslash;";
    case 0x00D8: return u"&Oslash;";
    case 0x00DF: return u"&szlig;";
    case 0x00F9: return u"&ugrave;";
    case 0x00D9: return u"&Ugrave;";
    case 0x00FB: return u"&ucirc;";
    case 0x00DB: return u"&Ucirc;";
    case 0x00FC: return u"&uuml;";
    case 0x00DC: return u"&Uuml;";
    case 0x00AE: return u"&reg;";
    case 0x00A9: return u"&copy;";
    case 0x20AC: return u"&euro;";
    default: return nullptr;
    }
}

} // namespace

// Works in a single pass, so the "&" of an entity just added is not encoded again: "a<b&c" becomes
// "a&lt;b&amp;c".
QString CTQGUIHTMLRenderer::HTMLEncode(const QString& text) {
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        if (const char16_t* entity = EntityOf(c.unicode()))
            out += QString::fromUtf16(entity);
        else
            out += c;
    }
    return out;
}

// A COLORREF keeps red in its lowest byte, the reverse of HTML's order: 0x000080FF gives
// "#ff8000". The zero padding keeps two digits per part.
QString CTQGUIHTMLRenderer::HTMLColor(COLORREF colour) {
    return QStringLiteral("#%1%2%3")
        .arg(GetRValue(colour), 2, 16, QLatin1Char('0'))
        .arg(GetGValue(colour), 2, 16, QLatin1Char('0'))
        .arg(GetBValue(colour), 2, 16, QLatin1Char('0'));
}

// Keeps only characters outside angle brackets, counting nesting: "a<b<c>d>e" gives "ae". A stray
// ">" is dropped without taking the depth below 0, and an unclosed "<" drops the rest. Entities
// stay encoded.
QString CTQGUIHTMLRenderer::RemoveHTMLTags(const QString& text) {
    QString out;
    out.reserve(text.size());
    int depth = 0;
    for (const QChar c : text) {
        if (c == u'<')
            ++depth;
        else if (c == u'>')
            depth = depth > 0 ? depth - 1 : 0;
        else if (depth == 0)
            out += c;
    }
    return out;
}

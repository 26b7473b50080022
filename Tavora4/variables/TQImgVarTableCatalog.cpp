/*
 * Turns one file's catalog record into the text, number and date values of the "Image" variables.
 * SetCatalogValues fetches the file, its folder and its address from the engine, then hands the
 * parts to the helpers for name, size, dates and categories. The modification date and the EXIF
 * date share SetDateValues, which learns its target variables from an SDateNames table. The engine
 * pointer is used here without a test, so SetCatalogValues and SetCategoryValues may be called
 * only when the table has an engine.
 */
#include "variables/TQImgVarTable.h"

#include "OleDateTime.h"
#include "TQCatFile.h"
#include "TQFolder.h"
#include "TQFormat.h"
#include "TQGUIHTMLRenderer.h"
#include "TQGroup.h"
#include "TQImgEngine.h"
#include "TQResultCodes.h"
#include "TQURI.h"
#include "TQWinEngine.h"
#include "shell/Settings.h"
#include "shell/TavoraApp.h"

#include <algorithm>

// The names one date-time fills: the modification date's or the EXIF date's.
struct CTQImgVarTable::SDateNames {
    // The tables below fill these fields by position, so a new field needs its place in both of
    // them.
    const char16_t* date;
    const char16_t* shortDate;
    const char16_t* longDate;
    const char16_t* time;
    const char16_t* yyyymmdd;
    const char16_t* yyyymm;
    const char16_t* yyyy;
    const char16_t* hhmmss;
    const char16_t* hhmm;
};

namespace {

// The strings must stand in the order of the fields: a swapped pair still compiles, but puts one
// form of the date under another's name.
constexpr CTQImgVarTable::SDateNames FileDateNames = {
    u"Image.Date",     u"Image.ShortDate",    u"Image.LongDate",
    u"Image.Time",     u"Image.DateYYYYMMDD", u"Image.DateYYYYMM",
    u"Image.DateYYYY", u"Image.TimeHHMMSS",   u"Image.TimeHHMM",
};

// Spelled out in full because the names do not follow from the file date's by a prefix:
// "Image.TimeHHMM" has "Image.EXIFDateTimeHHMM" as its counterpart.
constexpr CTQImgVarTable::SDateNames EXIFDateNames = {
    u"Image.EXIFDate",     u"Image.EXIFShortDate",      u"Image.EXIFLongDate",
    u"Image.EXIFTime",     u"Image.EXIFDateYYYYMMDD",   u"Image.EXIFDateYYYYMM",
    u"Image.EXIFDateYYYY", u"Image.EXIFDateTimeHHMMSS", u"Image.EXIFDateTimeHHMM",
};

// The separate numbers of the EXIF date.
constexpr const char16_t* EXIFPartNames[] = {
    u"Image.EXIFDate#Year",     u"Image.EXIFDate#Month",      u"Image.EXIFDate#Day",
    u"Image.EXIFDateTime#Hour", u"Image.EXIFDateTime#Minute", u"Image.EXIFDateTime#Second",
};

// Resolutions that cannot be meant fall back to the screen's customary 72 dots per inch.
double DisplayResolution() {
    const CTavoraApp* app = TavoraApp();
    const CSettings* settings = app ? app->GetSettings() : nullptr;
    // The conversion to unsigned moves a negative number far above 99999, so the test below
    // catches it together with zero. The result is therefore never zero, and SetSizeValues can
    // divide by it.
    const uint32_t dpi = settings ? uint32_t(settings->Data.DisplayDPI) : 72;
    return dpi == 0 || dpi > 99999 ? 72.0 : double(dpi);
}

// A name from the tables above, without a copy.
QString Name(const char16_t* name) {
    // The QString only points at the characters, so the argument must outlive it and end in a
    // zero. The string literals of the name tables do both; a temporary buffer would not.
    return QString::fromRawData(reinterpret_cast<const QChar*>(name),
                                qsizetype(std::char_traits<char16_t>::length(name)));
}

QString Two(int value) {
    // Pads but never cuts: 7 gives "07", 12 stays "12", and a longer number keeps its digits.
    return QString::number(value).rightJustified(2, u'0');
}

// An address as the user reads it: the path of a file-system address, else its text.
QString ShownAddress(const CTQURI& uri) {
    return uri.Type() == CTQURI::eLocal ? uri.WindowsPath() : uri.AsString();
}

QString CommaList(const QStringList& names) {
    return names.join(u", ");
}

// The last name gets its line break too, so the text of a non-empty list ends with one.
QString LineList(const QStringList& names) {
    QString text;
    for (const QString& name : names) {
        text += name;
        text += u"\r\n";
    }
    return text;
}

// Gives only the list items; the enclosing list element has to come from the text that uses the
// variable. Names are encoded so that a character such as "<" in a category is shown and not read
// as markup.
QString HTMLList(const QStringList& names) {
    QString text;
    for (const QString& name : names) {
        text += u"<li>";
        text += CTQGUIHTMLRenderer::HTMLEncode(name);
        text += u"</li>";
    }
    return text;
}

} // namespace

// The three lookups come before the first value is set, so a failing code leaves the variables as
// they were. "found" tells the two kinds of failure apart: it stays false when the file itself
// cannot be had, and is true when only its folder or address is missing.
uint32_t CTQImgVarTable::SetCatalogValues(uint32_t oid, bool& found) {
    CTQCatFile file;
    found = false;
    uint32_t code = m_engine->GetFile(oid, file);
    if (code != TQErr::Ok)
        return code;
    found = true;
    CTQFolder folder;
    code = m_engine->GetFolder(file.Properties().FolderOid, folder);
    if (code != TQErr::Ok)
        return code;
    CTQURI uri;
    const CTQEngine& core = *m_engine;
    code = core.GetFileURI(oid, uri);
    if (code != TQErr::Ok)
        return code;

    CTQCatFile::SData& data = file.Properties();
    SetNameValues(oid, data.Name);
    const QString folderAddress = ShownAddress(folder.URI());
    SetText(u"Image.Folder"_qs, folderAddress);
    SetText(u"Image.FolderNoPath"_qs, folder.URI().LastName());
    SetText(u"Image.FolderComment"_qs, folder.Comment());
    SetText(u"Image.FolderMediaID"_qs, folder.MediaID());
    SetText(u"Image.FolderMediaSerial"_qs, folder.MediaSerialWindows());
    SetText(u"Image.FolderFriendlyName"_qs, folder.FriendlyName());
    SetText(u"Image.FullPath"_qs, ShownAddress(uri));
    SetText(u"Image.URI"_qs, uri.AsString());

    SetSizeValues(data.Width, data.Height);
    CTQProperty number;
    number.SetInt(data.FileSize);
    SetVarValue(u"Image.Size"_qs, number);
    number.SetInt(data.CRC);
    SetVarValue(u"Image.CRC"_qs, number);
    SetDateValues(FileDateNames, COleDateTime::FromTimeT(data.Modified));
    number.SetInt(data.BitsPerPixel);
    SetVarValue(u"Image.BPP"_qs, number);
    // Two to the power of the bit depth: 8 gives 256, 24 gives 16777216. A shift by 64 or more is
    // undefined in C++, so such depths give 0.
    number.SetInt64(data.BitsPerPixel >= 64 ? int64_t(0)
                                            : int64_t(uint64_t(1) << data.BitsPerPixel));
    SetVarValue(u"Image.Colors"_qs, number);
    const QString format = CTQImgEngine::GetTQImgFormatName(data.FormatId);
    // Keeps what stands before the first bracket, a blank included: "ABC (*.abc)" would give "ABC
    // ". A format name without a bracket gives an empty text.
    const qsizetype bracket = format.indexOf(u'(');
    SetText(u"Image.Format"_qs, bracket < 0 ? QString() : format.left(bracket));

    // The EXIF date variables start from the date the catalog holds, so they have a value without
    // the EXIF metadata being loaded.
    const COleDateTime created(data.EffectiveDate());
    SetDateValues(EXIFDateNames, created);
    SetEXIFDateParts(created);
    SetCategoryValues(oid);
    return TQErr::Ok;
}

// The object number is given twice, 255 as "FF" and as "255". The last point divides the name, and
// the extension keeps it: "a.tar.gz" gives "a.tar" and ".GZ".
void CTQImgVarTable::SetNameValues(uint32_t oid, const QString& name) {
    SetText(u"Image.Name"_qs, name);
    SetText(u"Image.OID"_qs, TQFormat(u"%X", oid));
    SetText(u"Image.OID#Dec"_qs, TQFormat(u"%lu", oid));
    // A name without a point has no extension, and all of it is the name.
    const qsizetype point = name.lastIndexOf(u'.');
    SetText(u"Image.NameNoExt"_qs, point < 0 ? name : name.left(point));
    SetText(u"Image.Extension"_qs, point < 0 ? QString() : name.mid(point).toUpper());
}

// The pixel counts are set as they are; the lengths are pixels divided by dots per inch, times the
// unit's share of an inch. At 72 dots, 720 pixels make 10 inches, 25.4 centimetres and 254
// millimetres. The factor is a double, so the division keeps its fraction.
void CTQImgVarTable::SetSizeValues(int32_t width, int32_t height) {
    CTQProperty value;
    value.SetInt(width);
    SetVarValue(u"Image.Width"_qs, value);
    value.SetInt(height);
    SetVarValue(u"Image.Height"_qs, value);
    const double resolution = DisplayResolution();
    const struct {
        const char16_t* width;
        const char16_t* height;
        double factor;
    } units[] = {
        {u"Image.WidthIN", u"Image.HeightIN", 1.0},
        {u"Image.WidthCM", u"Image.HeightCM", 2.54},
        {u"Image.WidthMM", u"Image.HeightMM", 25.4},
    };
    for (const auto& unit : units) {
        value.SetDouble(width * unit.factor / resolution);
        SetVarValue(Name(unit.width), value);
        value.SetDouble(height * unit.factor / resolution);
        SetVarValue(Name(unit.height), value);
    }
}

// For 5 March 2024, 07:08:09, the digit forms are "20240305", "202403", "2024", "070809" and
// "0708". NoBias marks the date and time as carrying no time zone offset.
void CTQImgVarTable::SetDateValues(const SDateNames& names, const COleDateTime& local) {
    CTQProperty value;
    value.SetDate(local.m_dt, CTQProperty::NoBias);
    SetVarValue(Name(names.date), value);
    value.SetTime(local.m_dt, CTQProperty::NoBias);
    SetVarValue(Name(names.time), value);
    SetText(Name(names.shortDate), DateText(local, DATE_SHORTDATE));
    SetText(Name(names.longDate), DateText(local, DATE_LONGDATE));
    // The number getters mean something only for a valid date, so the digit variables are left
    // alone otherwise. The four values above are set in both cases.
    if (local.GetStatus() != COleDateTime::valid)
        return;
    const QString year = QString::number(local.GetYear());
    const QString month = Two(local.GetMonth());
    const QString hhmm = Two(local.GetHour()) + Two(local.GetMinute());
    SetText(Name(names.yyyymmdd), year + month + Two(local.GetDay()));
    SetText(Name(names.yyyymm), year + month);
    SetText(Name(names.yyyy), year);
    SetText(Name(names.hhmmss), hhmm + Two(local.GetSecond()));
    SetText(Name(names.hhmm), hhmm);
}

void CTQImgVarTable::SetEXIFDateParts(const COleDateTime& local) {
    if (local.GetStatus() != COleDateTime::valid)
        return;
    // Must keep the order and length of EXIFPartNames, since the loop below pairs the two by
    // index. The year is not padded, the other parts have at least two digits.
    const QString parts[] = {
        QString::number(local.GetYear()),
        Two(local.GetMonth()),
        Two(local.GetDay()),
        Two(local.GetHour()),
        Two(local.GetMinute()),
        Two(local.GetSecond()),
    };
    for (size_t i = 0; i < std::size(parts); ++i)
        SetText(Name(EXIFPartNames[i]), parts[i]);
}

// A file without groups, or whose groups cannot be read, leaves the category variables untouched.
void CTQImgVarTable::SetCategoryValues(uint32_t oid) {
    std::vector<uint32_t> groups;
    if (m_engine->GetFileGroups(oid, groups, false) != TQErr::Ok || groups.empty())
        return;
    QStringList names;
    QStringList fullNames;
    for (const uint32_t id : groups) {
        CTQGroup group;
        QString fullName;
        // A group that cannot be read ends the walk, and the lists then show what was gathered
        // before it. The short name is added before the full name is asked for, so the two lists
        // can differ in length by one.
        if (m_engine->GetGroup(id, group) != TQErr::Ok)
            break;
        names << group.Name();
        if (m_engine->GetFullGroupName(id, fullName) != TQErr::Ok)
            break;
        fullNames << fullName;
    }
    // Code-unit order, as the lists always were.
    std::sort(names.begin(), names.end());
    // The two lists are sorted apart from each other, so the same position in both need not be the
    // same category.
    std::sort(fullNames.begin(), fullNames.end());
    SetText(u"Image.Groups"_qs, CommaList(names));
    SetText(u"Image.Categories"_qs, CommaList(names));
    SetText(u"Image.CategoriesLineBreak"_qs, LineList(names));
    SetText(u"Image.CategoriesHTML"_qs, HTMLList(names));
    SetText(u"Image.CategoriesFullName"_qs, CommaList(fullNames));
    SetText(u"Image.CategoriesLineBreakFullName"_qs, LineList(fullNames));
    SetText(u"Image.CategoriesHTMLFullName"_qs, HTMLList(fullNames));
}

/*
 * Builds new file names from a mask, one numbered name per entry. BuildNewNames walks the entries
 * and calls BuildName, which sets the extension aside, lets ApplyPattern expand variables and
 * carry out the mask's "/search/replacement/" groups on the base, strips digits as asked and has
 * ComposeName write the result. Variables are resolved by the application's shared parser, in
 * which this object's table must be registered and moved last before use. A mask that cannot be
 * applied yields the old name, and an exception restores the whole list.
 */
#include "foundation/SmartRenamer.h"

#include "QDLLogfile.h"
#include "TQException.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "shell/TavoraApp.h"
#include "variables/TQImgVarTable.h"
#include "variables/TQVarParser.h"

#include <QApplication>
#include <QScopeGuard>

namespace {

constexpr char16_t kLogSource[] = u"SmartRenamer";

// Null when there is no application object, so callers must check before use.
CTQVarParser* AppParser() {
    CTavoraApp* app = TavoraApp();
    return app ? app->GetVarParser() : nullptr;
}

// Qt stacks override cursors, so each one set needs one restore. The caller must keep the returned
// guard in a variable, as a discarded one would restore the cursor at once.
auto WaitCursorUntilScopeEnds() {
    const bool gui = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (gui)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    return qScopeGuard([gui] {
        if (gui)
            QApplication::restoreOverrideCursor();
    });
}

// ASCII digits only; digits of other scripts stay in the name.
bool IsDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Characters no file name may take; U+0000 would cut the path at the system call while
// the database kept the whole name.
bool IsDroppedFromName(QChar c) {
    switch (c.unicode()) {
    case u'\0':
    case u'"':
    case u'/':
    case u':':
    case u'<':
    case u'>':
    case u'\\':
    case u'|':
        return true;
    default:
        return false;
    }
}

void StripNumbering(QString& base, int32_t numbering) {
    switch (numbering) {
    case CSmartRenamer::RemoveAllNumbers:
        base.removeIf(IsDigit);
        break;
    // Only the digits go, not what separates them from the text: "01 Song 2" becomes " Song 2".
    case CSmartRenamer::RemoveLeadingNumbers: {
        qsizetype n = 0;
        while (n < base.size() && IsDigit(base[n]))
            ++n;
        base.remove(0, n);
        break;
    }
    case CSmartRenamer::RemoveTrailingNumbers:
        for (qsizetype i = 1; i < base.size(); ++i) {
            if (IsDigit(base[i]) && !IsDigit(base[i - 1])) {
                base.truncate(i);
                break;
            }
        }
        break;
    default:
        break;
    }
}

// Replaces every occurrence from left to right, each search starting behind the text
// just put in, so a replacement holding its search text cannot loop. Every replacement
// is a step; false once steps pass the limit.
bool ReplaceAll(QString& text, QStringView search, QStringView replacement, Qt::CaseSensitivity cs,
                int& steps) {
    qsizetype from = 0;
    while ((from = text.indexOf(search, from, cs)) >= 0) {
        // Matches formed across a replacement's end are not found: "aaa" with "aa" replaced by "a"
        // becomes "aa", and the search goes on from index 1 without another match.
        text.replace(from, search.size(), replacement.data(), replacement.size());
        from += replacement.size();
        if (++steps > CSmartRenamer::MaxSteps)
            return false;
    }
    return true;
}

// Writes the name from what the pattern left of the mask: "#" runs number, "*" the base,
// "?" the base's next character; characters no name may hold are dropped.
void ComposeName(QStringView pattern, QStringView base, uint32_t number, QString& name) {
    qsizetype next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'#') {
            qsizetype run = 1;
            while (i + run < pattern.size() && pattern[i + run] == u'#')
                ++run;
            // Padding never shortens: 1234 under "##" is written as "1234".
            name += QString::number(number).rightJustified(run, u'0');
            // The loop's own increment steps over the last "#" of the run.
            i += run - 1;
        } else if (c == u'*') {
            name += base;
        } else if (c == u'?') {
            if (next < base.size())
                name += base[next++];
        } else if (!IsDroppedFromName(c)) {
            name += c;
        }
    }
}

} // namespace

CSmartRenamer::CSmartRenamer(TQDatabaseDocument* document) : m_document(document) {
    const auto cursor = WaitCursorUntilScopeEnds();
    m_table = std::make_unique<CTQImgVarTable>(document);
    RegisterTable();
}

CSmartRenamer::~CSmartRenamer() {
    // Another renamer's "Image" table may stand after this one: bring this one to the
    // end so that the removal by name takes this table and no other.
    CTQVarParser* parser = AppParser();
    // The parser was handed a bare pointer while m_table owns the table, so it has to be taken out
    // here, before the members are destroyed.
    if (m_registered && parser && parser->MoveTableToEnd(m_table.get()))
        parser->RemoveTable(m_table->GetName());
}

void CSmartRenamer::RegisterTable() {
    const uint32_t code = m_table->DefineVariables();
    if (code != TQErr::Ok) {
        if (CQDLLogfile* log = CTavoraApp::GetLogFile())
            log->AddError(code, 45, kLogSource);
        return;
    }
    // The destructor and ExpandVariables touch the parser's table order only if this registration
    // succeeded.
    if (CTQVarParser* parser = AppParser())
        m_registered = parser->AddTable(m_table.get());
}

bool CSmartRenamer::SetItems(const std::vector<SRenameEntry>& items) {
    m_items = items;
    m_start = 1;
    m_step = 1;
    return true;
}

int32_t CSmartRenamer::BuildNewNames(int32_t start, int32_t step, int32_t numbering,
                                     bool caseSensitive, bool wholeName) {
    // Kept so that an exception halfway through does not leave some entries with new names and
    // others without.
    const std::vector<SRenameEntry> saved = m_items;
    m_start = start;
    m_step = step;
    // Numbers wrap like the unsigned 32-bit values they are written as.
    uint32_t number = static_cast<uint32_t>(start);
    CQDLLogfile* log = CTavoraApp::GetLogFile();
    try {
        for (SRenameEntry& entry : m_items) {
            QString name =
                BuildName(entry.FileOID, entry.OldName, m_mask, static_cast<int32_t>(number),
                          numbering, caseSensitive, wholeName);
            // An empty result, as from a mask holding nothing but a group on a name without
            // extension, leaves the entry's earlier NewName and flag alone.
            if (!name.isEmpty()) {
                entry.NewName = std::move(name);
                entry.CaseSensitive = caseSensitive;
            }
            // The number advances for skipped entries too, so it depends on the position in the
            // list alone.
            number += static_cast<uint32_t>(step);
        }
    } catch (const CTQException& e) {
        if (log)
            log->AddError(e, 122, kLogSource);
        TQMessageBox::ShowException(e);
        m_items = saved;
    } catch (const std::exception& e) {
        if (log)
            log->AddError(e, 129, kLogSource);
        TQMessageBox::ShowException(e);
        m_items = saved;
    } catch (...) {
        if (log)
            log->AddError(TQErr::Unknown, 136, kLogSource);
        TQMessageBox::ShowException(
            CTQException(TQErr::Unknown, 0, QString::fromUtf16(kLogSource), 136));
        m_items = saved;
    }
    // The number the next entry would get: start 10, step 5 and three entries use 10, 15 and 20
    // and return 25. After an exception it is the number of the entry that failed.
    return static_cast<int32_t>(number);
}

QString CSmartRenamer::BuildName(uint32_t oid, const QString& oldName, const QString& mask,
                                 int32_t number, int32_t numbering, bool caseSensitive,
                                 bool wholeName) {
    if (mask.isEmpty())
        return oldName;
    // The last dot decides: "a.tar.gz" has the base "a.tar" and keeps ".gz". With wholeName the
    // extension is treated as part of the base.
    const qsizetype dot = wholeName ? -1 : oldName.lastIndexOf(u'.');
    const QString base = dot < 0 ? oldName : oldName.left(dot);
    QString pattern = mask;
    QString newBase;
    if (!ApplyPattern(oid, pattern, base, newBase, caseSensitive))
        return oldName;
    // Runs after the replacements, so digits they brought in are stripped as well, while numbers
    // written for "#" come later and stay.
    StripNumbering(newBase, numbering);
    // A replacement taken from a variable may bring U+0000 into the base as well.
    newBase.remove(QChar(u'\0'));
    QString name;
    name.reserve(pattern.size() + newBase.size() + 8);
    ComposeName(pattern, newBase, static_cast<uint32_t>(number), name);
    if (dot >= 0)
        name += QStringView(oldName).mid(dot);
    return name;
}

bool CSmartRenamer::ApplyPattern(uint32_t oid, QString& mask, const QString& base, QString& newBase,
                                 bool caseSensitive) {
    newBase = base;
    // Variables are expanded before the groups are read, so a value can supply search or
    // replacement text.
    QString expanded = mask;
    ExpandVariables(oid, expanded);
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QString out;
    out.reserve(expanded.size());
    int steps = 0;
    for (qsizetype i = 0; i < expanded.size();) {
        if (++steps > MaxSteps)
            return false;
        if (expanded[i] != u'/') {
            out += expanded[i++];
            continue;
        }
        const qsizetype middle = expanded.indexOf(u'/', i + 1);
        const qsizetype end = middle < 0 ? -1 : expanded.indexOf(u'/', middle + 1);
        // A group needs all three slashes; an unfinished one rejects the mask, and BuildName
        // returns the old name.
        if (end < 0)
            return false;
        // The group's other characters are taken too.
        steps += static_cast<int>(end - i);
        if (steps > MaxSteps)
            return false;
        const QStringView search = QStringView(expanded).mid(i + 1, middle - i - 1);
        const QStringView replacement = QStringView(expanded).mid(middle + 1, end - middle - 1);
        // An empty search text would match at every position, so such a group is dropped from the
        // mask without effect. The step count is shared by all groups of one name.
        if (!search.isEmpty() && !ReplaceAll(newBase, search, replacement, cs, steps))
            return false;
        i = end + 1;
    }
    mask = std::move(out);
    return true;
}

void CSmartRenamer::ExpandVariables(uint32_t oid, QString& mask) {
    if (!mask.contains(u'{'))
        return;
    CTQVarParser* parser = AppParser();
    if (!parser)
        return;
    // The table must point at this file before Parse runs, or the variables would describe the
    // previous one.
    m_table->SetImage(oid, false);
    if (m_registered)
        parser->MoveTableToEnd(m_table.get());
    QString expanded;
    parser->Parse(mask, expanded, false);
    mask = std::move(expanded);
}

#include "variables/TQVarParser.h"

#include "QDLLogfile.h"
#include "TQGUIHTMLRenderer.h"
#include "variables/TQVar.h"
#include "variables/TQVarTable.h"

#include <algorithm>
#include <mutex>

namespace {

constexpr QChar Open = u'{';
constexpr QChar Close = u'}';
constexpr QChar HtmlMark = u'^';
constexpr char16_t Source[] = u"VarParser";

// The process-wide places where a failed parse is reported.
struct SReporting {
    std::mutex lock;
    CQDLLogfile* log = nullptr;
    CTQVarParser::ErrorBox box;
};

SReporting& Reporting() {
    static SReporting reporting;
    return reporting;
}

// A text ends at its first zero unit, as the texts handed in always have.
QStringView UpToZero(QStringView text) {
    const qsizetype zero = text.indexOf(QChar(u'\0'));
    return zero < 0 ? text : text.first(zero);
}

} // namespace

CTQVarParser::CTQVarParser() = default;

CTQVarParser::~CTQVarParser() = default;

void CTQVarParser::SetLogFile(CQDLLogfile* log) {
    SReporting& reporting = Reporting();
    std::lock_guard guard(reporting.lock);
    reporting.log = log;
}

void CTQVarParser::SetErrorBox(ErrorBox box) {
    SReporting& reporting = Reporting();
    std::lock_guard guard(reporting.lock);
    reporting.box = std::move(box);
}

bool CTQVarParser::ReadVarName(QStringView text, qsizetype at, qsizetype& next, QString& name) {
    name.clear();
    next = at + 1;
    qsizetype i = at + 1;
    if (i < text.size() && text[i] == Open)
        return false;
    while (i < text.size() && text[i].isSpace())
        ++i;
    QString read;
    qsizetype close = 0;
    while ((close = text.indexOf(Close, i)) >= 0) {
        // The text ends at a zero unit before the closing brace.
        if (text.sliced(i, close - i).contains(QChar(u'\0')))
            return false;
        if (close + 1 < text.size() && text[close + 1] == Close) {
            // "}}" inside a name stands for one "}".
            read.append(text.sliced(i, close + 1 - i));
            i = close + 2;
            continue;
        }
        // Most names hold no "}}": one copy of the slice.
        if (read.isEmpty())
            read = text.sliced(i, close - i).toString();
        else
            read.append(text.sliced(i, close - i));
        if (read.isEmpty())
            return false;
        name = std::move(read);
        next = close + 1;
        return true;
    }
    return false;
}

bool CTQVarParser::AddTable(CTQVarTable* table) {
    ++table->m_registrationCount;
    m_tables.push_back(table);
    return true;
}

bool CTQVarParser::RemoveTable(const QString& name) {
    for (auto it = m_tables.rbegin(); it != m_tables.rend(); ++it) {
        if ((*it)->GetName() != name)
            continue;
        --(*it)->m_registrationCount;
        m_tables.erase(std::next(it).base());
        return true;
    }
    return false;
}

CTQVarTable* CTQVarParser::GetTable(const QString& name) const {
    for (auto it = m_tables.rbegin(); it != m_tables.rend(); ++it) {
        if ((*it)->GetName() == name)
            return *it;
    }
    return nullptr;
}

bool CTQVarParser::MoveTableToEnd(CTQVarTable* table) {
    const auto found = std::find(m_tables.begin(), m_tables.end(), table);
    if (found == m_tables.end())
        return false;
    m_tables.erase(found);
    m_tables.push_back(table);
    return true;
}

CTQVar* CTQVarParser::FindVar(const QString& name) {
    for (auto it = m_tables.rbegin(); it != m_tables.rend(); ++it) {
        if ((*it)->HasVar(name))
            return (*it)->GetVar(name);
    }
    return nullptr;
}

QString CTQVarParser::GetVarText(const QString& name, const QString& fallback) {
    CTQVar* var = FindVar(name);
    return var ? var->GetText() : fallback;
}

bool CTQVarParser::ContainsVariables(QStringView text, bool knownOnly) {
    text = UpToZero(text);
    QString name;
    qsizetype i = 0;
    while ((i = text.indexOf(Open, i)) >= 0) {
        qsizetype next = 0;
        if (!ReadVarName(text, i, next, name)) {
            i = next;
            continue;
        }
        if (!knownOnly)
            return true;
        for (auto it = m_tables.rbegin(); it != m_tables.rend(); ++it) {
            if ((*it)->HasVar(name))
                return true;
        }
        i = next;
    }
    return false;
}

bool CTQVarParser::ExpandVariables(QStringView text, QString& result, bool dropUndefined) {
    const QStringView source = UpToZero(text);
    // Built aside: the text may be a view of the result itself.
    QString out;
    if (m_workList.empty())
        m_expanded = 0;
    try {
        out.reserve(source.size());
        QString name;
        qsizetype i = 0;
        qsizetype brace = 0;
        while ((brace = source.indexOf(Open, i)) >= 0) {
            out.append(source.sliced(i, brace - i));
            i = ExpandReference(source, brace, name, out, dropUndefined);
        }
        out.append(source.sliced(i));
    } catch (...) {
        result = source.toString();
        return false;
    }
    result = std::move(out);
    return true;
}

// Appends what the reference at the "{" at brace stands for and gives the position where
// the walk goes on: after the reference, or right after the "{" when it stays as written.
qsizetype CTQVarParser::ExpandReference(QStringView source, qsizetype brace, QString& name,
                                        QString& out, bool dropUndefined) {
    qsizetype next = 0;
    if (!ReadVarName(source, brace, next, name)) {
        out.append(Open);
        return brace + 1;
    }
    const bool html = name.startsWith(HtmlMark);
    if (html)
        name.remove(0, 1);
    if (m_workList.size() >= size_t(MaxNesting) || m_expanded > MaxExpansion ||
        InWorkList(name)) {
        out.append(Open);
        return brace + 1;
    }
    m_workList.push_back(name);
    bool found = false;
    try {
        if (CTQVar* var = FindVar(name)) {
            const QString value = ValueText(*var, html, dropUndefined);
            m_expanded += value.size();
            out.append(value);
            found = true;
        }
    } catch (...) {
        m_workList.pop_back();
        throw;
    }
    m_workList.pop_back();
    if (found || dropUndefined)
        return next;
    out.append(Open);
    return brace + 1;
}

bool CTQVarParser::InWorkList(const QString& name) const {
    return std::find(m_workList.begin(), m_workList.end(), name) != m_workList.end();
}

QString CTQVarParser::ValueText(CTQVar& var, bool html, bool dropUndefined) {
    QString text = var.GetText();
    if (ContainsVariables(text, true)) {
        QString expanded;
        ExpandVariables(text, expanded, dropUndefined);
        text = std::move(expanded);
    }
    return html ? HtmlValue(text) : text;
}

// The HTML-ready form: encoded, every line break a "<br>", no tabs.
QString CTQVarParser::HtmlValue(const QString& text) {
    QString html = CTQGUIHTMLRenderer::HTMLEncode(text);
    html.replace(u"\r\n"_qs, u"<br>"_qs);
    html.replace(QChar(u'\n'), u"<br>"_qs);
    html.replace(QChar(u'\r'), u"<br>"_qs);
    html.remove(QChar(u'\t'));
    return html;
}

bool CTQVarParser::ParseText(QStringView text, QString& result, bool dropUndefined) {
    m_workList.clear();
    bool done = false;
    try {
        done = ExpandVariables(text, result, dropUndefined);
    } catch (...) {
        ReportFailure();
        done = false;
    }
    m_workList.clear();
    return done;
}

bool CTQVarParser::Parse(QStringView text, QString& result, bool dropUndefined) {
    QString parsed;
    const bool done = ParseText(text, parsed, dropUndefined);
    result = std::move(parsed);
    return done;
}

// Called inside a catch block.
void CTQVarParser::ReportFailure() {
    CQDLLogfile* log = nullptr;
    ErrorBox box;
    {
        SReporting& reporting = Reporting();
        std::lock_guard guard(reporting.lock);
        log = reporting.log;
        box = reporting.box;
    }
    try {
        throw;
    } catch (const std::exception& e) {
        if (log)
            log->AddError(e, 0, Source);
        if (box)
            box(e);
    } catch (...) {
        if (log)
            log->AddError(u"...", 0, Source);
    }
}

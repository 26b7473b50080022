/*
 * Replaces references in a text by the values of variables. ParseText resets the work list and
 * sets the budget, then ExpandVariables copies plain stretches and passes each "{" to
 * ExpandReference, which looks the name up and gets its text from ValueText; that calls
 * ExpandVariables again when the value itself holds known references. The work list names the
 * variables under expansion and, by being empty, also marks the outermost call. Steps and the cut
 * flag are shared by all depths, so nested values draw on one budget. The log and the error box
 * are process-wide and guarded by a lock.
 */
#include "variables/TQVarParser.h"

#include "QDLLogfile.h"
#include "TQGUIHTMLRenderer.h"
#include "variables/TQVar.h"
#include "variables/TQVarTable.h"

#include <algorithm>
#include <mutex>
#include <tuple>

namespace {

constexpr QChar Open = u'{';
constexpr QChar Close = u'}';
// "{^Image.Name}" looks up "Image.Name" and inserts its text in HTML form.
constexpr QChar HtmlMark = u'^';
constexpr char16_t Source[] = u"VarParser";

// The process-wide places where a failed parse is reported.
struct SReporting {
    // Held just while the two fields are set or copied. Reports are made after it is released, so
    // an error box that calls SetErrorBox does not block on this non-recursive mutex.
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
    // The result is a view into the same text, not a copy: "ab", zero, "cd" gives "ab".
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
    SScan scan;
    return ReadVarName(text, at, next, name, scan);
}

bool CTQVarParser::ReadVarName(QStringView text, qsizetype at, qsizetype& next, QString& name,
                               SScan& scan) {
    // Set before any exit, so that every failing return leaves an empty name and the position
    // right after the "{".
    name.clear();
    next = at + 1;
    if (scan.noCloseFrom >= 0 && at >= scan.noCloseFrom)
        return false;
    // In "{{a}" the first brace fails here and the second is then read as the start of "{a}", so
    // the text becomes "{" followed by the value of a.
    qsizetype i = at + 1;
    if (i < text.size() && text[i] == Open)
        return false;
    // Only leading white space goes: "{ a }" yields the name "a " with its trailing space.
    while (i < text.size() && text[i].isSpace())
        ++i;
    const qsizetype start = i;
    QString read;
    qsizetype close = 0;
    while ((close = text.indexOf(Close, i)) >= 0) {
        // The text ends at a zero unit before the closing brace.
        if (text.sliced(i, close - i).contains(QChar(u'\0')))
            return false;
        // "{a}}b}" gives the name "a}b": the first pair adds "a}", the walk resumes at "b", and
        // the single "}" ends the name. It follows that "{a}}" with no later "}" is not a
        // reference.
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
        // "{}" and a pair of braces holding just white space are not references.
        if (read.isEmpty())
            return false;
        name = std::move(read);
        next = close + 1;
        return true;
    }
    // From here on every "}" stands in a "}}": a later "{" meets the same pairs.
    scan.noCloseFrom = start;
    return false;
}

bool CTQVarParser::AddTable(CTQVarTable* table) {
    // Counts list entries, so a table added twice has two; RemoveTable takes back one for each
    // entry it erases. The table must not be null.
    ++table->m_registrationCount;
    m_tables.push_back(table);
    return true;
}

bool CTQVarParser::RemoveTable(const QString& name) {
    for (auto it = m_tables.rbegin(); it != m_tables.rend(); ++it) {
        if ((*it)->GetName() != name)
            continue;
        // Done before the erase, which invalidates the iterator.
        --(*it)->m_registrationCount;
        // A reverse iterator's base lies one element further on. With tables A and B and it at B,
        // it.base() is the end, while std::next(it).base() is B itself.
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
    // Finds the earliest entry of a table listed twice. The number of entries stays the same, so
    // the registration count is left alone.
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
    // The fallback stands in for a missing variable, not for an empty text.
    return var ? var->GetText() : fallback;
}

bool CTQVarParser::ContainsVariables(QStringView text, bool knownOnly) {
    // A filled work list means ValueText is asking in the middle of a parse, so the scan is
    // charged to the running budget.
    if (!m_workList.empty())
        return ScanForVariables(text, knownOnly);
    // Outside a parse: a scan of its own, at the budget of a document, that leaves the
    // last parse's figures as they were.
    const auto kept = std::tuple(m_budget, m_steps, m_cut);
    m_budget = EBudget::Document;
    StartBudget();
    const bool found = ScanForVariables(text, knownOnly);
    std::tie(m_budget, m_steps, m_cut) = kept;
    return found;
}

bool CTQVarParser::ScanForVariables(QStringView text, bool knownOnly) {
    text = UpToZero(text);
    QString name;
    SScan scan;
    qsizetype i = 0;
    while (!m_cut && (i = text.indexOf(Open, i)) >= 0) {
        qsizetype next = 0;
        if (!ReadCounted(text, i, next, name, scan)) {
            // No later "{" can be closed either, so the answer is settled.
            if (scan.noCloseFrom >= 0)
                return false;
            i = next;
            continue;
        }
        if (!knownOnly)
            return true;
        Count(LookupSteps + name.size());
        for (auto it = m_tables.rbegin(); it != m_tables.rend(); ++it) {
            if ((*it)->HasVar(name))
                return true;
        }
        i = next;
    }
    return false;
}

bool CTQVarParser::ReadCounted(QStringView text, qsizetype at, qsizetype& next, QString& name,
                               SScan& scan) {
    // The read that discovers the missing brace has searched to the end and is charged for that
    // once; later failures cost 1. A successful "{Image.OID}" costs its 11 units.
    const bool hadClose = scan.noCloseFrom < 0;
    const bool read = ReadVarName(text, at, next, name, scan);
    if (read)
        Count(next - at);
    else if (hadClose && scan.noCloseFrom >= 0)
        Count(text.size() - at);
    else
        Count(1);
    return read;
}

void CTQVarParser::Count(qsizetype steps) {
    // For a line the limit is 4 * 65536 = 262144 steps, and reaching it exactly is still allowed.
    // The flag stays set until the next StartBudget, which makes the loops at every depth wind
    // down.
    m_steps += steps;
    if (m_steps > StepBudget(m_budget))
        m_cut = true;
}

// Every piece of the result goes through here, at every depth: no buffer grows past the
// output budget, so neither does the text they make.
void CTQVarParser::Append(QString& out, QStringView piece) {
    // With 65530 units already in a line, a piece of 10 has room for 6: those are kept and the
    // parse is cut. A piece that fits exactly is no cut.
    const qsizetype room = OutputBudget(m_budget) - out.size();
    if (piece.size() > room) {
        piece = piece.first(std::max<qsizetype>(room, 0));
        m_cut = true;
    }
    out.append(piece);
    Count(piece.size());
}

void CTQVarParser::StartBudget() {
    m_steps = 0;
    m_cut = false;
}

bool CTQVarParser::ExpandVariables(QStringView text, QString& result, bool dropUndefined) {
    const QStringView source = UpToZero(text);
    // Built aside: the text may be a view of the result itself.
    QString out;
    // Restarting in a nested call would give every value a fresh budget.
    if (m_workList.empty())
        StartBudget();
    try {
        out.reserve(std::min(source.size(), OutputBudget(m_budget)));
        QString name;
        SScan scan;
        qsizetype i = 0;
        qsizetype brace = 0;
        // Once a closing brace is known to be missing, the rest is appended in one piece below.
        while (!m_cut && scan.noCloseFrom < 0 && (brace = source.indexOf(Open, i)) >= 0) {
            Append(out, source.sliced(i, brace - i));
            if (!m_cut)
                i = ExpandReference(source, brace, name, out, dropUndefined, scan);
        }
        if (!m_cut)
            Append(out, source.sliced(i));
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
                                        QString& out, bool dropUndefined, SScan& scan) {
    qsizetype next = 0;
    if (!ReadCounted(source, brace, next, name, scan)) {
        Append(out, QStringView(&Open, 1));
        return brace + 1;
    }
    const bool html = name.startsWith(HtmlMark);
    if (html)
        name.remove(0, 1);
    // If a holds "x{a}", then "{a}" becomes "x{a}": the inner reference finds its name in the list
    // and stays as written. The "^" is already removed, so "{^a}" is caught as well.
    if (m_workList.size() >= size_t(MaxNesting) || InWorkList(name)) {
        Append(out, QStringView(&Open, 1));
        return brace + 1;
    }
    m_workList.push_back(name);
    bool found = false;
    try {
        Count(LookupSteps + name.size());
        if (CTQVar* var = FindVar(name)) {
            Append(out, ValueText(*var, html, dropUndefined));
            found = true;
        }
    } catch (...) {
        // A name left behind would count as still under expansion.
        m_workList.pop_back();
        throw;
    }
    m_workList.pop_back();
    if (found || dropUndefined)
        return next;
    // Only the "{" is written and the walk resumes inside the reference, so with x{Image.OID
    // unknown, "{x{Image.OID}" still gets its inner reference expanded.
    Append(out, QStringView(&Open, 1));
    return brace + 1;
}

bool CTQVarParser::InWorkList(const QString& name) const {
    return std::find(m_workList.begin(), m_workList.end(), name) != m_workList.end();
}

QString CTQVarParser::ValueText(CTQVar& var, bool html, bool dropUndefined) {
    QString text = var.GetText();
    // A value whose references are all unknown is not expanded, so they stay as written even with
    // dropUndefined.
    if (ContainsVariables(text, true)) {
        QString expanded;
        ExpandVariables(text, expanded, dropUndefined);
        text = std::move(expanded);
    }
    return html ? HtmlValue(text) : text;
}

// The HTML-ready form: encoded, every line break a "<br>", no tabs.
QString CTQVarParser::HtmlValue(const QString& text) {
    // Encoding comes first, or the "<br>" added below would be encoded too. The pair "\r\n" goes
    // before its single characters, so that one line break gives one "<br>" and not two.
    QString html = CTQGUIHTMLRenderer::HTMLEncode(text);
    html.replace(u"\r\n"_qs, u"<br>"_qs);
    html.replace(QChar(u'\n'), u"<br>"_qs);
    html.replace(QChar(u'\r'), u"<br>"_qs);
    html.remove(QChar(u'\t'));
    return html;
}

bool CTQVarParser::ParseText(QStringView text, QString& result, bool dropUndefined,
                             EBudget budget) {
    // An empty list makes ExpandVariables start a new budget, so m_budget has to be set before
    // that call.
    m_workList.clear();
    m_budget = budget;
    bool done = false;
    try {
        done = ExpandVariables(text, result, dropUndefined);
    } catch (...) {
        ReportFailure();
        done = false;
    }
    m_workList.clear();
    if (m_cut)
        ReportCut(text);
    return done && !m_cut;
}

bool CTQVarParser::Parse(QStringView text, QString& result, bool dropUndefined,
                         EBudget budget) {
    // The text may be a view of result, and ParseText still reads it for the warning, so result is
    // replaced only afterwards.
    QString parsed;
    const bool done = ParseText(text, parsed, dropUndefined, budget);
    result = std::move(parsed);
    return done;
}

// One warning for the whole text, with its start so that the template can be found.
void CTQVarParser::ReportCut(QStringView text) const {
    CQDLLogfile* log = nullptr;
    {
        SReporting& reporting = Reporting();
        std::lock_guard guard(reporting.lock);
        log = reporting.log;
    }
    if (log == nullptr)
        return;
    constexpr qsizetype Shown = 80;
    // Taking more units than the view holds is not allowed, hence the smaller of the two lengths.
    const QStringView start = UpToZero(text).first(std::min(UpToZero(text).size(), Shown));
    log->AddWarning(u"Variable expansion stopped at its budget after %1 steps: '%2'"_qs
                        .arg(m_steps)
                        .arg(start),
                    1, __LINE__, Source);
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
        // Rethrows the exception being handled to sort it by type; with none active this would end
        // the program. Anything not derived from std::exception is logged as "..." and shows no
        // box.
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

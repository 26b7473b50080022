#pragma once

#include "TQBase.h"

#include <QString>
#include <QStringView>
#include <exception>
#include <functional>
#include <vector>

class CQDLLogfile;
class CTQVar;
class CTQVarTable;

// Expands the references "{name}" in a text against an ordered list of variable tables,
// which it does not own. A name is looked up from the table added last backwards, so a
// later table hides variables of the same name in earlier ones. A variable's text is
// expanded again, at most MaxNesting names deep; a reference met deeper, like one to a
// variable under expansion, stays as written. Values come from files (IPTC, EXIF, XMP),
// so a text may also take at most MaxExpansion units of variable text: past that,
// references stay as written, and values that each name the next twice cannot make a
// 64-deep expansion grow without end. Every call comes from one thread.
class CTQVarParser : public CTQBase {
public:
    static constexpr int MaxNesting = 64;
    static constexpr qsizetype MaxExpansion = 8 * 1024 * 1024;

    // Shows the framework's error box for an exception that ended a parse.
    using ErrorBox = std::function<void(const std::exception&)>;

    CTQVarParser();
    ~CTQVarParser() override;
    CTQVarParser(const CTQVarParser&) = delete;
    CTQVarParser& operator=(const CTQVarParser&) = delete;

    // Where parse failures are reported, for every parser of the process.
    static void SetLogFile(CQDLLogfile* log);
    static void SetErrorBox(ErrorBox box);

    // Reads the reference that starts at the "{" at position at. On success next points
    // after its closing brace and name holds it; on failure next is at + 1 and name is
    // empty.
    static bool ReadVarName(QStringView text, qsizetype at, qsizetype& next, QString& name);

    // Always true; a table added twice stands twice in the list.
    bool AddTable(CTQVarTable* table);
    // Takes the last listed table of that name out of the list; the table is not deleted.
    bool RemoveTable(const QString& name);
    CTQVarTable* GetTable(const QString& name) const;
    // The table is searched first from now on.
    bool MoveTableToEnd(CTQVarTable* table);
    const std::vector<CTQVarTable*>& GetTables() const { return m_tables; }

    // The first table, from the last, that has the name settles the lookup, also with null.
    CTQVar* FindVar(const QString& name);
    QString GetVarText(const QString& name, const QString& fallback = QString());

    // Whether the text holds a reference; with knownOnly, one to a name some table has.
    bool ContainsVariables(QStringView text, bool knownOnly);
    // The expansion of one text, within a parse. dropUndefined removes references to
    // names no table has instead of keeping them as written. On failure the result is the
    // text unchanged and the return is false.
    bool ExpandVariables(QStringView text, QString& result, bool dropUndefined);
    // One whole text: failures are logged and shown, and give false.
    bool ParseText(QStringView text, QString& result, bool dropUndefined);
    // As ParseText; the result is assigned in every case.
    bool Parse(QStringView text, QString& result, bool dropUndefined);

private:
    qsizetype ExpandReference(QStringView source, qsizetype brace, QString& name, QString& out,
                              bool dropUndefined);
    bool InWorkList(const QString& name) const;
    // The text of a found variable as it goes into the result.
    QString ValueText(CTQVar& var, bool html, bool dropUndefined);
    static QString HtmlValue(const QString& text);
    static void ReportFailure();

    std::vector<CTQVarTable*> m_tables;
    std::vector<QString> m_workList;
    // Units of variable text the text under expansion has taken so far.
    qsizetype m_expanded = 0;
};

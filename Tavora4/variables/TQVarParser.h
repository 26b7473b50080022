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
// so a crafted file must not stall a caption or a renamer: every parse has a budget of
// output units and a budget of steps (each unit scanned or written, each lookup) in
// proportion to it. Past either, the expansion stops with the text made so far, the parse
// logs one warning and returns false, and LastParseCut says why. Every call comes from one
// thread.
class CTQVarParser : public CTQBase {
public:
    static constexpr int MaxNesting = 64;
    // What a text may grow to: a document (an HTML template) or one line of a view (a
    // caption, a tool tip, a file name).
    enum class EBudget { Line, Document };
    static constexpr qsizetype DocumentOutput = 8 * 1024 * 1024;
    static constexpr qsizetype LineOutput = 64 * 1024;
    static constexpr qsizetype StepsPerOutputUnit = 4;
    // A lookup asks every table and hashes the name: it weighs as much as this many units.
    static constexpr qsizetype LookupSteps = 16;
    static constexpr qsizetype OutputBudget(EBudget budget) {
        return budget == EBudget::Document ? DocumentOutput : LineOutput;
    }
    static constexpr qsizetype StepBudget(EBudget budget) {
        return StepsPerOutputUnit * OutputBudget(budget);
    }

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
    // One whole text: failures are logged and shown, and give false; a text stopped at its
    // budget gives false with the text made so far.
    bool ParseText(QStringView text, QString& result, bool dropUndefined,
                   EBudget budget = EBudget::Line);
    // As ParseText; the result is assigned in every case.
    bool Parse(QStringView text, QString& result, bool dropUndefined,
               EBudget budget = EBudget::Line);

    // Whether the last parse stopped at its budget, and the steps it took.
    bool LastParseCut() const { return m_cut; }
    qsizetype LastParseSteps() const { return m_steps; }

private:
    // Where the last failed read found no closing brace: every "{" after it fails the same
    // way, so the rest of the text is not scanned again.
    struct SScan {
        qsizetype noCloseFrom = -1;
    };

    static bool ReadVarName(QStringView text, qsizetype at, qsizetype& next, QString& name,
                            SScan& scan);
    bool ScanForVariables(QStringView text, bool knownOnly);
    bool ReadCounted(QStringView text, qsizetype at, qsizetype& next, QString& name, SScan& scan);
    void Count(qsizetype steps);
    void Append(QString& out, QStringView piece);
    void StartBudget();
    void ReportCut(QStringView text) const;
    qsizetype ExpandReference(QStringView source, qsizetype brace, QString& name, QString& out,
                              bool dropUndefined, SScan& scan);
    bool InWorkList(const QString& name) const;
    // The text of a found variable as it goes into the result.
    QString ValueText(CTQVar& var, bool html, bool dropUndefined);
    static QString HtmlValue(const QString& text);
    static void ReportFailure();

    std::vector<CTQVarTable*> m_tables;
    std::vector<QString> m_workList;
    EBudget m_budget = EBudget::Line;
    qsizetype m_steps = 0;
    bool m_cut = false;
};

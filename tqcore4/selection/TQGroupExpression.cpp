// Setting a category's formula from its text and writing the text back.
#include "TQGroup.h"

#include "KSCharConvert.h"
#include "QDLLogfile.h"
#include "TQCatalog.h"
#include "TQEngine.h"
#include "TQFormat.h"
#include "TQPersistantSelection.h"
#include "TQResultCodes.h"
#include "TQURI.h"
#include "XString.h"

#include <unordered_set>

namespace {

using SError = CTQGroupParser::SError;
using SToken = CTQGroupParser::SToken;

constexpr char16_t Source[] = u"TQGroup";

// Does nothing when there is no catalog, no engine or no log file, so callers can pass their
// catalog pointer on unchecked.
void LogCode(const CTQCatalog* catalog, uint32_t code, int line) {
    if (!catalog || !catalog->GetEngine())
        return;
    if (CQDLLogfile* log = catalog->GetEngine()->LogFile())
        log->AddError(code, line, Source);
}

// The ids of the category's ancestors, from its parent up to the root. A parent "@All"
// stands for none, as the stored record has it.
SError CollectAncestors(const CTQCatalog& catalog, uint32_t parent,
                        std::unordered_set<uint32_t>& ancestors) {
    // Each step moves to the parent of the category just looked up. A failing insert means the
    // chain has come back on itself: with 5 under 7 and 7 under 5, the third insert meets 5 again
    // and the walk ends as Circular instead of running forever.
    for (uint32_t oid = parent; oid != 0 && oid != AllGroupOid;) {
        if (!ancestors.insert(oid).second)
            return {TQFormulaErr::Circular, -1};
        const auto it = catalog.Groups().find(oid);
        // A parent id without a category breaks the chain. Position -1 is given because the fault
        // lies in the tree and not at a place in the formula's text.
        if (it == catalog.Groups().end())
            return {TQErr::NotFound, -1};
        oid = it->second.Parent();
    }
    return {};
}

} // namespace

// Parses the text into source order, reorders a copy for evaluation, checks the category operands
// and only then replaces the two stored lists. A text that fails to parse or fails the reference
// check therefore leaves the previous formula in place.
CTQGroupParser::SError CTQGroup::SetExpression(CTQCatalog* catalog, const QString& text) {
    // The error mark and both dirty flags are set before any early return, so a cleared or
    // rejected formula also drops the old error and makes the cached lists count as outdated.
    m_inError = false;
    if (catalog)
        catalog->SetGroupError(Oid(), false);
    m_imageListDirty = true;
    m_childListDirty = true;
    if (IsAllGroup())
        return {};
    // Empty text removes the formula and is a success, even without a catalog. It has to be
    // handled before the parser, which reports EmptyToken for it.
    if (text.isEmpty()) {
        m_formulaTokens.clear();
        m_formulaStack.clear();
        return {};
    }
    CTQGroupParser parser;
    std::vector<SToken> tokens;
    SError result = parser.Parse(text, tokens);
    std::vector<SToken> stack;
    if (result.Code == TQErr::Ok) {
        // ConvertToStack rewrites the vector it is given, so it gets a copy. For "A" AND "B",
        // tokens keeps that order for writing the text back, while stack ends with AND behind both
        // operands.
        stack = tokens;
        result = parser.ConvertToStack(stack);
    }
    if (result.Code != TQErr::Ok) {
        LogCode(catalog, result.Code, __LINE__);
        return result;
    }
    // Up to here only the syntax mattered. Names can be resolved only through a catalog, so a
    // faulty text reports its own error first, and a well-formed one ends here with NotFound if
    // there is none.
    if (!catalog)
        return {TQErr::NotFound, -1};
    result = CheckReferences(*catalog, stack);
    if (result.Code != TQErr::Ok) {
        // Only a failed reference check marks the category as being in error, here and in the
        // catalog; a syntax error above is just logged and returned.
        m_inError = true;
        catalog->SetGroupError(Oid(), true);
        LogCode(catalog, result.Code, __LINE__);
        return result;
    }
    // ConvertTokenStream appends, so both lists must be emptied first. This waits until the check
    // has passed, because the old formula is lost from here on.
    m_formulaTokens.clear();
    m_formulaStack.clear();
    result = ConvertTokenStream(*catalog, tokens, m_formulaTokens);
    if (result.Code == TQErr::Ok)
        result = ConvertTokenStream(*catalog, stack, m_formulaStack);
    LogCode(catalog, result.Code, __LINE__);
    return result;
}

// A formula may not reach its own category: neither the category itself, nor one of its
// ancestors, whose sets contain this one's, nor a category that depends on it may be an
// operand.
CTQGroupParser::SError CTQGroup::CheckReferences(CTQCatalog& catalog,
                                                 const std::vector<SToken>& stack) {
    std::unordered_set<uint32_t> ancestors;
    // The walk starts at the parent, so this category's own id is compared separately below. A
    // broken or circular parent chain rejects the formula whatever its operands are.
    if (const SError walk = CollectAncestors(catalog, m_parent, ancestors); walk.Code != TQErr::Ok)
        return walk;
    for (const SToken& token : stack) {
        // Folders and selections are not looked at here; ConvertTokenStream reports those that
        // can't be found.
        if (token.Type != TokCategory)
            continue;
        const uint32_t operand = catalog.LookupGroup(token.Text);
        if (operand == 0)
            return {TQFormulaErr::UnknownCategory, token.Position};
        // With "Trips" under "Travel", a formula of "Trips" that names "Travel" is refused here,
        // and so is one that names "Trips" itself.
        if (operand == Oid() || ancestors.contains(operand))
            return {TQFormulaErr::Circular, token.Position};
        // An operand whose set would need this category's.
        bool depends = false;
        // If the formula of B uses A, then giving A a formula with B would make each need the
        // other. Any failure of this lookup is reported as an unknown category at the operand's
        // position.
        if (catalog.GroupDependsOn(operand, Oid(), depends) != TQErr::Ok)
            return {TQFormulaErr::UnknownCategory, token.Position};
        if (depends)
            return {TQFormulaErr::Circular, token.Position};
    }
    return {};
}

// Turns parsed tokens into stored elements, replacing names by ids. It runs once for the
// source-order list and once for the evaluation list. Elements are added behind what out already
// holds, and the first name that can't be resolved ends the run with position -1.
CTQGroupParser::SError CTQGroup::ConvertTokenStream(CTQCatalog& catalog,
                                                    const std::vector<SToken>& tokens,
                                                    SExprList& out) {
    for (const SToken& token : tokens) {
        SExpr e;
        e.Type = int32_t(token.Type);
        e.Flags = int32_t(token.Flags);
        switch (token.Type) {
        case TokCategory:
            // The id is stored and not the name, so WriteExpression shows the category's current
            // name after a rename. Id 0 means that no category was found.
            e.Oid = catalog.LookupGroup(token.Text);
            if (e.Oid == 0)
                return {TQFormulaErr::UnknownCategory, -1};
            break;
        case TokFolder:
        case TokFolderRecursive: {
            QString uri;
            // The token may carry the medium behind the path, as in /p<ab.cd>. It is split first
            // because the lookup takes path, media ID and serial separately.
            ParseFolderToken(token.Text, uri, e.MediaID, e.MediaSerial);
            e.Oid = catalog.LookupFolder(CTQURI(uri, true), e.MediaID, e.MediaSerial);
            if (e.Oid == 0)
                return {TQFormulaErr::UnknownFolder, -1};
            break;
        }
        case TokPersSel: {
            CTQPersistantSelection selection;
            if (catalog.GetPersSel(token.Text, selection) != TQErr::Ok)
                return {TQFormulaErr::UnknownSelection, -1};
            e.Oid = selection.Oid();
            break;
        }
        case TokOpen:
        case TokClose:
        case TokSpace:
            // Parentheses and white space keep their own text, so that WriteExpression can give
            // back the spacing of the formula as it was entered.
            e.Text = token.Text;
            break;
        case TokRating: {
            // A rating has no object behind it, so its number travels in Oid: @Rating[3] is stored
            // as 3. The cast back to int32_t in WriteExpression restores negative numbers as well.
            int32_t rating = 0;
            ParseIndex(token.Text, rating);
            e.Oid = uint32_t(rating);
            break;
        }
        case TokLabel:
            // Unlike a rating, a label stays text and goes into its own field.
            ParseIndex(token.Text, e.Label);
            break;
        default:
            break;
        }
        out.push_back(std::move(e));
    }
    return {};
}

// Splits path<ID.serial>. For /p<ab.cd> the marks are at 2, 5 and 8, which gives the path /p, the
// ID AB and the serial CD. A text without "<" is all path and leaves ID and serial empty.
void CTQGroup::ParseFolderToken(const QString& text, QString& uri, QString& mediaId,
                                QString& mediaSerial) {
    mediaId.clear();
    mediaSerial.clear();
    const qsizetype open = text.indexOf(u'<');
    // With no "<" open is -1, and left() then returns the whole text.
    uri = text.left(open);
    if (open < 0)
        return;
    const qsizetype dot = text.indexOf(u'.', open + 1);
    const qsizetype close = text.indexOf(u'>', dot < 0 ? open + 1 : dot + 1);
    // Without a closing ">" the path is still cut at the "<", but ID and serial stay empty.
    if (close < 0)
        return;
    // Without a dot everything between the brackets is the ID: <ab12> gives AB12 and an empty
    // serial.
    if (dot < 0) {
        mediaId = text.mid(open + 1, close - open - 1).toUpper();
        return;
    }
    mediaId = text.mid(open + 1, dot - open - 1).toUpper();
    mediaSerial = text.mid(dot + 1, close - dot - 1).toUpper();
}

// Takes the text between the first "[" and the next "]" and trims it: "Rating[ 3 ]" gives "3". If
// either bracket is missing, the result is empty.
void CTQGroup::ParseIndex(const QString& text, QString& index) {
    index.clear();
    const qsizetype open = text.indexOf(u'[');
    const qsizetype close = open < 0 ? -1 : text.indexOf(u']', open + 1);
    if (close < 0)
        return;
    index = text.mid(open + 1, close - open - 1);
    Trim(index, XStringTrimBoth);
}

void CTQGroup::ParseIndex(const QString& text, int32_t& index) {
    QString digits;
    ParseIndex(text, digits);
    index = KSCharConvert::StringToLong(digits);
}

namespace {

// Hands the formula's text to write piece by piece, from the source-order list, until
// write asks to stop or a referenced object no longer exists.
template <class Write>
void WriteExpression(const std::vector<CTQGroup::SExpr>& tokens, CTQCatalog* catalog, Write&& write) {
    for (const CTQGroup::SExpr& e : tokens) {
        QString piece;
        switch (e.Type) {
        case CTQGroup::TokCategory: {
            QString name;
            if (!catalog || catalog->GetFullGroupName(e.Oid, name) != TQErr::Ok)
                return;
            // These flags are the ones that NamedPrefixes in the parser assigns, so the written
            // text parses back to the same flags. A change to one side needs the same change on
            // the other.
            const char16_t* prefix = e.Flags == 1 ? u"CatNoRecurse@" : e.Flags == 2 ? u"CatDistinct@" : u"";
            piece = TQFormat(u"\"%s%s\"", prefix, name);
            break;
        }
        case CTQGroup::TokFolder:
        case CTQGroup::TokFolderRecursive: {
            const CTQFolder* folder = catalog ? catalog->GetFolder(e.Oid) : nullptr;
            if (!folder)
                return;
            const char16_t* prefix = e.Type == CTQGroup::TokFolder ? u"Folder@" : u"RFolder@";
            // The brackets follow the form that ParseFolderToken splits again.
            if (e.MediaSerial.isEmpty())
                piece = TQFormat(u"\"%s%s\"", prefix, folder->URI().AsString());
            else
                piece = TQFormat(u"\"%s%s<%s.%s>\"", prefix, folder->URI().AsString(), e.MediaID, e.MediaSerial);
            break;
        }
        case CTQGroup::TokPersSel: {
            // The selection goes in with just its id, and the catalog call fills in the
            // properties, from which the current name is taken.
            CTQPersistantSelection selection(e.Oid);
            if (!catalog || catalog->GetPersSel(selection) != TQErr::Ok)
                return;
            piece = TQFormat(u"\"%s%s\"", u"PersSel@", selection.Properties().Name);
            break;
        }
        case CTQGroup::TokAnd:
            piece = u"AND"_qs;
            break;
        case CTQGroup::TokOr:
            piece = u"OR"_qs;
            break;
        case CTQGroup::TokNot:
            piece = u"NOT"_qs;
            break;
        case CTQGroup::TokOpen:
        case CTQGroup::TokClose:
        case CTQGroup::TokSpace:
            piece = e.Text;
            break;
        case CTQGroup::TokUnassigned:
            piece = u"\"@Unassigned\""_qs;
            break;
        case CTQGroup::TokRating:
            piece = TQFormat(u"\"%s[%d]\"", u"@Rating", int32_t(e.Oid));
            break;
        case CTQGroup::TokLabel:
            piece = TQFormat(u"\"%s[%s]\"", u"@Label", e.Label);
            break;
        default:
            break;
        }
        // An element of a type not listed above still arrives here, with an empty piece.
        if (!write(piece))
            return;
    }
}

} // namespace

// Rebuilds the text instead of storing it. If a referenced object is gone, the text ends before
// it: "A" AND "B" without B gives "A" AND with the space after it. With a null catalog it ends at
// the first category, folder or selection.
QString CTQGroup::Expression(CTQCatalog* catalog) const {
    QString text;
    WriteExpression(m_formulaTokens, catalog, [&text](const QString& piece) {
        text += piece;
        return true;
    });
    return text;
}

// Stops at the first piece that isn't empty, so the rest of the formula is never resolved. The
// answer is false if the very first element refers to an object that is gone, but true if a
// parenthesis comes before it.
bool CTQGroup::HasExpression(CTQCatalog* catalog) const {
    bool written = false;
    WriteExpression(m_formulaTokens, catalog, [&written](const QString& piece) {
        written = !piece.isEmpty();
        return !written;
    });
    return written;
}

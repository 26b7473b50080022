/*
 * Holds a category's plain data operations: copying, comparing, editing its file and child lists,
 * and cleaning names for generated children. The editing methods leave the All group alone and
 * still report success. Elsewhere they raise a dirty flag for the list they touch. Nothing here
 * calculates a file set or writes to the catalog.
 */
#include "TQGroup.h"

#include "CodeUnitOrder.h"
#include "TQResultCodes.h"
#include "XString.h"

#include <algorithm>

namespace {

constexpr uint32_t DuplicateOid = 10120;
// Data-driven child names are cut to this many characters.
constexpr qsizetype CleanNameLength = 64;

// A folder matches with or without its subfolders, and a selection in either of its token forms,
// so callers need not know which form a formula uses.
bool IsKind(int32_t type, CTQGroup::ERefType kind) {
    switch (kind) {
    case CTQGroup::RefCategory:
        return type == CTQGroup::TokCategory;
    case CTQGroup::RefFolder:
        return type == CTQGroup::TokFolder || type == CTQGroup::TokFolderRecursive;
    case CTQGroup::RefSelection:
        return type == CTQGroup::TokSelection || type == CTQGroup::TokPersSel;
    }
    return false;
}

} // namespace

CTQGroup::CTQGroup(uint32_t oid) : CTQDBObject(oid) {}

CTQGroup::CTQGroup(const CTQGroup& other) : CTQDBObject(other) {
    *this = other;
    // A copy-constructed category starts without the error mark and can be calculated again,
    // whereas plain assignment carries the mark over.
    m_inError = false;
}

CTQGroup& CTQGroup::operator=(const CTQGroup& other) {
    if (this == &other)
        return *this;
    // Members are copied by hand, so a new one must be added to this list; the copy constructor
    // depends on it too.
    CTQDBObject::operator=(other);
    m_name = other.m_name;
    m_description = other.m_description;
    m_parent = other.m_parent;
    m_formulaTokens = other.m_formulaTokens;
    m_formulaStack = other.m_formulaStack;
    m_children = other.m_children;
    m_images = other.m_images;
    m_shortcut = other.m_shortcut;
    m_flags = other.m_flags;
    m_color = other.m_color;
    m_sortSequence = other.m_sortSequence;
    m_ftiTag = other.m_ftiTag;
    m_ftiPattern = other.m_ftiPattern;
    m_ftiSubStrStart = other.m_ftiSubStrStart;
    m_ftiSubStrLen = other.m_ftiSubStrLen;
    m_ftiType = other.m_ftiType;
    m_ftiFlags = other.m_ftiFlags;
    m_lastActiveOid = other.m_lastActiveOid;
    m_imageListDirty = other.m_imageListDirty;
    m_childListDirty = other.m_childListDirty;
    m_inError = other.m_inError;
    return *this;
}

// Equality ignores case and the sort sequence, while the order below uses both the sequence and
// exact code units. "Dogs" and "dogs" are therefore equal, yet one sorts before the other.
bool CTQGroup::operator==(const CTQGroup& other) const {
    return xstring_comparenocase(m_name, other.m_name) == 0;
}

bool CTQGroup::operator<(const CTQGroup& other) const {
    if (m_sortSequence != other.m_sortSequence)
        return m_sortSequence < other.m_sortSequence;
    return CodeUnitLess(m_name, other.m_name);
}

uint32_t CTQGroup::RemoveImage(uint32_t file) {
    if (IsAllGroup())
        return TQErr::Ok;
    // Set before the membership test, so the list counts as dirty even when the answer is
    // NotFound.
    m_imageListDirty = true;
    if (!m_images.Test(file))
        return TQErr::NotFound;
    m_images.Clear(file);
    return TQErr::Ok;
}

// Unlike the single-file form, this one does not report files that were not in the list.
uint32_t CTQGroup::RemoveImage(const std::vector<uint32_t>& files) {
    if (IsAllGroup())
        return TQErr::Ok;
    for (uint32_t file : files)
        m_images.Clear(file);
    m_imageListDirty = true;
    return TQErr::Ok;
}

uint32_t CTQGroup::AddChild(const uint32_t& oid) {
    if (IsAllGroup())
        return TQErr::Ok;
    if (IsChildGroup(oid))
        return DuplicateOid;
    m_children.push_back(oid);
    // A refused duplicate leaves the flag as it was.
    m_childListDirty = true;
    return TQErr::Ok;
}

uint32_t CTQGroup::RemoveChild(uint32_t oid) {
    if (IsAllGroup())
        return TQErr::Ok;
    m_childListDirty = true;
    const auto found = std::find(m_children.begin(), m_children.end(), oid);
    if (found == m_children.end())
        return TQErr::NotFound;
    m_children.erase(found);
    return TQErr::Ok;
}

bool CTQGroup::IsChildGroup(uint32_t oid) const {
    return std::find(m_children.begin(), m_children.end(), oid) != m_children.end();
}

// Sees only operands written in this category's own formula; HasGroupReference follows the chain
// through other categories.
bool CTQGroup::HasReference(uint32_t oid, ERefType type) const {
    if (IsAllGroup())
        return false;
    return std::any_of(m_formulaStack.begin(), m_formulaStack.end(),
                       [&](const SExpr& e) { return e.Oid == oid && IsKind(e.Type, type); });
}

// BuildDynamicChildren finds existing children by this name, so a change to the rules here makes
// it replace them. Characters are swapped one for one: "f/2.8 [x]" becomes "f/2_8 _x_". Different
// values can end up with the same name.
QString CTQGroup::CleanName(QStringView value) {
    qsizetype n = std::min(value.size(), CleanNameLength);
    // Never keep half of a surrogate pair.
    if (n < value.size() && n > 0 && value[n - 1].isHighSurrogate())
        --n;
    QString name = value.first(n).toString();
    for (QChar& c : name) {
        switch (c.unicode()) {
        case u'"':
        case u'.':
        case u'=':
        case u'@':
        case u'[':
        case u'\\':
        case u']':
            c = u'_';
            break;
        default:
            break;
        }
    }
    return name;
}

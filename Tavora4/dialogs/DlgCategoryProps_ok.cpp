// The category properties dialog's OK: the record built from the controls, checked,
// written and recomputed.
#include "dialogs/DlgCategoryProps.h"

#include "QDLLogfile.h"
#include "TQFormat.h"
#include "TQMessageBox.h"
#include "TQResultCodes.h"
#include "TQWinEngine.h"
#include "WaitCursor.h"
#include "shell/IdleLock.h"
#include "shell/MainFrame.h"

#include <QCoreApplication>
#include <QTextCursor>

namespace {

// Builds a new category record from the controls, writes it and recomputes the category. accept
// works on a copy of m_stored and passes it through the reading and checking steps, whose order
// matters because ReadFlags clears bits that later steps set again. m_bDefinitionChanged, worked
// out on the way, decides whether generated children are cleared before the write and regenerated
// after it. A step that refuses returns false and the dialog stays open; m_stored changes only
// after a successful write.
constexpr char16_t Source[] = u"DlgCategoryProps";
constexpr uint32_t NumericBit = 0x1;

const QString SealQuestion =
    u"This category uses a formula.\r\nTo avoid accidental direct assignments of images to this category, it "
    u"should be sealed.\r\n\r\nDo you want to seal the category?"_qs;
const QString MixingWarning =
    u"This category uses a formula, but also has direct image assignments.\r\n\r\nMixing direct assignments "
    u"with formulas may lead to confusing results.\r\nPlease consider using either a formula or direct "
    u"assignments."_qs;
const QString RetrievingStatus = u"Retrieving data and creating category children..."_qs;

// User input is held back, not discarded, so a click or key press cannot re-enter the dialog while
// an OK is still running.
void ProcessPaints() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

// Each OK starts again from the record as last read or written, so a refused OK leaves
// nothing in it that a later one would take for the stored state.
void CDlgCategoryProps::accept() {
    UpdateControls();
    // Fills the data-exchange members (action, no-recursion, shortcode, start and length) that the
    // steps below read in place of the controls.
    if (!Exchange(true))
        return;
    CTQGroup group(m_stored);
    group.Description() = m_description.toPlainText();
    // Taken from the stored record, since ReadDefinition is about to overwrite the definition in
    // the copy.
    const bool wasRoot = m_stored.IsFTIRoot();
    m_bDefinitionChanged = false;
    if (!ParseFormula(group))
        return;
    ReadFlags(group);
    ReadDefinition(group, wasRoot);
    group.Flags() = m_autoUpdate.isChecked() ? group.Flags() | FlagAutoUpdate : group.Flags() & ~FlagAutoUpdate;
    if (!ReadShortcode(group))
        return;
    CheckSeal(group);
    // CheckSeal reports a yes only by ticking the box, so the box must be read after it.
    if (m_seal.isEnabled() && m_seal.isChecked())
        group.Flags() |= CTQGroup::GroupSealed;
    // Covers a category that stops being a root, becomes one or stays one with another definition.
    // The checks of the user's input come earlier because ClearGenerated already acts on the
    // engine's data, which a later refusal would not undo.
    if ((wasRoot || group.IsFTIRoot()) && m_bDefinitionChanged)
        ClearGenerated(&group);
    // Overrides what ReadFlags took from the controls, so it has to stay behind it: a data-driven
    // category has no colour coding, exclusivity or own-files flag and is sealed whatever the box
    // says.
    if (group.IsFTI()) {
        group.Flags() &= ~(FlagColorCoding | CTQGroup::GroupExclusive | CTQGroup::GroupExclusiveInParent |
                           CTQGroup::GroupOwnFilesOnly);
        group.Flags() |= CTQGroup::GroupSealed;
    }
    const CTQGroup kept(group);
    if (const uint32_t code = WriteGroup(group); code != TQErr::Ok) {
        ShowEngineError(code);
        return;
    }
    // Done before the recompute: if that fails, the dialog stays open over a record that is
    // already written, and the next OK must compare with that one.
    m_stored = group;
    if (Recompute(group, wasRoot, kept))
        done(IDOK);
}

bool CDlgCategoryProps::ParseFormula(CTQGroup& group) {
    const CTQGroupParser::SError result = group.SetExpression(&m_engine->Catalog(), m_formula.toPlainText());
    if (result.Code == TQErr::Ok)
        return true;
    TQMessageBox::Show(CTQWinEngine::GetErrorMessage(result.Code), MB_OK | MB_ICONERROR, result.Code);
    if (result.Position >= 0) {
        QTextCursor cursor = m_formula.textCursor();
        // characterCount includes the final paragraph separator, so the last valid cursor position
        // is one less: "A AND" has 5 characters, a count of 6 and a highest position of 5. A
        // negative error position leaves the cursor alone.
        cursor.setPosition(std::min(int(result.Position), m_formula.document()->characterCount() - 1));
        m_formula.setTextCursor(cursor);
        m_formula.ensureCursorVisible();
        m_formula.setFocus();
    }
    return false;
}

void CDlgCategoryProps::ReadFlags(CTQGroup& group) const {
    uint32_t& flags = group.Flags();
    if (m_colorCoding.isChecked()) {
        flags |= FlagColorCoding;
        // The colour is taken over only while colour coding is on; otherwise the copy keeps the
        // stored one.
        group.Color() = m_color.m_clrColor;
    } else {
        flags &= ~FlagColorCoding;
    }
    // Both bits are cleared first so that at most one is set afterwards; action 0 leaves neither.
    flags &= ~(CTQGroup::GroupExclusive | CTQGroup::GroupExclusiveInParent);
    if (m_nAction == 1)
        flags |= CTQGroup::GroupExclusive;
    else if (m_nAction == 2)
        flags |= CTQGroup::GroupExclusiveInParent;
    flags = m_nNoRecursion ? flags | CTQGroup::GroupOwnFilesOnly : flags & ~CTQGroup::GroupOwnFilesOnly;
    // A stored seal does not carry over by itself. ReadDefinition or accept sets the bit again
    // where it applies.
    flags &= ~(CTQGroup::GroupSystem | CTQGroup::GroupSealed);
}

// The old definition is the stored record's; a changed one is regenerated after the write.
void CDlgCategoryProps::ReadDefinition(CTQGroup& group, bool wasRoot) {
    if (m_autoGroup.isChecked()) {
        group.FTITag() = m_field.currentText().trimmed();
        group.FTIPattern().clear();
        if (group.FTITag() != m_stored.FTITag()) {
            m_bDefinitionChanged = true;
            group.Flags() |= CTQGroup::GroupSealed;
        }
        // Without the substring option both numbers are written as 0, whatever the edits hold.
        // Unticking it on a record with start 0 and length 4 therefore gives length 0, which the
        // comparison below sees as a changed definition.
        const bool substring = m_substring.isChecked();
        group.FTISubStrStart() = substring ? int32_t(m_nStart) : 0;
        group.FTISubStrLen() = substring ? int32_t(m_nLength) : 0;
    } else {
        // Switching the definition off is a change only if the stored record was a root.
        m_bDefinitionChanged = wasRoot;
        group.FTITag().clear();
        group.FTIPattern().clear();
        group.FTISubStrStart() = 0;
        group.FTISubStrLen() = 0;
    }
    group.FTIFlags() = m_numeric.isChecked() ? group.FTIFlags() | NumericBit : group.FTIFlags() & ~NumericBit;
    // Only the numeric bit of the flags is compared, so a difference in another bit does not
    // trigger a regeneration.
    if (!m_bDefinitionChanged)
        m_bDefinitionChanged = (group.FTIFlags() & NumericBit) != (m_stored.FTIFlags() & NumericBit) ||
                               group.FTISubStrStart() != m_stored.FTISubStrStart() ||
                               group.FTISubStrLen() != m_stored.FTISubStrLen();
}

// A letter or digit after upper-casing, used by no other category. A category list that
// cannot be read refuses the OK rather than dropping the user's code.
bool CDlgCategoryProps::ReadShortcode(CTQGroup& group) {
    if (m_strShortcode.isEmpty()) {
        group.Shortcut().clear();
        return true;
    }
    // Only the first character counts: "kx" gives "K". The comparison below is exact and so relies
    // on stored codes being upper case, as this method writes them.
    const QString code(m_strShortcode.at(0).toUpper());
    if (!code.at(0).isLetterOrNumber()) {
        TQMessageBox::Show(DialogString(InvalidShortcodeString), MB_OK | MB_ICONERROR, InvalidShortcodeString);
        m_shortcode.setFocus();
        return false;
    }
    std::vector<uint32_t> ids;
    if (const uint32_t result = ReadGroups(ids); result != TQErr::Ok) {
        ShowEngineError(result, EngineMessageHelp);
        return false;
    }
    for (uint32_t id : ids) {
        CTQGroup other;
        // The category's own id is skipped so that keeping its code is no clash. A single category
        // that cannot be read is passed over, unlike a failure to read the list.
        if (id == m_category || m_engine->GetGroup(id, other) != TQErr::Ok || other.Shortcut() != code)
            continue;
        QString name;
        m_engine->GetFullGroupName(id, name);
        TQMessageBox::Show(TQFormat(DialogString(UsedShortcodeString), name), MB_OK | MB_ICONERROR,
                           UsedShortcodeString);
        m_shortcode.setFocus();
        return false;
    }
    group.Shortcut() = code;
    return true;
}

// The seal question, then the warning about files assigned by hand beside a formula.
void CDlgCategoryProps::CheckSeal(const CTQGroup& group) {
    // A blank formula skips both messages. Neither of them refuses the OK.
    if (m_formula.toPlainText().trimmed().isEmpty())
        return;
    if (m_seal.isEnabled() && !m_seal.isChecked() && TQMessageBox::Show(SealQuestion, MB_YESNO | MB_ICONQUESTION) == IDYES)
        m_seal.setChecked(true);
    if (group.Images().Count() != 0)
        TQMessageBox::Show(MixingWarning, MB_OK | MB_ICONWARNING);
}

// With a group given, its child list is emptied too, so the record about to be written does not
// carry the old children. A failure is only logged and the OK goes on.
void CDlgCategoryProps::ClearGenerated(CTQGroup* group) {
    const CIdleLock lock;
    const CWaitCursor wait;
    if (const uint32_t code = m_engine->ClearDynamicGroup(m_category); code != TQErr::Ok)
        LogError(code, __LINE__);
    if (group)
        group->Children().clear();
}

// An exception ends the recompute with the kept record written again and the dialog closed.
bool CDlgCategoryProps::Recompute(const CTQGroup& group, bool wasRoot, const CTQGroup& kept) {
    try {
        return RecomputeSteps(group, wasRoot);
    } catch (const std::exception& e) {
        if (CQDLLogfile* log = m_engine->LogFile())
            log->AddError(e, __LINE__, Source);
        TQMessageBox::ShowException(e);
        if (const uint32_t code = WriteGroup(kept); code == TQErr::Ok)
            m_stored = kept;
        else
            LogError(code, __LINE__);
        return true;
    }
}

bool CDlgCategoryProps::RecomputeSteps(const CTQGroup& group, bool wasRoot) {
    if (wasRoot && !group.IsFTIRoot()) {
        // The record is already written at this point, so there is no child list left to empty and
        // null is passed.
        ClearGenerated(nullptr);
        return true;
    }
    if (group.IsFTI() && m_bDefinitionChanged) {
        const CTavoraApp* app = TavoraApp();
        if (CMainFrame* frame = app ? app->GetMainFrame() : nullptr)
            frame->SetStatusText(RetrievingStatus);
        ProcessPaints();
        // The answer only chooses the last argument of UpdateDynamicGroups; the update itself runs
        // either way. Paints are processed before the question to show the status text, and after
        // it to repaint where the box stood.
        const int answer = TQMessageBox::Show(DialogString(CalculateChildrenString), MB_YESNO | MB_ICONQUESTION,
                                              CalculateChildrenString);
        ProcessPaints();
        // Both guards start after the question, so the wait cursor does not cover the message box.
        const CIdleLock lock;
        const CWaitCursor wait;
        if (const uint32_t code = m_engine->UpdateDynamicGroups(m_category, true, answer == IDYES);
            code != TQErr::Ok) {
            ShowEngineError(code);
            return false;
        }
        return true;
    }
    // The calculated files are not used here; a failure keeps the dialog open although the record
    // has been written.
    CBitVector files;
    if (const uint32_t code = group.Calculate(&m_engine->Catalog(), files); code != TQErr::Ok) {
        ShowEngineError(code);
        return false;
    }
    return true;
}

uint32_t CDlgCategoryProps::ReadGroups(std::vector<uint32_t>& ids) {
    return m_engine->GetGroups(ids);
}

uint32_t CDlgCategoryProps::WriteGroup(const CTQGroup& group) {
    return m_engine->SetGroup(group);
}

void CDlgCategoryProps::ShowEngineError(uint32_t code, uint32_t help) {
    LogError(code, __LINE__);
    TQMessageBox::Show(CTQWinEngine::GetErrorMessage(code), MB_OK | MB_ICONERROR, help);
}

void CDlgCategoryProps::LogError(uint32_t code, int line) {
    // Without a log file the error is simply not recorded.
    if (CQDLLogfile* log = m_engine->LogFile())
        log->AddError(code, line, Source);
}

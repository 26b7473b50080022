/*
 * Carries a text criterion between the first clause of the record and the controls by way of
 * m_method, m_text and m_inverted. ResetControls and RecordToControls set these members,
 * DoDataExchange moves them to and from the widgets, and ControlsToRecord writes them back. The
 * radio positions and the stored modes number the same three methods differently, so both
 * directions have to translate.
 */
#include "pages/PPSelPropsText.h"

#include "DataExchange.h"
#include "TQCmdUI.h"
#include "TQWnd.h"
#include "builder/DlgHelp.h"

#include <QVBoxLayout>

namespace {

// One maker serves both string and hyperlink columns, registered during static initialisation.
[[maybe_unused]] const bool g_registered =
    CPPSelPropsBase::Register({CTQProperty::eString, CTQProperty::eURL}, &CPPSelPropsText::Make);

// Radio index 0 searches for the exact phrase (stored mode 1), 1 evaluates the search
// expression (mode 0), 2 finds empty properties (mode 2).
enum EMethod { MethodPhrase = 0, MethodExpression = 1, MethodEmpty = 2 };
enum EMode { ModeExpression = 0, ModePhrase = 1, ModeEmpty = 2 };

} // namespace

CPPSelPropsText::CPPSelPropsText(QWidget* parent)
    : CPPSelPropsBase(TemplateId, InteractiveId, parent), m_pattern(this),
      m_invert(QStringLiteral("In&vert Result (NOT)"), this),
      m_help(QStringLiteral("&Regular Expression Help..."), this) {
    m_bUpdateControls = true;
    struct SMethod {
        const char16_t* text;
        uint32_t id;
        const char16_t* tip;
    };
    // The order must match EMethod: a button's place in this table is its index in m_methods,
    // which OnCmdMsg uses to find the empty search.
    const std::array<SMethod, 3> methods = {
        {{u"Search for exact &phrase", PhraseId, u"Find all properties that contain exactly the text given below"},
         {u"Match using the given &expression", ExpressionId,
          u"Match properties based on the regular expression given below"},
         {u"Seach for e&mpty properties", EmptyId, nullptr}}};
    for (size_t i = 0; i < methods.size(); ++i) {
        m_methods[i] = std::make_unique<QRadioButton>(QString::fromUtf16(methods[i].text), this);
        CTQWnd::SetDlgCtrlID(m_methods[i].get(), methods[i].id);
        if (methods[i].tip)
            AddToolTip(m_methods[i].get(), QString::fromUtf16(methods[i].tip));
        m_methodGroup.addButton(m_methods[i].get());
    }
    CTQWnd::SetDlgCtrlID(&m_pattern, PatternId);
    CTQWnd::SetDlgCtrlID(&m_invert, InvertId);
    CTQWnd::SetDlgCtrlID(&m_help, HelpId);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&m_interactiveBox);
    for (const auto& method : m_methods)
        layout->addWidget(method.get());
    // The stretch factor gives the pattern editor the spare height of the page.
    layout->addWidget(&m_pattern, 1);
    layout->addWidget(&m_invert);
    layout->addWidget(&m_help, 0, Qt::AlignLeft);

    connect(&m_help, &QPushButton::clicked, this, [this] {
        CDlgHelp help(HelpTextId, this);
        help.exec();
    });
}

CPPSelPropsText::~CPPSelPropsText() = default;

std::unique_ptr<CPPSelBase> CPPSelPropsText::Make(QWidget* parent) {
    return std::make_unique<CPPSelPropsText>(parent);
}

void CPPSelPropsText::ResetControls() {
    m_method = MethodPhrase;
    m_text.clear();
    m_inverted = 0;
}

void CPPSelPropsText::RecordToControls() {
    const SSelProps::SClause& main = m_record.Clauses[0];
    // Stored 1 gives index 0 and stored 0 gives index 1. Every other mode shows as the empty
    // search, so a stored 7 would be written back as 2.
    m_method = main.TextMode == ModePhrase ? MethodPhrase : main.TextMode == ModeExpression ? MethodExpression : MethodEmpty;
    m_text = main.Value.String();
    m_inverted = m_record.Negate != 0 ? 1 : 0;
}

void CPPSelPropsText::ControlsToRecord() {
    SSelProps::SClause& main = m_record.Clauses[0];
    main.TextMode = m_method == MethodPhrase ? ModePhrase : m_method == MethodExpression ? ModeExpression : ModeEmpty;
    // The text is written for every method, the empty search included, so a pattern that is not in
    // use stays in the record.
    main.Value.SetString(m_text);
    m_record.Negate = m_inverted == 1 ? 1 : 0;
}

void CPPSelPropsText::DoDataExchange(CDataExchange& dx) {
    CPPSelPropsBase::DoDataExchange(dx);
    DDX_Radio(dx, m_methodGroup, m_method);
    DDX_Text(dx, m_pattern, m_text);
    DDX_Check(dx, m_invert, m_inverted);
}

bool CPPSelPropsText::OnCmdMsg(uint32_t id, int code, CCmdUI* ui) {
    // The pattern and the interactive box follow the method alone, also on an inactive page.
    if (code == CN_UPDATE_COMMAND_UI && ui && (id == PatternId || id == InteractiveId)) {
        // The button is asked rather than m_method, which does not follow a click until the next
        // saving exchange.
        ui->Enable(!m_methods[MethodEmpty]->isChecked());
        return true;
    }
    return CPPSelPropsBase::OnCmdMsg(id, code, ui);
}

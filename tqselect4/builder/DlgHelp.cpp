/*
 * Builds a fixed-size dialog around one help text, which is looked up by number among the
 * library's registered resources. The constructors do all the work: a topic is turned into a text
 * id, then OnInitDialog lays out the controls and fills the box. The dialog is ready to run once
 * constructed.
 */
#include "builder/DlgHelp.h"

#include "DialogBase.h"
#include "KSBlob.h"
#include "KSCharConvert.h"
#include "TQWnd.h"

#include <QApplication>
#include <QByteArray>

namespace {

QColor ToolTipBackground() {
    const QColor system = QApplication::palette().color(QPalette::ToolTipBase);
    // The mask drops the alpha byte, so opaque black, 0xFF000000, also gives 0 and is replaced.
    return (system.rgb() & 0xFFFFFFu) == 0 ? QColor(255, 255, 225) : system;
}

} // namespace

CDlgHelp::CDlgHelp(EMessage topic, QWidget* parent) : CDlgHelp(TextIdOf(topic), parent) {}

CDlgHelp::CDlgHelp(uint32_t textId, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_text(this), m_close(QStringLiteral("Close"), this), m_textId(textId), m_background(ToolTipBackground()) {
    // The body runs after all members are initialised, which OnInitDialog needs: it reads m_textId
    // and m_background.
    OnInitDialog();
}

CDlgHelp::~CDlgHelp() = default;

uint32_t CDlgHelp::TextIdOf(EMessage topic) {
    return topic == ePropertySearch ? PatternText : FileNameText;
}

QString CDlgHelp::LoadTextResource(uint32_t id, const QString& type) {
    KSBlob blob;
    if (!blob.LoadFromResource(QStringLiteral("tqselect4"), id, type) || blob.Size() == 0)
        return {};
    // The length is passed explicitly because the registered bytes have no terminating zero.
    const QByteArray bytes(reinterpret_cast<const char*>(blob.Buffer()), int(blob.Size()));
    return QString::fromStdString(KSCharConvert::ToUTF8(bytes));
}

void CDlgHelp::OnInitDialog() {
    setWindowTitle(QStringLiteral("Regular Expression Help"));
    setSizeGripEnabled(false);
    CTQWnd::SetDlgCtrlID(&m_text, TextBoxId);
    CTQWnd::SetDlgCtrlID(&m_close, CloseId);
    setFixedSize(CDialogBase::MapDialogRect(QRect(0, 0, 324, 306), font()).size());
    m_text.setGeometry(CDialogBase::MapDialogRect(QRect(4, 4, 316, 272), font()));
    m_close.setGeometry(CDialogBase::MapDialogRect(QRect(272, 284, 48, 14), font()));
    m_text.setReadOnly(true);
    m_text.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text.setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Example lines are a pattern and its meaning, separated by a tab.
    m_text.setTabStopDistance(m_text.fontMetrics().horizontalAdvance(QLatin1Char('x')) * 18);
    QPalette palette = m_text.palette();
    // All three groups are set, or the box would change colour when the dialog loses focus.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, m_background);
    m_text.setPalette(palette);
    m_text.setPlainText(LoadTextResource(m_textId));
    m_close.setDefault(true);
    connect(&m_close, &QPushButton::clicked, this, &QDialog::reject);
}

#pragma once

#include <QColor>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <cstdint>

// A modal dialog that shows one of the library's help texts on search patterns in a
// read-only box coloured like a tool tip. Callers make it on the stack and run it.
class CDlgHelp : public QDialog {
public:
    // The topics of the program's searches.
    enum EMessage { eFileNameSearch = 0, ePropertySearch = 1, eXMPSearch = 2 };

    static constexpr uint32_t TemplateId = 14304;
    static constexpr uint32_t TextBoxId = 15032;
    static constexpr uint32_t CloseId = 2;
    // The texts: the search-engine-like file-name search, regular expressions for file
    // names, regular expressions for any text pattern.
    static constexpr uint32_t SearchEngineText = 14302;
    static constexpr uint32_t FileNameText = 14303;
    static constexpr uint32_t PatternText = 14304;

    CDlgHelp(EMessage topic, QWidget* parent = nullptr);
    // Any text resource of the library.
    CDlgHelp(uint32_t textId, QWidget* parent = nullptr);
    ~CDlgHelp() override;

    // The library's text resource of the type, as 8-bit text in the ANSI code page;
    // empty when there is none.
    static QString LoadTextResource(uint32_t id, const QString& type = QStringLiteral("TEXT"));
    static uint32_t TextIdOf(EMessage topic);

    uint32_t TextId() const { return m_textId; }
    // The tool-tip background, pale yellow where the system's is black.
    QColor Background() const { return m_background; }
    QPlainTextEdit& TextBox() { return m_text; }
    QPushButton& CloseButton() { return m_close; }

private:
    // Lays out the controls and puts the text into the box.
    void OnInitDialog();

    QPlainTextEdit m_text;
    QPushButton m_close;
    uint32_t m_textId;
    QColor m_background;
};

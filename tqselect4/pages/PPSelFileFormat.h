#pragma once

#include "SelFileFormat.h"
#include "builder/PPSelBase.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

// The file format criterion: the format of the original image, or the formats ticked in
// a list of every type the image engine reads; and whether grey and colour images count
// as the same.
class CPPSelFileFormat : public CPPSelBase {
public:
    static constexpr uint32_t TemplateId = 136;
    static constexpr uint32_t SameFormatId = 14035;
    static constexpr uint32_t SelectedFormatsId = 14036;
    static constexpr uint32_t ListId = 14033;
    static constexpr uint32_t SelectAllId = 14023;
    static constexpr uint32_t SelectNoneId = 14024;
    static constexpr uint32_t SameColorId = 14211;
    static constexpr uint32_t DifferentiateId = 14212;
    static constexpr uint32_t IgnoreColorId = 14213;

    explicit CPPSelFileFormat(QWidget* parent);
    ~CPPSelFileFormat() override;
    static std::unique_ptr<CPPSelBase> Make(QWidget* parent);

    QString GetTitle() const override;
    QString GetKey() const override;
    uint32_t Reset() override;
    void Load(CTQMemFile& file) override;
    void Store(CTQMemFile& file) override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    // The base's, the list of the engine's file types, then the defaults.
    void OnInitDialog() override;

    QListWidget& List() { return m_list; }
    // Fills the list with every file type the image engine reads, in its order.
    static void FillFormats(QListWidget& list);

protected:
    void DoDataExchange(CDataExchange& dx) override;

private:
    void PlaceControls();
    // Ticks the listed types whose id the formats hold, unticks the others.
    void TickFormats(const CBitVector& formats);
    void TickAll(bool ticked);

    SSelFileFormat m_record;
    QLabel m_prompt;
    QRadioButton m_sameFormat;
    QRadioButton m_selectedFormats;
    QListWidget m_list;
    QPushButton m_selectAll;
    QPushButton m_selectNone;
    QGroupBox m_colorBox;
    QRadioButton m_sameColor;
    QRadioButton m_differentiate;
    QRadioButton m_ignoreColor;
    QButtonGroup m_formatGroup;
    QButtonGroup m_colorGroup;
    int m_formatMode = 0;
    int m_colorMode = 2;
};

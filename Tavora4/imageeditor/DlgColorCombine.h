#pragma once

#include "DialogBase.h"
#include "LBitmap.h"
#include "shell/TQDocument.h"

#include <QPointer>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

// "Color Combine": for each channel of a colour model the open image that holds it. OK
// copies the chosen images into the channel bitmaps, which the caller merges into one
// colour image. Images named after a channel (as a separation names them) are proposed.
class CDlgColorCombine : public CDialogBase {
public:
    static constexpr uint32_t TemplateId = 2538;
    enum : int32_t { IdOk = 1, IdCancel = 2 };
    // The label and the list of each channel, in channel order.
    static constexpr std::array<int32_t, 4> LabelIds{3095, 3096, 3098, 3100};
    static constexpr std::array<int32_t, 4> ComboIds{3094, 3097, 3099, 3101};
    // The channel names of each model (0 RGB, 1 CMYK, 2 HSV, 3 HLS).
    static constexpr std::array<uint32_t, 4> NameStrings{9900, 9903, 9901, 9902};
    static constexpr int ModelCMYK = 1;

    explicit CDlgColorCombine(int model, QWidget* parent = nullptr);
    ~CDlgColorCombine() override;

    // Lists the open images (none of the editor ends the dialog as cancelled) and
    // proposes one for each channel.
    void OnInitDialog() override;
    // Every used list must have a selection; else "Invalid Selection" is logged and the
    // dialog ends as cancelled.
    void accept() override;

    const LBitmap::Planes& GetChannels() const { return m_channels; }
    int GetModel() const { return m_model; }
    const QStringList& ChannelNames() const { return m_names; }
    QLabel& Label(size_t channel) { return *m_labels.at(channel); }
    QComboBox& Combo(size_t channel) { return *m_combos.at(channel); }

private:
    int UsedChannels() const { return m_model == ModelCMYK ? 4 : 3; }
    void LoadNames();
    void Propose();

    LBitmap::Planes m_channels;
    QStringList m_names;
    std::array<QLabel*, 4> m_labels{};
    std::array<QComboBox*, 4> m_combos{};
    // The listed documents, by the lists' item data.
    std::vector<QPointer<TQDocument>> m_documents;
    int m_model;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

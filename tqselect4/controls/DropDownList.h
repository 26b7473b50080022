#pragma once

#include "controls/RecordListModel.h"

#include <QComboBox>
#include <functional>
#include <optional>

// A drop-down list of records that lets its owner fill it each time the user opens it.
class CDropDownList : public QComboBox {
public:
    explicit CDropDownList(QWidget* parent);
    ~CDropDownList() override;

    // Runs before the list opens.
    void SetBeforeDrop(std::function<void()> handler) { m_beforeDrop = std::move(handler); }
    CRecordListModel& Model() { return m_model; }
    // The OID of the selected entry; none without a selection.
    std::optional<uint32_t> SelectedOid() const;
    // Selects the entry of the OID, or nothing when no entry has it.
    void SelectOid(std::optional<uint32_t> oid);

    void showPopup() override;

private:
    CRecordListModel m_model;
    std::function<void()> m_beforeDrop;
};

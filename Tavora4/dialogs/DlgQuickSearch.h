#pragma once

#include "DialogBase.h"
#include "TQSelector.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <cstdint>
#include <functional>

class CDataExchange;
class CMRUComboBox;
struct SSelCoreData;

// The common ground of the quick searches: two mode radios, an invert check box, the
// buttons, and the selector that OK fills with a result-limits feature and the search's
// own features. The caller runs the selector when the dialog ends with IDOK.
class CDlgQuickSearch : public CDialogBase {
public:
    enum EControl : uint32_t { IdOk = 1, IdCancel = 2, IdRegExpHelp = 15033, IdHelp = 57670 };
    static constexpr uint32_t ErrorHelpId = 19;
    // The most-recently-used lists of the searches.
    static constexpr uint32_t MRUEntries = 10;

    const CTQSelector& Selector() const { return m_selector; }
    void accept() override;

    // The index of the checked mode radio and the invert flag, as exchanged.
    int m_nMode = 0;
    int m_nInvert = 0;

protected:
    CDlgQuickSearch(uint32_t templateId, const char16_t* sourceName, QWidget* parent);

    // Empties the selector and adds the limits record of the three searches, which differ
    // in the similarity and in whether one property feature suffices.
    void ResetSelector(int32_t minScore, bool anyProperty);
    // The record, active and not interactive, under the key.
    void AddFeature(const QString& key, SSelCoreData& record);
    // The selector's features from the controls: true ends the dialog with IDOK. An
    // exception is logged and shown, and ends it with IDCANCEL.
    virtual bool BuildSelector() = 0;
    // The radios and the invert box in and out, then the search's own members.
    bool UpdateData(bool save);
    virtual void Exchange(CDataExchange&) {}
    // Ends the dialog once its loop runs (it may not end while it is being shown).
    void EndWithCancel();
    void ShowError(uint32_t code) const;
    void PlaceButtons(int right, int top);
    static void SetUpMRU(CMRUComboBox& combo, const QString& entryPrefix);

    QRadioButton m_modeFirst;
    QRadioButton m_modeSecond;
    QButtonGroup m_modes;
    QCheckBox m_invert;
    QPushButton m_ok;
    QPushButton m_cancel;
    QPushButton m_regExpHelp;
    QPushButton m_help;
    const char16_t* const m_sourceName;

private:
    void LogCaught(int line, const std::exception* e) const;

    CTQSelector m_selector;
};

/*
 * Declares a property page that edits descriptive fields of a file, with its widgets held as plain
 * members and found by control id through Combo, Button, Picker and Menu. A button id leads to a
 * popup in Menu, and the chosen entry reaches OnMenuCommand, which fills a date, time or zone
 * field and marks the page modified. The created and release halves run through the same handlers,
 * told apart by a flag or a command id. They also share one EXIF time bias, so a zone set for one
 * affects later copies into the other.
 */
#pragma once

#include "DlgAssign.h"
#include "IPTCCombo.h"
#include "KWListBox.h"
#include "KeywordNotify.h"
#include "PPIPTCBase.h"
#include "TQIPTC.h"
#include "editors/common/QLButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <utility>
#include <vector>

class COleDateTime;
class QMenu;

namespace tqeditors {

// "Image Information": the categories and keywords of the file with their thesaurus and
// synonyms, location, created and release dates and times with their time zones, status
// and origin. A field the user left as it was loaded leaves its dataset as the file has it.
class CPPIPTCKeywords : public CPPIPTCBase {
public:
    static constexpr uint32_t TemplateId = 130;
    // These ids are lookup keys as well as control numbers: the menu and date code finds its
    // widgets by them, so they have to stay distinct. The enum is unscoped, which lets a value
    // pass as uint32_t without a cast.
    enum EControl : uint32_t {
        IdCategory = 1017, IdCategoryThesaurus = 1041, IdCategoryEntry = 1051, IdForceCategories = 20052,
        IdSelectCategories = 20017, IdCategoryEntryThesaurus = 1042, IdAddCategory = 1061, IdRemoveCategory = 1054,
        IdCategoryList = 1014, IdKeywordEntry = 1052, IdForceKeywords = 20053, IdSelectKeywords = 20016,
        IdKeywordEntryThesaurus = 1044, IdAddKeyword = 1063, IdAddAllKeywords = 1068, IdRemoveKeyword = 1055,
        IdKeywordList = 1006, IdCity = 1023, IdCityThesaurus = 1048, IdProvince = 1028, IdProvinceThesaurus = 1049,
        IdCountryCode = 1031, IdCountry = 1033, IdLocation = 1034, IdLocationThesaurus = 1053,
        IdTransmission = 1036, IdTransmissionThesaurus = 20025, IdCreated = 20002, IdCreatedMenu = 1057,
        IdCreatedTime = 20004, IdCreatedTimeMenu = 1065, IdCreatedFromEXIF = 20048, IdCreatedZone = 20094,
        IdCreatedZoneMenu = 1066, IdRelease = 20003, IdReleaseMenu = 1059, IdReleaseTime = 20005,
        IdReleaseTimeMenu = 1067, IdReleaseFromEXIF = 20049, IdReleaseZone = 20095, IdReleaseZoneMenu = 1069,
        IdEXIFZone = 20079, IdEditStatus = 1024, IdEditStatusThesaurus = 1050, IdUrgency = 1025,
        IdObjectCycle = 1038, IdProgram = 1039, IdProgramThesaurus = 20023, IdFixture = 1040,
        IdFixtureThesaurus = 20024,
    };
    // The popup menus' commands.
    enum EMenuCommand : uint32_t {
        // A command takes effect only if OnMenuCommand knows it, either from the table of quick
        // dates or from its switch; others are ignored. A new entry therefore needs a place in
        // Menus() and in one of those two.
        CmdCreatedToday = 32771, CmdCreatedYesterday = 32788, CmdCreatedTwoDays = 32783,
        CmdCreatedThreeDays = 32784, CmdCreatedOneWeek = 32785, CmdCreatedTwoWeeks = 32786,
        CmdCreatedThreeWeeks = 32787, CmdReleaseToday = 32772, CmdReleaseTomorrow = 32774,
        CmdReleaseTwoDays = 32789, CmdReleaseThreeDays = 32775, CmdReleaseOneWeek = 32776,
        CmdReleaseTwoWeeks = 32777, CmdReleaseThreeWeeks = 32778, CmdCreatedNow = 32779, CmdCreatedNoon = 32780,
        CmdReleaseNow = 32781, CmdReleaseNoon = 32782, CmdCreatedLocalZone = 32813, CmdCreatedDefaultZone = 32814,
        CmdReleaseLocalZone = 32815, CmdReleaseDefaultZone = 32816,
    };
    // The values are the dataset numbers of the IPTC application record, for example 55 for the
    // creation date and 60 for the creation time. They are part of the file format and must not be
    // renumbered.
    enum EDataset : uint32_t {
        DsEditStatus = 7, DsUrgency = 10, DsCategory = 15, DsFixture = 22, DsReleaseDate = 30,
        DsReleaseTime = 35, DsDateCreated = 55, DsTimeCreated = 60, DsProgram = 65, DsObjectCycle = 75,
        DsCity = 90, DsLocation = 92, DsProvince = 95, DsCountryCode = 100, DsCountry = 101,
        DsTransmission = 103,
    };
    // A string table id: the message for a file whose EXIF date and time can't be read.
    static constexpr uint32_t NoEXIFStamp = 112;
    static constexpr uint32_t BadBias = 312;
    static constexpr uint32_t CoachFromEXIF = 5009;
    static constexpr uint32_t CoachLongKeyword = 5011;
    static constexpr uint32_t CoachLongCategory = 5012;
    static constexpr uint32_t CoachDefaultZone = 5014;
    static constexpr int LongKeyword = 64;
    static constexpr int LongCategory = 32;
    // Marks the EXIF bias as not chosen yet. Zero can't do that, because it is the valid bias of
    // UTC, while -9999 minutes is almost a week and beyond any real time zone.
    static constexpr int32_t BiasNotSet = -9999;

    // A date or time field with its "no value" box: the box off is the field's none state.
    struct SPicker {
        // Points at widgets that the page owns, so a picker must not outlive the page. The base
        // type covers both date and time edits, and SetPicker finds out by a cast which one it
        // has. The edit itself shows some date or time even in the none state, so the box has to
        // be looked at first.
        QDateTimeEdit* edit;
        QCheckBox* value;
    };
    // A thesaurus button's combo and dataset.
    struct SThesaurus {
        uint32_t buttonId;
        uint32_t comboId;
        uint32_t dataset;
    };
    // The array size is part of the type: a further button needs a larger number here, while a
    // list with fewer than ten initialisers would still compile and end in entries with zero ids.
    static const std::array<SThesaurus, 10>& ThesaurusButtons();

    CPPIPTCKeywords();
    // The destructor has to be defined where QMenu is a complete type, since m_menus deletes its
    // menus through unique_ptr and this header only declares the class. An inline default here
    // would fail to compile for includers without the QMenu header.
    ~CPPIPTCKeywords() override;

    void DoDataExchange(CDataExchange& dx) override;
    bool OnInitDialog() override;
    bool OnCmdMsg(uint32_t id, int code, CCmdUI* ui) override;
    // Carries out a button's or a menu's command as a click or a choice does.
    void OnCommand(uint32_t id);
    // The notifications of the lists and the entry combos.
    int OnKeywordNotify(uint32_t message, const SKeywordNotify& notify);

    void FillCombo(uint32_t dataset, QComboBox& combo, bool fromUserList);
    // The keyword's row in the list, or -1 when the list refuses it.
    int AddKeyword(const QString& text, bool withSynonyms);
    int AddCategoryToThesaurus(const QString& text);
    void ManageThesaurus(uint32_t dataset, QComboBox& combo);

    // Whether Ctrl is held; tests say.
    using CtrlState = std::function<bool()>;
    static CtrlState SetCtrlState(CtrlState state);

    CKWListBox* KeywordList() { return &m_keywords; }
    CKWListBox* CategoryList() { return &m_categories; }
    CIPTCCombo* KeywordEntry() { return &m_keywordEntry; }
    CIPTCCombo* CategoryEntry() { return &m_categoryEntry; }
    QComboBox* Combo(uint32_t id);
    QAbstractButton* Button(uint32_t id);
    // The flag means the same as in OnLocalZone, OnDefaultZone and OnSetFromEXIF: true for the
    // release half, false for the created half.
    QLineEdit* ZoneEdit(bool release) { return release ? &m_releaseZone : &m_createdZone; }
    // The date code uses the result without a null check, so it passes only the four ids that have
    // a picker: IdCreated, IdCreatedTime, IdRelease and IdReleaseTime.
    SPicker Picker(uint32_t id);
    // The popup a menu button opens, and where.
    QMenu* Menu(uint32_t buttonId);
    // In minutes, positive west of UTC, so a camera set to UTC+1 has -60. It is BiasNotSet until
    // the zone dialog, a caller or the first copy from EXIF supplies a value.
    int32_t EXIFBias() const { return m_nEXIFBias; }
    // Takes the value unchecked. Passing BiasNotSet makes the next copy from EXIF fall back to the
    // local zone.
    void SetEXIFBias(int32_t bias) { m_nEXIFBias = bias; }

    // OnSetFromEXIF asks the check boxes themselves and neither reads nor writes these two values.
    int m_bCreatedFromEXIF = 0;
    int m_bReleaseFromEXIF = 0;
    QString m_strCreatedZone;
    QString m_strReleaseZone;

private:
    // A null text stands for a separator, and the command is then unused. The text is a bare
    // pointer, so it must come from a literal or something else that lives as long as the table.
    struct SMenuItem {
        uint32_t command;
        const char16_t* text;
    };
    struct SMenu {
        uint32_t buttonId;
        std::vector<SMenuItem> items;
    };
    static const std::vector<SMenu>& Menus();

    void BuildControls();
    void BuildCategories();
    void BuildKeywords();
    void BuildLocation();
    void BuildDates();
    void BuildStatus();
    // Meant to run once per page: a second run would append every menu again, and Menu would go on
    // returning the first set.
    void BuildMenus();
    void PlacePicker(QDateTimeEdit& edit, QCheckBox& box, uint32_t id, const QRect& units);
    void AddLabel(const char16_t* text, QWidget* buddy, const QRect& units);
    void PlaceCombo(QComboBox& combo, uint32_t id, bool editable, const QRect& units);
    void PlaceButton(QAbstractButton& button, uint32_t id, const QRect& units);
    void AddTips();
    void SetBitmaps();
    void MarkModified();
    void ConnectModified();

    // Exchange, saving and loading.
    void SaveFields(CDataExchange& dx);
    void LoadFields();
    void SaveZone(CDataExchange& dx, QLineEdit& edit, int32_t& bias);
    // Writes the text unless it is what the field showed at its load.
    void SaveText(uint32_t dataset, const QString& text);
    QString ObjectCycleText() const;
    QString UrgencyText() const;
    static QString DateText(const SPicker& picker);
    // An IPTC time ends in its offset from UTC, as in 120000+0100, whereas an IPTC date has none.
    // That is why the bias is needed here and not in DateText, and why LoadTime is given a zone
    // field to fill.
    static QString TimeText(const SPicker& picker, int32_t bias);
    static int32_t ZoneBias(const QString& text);
    void LoadObjectCycle();
    void LoadUrgency();
    void LoadDate(const SPicker& picker, uint32_t dataset);
    void LoadTime(const SPicker& picker, uint32_t dataset, QLineEdit& zone);
    // The comparison at saving is by text and not by a modified flag, so a field that was changed
    // and then put back counts as untouched.
    void RememberShown();
    void LoadFromEXIF(const SPicker& date, const SPicker& time);

    // Dates, times and zones.
    void OnMenuButton(uint32_t buttonId);
    void OnMenuCommand(uint32_t command);
    void SetPicker(const SPicker& picker, const QDateTime& value);
    void OnSetFromEXIF(bool release);
    void OnLocalZone(bool release);
    void OnDefaultZone(bool release);
    void OnEXIFZone();
    void OnForce(bool keywords);
    static QDateTime Now();

    // Keywords and categories.
    void OnEntered(const SKeywordNotify& notify);
    void EnterKeywords(const QStringList& texts, bool withSynonyms);
    int ListKeyword(const QString& text, bool withSynonyms, bool& added);
    void EnterCategory(const QString& text, bool select);
    int AddCategory(const QString& text);
    void OnTakeKeyword(int index);
    void OnTakeCategory(int index);
    void OnRemove(CKWListBox& list);
    void OnAddToThesaurus(bool keywords);
    int AddToThesaurus(CIPTCCombo& combo, uint32_t dataset, const QString& text);
    // The element chooser over the dataset's thesaurus and the list; its entries after OK.
    std::optional<std::vector<CDlgAssign::SEntry>> ChooseElements(CKWListBox& list, uint32_t dataset,
                                                                   bool synonymsOption, bool& withSynonyms);
    void OnAddAllKeywords();
    void OnSelectKeywords();
    void OnSelectCategories();
    void OnListDoubleClick(CKWListBox& list);
    void OnThesaurusButton(uint32_t buttonId);
    static bool IsCtrlHeld();

    bool m_bBound = false;
    // The text each single field's save would have written right after its load.
    std::map<uint32_t, QString> m_shown;
    // One value for both halves: whichever copies from EXIF first fixes the fallback, and the
    // other then uses it too.
    int32_t m_nEXIFBias = BiasNotSet;

    // The widgets are members, not heap objects. Members are destroyed before the QObject base
    // deletes its remaining children, so a widget parented to the page has left the child list by
    // then and isn't deleted twice.
    QComboBox m_category;
    CQLButton m_categoryThesaurus;
    CIPTCCombo m_categoryEntry;
    QCheckBox m_forceCategories;
    CQLButton m_selectCategories;
    CQLButton m_categoryEntryThesaurus;
    CQLButton m_addCategory;
    CQLButton m_removeCategory;
    CKWListBox m_categories;
    CIPTCCombo m_keywordEntry;
    QCheckBox m_forceKeywords;
    CQLButton m_selectKeywords;
    CQLButton m_keywordEntryThesaurus;
    CQLButton m_addKeyword;
    CQLButton m_addAllKeywords;
    CQLButton m_removeKeyword;
    CKWListBox m_keywords;

    // The group box stands before the controls of its group, and so is destroyed after them. If a
    // control has the box as its parent, the opposite order would make the box delete a member.
    QGroupBox m_locationBox;
    QComboBox m_city;
    CQLButton m_cityThesaurus;
    QComboBox m_province;
    CQLButton m_provinceThesaurus;
    QComboBox m_countryCode;
    QComboBox m_country;
    QComboBox m_location;
    CQLButton m_locationThesaurus;
    QComboBox m_transmission;
    CQLButton m_transmissionThesaurus;

    QGroupBox m_dateBox;
    // The exact widget type matters: SetPicker gives the time to a QTimeEdit and the date to
    // anything else. The check box declared after each date or time edit is the other half of its
    // SPicker.
    QDateEdit m_created;
    QCheckBox m_createdValue;
    CQLButton m_createdMenu;
    QTimeEdit m_createdTime;
    QCheckBox m_createdTimeValue;
    CQLButton m_createdTimeMenu;
    QCheckBox m_createdFromEXIF;
    // Holds signed hours and minutes, positive east of UTC, as in "+0530". A bias counts the other
    // way, so the sign turns over between the two.
    QLineEdit m_createdZone;
    CQLButton m_createdZoneMenu;
    QDateEdit m_release;
    QCheckBox m_releaseValue;
    CQLButton m_releaseMenu;
    QTimeEdit m_releaseTime;
    QCheckBox m_releaseTimeValue;
    CQLButton m_releaseTimeMenu;
    QCheckBox m_releaseFromEXIF;
    QLineEdit m_releaseZone;
    CQLButton m_releaseZoneMenu;
    QPushButton m_exifZone;

    QGroupBox m_statusBox;
    QComboBox m_editStatus;
    CQLButton m_editStatusThesaurus;
    QComboBox m_urgency;
    QComboBox m_objectCycle;
    QGroupBox m_otherBox;
    QComboBox m_program;
    CQLButton m_programThesaurus;
    QComboBox m_fixture;
    CQLButton m_fixtureThesaurus;

    // Labels can't be copied or moved, so the vector holds pointers and can grow without
    // disturbing them. Being declared after the widgets, they go before the buddies they refer to.
    std::vector<std::unique_ptr<QLabel>> m_labels;
    // Pairs a button id with its popup; Menu searches it from the front. A menu also has the page
    // as its Qt parent, which is harmless because this vector is destroyed before the page deletes
    // its children.
    std::vector<std::pair<uint32_t, std::unique_ptr<QMenu>>> m_menus;
};

} // namespace tqeditors

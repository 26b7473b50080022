/*
 * Sets up the world the category properties dialog tests run in and gives them short ways to drive
 * the dialog. The dialog subclass overrides the virtual calls to the engine, the pickers and the
 * settings, and answers them from public members that a test sets before it triggers an action.
 * The fixture fills the engine with known categories in SetUp and sends message boxes to a handler
 * that records them and takes its answers from a queue. A test normally opens a dialog, changes
 * its controls through the lookup helpers, calls accept or OnCommand, and then compares the
 * recorded boxes and the record read back from the engine. Process must run before focus or
 * enabling is examined, since both may depend on queued events.
 */
#pragma once

#include "GroupDialogFixture.h"

#include "DlgPrompt.h"
#include "TQPersistantSelection.h"
#include "TQToolBar.h"
#include "TQXMPDB.h"
#include "dialogs/DlgCategoryProps.h"
#include "shell/Settings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextCursor>
#include <functional>
#include <memory>
#include <utility>

// The dialog with its engine calls, pickers and options in the test's hands.
class TestCategoryProps : public CDlgCategoryProps {
public:
    using CDlgCategoryProps::CDlgCategoryProps;

    // Stays in force until the test sets it back to 0, unlike writeFailure, which is used up by
    // one write.
    uint32_t groupsFailure = 0;
    uint32_t writeFailure = 0; // the next write answers this code
    int writes = 0;
    bool noToolBar = false;
    bool folderPicker = false;
    uint32_t pickedGroup = 0;
    uint32_t pickedFolder = 0;
    bool pickedSubFolders = false;
    uint32_t pickedSelection = 0;
    QColor pickedColor;
    CSettings* settings = nullptr;

protected:
    uint32_t ReadGroups(std::vector<uint32_t>& ids) override {
        return groupsFailure ? groupsFailure : CDlgCategoryProps::ReadGroups(ids);
    }
    uint32_t WriteGroup(const CTQGroup& group) override {
        // Counted before the failure is considered, so a count of 0 proves that OK did not even
        // attempt a write.
        ++writes;
        if (writeFailure)
            return std::exchange(writeFailure, 0);
        return CDlgCategoryProps::WriteGroup(group);
    }
    // An id of 0 plays the part of a cancelled picker.
    bool PickGroup(const QRect&, uint32_t& group) override {
        group = pickedGroup;
        return group != 0;
    }
    bool PickFolder(const QRect&, uint32_t& folder, bool& subFolders) override {
        folder = pickedFolder;
        subFolders = pickedSubFolders;
        return folder != 0;
    }
    bool PickPersSel(const QRect&, uint32_t& selection) override {
        selection = pickedSelection;
        return selection != 0;
    }
    bool PickColor(QColor& color) override {
        // A default constructed QColor is invalid, so the colour picker counts as cancelled until
        // a test sets a colour.
        if (!pickedColor.isValid())
            return false;
        color = pickedColor;
        return true;
    }
    bool HasFolderPicker() const override { return folderPicker; }
    CSettings* Settings() const override { return settings; }
    std::unique_ptr<CTQToolBar> MakeToolBar(QFrame* rebar) override {
        return noToolBar ? nullptr : CDlgCategoryProps::MakeToolBar(rebar);
    }
};

// The document engine's database with nested categories ("Trips" > "Beach", shortcode
// "X"), a data-driven root "Places" over the files' XMP cities with its generated children,
// a folder and a persistent result set. Yes/No boxes are answered from m_answers (No when
// none is left), every box recorded.
class CategoryPropsTest : public GroupDialogTest {
protected:
    static inline const QString CityTag = u"http://ns.example/x/1.0/x:City"_qs;

    void SetUp() override {
        GroupDialogTest::SetUp();
        // A fatal assertion in the base SetUp leaves just that function, so the failure has to be
        // looked for here before m_engine is used.
        if (HasFatalFailure())
            return;
        // The question is remembered beyond a single dialog, so it is reset here to keep one test
        // from depending on another.
        CDlgCategoryProps::ForgetColorCodingQuestion();
        TQMessageBox::SetHandler([this](const QString& text, uint32_t style, uint32_t help) {
            m_boxes.push_back({text, style, help});
            // The style also carries icon bits, such as MB_YESNO | MB_ICONQUESTION, so the button
            // type must be masked out before comparing.
            if ((style & MB_TYPEMASK) != MB_YESNO)
                return IDOK;
            if (m_answers.empty())
                return IDNO;
            const int answer = m_answers.front();
            m_answers.erase(m_answers.begin());
            return answer;
        });
        m_files = AddFiles(4);
        // Two files share Rome, so the four files give three distinct cities and therefore three
        // generated children under "Places".
        const QString cities[] = {u"Rome"_qs, u"Rome"_qs, u"Oslo"_qs, u"Lima"_qs};
        for (size_t i = 0; i < m_files.size(); ++i)
            ASSERT_EQ(Core().XMPDB()->FTISetU(m_files[i], CityTag, cities[i], QString()), 0);
        m_trips = AddCategory(u"Trips"_qs);
        m_beach = AddCategory(u"Beach"_qs, {m_files[0]}, 0, m_trips);
        SetShortcut(m_beach, u"X"_qs);
        m_holiday = AddCategory(u"Holiday"_qs, {m_files[1], m_files[2]});
        m_plain = AddCategory(u"Plain"_qs);
        CTQGroup places;
        places.Name() = u"Places"_qs;
        places.FTITag() = CityTag;
        ASSERT_EQ(m_engine.AddGroup(places), TQErr::Ok);
        // The id is read from the object after AddGroup has succeeded; UpdateDynamicGroups needs
        // it.
        m_places = places.Oid();
        ASSERT_EQ(m_engine.UpdateDynamicGroups(m_places, true, true), TQErr::Ok);
        CTQPersistantSelection selection;
        selection.Properties().Name = u"Best of"_qs;
        ASSERT_EQ(m_engine.AddPersSel(selection), TQErr::Ok);
        m_selection = selection.Oid();
    }

    void SetShortcut(uint32_t id, const QString& code) {
        CTQGroup group = Category(id);
        group.Shortcut() = code;
        ASSERT_EQ(m_engine.SetGroup(group), TQErr::Ok);
    }
    // Changes the record as it is stored now and writes it back whole, so fields the callback
    // leaves alone keep their values.
    void SetRecord(uint32_t id, const std::function<void(CTQGroup&)>& change) {
        CTQGroup group = Category(id);
        change(group);
        ASSERT_EQ(m_engine.SetGroup(group), TQErr::Ok);
    }
    // The dialog after its opening steps, shown as the modal run shows it.
    std::unique_ptr<TestCategoryProps> Open(uint32_t id) {
        // OnInitDialog is called directly instead of exec, which would block the test in a modal
        // loop.
        auto dialog = std::make_unique<TestCategoryProps>(id, &m_engine);
        dialog->OnInitDialog();
        if (!dialog->IsEndedAtOpening()) {
            dialog->show();
            // Qt gives keyboard focus to a widget of the active window, so hasFocus checks depend
            // on this.
            QApplication::setActiveWindow(dialog.get());
            Process();
        }
        return dialog;
    }
    static void Process() { QCoreApplication::processEvents(); }

    // Finds a control by its type and its TQCtrlId property. It returns a reference, so a missing
    // control throws and fails the test instead of handing back null.
    template <class T> static T& Control(QWidget& dialog, int32_t id) {
        for (T* control : dialog.findChildren<T*>())
            if (control->property("TQCtrlId").toUInt() == uint32_t(id))
                return *control;
        throw std::runtime_error("no control " + std::to_string(id));
    }
    static QPlainTextEdit& Formula(QWidget& dialog) { return Control<QPlainTextEdit>(dialog, CDlgCategoryProps::IdFormula); }
    static int Caret(QWidget& dialog) { return Formula(dialog).textCursor().position(); }
    static QCheckBox& Box(QWidget& dialog, int32_t id) { return Control<QCheckBox>(dialog, id); }
    static QLineEdit& Line(QWidget& dialog, int32_t id) { return Control<QLineEdit>(dialog, id); }
    // What the enabling rules last said of the tool bar command.
    static bool CommandEnabled(const TestCategoryProps& dialog, uint32_t command) {
        CTQToolBar* bar = dialog.ToolBar();
        // QList::value gives null for an index out of range, so a command without a button reads
        // as disabled.
        QAction* action = bar->actions().value(bar->CommandToIndex(command));
        return action && action->isEnabled();
    }
    // The formula with the caret at position, the edit focused.
    static void SetFormula(QWidget& dialog, const QString& text, int caret = -1) {
        QPlainTextEdit& edit = Formula(dialog);
        edit.setPlainText(text);
        QTextCursor cursor = edit.textCursor();
        // Set after setPlainText, which moves the caret. A negative caret means the end of the
        // text.
        cursor.setPosition(caret < 0 ? int(text.size()) : caret);
        edit.setTextCursor(cursor);
        edit.setFocus();
        Process();
    }
    // The texts of the boxes shown, in order.
    std::vector<QString> BoxTexts() const {
        std::vector<QString> texts;
        for (const SShownBox& box : m_boxes)
            texts.push_back(box.text);
        return texts;
    }
    size_t Children(uint32_t id) { return Category(id).Children().size(); }

    std::vector<uint32_t> m_files;
    std::vector<int> m_answers;
    uint32_t m_trips = 0;
    uint32_t m_beach = 0;
    uint32_t m_holiday = 0;
    uint32_t m_plain = 0;
    uint32_t m_places = 0;
    uint32_t m_selection = 0;
};

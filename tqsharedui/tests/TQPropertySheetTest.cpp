/*
 * Runs TQPropertySheet modally and checks when its pages are initialised, activated, asked to
 * leave and told of OK or cancel. RecordingPage counts the calls and gives preset answers,
 * SheetFixture fills a sheet with three such pages sharing one activation list, and RunModal
 * queues a script that acts inside the modal loop. Expectations within a script look at the open
 * sheet; those after it look at the result and the totals. The last test needs no run and covers
 * only lifetimes.
 */
#include "TQPropertyPage.h"
#include "TQPropertySheet.h"

#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// A page that counts what the sheet asks of it and answers as told.
class RecordingPage : public TQPropertyPage {
public:
    // The list is borrowed and must outlive the page; a null pointer turns the recording off.
    RecordingPage(uint32_t id, std::vector<uint32_t>* activations)
        : TQPropertyPage(id, QString::number(id)), m_activations(activations) {}

    bool OnInitDialog() override {
        ++inits;
        return TQPropertyPage::OnInitDialog();
    }
    bool OnSetActive() override {
        if (m_activations)
            m_activations->push_back(GetTemplateId());
        // The buttons are set again at each activation, so going back restores the ones that
        // belong to the page. A value of 0 leaves the sheet's buttons alone.
        if (wizardButtons && GetSheet())
            GetSheet()->SetWizardButtons(wizardButtons);
        return true;
    }
    // Returning false refuses to leave the page, hence the negation.
    bool OnKillActive() override { return !keep; }
    void OnOK() override { ++oks; }
    void OnCancel() override { ++cancels; }
    int32_t OnWizardNext() override { return next; }
    bool OnWizardFinish() override { return finish; }

    int inits = 0;
    int oks = 0;
    int cancels = 0;
    bool keep = false;
    bool finish = true;
    // Answer to Next: 0 goes on to the following page, -1 stays, and another value is taken as the
    // id of the page to jump to.
    int32_t next = 0;
    uint32_t wizardButtons = 0;

private:
    std::vector<uint32_t>* m_activations;
};

// Runs the sheet modally while script plays the user; the script must end the sheet.
int RunModal(TQPropertySheet& sheet, const std::function<void()>& script) {
    // The timer fires once DoModal runs its event loop. With the sheet as context, the script is
    // dropped if the sheet is gone first.
    QTimer::singleShot(0, &sheet, script);
    return sheet.DoModal();
}

struct SheetFixture : testing::Test {
    SheetFixture() {
        // The page at index i has the id 101 + i, which the wizard tests rely on.
        for (uint32_t id : {101u, 102u, 103u}) {
            pages.push_back(std::make_unique<RecordingPage>(id, &activations));
            sheet.AddPage(pages.back().get());
        }
    }
    // Declared first so that it is destroyed last, after the pages that point to it. The pages
    // themselves end before the sheet does.
    std::vector<uint32_t> activations;
    TQPropertySheet sheet{u"Sheet"_qs};
    std::vector<std::unique_ptr<RecordingPage>> pages;
};

TEST_F(SheetFixture, PagesAreInitialisedWhenFirstShownInEachRun) {
    const int result = RunModal(sheet, [&] {
        // Page 0 is active at the start, so page 1 is visited twice here and must still be
        // initialised once.
        EXPECT_TRUE(sheet.SetActivePage(1));
        EXPECT_TRUE(sheet.SetActivePage(0));
        EXPECT_TRUE(sheet.SetActivePage(1));
        sheet.PressButton(TQPropertySheet::IdCancel);
    });
    EXPECT_EQ(result, TQPropertySheet::IdCancel);
    EXPECT_EQ(pages[0]->inits, 1);
    EXPECT_EQ(pages[1]->inits, 1);
    EXPECT_EQ(pages[2]->inits, 0);
    // Only the pages that were shown hear of the cancel.
    EXPECT_EQ(pages[0]->cancels + pages[1]->cancels + pages[2]->cancels, 2);

    EXPECT_EQ(RunModal(sheet, [&] { sheet.PressButton(TQPropertySheet::IdOK); }), TQPropertySheet::IdOK);
    // The second run starts on page 0 again, though the first ended on page 1, and initialises it
    // anew. Page 1 is not shown this time, so its count stays and it hears no OK.
    EXPECT_EQ(pages[0]->inits, 2);
    EXPECT_EQ(pages[1]->inits, 1);
    EXPECT_EQ(pages[0]->oks, 1);
    EXPECT_EQ(pages[1]->oks, 0);
}

TEST_F(SheetFixture, AKillActiveOfFalseKeepsThePageAndTheSheet) {
    pages[0]->keep = true;
    const int result = RunModal(sheet, [&] {
        EXPECT_FALSE(sheet.SetActivePage(2));
        EXPECT_EQ(sheet.GetActivePage(), pages[0].get());
        // A click on another tab comes back to the page that stays.
        auto* tabs = sheet.findChild<QTabBar*>();
        // Changes the tab bar directly, as a click would. The sheet has to set the index back, or
        // the selected tab and the visible page would disagree.
        tabs->setCurrentIndex(1);
        EXPECT_EQ(tabs->currentIndex(), 0);
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        // OK asks the active page as well, and its refusal keeps the sheet open.
        sheet.PressButton(TQPropertySheet::IdOK);
        EXPECT_TRUE(sheet.isVisible());
        pages[0]->keep = false;
        EXPECT_TRUE(sheet.SetActivePage(pages[2].get()));
        EXPECT_EQ(sheet.GetActiveIndex(), 2);
        sheet.PressButton(TQPropertySheet::IdOK);
    });
    EXPECT_EQ(result, TQPropertySheet::IdOK);
    EXPECT_EQ(pages[2]->inits, 1);
    EXPECT_EQ(pages[1]->inits, 0);
    // One and not two: the refused OK did not reach OnOK. The accepted one came while page 2 was
    // active and still reached page 0, which had been shown.
    EXPECT_EQ(pages[0]->oks, 1);
    EXPECT_EQ(pages[2]->oks, 1);
}

TEST_F(SheetFixture, SetModifiedEnablesApplyUntilTheChangesAreApplied) {
    const int result = RunModal(sheet, [&] {
        QPushButton* apply = sheet.GetButton(TQPropertySheet::IdApplyNow);
        EXPECT_FALSE(apply->isEnabled());
        pages[0]->SetModified();
        EXPECT_TRUE(apply->isEnabled());
        sheet.PressButton(TQPropertySheet::IdApplyNow);
        // Apply goes through the same OnOK as the OK button but leaves the sheet open.
        EXPECT_EQ(pages[0]->oks, 1);
        EXPECT_FALSE(apply->isEnabled());
        EXPECT_TRUE(sheet.isVisible());
        pages[0]->SetModified();
        // Withdrawing the only change disables the button without anything being applied.
        pages[0]->SetModified(false);
        EXPECT_FALSE(apply->isEnabled());
        // Closing through QDialog's own reject must end like the Cancel button, including the
        // OnCancel call.
        sheet.reject();
    });
    EXPECT_EQ(result, TQPropertySheet::IdCancel);
    EXPECT_EQ(pages[0]->cancels, 1);
}

TEST_F(SheetFixture, AWizardGoesBackAndForthToFinish) {
    sheet.SetWizardMode();
    pages[0]->wizardButtons = TQPropertySheet::WizNext;
    pages[1]->wizardButtons = TQPropertySheet::WizBack | TQPropertySheet::WizNext;
    pages[2]->wizardButtons = TQPropertySheet::WizBack | TQPropertySheet::WizFinish;
    // The sheet is not shown yet, so isVisible would be false for any button; isVisibleTo tells
    // whether this one is hidden itself.
    EXPECT_FALSE(sheet.GetButton(TQPropertySheet::IdOK)->isVisibleTo(&sheet));
    const int result = RunModal(sheet, [&] {
        // Walks from index 0 to 1, 2, 1 and 2, which gives the activation list 101, 102, 103, 102,
        // 103 checked at the end.
        for (int id : {TQPropertySheet::IdWizNext, TQPropertySheet::IdWizNext, TQPropertySheet::IdWizBack,
                       TQPropertySheet::IdWizNext})
            sheet.PressButton(id);
        // The last page asks for Finish and not Next, so Next disappears.
        EXPECT_FALSE(sheet.GetButton(TQPropertySheet::IdWizNext)->isVisible());
        // A false answer from OnWizardFinish keeps the wizard open. It does not activate the page
        // again, so the list gains no entry.
        pages[2]->finish = false;
        sheet.PressButton(TQPropertySheet::IdWizFinish);
        EXPECT_TRUE(sheet.isVisible());
        pages[2]->finish = true;
        sheet.PressButton(TQPropertySheet::IdWizFinish);
    });
    EXPECT_EQ(result, TQPropertySheet::IdWizFinish);
    EXPECT_EQ(activations, (std::vector<uint32_t>{101, 102, 103, 102, 103}));
}

TEST_F(SheetFixture, WizardNextStaysJumpsOrGoesOn) {
    sheet.SetWizardMode();
    struct Case {
        int32_t next;
        int expectedIndex;
    };
    // Each run starts at index 0. The id 103 skips page 102 and lands on index 2, while 999
    // belongs to no page and stays.
    const Case cases[] = {{-1, 0}, {103, 2}, {0, 1}, {999, 0}};
    for (const Case& c : cases) {
        activations.clear();
        const int result = RunModal(sheet, [&] {
            pages[0]->next = c.next;
            sheet.PressButton(TQPropertySheet::IdWizNext);
            EXPECT_EQ(sheet.GetActiveIndex(), c.expectedIndex) << c.next;
            sheet.PressButton(TQPropertySheet::IdCancel);
        });
        EXPECT_EQ(result, TQPropertySheet::IdCancel);
    }
}

TEST(PropertySheet, PagesAndSheetMayEndInEitherOrder) {
    // On the heap so that it can end while the sheet lives; the other page is a local that
    // outlives the sheet.
    auto early = std::make_unique<TQPropertyPage>(1, u"Early"_qs);
    TQPropertyPage late(2, u"Late"_qs);
    {
        TQPropertySheet sheet(u"Sheet"_qs);
        sheet.AddPage(early.get());
        sheet.AddPage(&late);
        // Adding a page a second time has no effect, so the count is 2.
        sheet.AddPage(&late);
        EXPECT_EQ(sheet.GetPageCount(), 2);
        // A destroyed page leaves the sheet by itself, and the remaining one moves from index 1 to
        // 0.
        early.reset();
        EXPECT_EQ(sheet.GetPageCount(), 1);
        EXPECT_EQ(sheet.GetPage(0), &late);
    }
    EXPECT_EQ(late.GetSheet(), nullptr);
    // The page lives on the stack, so it must not remain a Qt child of the sheet, which would
    // delete it.
    EXPECT_EQ(late.parentWidget(), nullptr);
}

} // namespace

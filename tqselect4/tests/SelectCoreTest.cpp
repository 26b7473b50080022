/*
 * Runs the selection builder through CTQSelectCore and checks what the caller gets back: the
 * result code, the selector and the start key. The call blocks while the dialog is open, so a test
 * hands its steps to Run as a callback, which a zero timer starts inside the dialog's event loop.
 * The callback has to end the dialog, at once or through EndLater, or Run does not return. What is
 * seen while the dialog is open goes into locals that are checked afterwards. Runs also share the
 * page makers and the stored window placement, which some tests change on purpose.
 */
#include "SelBuilderFixture.h"

#include "DialogBase.h"
#include "TQProfile.h"
#include "builder/DlgSelBuilder.h"
#include "TQSelectCore.h"

#include <QTest>
#include <QTimer>
#include <functional>

// The builder run as the program runs it: modal, driven from a timer, ended the four
// ways a user can end it.
class SelectCoreTest : public SelBuilderTest {
protected:
    enum class EEnd { Ok, Cancel, Escape, CloseBox };

    // Runs the builder; act sees the dialog once it is shown, and ends it.
    uint32_t Run(CTQSelector& selector, QString& startPage, bool load,
                 const std::function<void(CDlgSelBuilder&)>& act) {
        // Queued before the blocking call below, and delivered once the modal loop handles events.
        QTimer::singleShot(0, [act] {
            auto* dialog = dynamic_cast<CDlgSelBuilder*>(QApplication::activeModalWidget());
            // A failing ASSERT leaves only this lambda, not the test.
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
        });
        CTQSelectCore core(&m_engine);
        return core.RunSelectionBuilder(selector, startPage, QStringList(), load);
    }
    // Button 0 is OK and button 1 is Cancel; the help test uses button 2.
    static void End(CDlgSelBuilder& dialog, EEnd end) {
        switch (end) {
        case EEnd::Ok:
            QTest::mouseClick(&dialog.Button(0), Qt::LeftButton);
            break;
        case EEnd::Cancel:
            QTest::mouseClick(&dialog.Button(1), Qt::LeftButton);
            break;
        case EEnd::Escape:
            QTest::keyClick(&dialog, Qt::Key_Escape);
            break;
        case EEnd::CloseBox:
            dialog.close();
            break;
        }
    }
    // Ends a dialog that an earlier step left open.
    static void EndLater(EEnd end) {
        // The timer can fire only after the running callback has returned to the event loop. If
        // the dialog is gone by then, the cast gives null and nothing happens.
        QTimer::singleShot(0, [end] {
            if (auto* dialog = dynamic_cast<CDlgSelBuilder*>(QApplication::activeModalWidget()))
                End(*dialog, end);
        });
    }
};

TEST_F(SelectCoreTest, EveryEndingLoadFlagAndStartKey) {
    struct SCase {
        EEnd end;
        bool load;
        QString startIn;
        // Moves the tree to a group item before the ending, so that no page is selected when OK
        // reads the start key.
        bool selectGroup;
        uint32_t result;
        QString shownTitle;
        // The value "in" is a marker for a start key that must come back unchanged; it is not a
        // key itself.
        QString startOut;
    };
    const QString unknown = u"TQSELNoSuchPage"_qs;
    const QString sizeTitle = TitleOf(FileSize);
    const QString categoriesTitle = TitleOf(Categories);
    std::vector<SCase> cases;
    // Four endings, two load flags and four start keys give 32 cases. Only OK returns TQErr::Ok
    // and rewrites the start key.
    for (const EEnd end : {EEnd::Ok, EEnd::Cancel, EEnd::Escape, EEnd::CloseBox}) {
        for (const bool load : {false, true}) {
            const bool ok = end == EEnd::Ok;
            const uint32_t result = ok ? TQErr::Ok : TQErr::Error;
            // With the load, the active File Size page is shown whatever the start key.
            cases.push_back({end, load, QString(), false, result,
                             load ? sizeTitle : categoriesTitle, ok ? (load ? FileSize : Categories) : u"in"_qs});
            // An unknown key acts like an empty one: Categories is shown without the load, File
            // Size with it.
            cases.push_back({end, load, unknown, false, result, load ? sizeTitle : categoriesTitle,
                             ok ? (load ? FileSize : Categories) : u"in"_qs});
            cases.push_back({end, load, FileSize, false, result, sizeTitle, ok ? FileSize : u"in"_qs});
            // Even a known key such as Limits gives way to the loaded File Size page. OK on the
            // group item then returns an empty start key.
            cases.push_back({end, load, Limits, true, result, load ? sizeTitle : TitleOf(Limits),
                             ok ? QString() : u"in"_qs});
        }
    }
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "end " << int(c.end) << " load " << c.load << " start "
                                        << c.startIn.toStdString());
        CTQSelector selector;
        selector.Properties().Name = u"mine"_qs;
        selector.SetFeature(FileSize, Feature(true, {3, 30, u"kept"_qs}, true));
        const CTQSelector before = selector;
        QString start = c.startIn;
        QString shown;
        const uint32_t result = Run(selector, start, c.load, [&](CDlgSelBuilder& dialog) {
            // Read before the group is selected, because that changes the current item.
            QTreeWidgetItem* current = dialog.Master().Tree().currentItem();
            shown = current ? current->text(0) : QString();
            if (c.selectGroup)
                dialog.Master().Tree().setCurrentItem(dialog.Master().GroupItem(ESelGroup::BasicSelectors));
            End(dialog, c.end);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(shown, c.shownTitle);
        // For example, the unknown key with Cancel has "in" as startOut, so the caller's unknown
        // key is expected back.
        const QString expectedStart = c.startOut == u"in"_qs ? c.startIn : c.startOut;
        EXPECT_EQ(start, expectedStart);
        if (c.result != TQErr::Ok) {
            EXPECT_TRUE(selector == before);
            continue;
        }
        EXPECT_EQ(selector.Properties().Name, u"mine"_qs);
        if (c.load) {
            EXPECT_EQ(FeatureBytes(selector, FileSize), FeatureBytes(before, FileSize));
            EXPECT_TRUE(selector.Properties().NeedsOriginals);
        } else {
            // Without the load the pages never received the caller's File Size feature, so OK
            // replaces the features with an empty set while the name stays.
            EXPECT_TRUE(selector.Properties().Features.empty());
            EXPECT_FALSE(selector.Properties().NeedsOriginals);
        }
    }
}

TEST_F(SelectCoreTest, AFailingStoreShowsTheEnginesTextAndKeepsTheSelector) {
    // Set before Run, because the page that has to throw is made during the run.
    m_options[FileSize].storeThrows = 12345;
    CTQSelector selector;
    selector.SetFeature(FileSize, Feature(true, {3, 30, u"kept"_qs}));
    const CTQSelector before = selector;
    QString start;
    bool stillOpen = false;
    const uint32_t result = Run(selector, start, true, [&](CDlgSelBuilder& dialog) {
        End(dialog, EEnd::Ok);
        // The simulated click is handled before mouseClick returns, so the failed store is already
        // over here.
        stillOpen = dialog.isVisible();
        EndLater(EEnd::Cancel);
    });
    EXPECT_TRUE(stillOpen);
    // This code comes from the later Cancel; the store's 12345 reaches the user only as the text
    // in the box.
    EXPECT_EQ(result, TQErr::Error);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].text, CTQWinEngine::GetErrorMessage(12345));
    EXPECT_TRUE(selector == before);
    EXPECT_EQ(FeatureBytes(selector, FileSize), FeatureBytes(before, FileSize));
}

TEST_F(SelectCoreTest, OkWithARefusingPageStoresNothingAndKeepsTheFocusOnTheControl) {
    CTQSelector selector;
    selector.SetFeature(FileSize, Feature(true, {3, 30, u"kept"_qs}));
    const CTQSelector before = selector;
    QString start = FileSize;
    bool stillOpen = false;
    const uint32_t result = Run(selector, start, true, [&](CDlgSelBuilder& dialog) {
        CTestSelPage& page = *m_pages[FileSize];
        // A lower bound of 500 above an upper bound of 100 is a reversed range, which the page
        // refuses.
        page.Edit(CTestSelPage::LowerId).setText(u"500"_qs);
        page.Edit(CTestSelPage::UpperId).setText(u"100"_qs);
        End(dialog, EEnd::Ok);
        QApplication::processEvents();
        stillOpen = dialog.isVisible();
        EXPECT_EQ(page.ErrorControl(), &page.Edit(CTestSelPage::LowerId));
        // Asks the dialog and not the application, since a dialog remembers its focus widget even
        // while its window is not the active one.
        EXPECT_EQ(dialog.focusWidget(), &page.Edit(CTestSelPage::LowerId));
        EndLater(EEnd::Cancel);
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, TQErr::Error);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].style, MB_ICONWARNING);
    EXPECT_EQ(m_boxes[0].helpId, CTestSelPage::RefusalText);
    EXPECT_TRUE(selector == before);
}

TEST_F(SelectCoreTest, ResizingKeepsTheButtonsAtTheRightEdgeAndTheMasterFillingTheRest) {
    CTQSelector selector;
    QString start;
    Run(selector, start, false, [&](CDlgSelBuilder& dialog) {
        std::array<int, 3> distances{};
        for (int i = 0; i < 3; ++i)
            distances[size_t(i)] = dialog.width() - dialog.Button(i).x();
        const QRect master = dialog.Master().geometry();
        // QRect::right() is x + width - 1, so this margin is one more than the visible gap. The
        // check below uses the same formula, and the extra one cancels out.
        const int marginRight = dialog.width() - master.right();
        const int marginBottom = dialog.height() - master.bottom();
        // The second size is smaller than the first, so both growing and shrinking are covered.
        for (const QSize size : {QSize(900, 700), QSize(700, 500)}) {
            dialog.resize(size);
            QApplication::processEvents();
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(dialog.width() - dialog.Button(i).x(), distances[size_t(i)]);
                // QRect::bottom() is the last row inside, hence the + 1. The gap below the buttons
                // must equal the gap above the master: with a top of 10 and a height of 700, a
                // button's bottom() is 689.
                EXPECT_EQ(dialog.Button(i).geometry().bottom() + 1 + (master.top()), dialog.height());
            }
            EXPECT_EQ(dialog.width() - dialog.Master().geometry().right(), marginRight);
            EXPECT_EQ(dialog.height() - dialog.Master().geometry().bottom(), marginBottom);
        }
        End(dialog, EEnd::Cancel);
    });
}

TEST_F(SelectCoreTest, ThePlacementIsWrittenOnCloseAndRestoredOnlyOnTheSameScreenAndFont) {
    const QString section = QString::fromLatin1(CDlgSelBuilder::PlacementSection);
    struct SCase {
        const char* name;
        // The stored value to alter between the two runs; null leaves the placement as it was
        // written.
        const char16_t* changedKey;
        bool restored;
    };
    for (const SCase& c : {SCase{"same screen and font", nullptr, true}, SCase{"other screen width", u"wp.hres", false},
                           SCase{"other font height", u"wp.th", false}}) {
        SCOPED_TRACE(c.name);
        CTQSelector selector;
        QString start;
        QSize template_;
        Run(selector, start, false, [&](CDlgSelBuilder& dialog) {
            // Taken before the dialog is moved, as the size to expect when a stored placement is
            // not used.
            template_ = dialog.size();
            dialog.setGeometry(120, 130, 820, 610);
            QApplication::processEvents();
            End(dialog, EEnd::Cancel);
        });
        // The normal rectangle as the "wp." values of the section.
        EXPECT_EQ(CTQProfile::GetInt(section, u"wp.showCmd"_qs, -1), 1);
        // At least 820 and not exactly 820, because setGeometry leaves out the window frame, which
        // the stored rectangle may include.
        EXPECT_GE(CTQProfile::GetInt(section, u"wp.right"_qs, -1) - CTQProfile::GetInt(section, u"wp.left"_qs, -1), 820);
        EXPECT_GE(CTQProfile::GetInt(section, u"wp.bottom"_qs, -1) - CTQProfile::GetInt(section, u"wp.top"_qs, -1), 610);
        EXPECT_EQ(CTQProfile::GetInt(section, u"wp.iszoomed"_qs, -1), 0);
        if (c.changedKey) {
            const QString key = QString::fromUtf16(c.changedKey);
            // A shift by 7 is enough to make the stored value differ from the current one: 1920
            // would become 1927.
            CTQProfile::WriteInt(section, key, CTQProfile::GetInt(section, key, 0) + 7);
        }
        QSize reopened;
        Run(selector, start, false, [&](CDlgSelBuilder& dialog) {
            reopened = dialog.size();
            End(dialog, EEnd::Cancel);
        });
        EXPECT_EQ(reopened, c.restored ? QSize(820, 610) : template_);
        // Keeps the placement of this case from being applied when the next case opens its first
        // dialog. The next close writes the value again.
        CTQProfile::Remove(section, u"wp.showCmd"_qs);
    }
}

TEST_F(SelectCoreTest, HelpButtonAndF1AskForTheBuildersTemplate) {
    std::vector<std::pair<uint32_t, uint32_t>> asked;
    // The hook holds a reference to the local list, so the previous hook has to be put back before
    // this function ends.
    const CDialogBase::HelpHook previous =
        CDialogBase::SetHelpHook([&](uint32_t data, uint32_t command) { asked.emplace_back(data, command); });
    CTQSelector selector;
    QString start;
    Run(selector, start, false, [&](CDlgSelBuilder& dialog) {
        QTest::mouseClick(&dialog.Button(2), Qt::LeftButton);
        QTest::keyClick(&dialog, Qt::Key_F1);
        End(dialog, EEnd::Cancel);
    });
    CDialogBase::SetHelpHook(previous);
    const std::pair<uint32_t, uint32_t> expected{0x20000 + 14000, CDialogBase::HelpContext};
    // The button and the F1 key must each ask exactly once, with the same data and command.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], expected);
    EXPECT_EQ(asked[1], expected);
}

TEST_F(SelectCoreTest, AnExceptionInsideTheBuilderBecomesItsCodeAndIsLogged) {
    struct SCase {
        const char* name;
        std::function<void()> raise;
        uint32_t code;
    };
    // A system exception keeps its own code, while bad_alloc and a thrown int are mapped to fixed
    // ones.
    const std::vector<SCase> cases{
        {"system exception", [] { TQ_THROW(12346, 0); }, 12346},
        {"memory", [] { throw std::bad_alloc(); }, TQErr::Framework},
        {"anything else", [] { throw 7; }, TQErr::Unknown},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The page table keeps the maker beyond this loop pass, so the function to raise is copied
        // into it.
        CSelPageTable::SetMaker(FileSize, [raise = c.raise](QWidget*) -> std::unique_ptr<CPPSelBase> {
            raise();
            return nullptr;
        });
        CTQSelector selector;
        selector.SetFeature(Categories, Feature(true, {}));
        const CTQSelector before = selector;
        QString start = u"in"_qs;
        CTQSelectCore core(&m_engine);
        // Called directly and not through Run: the maker throws while the builder makes its pages,
        // so there is no dialog for a callback to end.
        EXPECT_EQ(core.RunSelectionBuilder(selector, start, QStringList(), true), c.code);
        EXPECT_TRUE(selector == before);
        EXPECT_EQ(start, u"in"_qs);
    }
    // One entry for each of the three cases; the log is read once, after the loop.
    EXPECT_EQ(LogText().count(u"TQSelectCore"_qs), 3);
}

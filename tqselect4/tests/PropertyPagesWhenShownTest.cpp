/*
 * Checks that pages left unmade until they are needed change nothing in what a selector stores.
 * The helpers give the reference: they load a selector into a fresh master, ask for the pages,
 * which makes them, and store. The tests load the same selector without asking, look in the tree
 * at which pages exist, and compare the stored features byte by byte. A first store turns a
 * feature into the form its page writes, so forms are tried both as given and as stored.
 * PropertyPages() and Pages() make pages, so a test must not call them before it has checked which
 * ones are missing.
 */
#include "PropsPageFixture.h"

#include "SelFileName.h"
#include "builder/SelDefMaster.h"
#include "builder/SelDefTree.h"
#include "pages/PPSelFileName.h"

#include <QApplication>
#include <functional>
#include <tuple>
#include <utility>

// The property pages are made only when first shown or asked for: until then a page keeps
// its feature as stored. A selector loaded and stored without showing a page must store
// what loading every page and storing it stores.
class PropertyPagesWhenShownTest : public PropsPageTest {
protected:
    // A fresh master for each call, so no made page or kept feature passes from one measurement to
    // the next. The caller owns it and has to let it go before m_host, which is its parent.
    std::unique_ptr<CSelDefMaster> NewMaster() {
        auto master = std::make_unique<CSelDefMaster>(m_host.get());
        master->SetEngine(&m_engine);
        EXPECT_TRUE(master->Create());
        return master;
    }
    // A condition with a value of the column's type in every clause, joined by OR.
    SSelProps Filled(const QString& column, CTQProperty::EType type) const {
        SSelProps props = Condition(column, type);
        props.Active = true;
        props.EmptyIsZero = 1;
        // Distinct values by clause: the first gets Low 1, High 10 and Value 3, the second 2, 20
        // and 6. A clause or field that is mixed up on the way therefore shows in the bytes. Tests
        // below rely on the second clause's Low being 2.
        for (size_t i = 0; i < SSelProps::ClauseCount; ++i) {
            SSelProps::SClause& clause = props.Clauses[i];
            clause.Operator = i == 0 ? 0 : 1;
            const int n = int(i) + 1;
            for (auto [value, factor] : {std::pair{&clause.Low, 1}, std::pair{&clause.High, 10}, std::pair{&clause.Value, 3}})
                SetValue(*value, type, n * factor);
        }
        props.Clauses[0].TextMode = 1;
        props.Clauses[0].AcceptBits = 5;
        return props;
    }
    void SetValue(CTQProperty& value, CTQProperty::EType type, int n) const {
        switch (type) {
        case CTQProperty::eString: value.SetString(u"beach"_qs + QString::number(n)); break;
        case CTQProperty::eURL: value.SetURL(u"http://example.org/"_qs + QString::number(n)); break;
        case CTQProperty::eInt: value.SetInt(int32_t(n)); break;
        // SetInt and SetInt64 take signed and unsigned values alike, so the cast chooses the
        // overload.
        case CTQProperty::eUInt: value.SetInt(uint32_t(n)); break;
        // The shift moves the values beyond 32 bits: n = 1 gives 8589934592, so a value cut to 32
        // bits would not survive the comparison.
        case CTQProperty::eInt64: value.SetInt64(int64_t(n) << 33); break;
        case CTQProperty::eUInt64: value.SetInt64(uint64_t(n) << 34); break;
        // Quarters and halves are exact in binary, so these values have no rounding of their own.
        case CTQProperty::eDouble: value.SetDouble(n + 0.25); break;
        case CTQProperty::eCurrency: value.SetCurrency(n + 0.5, u"€"_qs); break;
        case CTQProperty::eDate: value.SetDate(45000.0 + n, CTQProperty::NoBias); break;
        case CTQProperty::eTime: value.SetTime(n / 30.0, CTQProperty::NoBias); break;
        // Odd numbers give true: in the first clause Low and Value are true and High is false.
        case CTQProperty::eBool: value.SetBool(n % 2 == 1); break;
        case CTQProperty::eReference: value.SetReference(m_people.at(u"Bob"_qs)); break;
        default: break;
        }
    }
    // Loading every page, the fixed ones too, and storing them.
    CTQSelector StoredByEveryMadePage(const CTQSelector& in) {
        std::unique_ptr<CSelDefMaster> master = NewMaster();
        EXPECT_EQ(master->LoadSelector(in), TQErr::Ok);
        // Called for its effect: asking for the pages makes those that are still waiting, and the
        // result is not needed.
        master->Pages();
        CTQSelector out;
        EXPECT_EQ(master->StoreSelector(out), TQErr::Ok);
        return out;
    }
    // Loading every page and storing it: the path every page took before it was kept.
    CTQSelector StoredByMadePages(const CTQSelector& in) {
        std::unique_ptr<CSelDefMaster> master = NewMaster();
        EXPECT_EQ(master->LoadSelector(in), TQErr::Ok);
        // The check is also the step that makes the property pages; without this call the master
        // would store from kept features and be no reference.
        EXPECT_EQ(master->PropertyPages().size(), kColumns.size());
        CTQSelector out;
        EXPECT_EQ(master->StoreSelector(out), TQErr::Ok);
        return out;
    }
};

// Every page kind, in its stored form active, inactive and interactive; forms a page
// would not store (a need of originals, another page's tail, another column type, a cut
// record) make their pages at the load, which store what they always stored.
TEST_F(PropertyPagesWhenShownTest, ALoadAndStoreWithoutShowingStoresWhatMadePagesStore) {
    using Vary = std::function<CTQMemFile(SSelProps)>;
    // Builds a variation that sets one flag of the common part. The member pointer and the value
    // are captured by copy, because the returned function outlives this call.
    const auto flag = [](bool SSelCoreData::*member, bool value) {
        return Vary([=](SSelProps p) {
            p.*member = value;
            // The active state is passed on explicitly, so that the inactive form is written as
            // inactive.
            return FeatureOf(p, p.Active);
        });
    };
    const Vary withTail = [](SSelProps p) {
        CTQMemFile file = FeatureOf(p);
        // The record itself is complete; the eight bytes come after its end.
        file.Write("TAILTAIL", 8);
        return file;
    };
    const Vary otherType = [](SSelProps p) {
        // A number column is given the double type and the other columns the number type, so the
        // type in the record differs from the column's in each case.
        p.ColumnType = p.ColumnType == CTQProperty::eInt ? CTQProperty::eDouble : CTQProperty::eInt;
        return FeatureOf(p);
    };
    const Vary cut = [](SSelProps p) {
        const CTQMemFile whole = FeatureOf(p);
        CTQMemFile file(false, 4096, 4096);
        // Leaves out the last ten bytes, so the record ends before all of it has been read.
        file.Write(whole.GetBuffer(), uint32_t(whole.GetFileSize() - 10));
        return file;
    };
    // What is expected of a form. madeAtLoad says that the feature as given makes its page during
    // the load. keptWhenStored says that the page can wait once a made page has rewritten the
    // feature; where it is false, nothing is claimed about the page, and just the stored bytes are
    // compared.
    struct SForm {
        const char* name;
        Vary vary;
        bool madeAtLoad;
        bool keptWhenStored;
    };
    const std::vector<SForm> forms = {
        {"active", flag(&SSelCoreData::Active, true), false, true},
        {"inactive", flag(&SSelCoreData::Active, false), false, true},
        {"interactive", flag(&SSelCoreData::InterActive, true), false, false},
        {"needs originals", flag(&SSelCoreData::NeedsOriginals, true), true, true},
        {"old tail", withTail, true, false},
        {"other type", otherType, true, false},
        {"cut", cut, true, false},
    };
    for (const SForm& form : forms) {
        // Once with a value in each clause and once with the condition a column starts with.
        for (const bool filled : {true, false}) {
            CTQSelector in;
            for (const auto& [column, type] : kColumns) {
                const QString name = QString::fromUtf16(column);
                SSelProps props = filled ? Filled(name, type) : Condition(name, type);
                // Set before the variation runs, so the inactive form can still switch it off.
                props.Active = true;
                in.SetFeature(KeyOf(name), form.vary(props));
            }
            // The reference for the given input, and at the same time the second input of the loop
            // below.
            const CTQSelector stored = StoredByMadePages(in);
            for (const CTQSelector* input : {&std::as_const(in), &stored}) {
                const bool given = input == &in;
                // Forms that can wait at once are tried in their stored form alone; the given form
                // is for those whose page the load has to make.
                if (given && !form.madeAtLoad)
                    continue;
                std::unique_ptr<CSelDefMaster> master = NewMaster();
                ASSERT_EQ(master->LoadSelector(*input), TQErr::Ok) << form.name;
                // Of the plain stored forms only the shown criterion's page is made, and the
                // currency page's: it stores its values without the symbol a load gives them.
                for (const auto& [column, type] : kColumns) {
                    // The tree tells whether a page exists without making it, which asking the
                    // master for its pages would not.
                    QTreeWidgetItem* item = Item(*master, QString::fromUtf16(column));
                    const CPPSelBase* page = CSelDefTree::PageOf(item);
                    if (given)
                        EXPECT_NE(page, nullptr) << form.name << ' ' << QString::fromUtf16(column).toStdString();
                    else if (form.keptWhenStored && item != master->Tree().currentItem() && type != CTQProperty::eCurrency) {
                        EXPECT_EQ(page, nullptr) << form.name << ' ' << QString::fromUtf16(column).toStdString();
                    }
                }
                CTQSelector kept;
                ASSERT_EQ(master->StoreSelector(kept), TQErr::Ok) << form.name;
                // The stored form is put through made pages once more, so both sides have had the
                // same number of load and store passes.
                const CTQSelector expected = given ? stored : StoredByMadePages(stored);
                EXPECT_EQ(kept.Properties().NeedsOriginals, expected.Properties().NeedsOriginals) << form.name;
                // The equal count covers features under keys that the loop over the columns would
                // not look at.
                EXPECT_EQ(kept.Properties().Features.size(), expected.Properties().Features.size()) << form.name;
                for (const auto& [column, type] : kColumns) {
                    const QString key = KeyOf(QString::fromUtf16(column));
                    EXPECT_EQ(FeatureBytes(kept, key), FeatureBytes(expected, key))
                        << form.name << (filled ? " filled " : " default ") << (given ? "given" : "stored")
                        << " column " << QString::fromUtf16(column).toStdString();
                }
            }
        }
    }
}

TEST_F(PropertyPagesWhenShownTest, AKeptPageShowsItsStateInTheTreeAndItsFeatureWhenShown) {
    CTQSelector in;
    for (const auto& [column, type] : {std::pair{u"Double", CTQProperty::eDouble}, std::pair{u"Shot", CTQProperty::eDate},
                                       std::pair{u"Int", CTQProperty::eInt}}) {
        const QString name = QString::fromUtf16(column);
        in.SetFeature(KeyOf(name), FeatureOf(Filled(name, type)));
    }
    // The stored form of all three, as made pages write it, the last one switched off.
    CTQSelector stored = StoredByMadePages(in);
    CTQMemFile file;
    // The made page's own record is read back and written again as inactive, so it differs from
    // the stored form in the active state alone.
    ASSERT_TRUE(stored.GetFeature(KeyOf(u"Int"_qs), file));
    SSelProps ints;
    ints.Load(&file, true);
    stored.SetFeature(KeyOf(u"Int"_qs), FeatureOf(ints, false));

    std::unique_ptr<CSelDefMaster> master = NewMaster();
    ASSERT_EQ(master->LoadSelector(stored), TQErr::Ok);
    QTreeWidgetItem* first = Item(*master, u"Double"_qs);
    QTreeWidgetItem* item = Item(*master, u"Shot"_qs);
    QTreeWidgetItem* inactive = Item(*master, u"Int"_qs);
    ASSERT_TRUE(first && item && inactive);
    // The first active criterion is shown; the others stay kept, the active one bold.
    EXPECT_EQ(master->Tree().currentItem(), first);
    EXPECT_EQ(master->Container().CurrentPage(), CSelDefTree::PageOf(first));
    EXPECT_EQ(CSelDefTree::PageOf(item), nullptr);
    EXPECT_EQ(CSelDefTree::PageOf(inactive), nullptr);
    EXPECT_TRUE(CSelDefTree::IsBold(item));
    EXPECT_FALSE(CSelDefTree::IsBold(inactive));
    EXPECT_TRUE(master->GroupItem(ESelGroup::UserDefinedProperties)->isExpanded());

    // Selecting the item is what makes the page and loads its kept feature; the checks that follow
    // look at the page, the container and the caption together.
    master->Tree().setCurrentItem(item);
    QApplication::processEvents();
    CPPSelBase* page = CSelDefTree::PageOf(item);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(master->Container().CurrentPage(), page);
    EXPECT_TRUE(page->IsActive());
    EXPECT_TRUE(master->Caption().Check().isChecked());
    EXPECT_EQ(master->Caption().CaptionText(), u"Shot"_qs);
    // Showing one page does not make its neighbours.
    EXPECT_EQ(CSelDefTree::PageOf(inactive), nullptr);
    CTQSelector out;
    ASSERT_EQ(master->StoreSelector(out), TQErr::Ok);
    CTQSelector active = stored;
    // The switched-off criterion writes no feature, so the expected selector is the loaded one
    // without the number column's entry.
    active.Properties().Features.erase(KeyOf(u"Int"_qs));
    EXPECT_EQ(out, active);
    // The start page has moved from the first active criterion to the one selected last.
    EXPECT_EQ(master->StartPage(), KeyOf(u"Shot"_qs));

    // Switched off on its page, it stores nothing; a kept page asked for comes loaded.
    master->Caption().Check().click();
    QApplication::processEvents();
    ASSERT_EQ(master->StoreSelector(out), TQErr::Ok);
    // FeatureBytes answers with this text when the selector has no feature under the key.
    EXPECT_EQ(FeatureBytes(out, KeyOf(u"Shot"_qs)), QByteArray("<none>"));
    // Asking for the property pages makes the one still waiting, from its kept feature. The cast
    // to a reference throws if the page is of another kind.
    auto& intPage = dynamic_cast<CPPSelPropsBase&>(*master->PropertyPages().at(KeyOf(u"Int"_qs)));
    EXPECT_FALSE(intPage.IsActive());
    EXPECT_EQ(intPage.Record().EmptyIsZero, 1);
    // Comes from Filled: the second clause has n = 2 and Low has factor 1. The inactive record
    // thus kept its values although it stores nothing.
    EXPECT_EQ(intPage.Record().Clauses[1].Low.Double(), 2.0);
}

TEST_F(PropertyPagesWhenShownTest, ALaterLoadReplacesWhatAnEarlierOneKept) {
    CTQSelector first;
    first.SetFeature(KeyOf(u"Int"_qs), FeatureOf(Filled(u"Int"_qs, CTQProperty::eInt)));
    const CTQSelector stored = StoredByMadePages(first);
    std::unique_ptr<CSelDefMaster> master = NewMaster();
    ASSERT_EQ(master->LoadSelector(stored), TQErr::Ok);
    // The empty selector has to drop the feature kept by the first load; otherwise the item would
    // stay bold and the store would write the old condition.
    ASSERT_EQ(master->LoadSelector(CTQSelector()), TQErr::Ok);
    EXPECT_FALSE(CSelDefTree::IsBold(Item(*master, u"Int"_qs)));
    CTQSelector out;
    ASSERT_EQ(master->StoreSelector(out), TQErr::Ok);
    EXPECT_TRUE(out.Properties().Features.empty());
    // Made now, the page shows the defaults a new page shows.
    auto& page = dynamic_cast<CPPSelPropsBase&>(*master->PropertyPages().at(KeyOf(u"Int"_qs)));
    EXPECT_FALSE(page.IsActive());
    // Filled sets this to 1, so 0 shows that the page was not loaded from the earlier feature.
    EXPECT_EQ(page.Record().EmptyIsZero, 0);
}

// The library's fixed pages wait as well: without a feature every kind (a page never loaded
// is reset, which is switched off), with one the file name page when the feature is in the
// form it stores; the other kinds' features make their pages at the load.
TEST_F(PropertyPagesWhenShownTest, FixedPagesWaitUntilShownAndStoreWhatMadePagesStore) {
    // The fixture holds the library's makers aside; registered again, they give the master its
    // real fixed pages.
    for (const auto& [key, maker] : m_libraryMakers)
        CSelPageTable::SetMaker(key, maker);
    const QString fileName = QString::fromUtf16(SSelFileName::Key);
    const QString nameTitle = TitleOf(fileName);

    // Without features nothing is made but the shown page; the items have the titles of
    // the pages, and nothing is stored before or after every page is made.
    {
        std::unique_ptr<CSelDefMaster> master = NewMaster();
        ASSERT_EQ(master->LoadSelector(CTQSelector()), TQErr::Ok);
        std::vector<QTreeWidgetItem*> items;
        for (const SSelPageEntry& entry : CSelPageTable::Fixed()) {
            QTreeWidgetItem* item = Item(*master, TitleOf(QString::fromUtf16(entry.key)));
            ASSERT_NE(item, nullptr) << entry.className;
            // A page exists exactly where the item is the current one, so the load made no other
            // fixed page.
            EXPECT_EQ(CSelDefTree::PageOf(item) != nullptr, item == master->Tree().currentItem()) << entry.className;
            EXPECT_FALSE(CSelDefTree::IsBold(item)) << entry.className;
            items.push_back(item);
        }
        CTQSelector out;
        ASSERT_EQ(master->StoreSelector(out), TQErr::Ok);
        EXPECT_TRUE(out.Properties().Features.empty());
        // Makes the pages that were waiting, for the comparison with the item texts shown before
        // they existed.
        master->Pages();
        for (QTreeWidgetItem* item : items) {
            ASSERT_NE(CSelDefTree::PageOf(item), nullptr);
            // The tree had to name the item without a page, so both sources of the title must
            // agree.
            EXPECT_EQ(CSelDefTree::PageOf(item)->GetTitle(), item->text(0));
            EXPECT_FALSE(CSelDefTree::PageOf(item)->IsActive());
        }
        ASSERT_EQ(master->StoreSelector(out), TQErr::Ok);
        EXPECT_TRUE(out.Properties().Features.empty());
    }

    // Every kind's feature as its made page stores it when switched on.
    CTQSelector every;
    {
        std::unique_ptr<CSelDefMaster> master = NewMaster();
        ASSERT_EQ(master->LoadSelector(CTQSelector()), TQErr::Ok);
        // The list is not limited to the fixed kinds, so pages whose key is not in the fixed table
        // are left switched off.
        for (CPPSelBase* page : master->Pages())
            if (CSelPageTable::Find(page->GetKey()))
                page->SetActive(true);
        ASSERT_EQ(master->StoreSelector(every), TQErr::Ok);
        // One feature for each fixed kind, so none of them is missing from the inputs built on
        // this selector.
        ASSERT_EQ(every.Properties().Features.size(), CSelPageTable::FixedCount);
    }
    // A file name record field by field, with the bytes put after it and the same two expectations
    // as in the property test. A false keptWhenStored again claims nothing about the page.
    struct SNameForm {
        const char* name;
        int32_t mode;
        QString pattern;
        int32_t negate;
        bool active, needsOriginals, interActive;
        QByteArray tail;
        bool madeAtLoad;
        bool keptWhenStored;
    };
    // The need of originals has to fit the mode: modes 0 and 1 wait with it set, modes 2 and 3
    // with it clear, and mode 2 with it set makes the page. The pattern "[a-" makes the page when
    // active but can wait when switched off. A Negate of 1 waits, while 5 does not.
    const std::vector<SNameForm> forms = {
        {"smart", 0, {}, 0, true, true, false, {}, false, true},
        {"substring inverted", 1, u"beach"_qs, 1, true, true, false, {}, false, true},
        {"expression", 2, u"\\.png$"_qs, 0, true, false, false, {}, false, true},
        {"words", 3, u"sea -sun"_qs, 0, true, false, false, {}, false, true},
        {"inactive refused expression", 2, u"[a-"_qs, 0, false, false, false, {}, false, true},
        {"interactive empty expression", 2, {}, 0, true, false, true, {}, true, false},
        {"refused expression", 2, u"[a-"_qs, 0, true, false, false, {}, true, true},
        {"blank expression", 2, u"   "_qs, 0, true, false, false, {}, true, true},
        {"needs originals", 2, u"x"_qs, 0, true, true, false, {}, true, true},
        {"unlisted type", 7, u"x"_qs, 0, true, false, false, {}, true, false},
        {"invert 5", 1, u"x"_qs, 5, true, true, false, {}, true, true},
        {"old tail", 3, u"x"_qs, 0, true, false, false, "TAILTAIL", true, true},
        {"control character", 3, u"a\tb"_qs, 0, true, false, false, {}, true, false},
    };
    for (const SNameForm& form : forms) {
        SSelFileName record;
        record.Reset();
        record.Active = form.active;
        record.NeedsOriginals = form.needsOriginals;
        record.InterActive = form.interActive;
        record.Mode = form.mode;
        record.Pattern = form.pattern;
        record.Negate = form.negate;
        CTQMemFile feature(false, 4096, 4096);
        // Copying into the base type keeps the common part alone, so the first Store writes the
        // common header and the second the file name record after it.
        SSelCoreData common = record;
        common.Store(&feature, false);
        record.Store(&feature, false);
        feature.Write(form.tail.constData(), uint32_t(form.tail.size()));
        // The other kinds stay switched on in each input; just the file name's feature is
        // replaced.
        CTQSelector in = every;
        in.SetFeature(fileName, feature);
        const CTQSelector stored = StoredByEveryMadePage(in);
        for (const CTQSelector* input : {&std::as_const(in), &stored}) {
            const bool given = input == &in;
            std::unique_ptr<CSelDefMaster> master = NewMaster();
            ASSERT_EQ(master->LoadSelector(*input), TQErr::Ok) << form.name;
            QTreeWidgetItem* item = Item(*master, nameTitle);
            ASSERT_NE(item, nullptr);
            // The item that the load selects has its page made whatever the form is, so such a
            // page says nothing about waiting.
            const bool shown = item == master->Tree().currentItem();
            const CPPSelBase* page = CSelDefTree::PageOf(item);
            if (given && form.madeAtLoad) {
                EXPECT_NE(page, nullptr) << form.name;
            } else if ((given || form.keptWhenStored) && !shown) {
                EXPECT_EQ(page, nullptr) << form.name << (given ? " given" : " stored");
            }
            // Bold follows the active flag, whether the page was made or its feature is still
            // kept.
            EXPECT_EQ(CSelDefTree::IsBold(item), form.active) << form.name;
            // The other kinds' features made their pages.
            for (const SSelPageEntry& entry : CSelPageTable::Fixed()) {
                if (QString::fromUtf16(entry.key) != fileName) {
                    EXPECT_NE(CSelDefTree::PageOf(Item(*master, TitleOf(QString::fromUtf16(entry.key)))), nullptr)
                        << entry.className;
                }
            }
            CTQSelector kept;
            ASSERT_EQ(master->StoreSelector(kept), TQErr::Ok) << form.name;
            // As in the property test, the stored input is measured against one more pass through
            // made pages.
            const CTQSelector expected = given ? stored : StoredByEveryMadePage(stored);
            EXPECT_EQ(kept.Properties().NeedsOriginals, expected.Properties().NeedsOriginals) << form.name;
            ASSERT_EQ(kept.Properties().Features.size(), expected.Properties().Features.size()) << form.name;
            // The keys come from the expected side; together with the equal count above, this
            // means that the kept side has no feature of its own.
            for (const auto& [key, bytes] : expected.Properties().Features)
                EXPECT_EQ(FeatureBytes(kept, key), FeatureBytes(expected, key))
                    << form.name << (given ? " given " : " stored ") << key.toStdString();
        }
    }
}

// Damaged stored forms of the selection records: every read ends with a result code or a
// value, never with a crash, a hang or an unbounded allocation.

#include "RecordStreams.h"
#include "SelTestSupport.h"

#include "SelCategories.h"
#include "SelColor.h"
#include "SelDistance.h"
#include "SelFileDateTime.h"
#include "SelFileFormat.h"
#include "SelFileName.h"
#include "SelFolders.h"
#include "SelLimits.h"
#include "SelMask.h"
#include "SelMatch.h"
#include "SelPlugIn.h"
#include "SelProps.h"
#include "SelXMP.h"
#include "TQGroup.h"
#include "TQMPISettings.h"
#include "TQSelector.h"

#include <gtest/gtest.h>
#include <map>

namespace {

template <class Record> void Prepare(Record& r) {
    r.Reset();
    r.Active = true;
}

CTQMemFile Stream(SSelCoreData& record) {
    CTQMemFile mem(false, 4096, 4096);
    record.Store(&mem, true);
    return mem;
}

// A selector holding one feature of every kind, with texts, lists and properties.
CTQSelector RichSelector() {
    SSelLimits limits;
    SSelFolders folders;
    SSelCategories categories;
    SSelFileFormat format;
    SSelFileDateTime date;
    SSelFileName name;
    SSelColor color;
    SSelMatch match;
    SSelMask mask;
    SSelXMP xmp;
    SSelDistance distance;
    SSelProps props;
    SSelPlugIn plugIn;
    Prepare(limits);
    Prepare(folders);
    folders.Folders = {1, 2};
    Prepare(categories);
    categories.Categories = {3};
    Prepare(format);
    format.Formats.Set(70, 0);
    Prepare(date);
    Prepare(name);
    name.Pattern = u"a*b"_qs;
    Prepare(color);
    Prepare(match);
    Prepare(mask);
    mask.InterActive = true;
    Prepare(xmp);
    xmp.Query = u"q"_qs;
    Prepare(distance);
    Prepare(props);
    props.Clauses[0].Value.SetString(u"v"_qs);
    props.Clauses[1].Low.SetBlob("\1\2\3", 3);
    Prepare(plugIn);
    plugIn.Settings.SetData("plug", 4);

    CTQSelector selector;
    selector.Oid() = 7;
    selector.Properties().Name = u"All of them"_qs;
    const std::pair<const char16_t*, SSelCoreData*> features[] = {
        {SSelLimits::Key, &limits},     {SSelFolders::Key, &folders}, {SSelCategories::Key, &categories},
        {SSelFileFormat::Key, &format}, {SSelFileDateTime::Key, &date}, {SSelFileName::Key, &name},
        {SSelColor::Key, &color},       {SSelMatch::Key, &match},     {SSelMask::Key, &mask},
        {SSelXMP::Key, &xmp},           {SSelDistance::Key, &distance}, {u"TQSELPlugIn.demo", &plugIn},
    };
    for (const auto& [key, record] : features)
        selector.SetFeature(QString::fromUtf16(key), Stream(*record));
    selector.SetFeature(SSelProps::GenerateID(u"Image"_qs, u"ISO"_qs), Stream(props));
    return selector;
}

TEST(SelectionRecordsMutation, DamagedSelectorsEndWithACode) {
    const CTQSelector selector = RichSelector();
    const QByteArray valid = Written([&](CTQMemFile& m) { m << selector; });
    ExpectReaderSurvivesDamage({valid}, [](CTQFile& file) {
        CTQSelector back;
        file >> back;
        // The queries decode every feature of the damaged selector.
        back.IsInterActive();
        back.HasActiveMask();
        back.HasPropertySelector();
        back.WorksWithActiveFolder();
        back.WorksWithActiveCategory();
        back.NeedsTQShapeData();
    });
}

TEST(SelectionRecordsMutation, DamagedFeatureRecordsEndWithACode) {
    const CTQSelector selector = RichSelector();
    for (const auto& [key, stream] : selector.Properties().Features) {
        const QByteArray valid = StoredBytes(stream);
        auto read = [&](CTQFile& file) {
            auto load = [&](SSelCoreData&& record) {
                record.Reset();
                record.Load(&file, true);
            };
            if (key.startsWith(u"TQSELProperties"))
                load(SSelProps());
            else if (key == u"TQSELLimits")
                load(SSelLimits());
            else if (key == u"TQSELFolders")
                load(SSelFolders());
            else if (key == u"TQSELCategories")
                load(SSelCategories());
            else if (key == u"TQSELFileFormat")
                load(SSelFileFormat());
            else if (key == u"TQSELFileDateTime")
                load(SSelFileDateTime());
            else if (key == u"TQSELFileName")
                load(SSelFileName());
            else if (key == u"TQSELColor")
                load(SSelColor());
            else if (key == u"TQSELMatch")
                load(SSelMatch());
            else if (key == u"TQSELMask")
                load(SSelMask());
            else if (key == u"TQSELXMP")
                load(SSelXMP());
            else if (key == u"TQSELDistance")
                load(SSelDistance());
            else
                load(SSelPlugIn());
        };
        SCOPED_TRACE(key.toStdString());
        ExpectReaderSurvivesDamage({valid}, read);
    }
}

TEST(SelectionRecordsMutation, DamagedCategoryRecordsEndWithACode) {
    CTQGroup group(12);
    group.Name() = u"Sea"_qs;
    group.Children() = {1, 2, 3};
    group.Images().Set(300, 0);
    CTQGroup::SExpr folder;
    folder.Type = CTQGroup::TokFolder;
    folder.Oid = 4;
    folder.MediaID = u"M"_qs;
    CTQGroup::SExpr label;
    label.Type = CTQGroup::TokLabel;
    label.Label = u"Red"_qs;
    group.FormulaTokens() = {folder, label};
    group.FormulaStack() = {folder, label};
    group.FTITag() = u"dc:subject"_qs;
    const QByteArray valid = Written([&](CTQMemFile& m) { m << group; });
    ExpectReaderSurvivesDamage({valid}, [](CTQFile& file) {
        CTQGroup back;
        file >> back;
    });
}

TEST(SelectionRecordsMutation, DamagedPlugInSettingsNeverKeepASizeWithoutBytes) {
    CTQMPISettings settings;
    settings.SetData("0123456789", 10);
    const QByteArray valid = Written([&](CTQMemFile& m) { settings.Store(m); });
    ExpectReaderSurvivesDamage({valid}, [](CTQFile& file) {
        CTQMPISettings back;
        if (!back.Load(file)) {
            EXPECT_EQ(back.Size(), 0u);
        }
        EXPECT_EQ(back.Size() == 0, back.Data() == nullptr);
    });
}

} // namespace

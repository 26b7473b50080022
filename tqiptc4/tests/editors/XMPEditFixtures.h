#pragma once

// The XMP grid as the editor dialog edits with it: a packet of editable properties, an IPTC
// record over the program's dataset descriptors and a user folder with keyword, city and
// country lists and keyword synonyms, and the grid's dialogs, chooser and menu answered by
// the test.

#include "TQIPTC.h"
#include "TQProfile.h"
#include "TQXMP.h"
#include "TempFolder.h"
#include "XMPGridFixtures.h"
#include "XMP_Error.h"
#include "editors/xmp/XMPWnd.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace xmpedit {

using xmpgrid::DC;
using xmpgrid::IPTC_CORE;
inline const std::string BASIC = "http://ns.adobe.com/xap/1.0/";
inline const std::string TIFF = "http://ns.adobe.com/tiff/1.0/";
inline const std::string EXIF = "http://ns.adobe.com/exif/1.0/";
inline const std::string PHOTOSHOP = "http://ns.adobe.com/photoshop/1.0/";
inline const std::string OUT = "http://example.com/ns/outside/1.0/";

// A bag, a sequence, a language alternative and a plain alternative, fixed-list values,
// properties that may not be edited and IPTC-backed ones.
inline const std::string kEditable = R"(<x:xmpmeta xmlns:x="adobe:ns:meta/">
<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
<rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/"
 xmlns:xmp="http://ns.adobe.com/xap/1.0/" xmlns:tiff="http://ns.adobe.com/tiff/1.0/"
 xmlns:exif="http://ns.adobe.com/exif/1.0/"
 xmlns:photoshop="http://ns.adobe.com/photoshop/1.0/"
 xmlns:Iptc4xmpCore="http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/"
 xmlns:out="http://example.com/ns/outside/1.0/">
<dc:format>image/jpeg</dc:format>
<dc:subject><rdf:Bag><rdf:li>red</rdf:li><rdf:li>harbour</rdf:li></rdf:Bag></dc:subject>
<dc:title><rdf:Alt><rdf:li xml:lang="x-default">Harbour</rdf:li><rdf:li xml:lang="de-CH">Hafen</rdf:li></rdf:Alt></dc:title>
<xmp:Label>Green</xmp:Label>
<xmp:Rating>3</xmp:Rating>
<xmp:ModifyDate>2020-01-02T03:04:05</xmp:ModifyDate>
<tiff:Orientation>6</tiff:Orientation>
<exif:MakerNote>abc</exif:MakerNote>
<photoshop:City>Bern</photoshop:City>
<Iptc4xmpCore:CountryCode>CHE</Iptc4xmpCore:CountryCode>
<out:Steps><rdf:Seq><rdf:li>first</rdf:li></rdf:Seq></out:Steps>
<out:Choice><rdf:Alt><rdf:li>one</rdf:li></rdf:Alt></out:Choice>
<out:Note>plain</out:Note>
</rdf:Description></rdf:RDF></x:xmpmeta>)";

inline QList<CTQProperty> Texts(std::initializer_list<const char16_t*> texts) {
    QList<CTQProperty> list;
    for (const char16_t* text : texts) {
        CTQProperty value;
        value.SetString(QString::fromUtf16(text));
        list.append(value);
    }
    return list;
}

// The grid with its appends counted; the one given by failAt raises the toolkit's error.
class CountingGrid : public tqeditors::CXMPWnd {
public:
    int appends = 0;
    int failAt = 0;

protected:
    void AppendItem(const std::string& schema, const std::string& path, XMP_OptionBits options,
                    const std::string& value) override {
        if (++appends == failAt)
            throw XMP_Error(kXMPErr_InternalFailure, "append refused");
        CXMPWnd::AppendItem(schema, path, options, value);
    }
};

class XMPEditTest : public ::testing::Test {
protected:
    using CXMPWnd = tqeditors::CXMPWnd;
    using SXMPGridRow = tqeditors::SXMPGridRow;

    void SetUp() override {
        CTQProfile::SetFile(m_folder.Path(u"profile.conf"));
        WriteUserDescriptors();
        ASSERT_EQ(iptc.Initialize(QStringLiteral(TQIPTC_TAGS_FOLDER), m_folder.Folder()), CIPTC::eOK);
        iptc.SetUserList(25, Texts({u"sea", u"harbour", u"boat", u"zebra"}));
        iptc.SetUserList(90, Texts({u"Zürich", u"Bern", u"Basel"}));
        CIPTC::SynonymMap synonyms;
        synonyms[Texts({u"sea"})[0]] = Texts({u"ocean", u"harbour"});
        synonyms[Texts({u"boat"})[0]] = Texts({u"ship"});
        iptc.SetSynonymList(25, synonyms);
        parent.resize(520, 600);
        ASSERT_TRUE(grid.Create(u"grid"_qs, 0x10000000, QRect(0, 0, 500, 560), &parent, 20020));
        grid.SetIPTC(&iptc);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
        xmpgrid::Load(xmp, kEditable);
        // The parsed packet gives the Swiss title the default's text; the tests need two.
        xmp.XMPMeta().SetProperty(DC.c_str(), "dc:title[2]", "Hafen");
        Fill(false);
        oldDialogs = CXMPWnd::SetDialogRunner([this](QDialog& dialog) {
            ++dialogs;
            dialog.show();
            if (answer)
                answer(dialog);
            return dialog.result();
        });
        oldChooser = CXMPWnd::SetChooser(
            [this](uint32_t dataset, QList<CXMPWnd::SChoice>& entries, bool& addSynonyms, QWidget*) {
                chosenDataset = dataset;
                offered = entries;
                if (!choose)
                    return false;
                choose(entries, addSynonyms);
                return true;
            });
        oldMenus = CXMPWnd::SetMenuRunner([this](QMenu& menu, const QPoint& screen) {
            menus.push_back({menu.objectName(), screen, {}});
            for (const QAction* action : menu.actions())
                menus.back().entries.push_back(action->isSeparator() ? QString() : action->text());
        });
    }
    void TearDown() override {
        CXMPWnd::SetDialogRunner(oldDialogs);
        CXMPWnd::SetChooser(oldChooser);
        CXMPWnd::SetMenuRunner(oldMenus);
        CTQProfile::SetFile(QString());
    }
    void Fill(bool includeAliases) { grid.Fill(&xmp, false, includeAliases, {}, {}, false); }

    // The row of a record; role RoleAdd finds an array's add-row.
    int32_t RowOf(const std::string& schema, const std::string& path,
                  int32_t role = SXMPGridRow::RoleValue) {
        for (int32_t row = 1; row < grid.Rows(); ++row) {
            const SXMPGridRow* record = grid.FindRowRecord(row);
            if (record && record->schema == schema && record->path == path && record->role == role)
                return row;
        }
        ADD_FAILURE() << path;
        return 0;
    }
    int32_t SchemaRow(const std::string& schema) {
        return RowOf(schema, {}, SXMPGridRow::RoleContainer);
    }
    std::optional<std::string> Field(const std::string& schema, const std::string& path) {
        std::string value;
        if (xmp.GetField(schema, path, value) != 0)
            return std::nullopt;
        return value;
    }
    std::vector<std::string> Items(const std::string& schema, const std::string& path) {
        std::vector<std::string> items;
        SXMPIterator walk(xmp.XMPMeta(), schema.c_str(), path.c_str(), kXMP_IterJustChildren);
        std::string itemSchema, itemPath, value;
        while (walk.Next(&itemSchema, &itemPath, &value))
            items.push_back(value);
        return items;
    }
    QTableView& View() { return static_cast<QTableView&>(*grid.View()); }
    QPoint CellCentre(int32_t row, int32_t col) {
        return View().visualRect(View().model()->index(row - 1, col)).center();
    }
    // The open editor's widget of a type; closed ones linger hidden until deleted.
    template <class T>
    T* OpenEditor() {
        for (T* widget : View().viewport()->findChildren<T*>()) {
            if (widget->isVisible())
                return widget;
        }
        return nullptr;
    }
    void MakeCurrent(int32_t row, int32_t col = 1) { grid.Select(row, col, row, col); }
    // F2 on the cell: true when an editor opened.
    bool StartEditing(int32_t row) {
        MakeCurrent(row);
        View().setFocus();
        QTest::keyClick(&View(), Qt::Key_F2);
        return grid.IsEditing();
    }
    // Types over the editor's text and commits it with Enter.
    void TypeAndCommit(const QString& text) {
        grid.SetEditText(text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Colours a cell: a refill gives it back the grid's colours.
    void MarkCell(int32_t row) { grid.SetCellBackColor(row, 1, 0x123456); }
    bool Refilled(int32_t row) { return grid.CellBackColor(row, 1) != 0x123456; }

    TempFolder m_folder;
    CIPTC iptc;
    CTQXMP xmp;
    QWidget parent;
    CountingGrid grid;
    int dialogs = 0;
    std::function<void(QDialog&)> answer;
    std::function<void(QList<CXMPWnd::SChoice>&, bool&)> choose;
    uint32_t chosenDataset = 0;
    QList<CXMPWnd::SChoice> offered;
    struct Menu {
        QString name;
        QPoint screen;
        std::vector<QString> entries;
    };
    std::vector<Menu> menus;

private:
    // The country codes offered for the IPTC Core country code.
    void WriteUserDescriptors() {
        QFile file(m_folder.Path(u"tqiptcusr4.ipt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Country/Primary Location Code]\nID=100\nNAME=Country/Primary Location Code\n"
                   "DESC=Code\nTYPE=STRING\nMINLEN=3\nMAXLEN=3\nREPEATABLE=0\nSTANDARD=1\n"
                   "DISPLAYHEIGHT=1\nVALUE=CHE\nVALUE=DEU\n");
    }

    CXMPWnd::DialogRunner oldDialogs;
    CXMPWnd::Chooser oldChooser;
    CXMPWnd::MenuRunner oldMenus;
};

} // namespace xmpedit

// The synonym editor: loading the tree, adding, renaming and deleting synonyms, the
// search as the user types, label edits against OK and Cancel, and what OK writes back.
#include "SynonymMapFixtures.h"

#include "TQMessageBox.h"
#include "editors/common/DlgWaitModal.h"
#include "editors/common/EditorBeep.h"
#include "editors/iptc/DlgIPTCTextPreset.h"
#include "editors/iptc/DlgSynonymEditor.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace synonymfixtures;
using tqeditors::CDlgSynonymEditor;

namespace {

// Counts the progress windows that show.
class CProgressWatch : public QObject {
public:
    CProgressWatch() { qApp->installEventFilter(this); }
    ~CProgressWatch() override { qApp->removeEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && dynamic_cast<tqeditors::CDlgWaitModal*>(watched))
            ++shown;
        return false;
    }
};

class SynonymEditorTest : public testing::Test {
protected:
    void SetUp() override {
        m_oldSound = tqeditors::CEditorBeep::SetSound([this] { ++m_beeps; });
    }
    void TearDown() override { tqeditors::CEditorBeep::SetSound(m_oldSound); }

    std::unique_ptr<CDlgSynonymEditor> Open(CIPTC::SynonymMap& map) {
        auto dialog = std::make_unique<CDlgSynonymEditor>(&map, nullptr);
        dialog->show();
        return dialog;
    }
    static QTreeWidgetItem* Term(CDlgSynonymEditor& dialog, int i) { return dialog.Tree()->topLevelItem(i); }
    static QStringList Labels(const QTreeWidgetItem* parent) {
        QStringList labels;
        for (int i = 0; i < parent->childCount(); ++i)
            labels.append(parent->child(i)->text(0));
        return labels;
    }
    static QStringList TermLabels(CDlgSynonymEditor& dialog) {
        return Labels(dialog.Tree()->invisibleRootItem());
    }
    static QLineEdit* LabelEditor(CDlgSynonymEditor& dialog) {
        return qobject_cast<QLineEdit*>(dialog.Tree()->indexWidget(dialog.Tree()->currentIndex()));
    }
    // Edits the item's label through Edit, typing text, and ends the edit with Enter.
    static void EditLabel(CDlgSynonymEditor& dialog, QTreeWidgetItem* item, const QString& text) {
        dialog.Tree()->setCurrentItem(item);
        dialog.OnCommand(CDlgSynonymEditor::IdEdit);
        QLineEdit* editor = LabelEditor(dialog);
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        dialog.Tree()->EndLabelEdit(true);
        QCoreApplication::processEvents();
    }
    static void UpdateControls(CDlgSynonymEditor& dialog) { dialog.OnCommand(CDlgSynonymEditor::IdExpand); }

    int m_beeps = 0;
    tqeditors::CEditorBeep::Sound m_oldSound;
};

} // namespace

// The terms show sorted whatever their case, with the term and synonym pictures on the
// transparent colour.
TEST_F(SynonymEditorTest, LoadingShowsTermsSortedWithTheirPictures) {
    CIPTC::SynonymMap map = Map({{u"beta"_qs, {u"b2"_qs, u"b1"_qs}}, {u"Alpha"_qs, {}}, {u"Gamma"_qs, {u"g"_qs}}});
    auto dialog = Open(map);
    EXPECT_EQ(TermLabels(*dialog), (QStringList{u"Alpha"_qs, u"beta"_qs, u"Gamma"_qs}));
    EXPECT_EQ(Labels(Term(*dialog, 1)), (QStringList{u"b2"_qs, u"b1"_qs}));
    EXPECT_EQ(CDlgSynonymEditor::Kind(Term(*dialog, 1)), CDlgSynonymEditor::KindTerm);
    EXPECT_EQ(CDlgSynonymEditor::Kind(Term(*dialog, 1)->child(0)), CDlgSynonymEditor::KindSynonym);
    EXPECT_TRUE(dialog->Tree()->isVisible());
    dialog->Tree()->expandAll();
    dialog->Tree()->clearSelection();
    dialog->Tree()->setCurrentItem(nullptr);
    const QImage shot = dialog->Tree()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int cover = 0, page = 0, mask = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            cover += pixel == qRgb(0, 0, 160);
            page += pixel == qRgb(0, 128, 0);
            mask += pixel == qRgb(0, 128, 128);
        }
    EXPECT_GT(cover, 3 * 40); // three terms
    EXPECT_GT(page, 3 * 4);   // three synonyms
    EXPECT_EQ(mask, 0);
}

// Above 1000 terms loading shows its progress; at 1000 it does not.
TEST_F(SynonymEditorTest, LoadingShowsProgressAboveAThousandTerms) {
    for (const auto& [count, shown] : std::vector<std::pair<int, int>>{{1000, 0}, {1001, 1}}) {
        SCOPED_TRACE(count);
        CIPTC::SynonymMap map;
        for (int i = 0; i < count; ++i)
            map[Value(QString::number(i))];
        CProgressWatch watch;
        auto dialog = Open(map);
        EXPECT_EQ(watch.shown, shown);
        EXPECT_EQ(dialog->Tree()->topLevelItemCount(), count);
    }
}

// Add on a term opens "New Item" as its first synonym for editing, after the command; an
// empty label keeps "New Item"; Add on a synonym puts the new one right after it.
TEST_F(SynonymEditorTest, AddOpensNewItemForEditing) {
    CIPTC::SynonymMap map = Map({{u"Tree"_qs, {u"Oak"_qs, u"Elm"_qs}}});
    auto dialog = Open(map);
    dialog->Tree()->setCurrentItem(Term(*dialog, 0));
    dialog->OnCommand(CDlgSynonymEditor::IdAdd);
    EXPECT_FALSE(dialog->Tree()->IsEditing());
    QCoreApplication::processEvents();
    ASSERT_TRUE(dialog->Tree()->IsEditing());
    LabelEditor(*dialog)->clear();
    dialog->Tree()->EndLabelEdit(true);
    EXPECT_EQ(Labels(Term(*dialog, 0)), (QStringList{u"New Item"_qs, u"Oak"_qs, u"Elm"_qs}));
    dialog->Tree()->setCurrentItem(Term(*dialog, 0)->child(1));
    QTest::keyClick(dialog->Tree(), Qt::Key_Insert);
    QCoreApplication::processEvents();
    ASSERT_TRUE(dialog->Tree()->IsEditing());
    LabelEditor(*dialog)->setText(u"Ash"_qs);
    dialog->Tree()->EndLabelEdit(true);
    EXPECT_EQ(Labels(Term(*dialog, 0)), (QStringList{u"New Item"_qs, u"Oak"_qs, u"Ash"_qs, u"Elm"_qs}));
    dialog->accept();
    EXPECT_EQ(Listed(map), (Synonyms{{u"Tree"_qs, {u"New Item"_qs, u"Oak"_qs, u"Ash"_qs, u"Elm"_qs}}}));
}

// Delete and Edit are for synonyms: disabled on a term, and Delete never removes one.
TEST_F(SynonymEditorTest, DeleteAndEditAreDisabledOnTerms) {
    CIPTC::SynonymMap map = Map({{u"Tree"_qs, {u"Oak"_qs}}, {u"Bush"_qs, {}}});
    auto dialog = Open(map);
    dialog->Tree()->setCurrentItem(Term(*dialog, 1));
    UpdateControls(*dialog);
    EXPECT_FALSE(dialog->Button(CDlgSynonymEditor::IdDelete)->isEnabled());
    EXPECT_FALSE(dialog->Button(CDlgSynonymEditor::IdEdit)->isEnabled());
    dialog->OnCommand(CDlgSynonymEditor::IdDelete);
    QTest::keyClick(dialog->Tree(), Qt::Key_Delete);
    EXPECT_EQ(dialog->Tree()->topLevelItemCount(), 2);
    dialog->Tree()->setCurrentItem(Term(*dialog, 1)->child(0));
    UpdateControls(*dialog);
    EXPECT_TRUE(dialog->Button(CDlgSynonymEditor::IdDelete)->isEnabled());
    QTest::keyClick(dialog->Tree(), Qt::Key_Delete);
    EXPECT_EQ(Term(*dialog, 1)->childCount(), 0);
    dialog->accept();
    EXPECT_EQ(Listed(map), (Synonyms{{u"Bush"_qs, {}}, {u"Tree"_qs, {}}}));
}

// Typing "bl" finds Blue 250 ms later, Next finds Black, the next one beeps, and the one
// after starts at the top again.
TEST_F(SynonymEditorTest, SearchFindsLabelsInTreeOrderAndStartsAgainAfterTheLast) {
    CIPTC::SynonymMap map = Map({{u"Azure"_qs, {u"Blue"_qs}}, {u"Black"_qs, {}}, {u"Red"_qs, {}}});
    auto dialog = Open(map);
    QTest::keyClicks(dialog->SearchEdit(), u"bl"_qs);
    EXPECT_TRUE(dialog->SearchTimer()->isActive());
    EXPECT_EQ(dialog->SearchTimer()->interval(), 250);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->SearchTimer()->isActive(), 2000);
    ASSERT_NE(dialog->Tree()->currentItem(), nullptr);
    EXPECT_EQ(dialog->Tree()->currentItem()->text(0), u"Blue"_qs);
    dialog->OnCommand(CDlgSynonymEditor::IdNext);
    EXPECT_EQ(dialog->Tree()->currentItem()->text(0), u"Black"_qs);
    EXPECT_EQ(m_beeps, 0);
    dialog->OnCommand(CDlgSynonymEditor::IdNext);
    EXPECT_EQ(m_beeps, 1);
    dialog->OnCommand(CDlgSynonymEditor::IdNext);
    EXPECT_EQ(dialog->Tree()->currentItem()->text(0), u"Blue"_qs);
    dialog->SearchEdit()->clear();
    dialog->OnCommand(CDlgSynonymEditor::IdNext);
    EXPECT_EQ(m_beeps, 2);
}

// OK and Cancel during a label edit end the edit, keeping or dropping the text, beep and
// keep the dialog; Enter in the edit keeps the dialog too.
TEST_F(SynonymEditorTest, OKAndCancelDuringALabelEditKeepTheDialog) {
    CIPTC::SynonymMap map = Map({{u"Tree"_qs, {u"Oak"_qs}}});
    auto dialog = Open(map);
    QTreeWidgetItem* oak = Term(*dialog, 0)->child(0);
    dialog->Tree()->setCurrentItem(oak);
    QTest::keyClick(dialog->Tree(), Qt::Key_F2);
    ASSERT_TRUE(dialog->Tree()->IsEditing());
    LabelEditor(*dialog)->setText(u"Dropped"_qs);
    dialog->reject();
    EXPECT_EQ(m_beeps, 1);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(oak->text(0), u"Oak"_qs);
    QTest::keyClick(dialog->Tree(), Qt::Key_F2);
    LabelEditor(*dialog)->setText(u"Kept"_qs);
    dialog->accept();
    EXPECT_EQ(m_beeps, 2);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(oak->text(0), u"Kept"_qs);
    QTest::keyClick(dialog->Tree(), Qt::Key_F2);
    QLineEdit* editor = LabelEditor(*dialog);
    ASSERT_NE(editor, nullptr);
    editor->setText(u"Entered"_qs);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(oak->text(0), u"Entered"_qs);
    EXPECT_TRUE(map.count(Value(u"Tree"_qs)) && map[Value(u"Tree"_qs)].front().String() == u"Oak"_qs);
}

// Typing letters in the tree searches without editing; F2 edits a synonym or a term without
// synonyms, never a term with synonyms.
TEST_F(SynonymEditorTest, OnlyF2StartsALabelEdit) {
    CIPTC::SynonymMap map = Map({{u"Tree"_qs, {u"Oak"_qs}}, {u"Bush"_qs, {}}});
    auto dialog = Open(map);
    dialog->Tree()->setCurrentItem(Term(*dialog, 1)->child(0));
    QTest::keyClicks(dialog->Tree(), u"bo"_qs);
    EXPECT_FALSE(dialog->Tree()->IsEditing());
    dialog->Tree()->setCurrentItem(Term(*dialog, 1));
    QTest::keyClick(dialog->Tree(), Qt::Key_F2);
    EXPECT_FALSE(dialog->Tree()->IsEditing());
    dialog->Tree()->setCurrentItem(Term(*dialog, 0));
    QTest::keyClick(dialog->Tree(), Qt::Key_F2);
    EXPECT_TRUE(dialog->Tree()->IsEditing());
}

// What OK writes: nothing without a change; a renamed term with the synonyms it then has;
// an empty label refused; two terms renamed to one label with both terms' synonyms.
TEST_F(SynonymEditorTest, OKWritesTheTreeOnlyAfterChanges) {
    {
        CIPTC::SynonymMap map = Map({{u"Tree"_qs, {u"Oak"_qs, u"Oak"_qs}}});
        auto dialog = Open(map);
        dialog->accept();
        EXPECT_FALSE(dialog->IsModified());
        EXPECT_EQ(Listed(map), (Synonyms{{u"Tree"_qs, {u"Oak"_qs, u"Oak"_qs}}}));
    }
    {
        CIPTC::SynonymMap map = Map({{u"Red"_qs, {}}, {u"Tree"_qs, {u"Oak"_qs}}});
        auto dialog = Open(map);
        EditLabel(*dialog, Term(*dialog, 0), u"Crimson"_qs);
        EditLabel(*dialog, Term(*dialog, 0), QString());
        EXPECT_EQ(Term(*dialog, 0)->text(0), u"Crimson"_qs);
        dialog->Tree()->setCurrentItem(Term(*dialog, 0));
        dialog->OnCommand(CDlgSynonymEditor::IdAdd);
        QCoreApplication::processEvents();
        LabelEditor(*dialog)->setText(u"Scarlet"_qs);
        dialog->Tree()->EndLabelEdit(true);
        dialog->accept();
        EXPECT_EQ(Listed(map), (Synonyms{{u"Crimson"_qs, {u"Scarlet"_qs}}, {u"Tree"_qs, {u"Oak"_qs}}}));
    }
    {
        CIPTC::SynonymMap map = Map({{u"Ash"_qs, {u"x"_qs, u"y"_qs}}, {u"Birch"_qs, {}}});
        auto dialog = Open(map);
        EditLabel(*dialog, Term(*dialog, 1), u"Ash"_qs);
        dialog->Tree()->setCurrentItem(Term(*dialog, 1));
        dialog->OnCommand(CDlgSynonymEditor::IdAdd);
        QCoreApplication::processEvents();
        LabelEditor(*dialog)->setText(u"z"_qs);
        dialog->Tree()->EndLabelEdit(true);
        dialog->Tree()->setCurrentItem(Term(*dialog, 1)->child(0));
        dialog->OnCommand(CDlgSynonymEditor::IdAdd);
        QCoreApplication::processEvents();
        LabelEditor(*dialog)->setText(u"y"_qs);
        dialog->Tree()->EndLabelEdit(true);
        dialog->accept();
        EXPECT_EQ(Listed(map), (Synonyms{{u"Ash"_qs, {u"x"_qs, u"y"_qs, u"z"_qs}}}));
    }
}

// Edit Synonyms in the thesaurus dialog works on its copy: the caller's map changes with
// the thesaurus dialog's OK, and the list counts as changed.
TEST_F(SynonymEditorTest, ThesaurusEditsSynonymsInItsCopy) {
    CIPTC::SynonymMap map = Map({{u"Tree"_qs, {u"Oak"_qs}}});
    tqeditors::CDlgIPTCTextPreset thesaurus({Value(u"Tree"_qs)}, QString(), false, &map, nullptr);
    thesaurus.show();
    QTimer::singleShot(0, [] {
        auto* editor = dynamic_cast<CDlgSynonymEditor*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        editor->Tree()->setCurrentItem(editor->Tree()->topLevelItem(0)->child(0));
        editor->OnCommand(CDlgSynonymEditor::IdDelete);
        editor->accept();
    });
    thesaurus.OnCommand(tqeditors::CDlgIPTCTextPreset::IdEditSynonyms);
    EXPECT_TRUE(thesaurus.IsListChanged());
    EXPECT_EQ(Listed(map), (Synonyms{{u"Tree"_qs, {u"Oak"_qs}}}));
    thesaurus.accept();
    EXPECT_EQ(Listed(map), (Synonyms{{u"Tree"_qs, {}}}));
}

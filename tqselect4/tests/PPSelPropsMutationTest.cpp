#include "PropsPageFixture.h"

#include "ByteMutations.h"

// Damaged property features load through the real pages of every column type to a result
// code, are stored again and shown, and never read beyond their stream.
class PPSelPropsMutationTest : public PropsPageTest {
protected:
    SSelProps Valid(const QString& column, CTQProperty::EType type) const {
        SSelProps props = Condition(column, type);
        props.Active = true;
        props.EmptyIsZero = 1;
        props.Negate = 1;
        for (size_t i = 0; i < props.Clauses.size(); ++i) {
            SSelProps::SClause& clause = props.Clauses[i];
            clause.Operator = int32_t(i);
            clause.AcceptBits = 5;
            clause.Low.SetInt(int32_t(i));
            clause.High.SetCurrency(12.5, u"€"_qs);
            clause.Value.SetString(u"+beach -car"_qs);
        }
        props.Clauses[0].Value.SetReference(m_people.begin()->second);
        return props;
    }
};

TEST_F(PPSelPropsMutationTest, DamagedPropertyFeaturesEndWithACode) {
    SSelCoreData common;
    CTQMemFile head(false, 4096, 4096);
    common.Store(&head, false);
    const qsizetype own = qsizetype(head.GetFileSize());
    // The text, number (with its currency symbols), picker and reference pages.
    for (const auto& [column, type] : kColumns) {
        const QString name = QString::fromUtf16(column);
        if (!QStringList{u"Title"_qs, u"Price"_qs, u"Shot"_qs, u"Person"_qs}.contains(name))
            continue;
        SCOPED_TRACE(name.toStdString());
        const SSelProps props = Valid(name, type);
        const QByteArray valid = SelBuilderTest::Bytes(FeatureOf(props));
        // The record's tag length, the set name's length, the clause count, the first
        // value's size and its currency symbol's length.
        const qsizetype tag = own + 2 + 4;
        const qsizetype setName = tag + 4 + 8 + 4 + 4;
        const qsizetype count = setName + 4 + 2 * props.SetName.size() + 8 + 2 * props.ColumnName.size() + 4;
        const qsizetype firstValue = count + 4 + 12;
        for (const QByteArray& damaged :
             ByteMutations(valid, {tag, setName, count, firstValue + 2 + 4 + 4, firstValue + 2 + 4 + 4 + 4}, 116, 60)) {
            const CTQSelector selector = SelectorWith(KeyOf(name), damaged);
            EXPECT_GE(m_master->LoadSelector(selector), 10000u);
            m_master->Tree().setCurrentItem(Item(*m_master, name));
            QApplication::processEvents();
            CTQSelector out;
            EXPECT_GE(m_master->StoreSelector(out), 10000u);
        }
    }
}

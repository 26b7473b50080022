#include "TQPropDB3X.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

// A process killed inside a column removal: the next read/write open finds the file in
// one of its two consistent states and nothing else beside it.

namespace {

constexpr uint32_t Records = 12;

struct SKillAt {
    CTQPropDB3X::ERemoveColumnStep step;
    int occurrence;
};

SKillAt g_killAt{};
int g_seen = 0;

void KillHere(CTQPropDB3X::ERemoveColumnStep step, uintptr_t) {
    if (step == g_killAt.step && ++g_seen == g_killAt.occurrence)
        ::raise(SIGKILL);
}

CTQProperty Text(const QString& text) {
    CTQProperty p;
    p.SetString(text);
    return p;
}

class CTQPropDB3XKill : public ::testing::Test {
protected:
    void SetUp() override {
        CTQPropDB3X db;
        ASSERT_EQ(db.Create(Path()), 10001u);
        CTQTable3X table;
        table.Properties().name = u"Set"_qs;
        ASSERT_EQ(db.AddTable(table), 10001u);
        m_set = table.Properties().oid;
        for (const char16_t* name : {u"a", u"b", u"c"}) {
            CTQTable3X::STQColumn c;
            c.name = QString::fromUtf16(name);
            ASSERT_EQ(db.TableAddColumn(m_set, c), 10001u);
        }
        for (uint32_t oid = 2; oid < 2 + Records; ++oid)
            ASSERT_EQ(db.SetRecord(m_set, oid, Cells(oid)), 10001u);
    }

    QString Path() const { return m_dir.filePath(u"props.tqp"_qs); }

    static CTQPropDB3X::Record Cells(uint32_t oid) {
        CTQPropDB3X::Record cells(3);
        for (int i = 0; i < 3; ++i)
            cells[size_t(i)].value = Text(QString::number(oid) + QChar(u'a' + i));
        return cells;
    }

    // Runs the removal of column 2 in a child that is killed at the step.
    void RemoveAndKill(SKillAt at) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            g_killAt = at;
            CTQPropDB3X db;
            if (db.Open(Path(), false) != 10001u)
                ::_exit(3);
            CTQPropDB3X::SetRemoveColumnStepHook(KillHere, 0);
            db.TableRemoveColumn(m_set, 2);
            ::_exit(2);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    }

    // Every record as it was (three columns) or every record with column 2 removed.
    void ExpectOneConsistentState() {
        CTQPropDB3X db;
        ASSERT_EQ(db.Open(Path(), false), 10001u);
        // No temporary of the column removal is left; the open database's own journal
        // lives beside it until it closes.
        QStringList files = QDir(m_dir.path()).entryList(QDir::Files);
        files.removeOne(u"props.tqp.jou"_qs);
        EXPECT_EQ(files, QStringList{u"props.tqp"_qs});
        CTQTable3X table(m_set);
        ASSERT_EQ(db.GetTable(table), 10001u);
        const size_t columns = table.Columns().size();
        ASSERT_TRUE(columns == 2 || columns == 3);
        for (uint32_t oid = 2; oid < 2 + Records; ++oid) {
            CTQPropDB3X::Record cells;
            ASSERT_EQ(db.GetRecord(m_set, oid, cells), 10001u);
            ASSERT_EQ(cells.size(), columns);
            const auto expected = Cells(oid);
            EXPECT_EQ(cells[0].value.Text(), expected[0].value.Text());
            EXPECT_EQ(cells.back().value.Text(), expected[2].value.Text());
        }
        // And the removal can be made now.
        EXPECT_EQ(db.TableRemoveColumn(m_set, columns == 3 ? 2 : 1), 10001u);
    }

    QTemporaryDir m_dir;
    uint32_t m_set = 0;
};

} // namespace

TEST_F(CTQPropDB3XKill, EveryStepOfAColumnRemovalRecovers) {
    const SKillAt points[] = {{CTQPropDB3X::eCopyWritten, 1},
                              {CTQPropDB3X::eBackupMade, 1},
                              {CTQPropDB3X::eRecordRewritten, 1},
                              {CTQPropDB3X::eRecordRewritten, int(Records) / 2},
                              {CTQPropDB3X::eSchemaStored, 1}};
    for (const SKillAt& at : points) {
        SCOPED_TRACE(testing::Message() << at.step << "/" << at.occurrence);
        QDir(m_dir.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_dir.path()));
        SetUp();
        RemoveAndKill(at);
        ExpectOneConsistentState();
    }
}

TEST_F(CTQPropDB3XKill, ALeftoverTemporaryCopyGoesAtTheNextWritableOpen) {
    // What a process killed while copying leaves: a part of the file under the copy's name.
    const QString temp = Path() + u"#bak.tmp"_qs;
    QFile part(temp);
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    ASSERT_EQ(part.write(QByteArray(4096, 'x')), 4096);
    part.close();
    CTQPropDB3X db;
    ASSERT_EQ(db.Open(Path(), true), 10001u);
    EXPECT_TRUE(QFile::exists(temp));
    ASSERT_EQ(db.Open(Path(), false), 10001u);
    EXPECT_FALSE(QFile::exists(temp));
    CTQTable3X table(m_set);
    ASSERT_EQ(db.GetTable(table), 10001u);
    EXPECT_EQ(table.Columns().size(), 3u);
}

TEST_F(CTQPropDB3XKill, ABackupOfAFileHeldElsewhereIsLeftAlone) {
    // Another handle holds the file while its removal runs: the backup is not taken.
    CTQPropDB3X running;
    ASSERT_EQ(running.Open(Path(), false), 10001u);
    ASSERT_TRUE(QFile::copy(Path(), Path() + u"#bak"_qs));
    CTQPropDB3X second;
    EXPECT_EQ(second.Open(Path(), false), 10211u);
    EXPECT_TRUE(QFile::exists(Path() + u"#bak"_qs));
}

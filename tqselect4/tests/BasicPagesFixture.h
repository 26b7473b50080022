#pragma once

#include "KSCharConvert.h"
#include "OleDateTime.h"
#include "SimilarityPageFixture.h"
#include "TQCatFile.h"
#include "TQResultSet.h"
#include "TQSelector.h"
#include "pages/PPSelDateTime.h"
#include "pages/PPSelFileFormat.h"
#include "pages/PPSelFileName.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

// The date, file format and file name pages in a master as the builder makes them, in a
// time zone with summer time and an English locale, so that dates, their display and the
// bytes of the first version's dates come out the same everywhere.
class BasicPagesTest : public SimilarityPageTest {
protected:
    static inline const QString DateTime = QStringLiteral("TQSELFileDateTime");
    static inline const QString FileFormat = QStringLiteral("TQSELFileFormat");
    static inline const QString FileName = QStringLiteral("TQSELFileName");

    // The names of the files a run of the selector found, sorted.
    QStringList Run(const CTQSelector& selector) {
        CTQResultSet result;
        bool aborted = false;
        EXPECT_EQ(m_engine.RunSelection({}, selector, result, aborted), TQErr::Ok);
        QStringList names;
        for (const STQResultSetEntry& entry : result.Properties().Entries)
            for (const STQRSEntry& match : entry.Matches) {
                CTQCatFile file;
                EXPECT_EQ(m_engine.GetFile(match.Oid, file), TQErr::Ok);
                names << file.Properties().Name;
            }
        names.sort();
        return names;
    }
    // The same for the selector the master stores.
    QStringList Run() {
        CTQSelector selector;
        EXPECT_EQ(m_master->StoreSelector(selector), TQErr::Ok);
        return Run(selector);
    }

    void SetUp() override {
        if (const char* old = std::getenv("TZ"))
            m_oldZone = old;
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
        KSCharConvert::SetUserLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        SimilarityPageTest::SetUp();
        if (HasFatalFailure())
            return;
        CSelPageTable::SetMaker(DateTime, &CPPSelDateTime::Make);
        CSelPageTable::SetMaker(FileFormat, &CPPSelFileFormat::Make);
        CSelPageTable::SetMaker(FileName, &CPPSelFileName::Make);
    }
    void TearDown() override {
        SimilarityPageTest::TearDown();
        KSCharConvert::SetUserLocale(QLocale::system());
        if (m_oldZone)
            setenv("TZ", m_oldZone->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    CPPSelDateTime& Dates() { return PageOf<CPPSelDateTime>(); }
    CPPSelFileFormat& Formats() { return PageOf<CPPSelFileFormat>(); }
    CPPSelFileName& Names() { return PageOf<CPPSelFileName>(); }

    // The user picks the entry of a drop-down list with the keyboard.
    static void Choose(QComboBox& list, int index) {
        list.setFocus();
        QTest::keyClick(&list, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(&list, Qt::Key_Down);
        QApplication::processEvents();
    }
    static void Type(QLineEdit& edit, const QString& text) {
        edit.setFocus();
        edit.selectAll();
        if (text.isEmpty())
            QTest::keyClick(&edit, Qt::Key_Delete);
        else
            QTest::keyClicks(&edit, text);
        QApplication::processEvents();
    }
    // Leaving the shown page for another one; false when the page refused.
    bool Leave(const QString& from, const QString& to) {
        Show(to);
        return m_master->Tree().currentItem()->text(0) != TitleOf(from);
    }
    static double Ole(int year, int month, int day) {
        double date = 0.0;
        COleDateTime::OleDateFromFields(year, month, day, 0, 0, 0, date);
        return date;
    }
    static QByteArray Double(double value) {
        QByteArray bytes(8, '\0');
        std::memcpy(bytes.data(), &value, 8);
        return bytes;
    }

private:
    std::optional<std::string> m_oldZone;
};

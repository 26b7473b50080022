#pragma once

// An open database over a memory card with small JPEGs whose IPTC and EXIF blocks the
// record's and the EXIF class's own writers put in, a record initialised over the shipped
// descriptors, and the message boxes and coach messages answered by the test.

#include "AccessorFixture.h"
#include "DlgPrompt.h"
#include "KSWindowMessageEvent.h"
#include "TQEXIF.h"
#include "TQExifFixtures.h"
#include "TQIPTCEditor.h"
#include "TQIPTCFixtures.h"
#include "TQImgEngine.h"
#include "TQMessageBox.h"
#include "editors/common/EditorHelp.h"
#include "editors/iptc/PSIPTC.h"

#include <QCoreApplication>
#include <QTimer>
#include <deque>
#include <functional>
#include <sys/stat.h>

using tqeditors::CPSIPTC;

// A window that keeps every "TQIPTCEditorMsg" posted to it and the topic of every help
// request sent to it.
class CRecordingOwner : public QWidget {
public:
    std::vector<intptr_t> oids;
    std::vector<intptr_t> helpTopics;

protected:
    bool event(QEvent* event) override {
        if (event->type() == KSWindowMessageEvent::EventType()) {
            auto* message = static_cast<KSWindowMessageEvent*>(event);
            if (message->Message() == CTQIPTCEditor::m_RegMsg && message->WParam() == 0)
                oids.push_back(message->LParam());
            if (message->Message() == tqeditors::CEditorHelp::Message() && message->WParam() == 1)
                helpTopics.push_back(message->LParam());
            return true;
        }
        return QWidget::event(event);
    }
};

// A page that records its exchanges and refuses to give its data when told.
class CRecordingPage : public tqeditors::CPPIPTCBase {
public:
    using CPPIPTCBase::CPPIPTCBase;
    bool UpdateData(bool save) override {
        (save ? saves : loads)++;
        return !save || !refuse;
    }
    int saves = 0;
    int loads = 0;
    bool refuse = false;
};

// The sheet with an engine refresh the test can watch and break.
class CTestSheet : public CPSIPTC {
public:
    using CPSIPTC::CPSIPTC;
    std::function<void(uint32_t oid)> onRefresh;

protected:
    uint32_t RefreshEngineFile(uint32_t oid) override {
        if (onRefresh)
            onRefresh(oid);
        return CPSIPTC::RefreshEngineFile(oid);
    }
};

struct SBox {
    QString text;
    uint32_t style;
};

class IPTCSheetTest : public AccessorTest {
protected:
    void SetUp() override {
        AccessorTest::SetUp();
        // Without an image engine the engine's refresh of a written file reads nothing and
        // leaves its record as it was, so the saves' refreshes would go untested.
        ASSERT_EQ(m_engine.SetImageEngine(&m_images), TQErr::Ok);
        m_profile = std::make_unique<iptcfixtures::CIPTCFolder>();
        m_profile->Init(m_record);
        m_profile->Init(m_writerRecord);
        m_cardFolder = Path(u"card/DCIM");
        m_folder = AddFolder(m_cardFolder, u"CARD"_qs, QString::fromUtf16(CardSerial));
        m_oldBox = TQMessageBox::SetHandler([this](const QString& text, uint32_t style, uint32_t) {
            m_boxes.push_back({text, style});
            if (m_answers.empty())
                return (style & MB_TYPEMASK) == MB_OK ? IDOK : IDNO;
            const int answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        });
        m_oldRunner = CDlgPrompt::SetRunner([this](CDlgPrompt& prompt) {
            prompt.show();
            m_coach.push_back(prompt.GetText());
            prompt.hide();
            return m_coachAnswer;
        });
    }
    void TearDown() override {
        TQMessageBox::SetHandler(m_oldBox);
        CDlgPrompt::SetRunner(m_oldRunner);
        m_profile.reset();
        AccessorTest::TearDown();
    }

    QString FilePath(int i) const { return m_cardFolder + QStringLiteral("/img%1.jpg").arg(i); }

    // A JPEG with the datasets (number, texts) and, when given, the EXIF time stamps,
    // catalogued in the card's folder.
    uint32_t AddImage(int i, const std::vector<std::pair<uint32_t, QStringList>>& datasets,
                      const std::vector<std::pair<uint32_t, const char*>>& stamps = {}) {
        const QString path = FilePath(i);
        WriteFile(path, exiffixtures::PlainJpeg());
        if (!stamps.empty()) {
            CTQEXIF exif;
            exif.LoadFile(path);
            for (const auto& [tag, text] : stamps) {
                CTQEXIF::SField field;
                EXPECT_TRUE(exif.GetField(tag, field));
                CTQProperty value;
                value.SetString(QString::fromLatin1(text));
                field.SetValue(value);
                EXPECT_TRUE(exif.SetField(tag, field));
            }
            EXPECT_EQ(exif.StoreFile(path), CTQEXIF::eOK);
        }
        const bool emptyText = std::any_of(datasets.begin(), datasets.end(), [](const auto& d) {
            return d.second.contains(QString());
        });
        if (emptyText) {
            // The record's writer leaves out empty texts; Exiv2's writes them.
            Exiv2::IptcData data;
            for (const auto& [dataset, texts] : datasets)
                for (const QString& text : texts) {
                    Exiv2::StringValue value(text.toStdString());
                    data.add(Exiv2::IptcKey(uint16_t(dataset), 2), &value);
                }
            WriteFile(path, iptcfixtures::WithIptc(ReadFile(path), data));
            CTQCatFile file(0, QStringLiteral("img%1.jpg").arg(i), m_folder);
            return AddCatalogFile(Core(), file);
        }
        CIPTC::SIPTCFormatInfo info;
        m_writerRecord.ReadIPTCBlob(path, info);
        for (const auto& [dataset, texts] : datasets) {
            QList<CTQProperty> values;
            for (const QString& text : texts)
                values.append(iptcfixtures::Text(text));
            m_writerRecord.SetField(dataset, values);
        }
        if (!datasets.empty()) {
            EXPECT_EQ(m_writerRecord.WriteIPTCBlob(path, info), CIPTC::eOK);
        }
        CTQCatFile file(0, QStringLiteral("img%1.jpg").arg(i), m_folder);
        return AddCatalogFile(Core(), file);
    }
    std::vector<uint32_t> AddImages(int count, const std::vector<std::pair<uint32_t, QStringList>>& datasets = {}) {
        std::vector<uint32_t> oids;
        for (int i = 0; i < count; ++i)
            oids.push_back(AddImage(i, datasets));
        return oids;
    }

    // The texts of a dataset as the file holds it afterwards; "<unreadable>" when the
    // file cannot be read.
    QStringList FileTexts(const QString& path, uint32_t dataset) {
        CIPTC::SIPTCFormatInfo info;
        const CIPTC::EError read = m_writerRecord.ReadIPTCBlob(path, info);
        if (read != CIPTC::eOK && read != CIPTC::eNoIPTC)
            return {u"<unreadable>"_qs};
        return iptcfixtures::Texts(m_writerRecord, dataset);
    }

    // Runs the sheet modally; the script runs inside its loop, then the sheet closes.
    int Run(CPSIPTC& sheet, const std::function<void()>& script) {
        QTimer::singleShot(0, &sheet, [&sheet, &script] {
            script();
            sheet.reject();
        });
        return sheet.DoModal();
    }

    static void MakeReadOnly(const QString& path) {
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    }

    CTQImgEngine m_images;
    CIPTC m_record;
    CIPTC m_writerRecord;
    std::unique_ptr<iptcfixtures::CIPTCFolder> m_profile;
    QString m_cardFolder;
    uint32_t m_folder = 0;
    std::vector<SBox> m_boxes;
    std::deque<int> m_answers;
    QStringList m_coach;
    int m_coachAnswer = IDOK;
    TQMessageBox::Handler m_oldBox;
    CDlgPrompt::Runner m_oldRunner;
};

#pragma once

#include "PinnedZone.h"
#include "TQMessageBox.h"
#include "editors/common/EditorBeep.h"
#include "editors/exif/EXIFClock.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <vector>

namespace exiffixtures {

// The dialogs' clock stopped at a UTC instant for a test's life.
class CStoppedClock {
public:
    explicit CStoppedClock(const QDateTime& utc)
        : m_old(tqeditors::CEXIFClock::SetNow([utc] { return utc; })) {}
    ~CStoppedClock() { tqeditors::CEXIFClock::SetNow(std::move(m_old)); }
    CStoppedClock(const CStoppedClock&) = delete;
    CStoppedClock& operator=(const CStoppedClock&) = delete;

private:
    tqeditors::CEXIFClock::Now m_old;
};

// Every message box of a test, answered with the next answer (Yes once they are used up).
class CRecordedBoxes {
public:
    struct SBox {
        QString text;
        uint32_t style;
    };
    explicit CRecordedBoxes(std::vector<int> answers = {})
        : m_answers(std::move(answers)),
          m_old(TQMessageBox::SetHandler([this](const QString& text, uint32_t style, uint32_t) {
              boxes.push_back({text, style});
              return m_next < m_answers.size() ? m_answers[m_next++] : IDYES;
          })) {}
    ~CRecordedBoxes() { TQMessageBox::SetHandler(std::move(m_old)); }
    CRecordedBoxes(const CRecordedBoxes&) = delete;
    CRecordedBoxes& operator=(const CRecordedBoxes&) = delete;

    std::vector<SBox> boxes;

private:
    std::vector<int> m_answers;
    size_t m_next = 0;
    TQMessageBox::Handler m_old;
};

// Counts the editors' beeps for a test's life.
class CCountedBeeps {
public:
    CCountedBeeps() : m_old(tqeditors::CEditorBeep::SetSound([this] { ++count; })) {}
    ~CCountedBeeps() { tqeditors::CEditorBeep::SetSound(std::move(m_old)); }
    CCountedBeeps(const CCountedBeeps&) = delete;
    CCountedBeeps& operator=(const CCountedBeeps&) = delete;

    int count = 0;

private:
    tqeditors::CEditorBeep::Sound m_old;
};

} // namespace exiffixtures

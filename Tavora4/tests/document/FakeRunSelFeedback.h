/*
 * Appends a line of text to the test's list for its construction, its destruction and the calls
 * between, so that a test can compare their whole order. PumpMessages adds no line and just
 * answers with the cancel flag.
 */
#pragma once

#include "document/TavoraRunSelFeedback.h"

#include <QStringList>

// The "Running Selection" dialog stand-in: notes each call; Cancel is pressed by the test.
struct SFakeRunSelFeedback : ITavoraRunSelFeedback {
    explicit SFakeRunSelFeedback(QStringList& calls) : calls(calls) { calls << u"made"_qs; }
    ~SFakeRunSelFeedback() override { calls << u"destroyed"_qs; }
    void SetCount(uint32_t count, const QString& text) override {
        calls << u"count %1 %2"_qs.arg(count).arg(text);
    }
    void SetText(const QString& text) override { calls << u"text "_qs + text; }
    void Animate(bool on) override { calls << (on ? u"animate"_qs : u"still"_qs); }
    void StartProgress() override { calls << u"progress starts"_qs; }
    void CompleteProgress() override { calls << u"progress complete"_qs; }
    void SetProgress(uint32_t value) override { calls << u"progress %1"_qs.arg(value); }
    bool PumpMessages() override { return cancelled; }
    // Static, so a test can set it before the dialog is made; it keeps its value until set back.
    static inline bool cancelled = false;
    // Must outlive this object, whose destructor still writes to it.
    QStringList& calls;
};

/*
 * Notes actions, option changes and idle calls as text lines in order of arrival, and answers the
 * remaining calls without a trace.
 */
#pragma once

#include "imageeditor/TQImageDocument.h"

#include <QStringList>

// An image-editor document that records each call of the application as one line.
class FakeImageDocument : public TQImageDocument {
public:
    bool OpenFromBitmap(const LBitmap&, const QString&) override { return true; }
    void SetNavigationList(const std::vector<int32_t>&, int32_t, TQDatabaseDocument*) override {}
    void OnDocumentAction(int32_t action) override {
        calls << u"Action "_qs + QString::number(action);
    }
    // Just the code is kept; a test cannot see the value, extra or text here.
    void OnOptionsChanged(int32_t code, int32_t, int32_t, const QString&) override {
        calls << u"Options "_qs + QString::number(code);
    }
    void DoIdle() override { calls << u"DoIdle"_qs; }

    QStringList calls;
};

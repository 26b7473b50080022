#pragma once

#include "ImageViewFixture.h"
#include "shell/TavoraApp.h"

// ImageViewFixture whose template is the application's image-editor template, so that
// the combine dialogs list its documents, with documents opened from bitmaps by title.
class OpenImagesFixture : public ImageViewFixture {
protected:
    void SetUp() override {
        ImageViewFixture::SetUp();
        m_app->SetImgDocTemplate(&m_template);
    }
    void TearDown() override {
        ImageViewFixture::TearDown();
        m_app->SetImgDocTemplate(nullptr);
    }
    void OpenTitled(const QString& title, const LBitmap& bitmap) {
        ASSERT_NE(m_template.OpenBitmapDocument(bitmap, title, true), nullptr) << title.toStdString();
    }
};

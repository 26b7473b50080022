#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class CTQWinEngine;
class QPainter;

// A button that shows the thumbnail of one image file, fitted into it and centred on
// black, with a badge when the file cannot be written. The thumbnail comes from the
// database when the file is catalogued, else from decoding the file.
class CBitmapControl : public QAbstractButton {
public:
    // The engine is not owned.
    explicit CBitmapControl(CTQWinEngine* engine, QWidget* parent = nullptr);
    ~CBitmapControl() override;

    // Shows the file: file 0 looks it up in the database by its path. True when a picture
    // could be made; failures are logged and leave the control empty.
    bool LoadImage(const QString& path, uint32_t file = 0);
    void Clear();
    bool HasImage() const { return m_bitmap != nullptr; }
    // The image's pixel size; 0 x 0 and false without a picture.
    bool GetImageInfo(QSize& size) const;

    // The badge of a file that cannot be written (bitmap 205), teal where it is clear.
    static QImage ReadOnlyBadge();

protected:
    void paintEvent(QPaintEvent* event) override;
    void DrawImage(QPainter& painter);

private:
    std::optional<uint32_t> FindFile(const QString& path) const;
    void LoadThumbnail(uint32_t file);
    void DecodeFile(const QString& path);
    bool IsReadOnly() const;

    QString m_path;
    std::unique_ptr<QImage> m_bitmap;
    CTQWinEngine* m_engine;
    int32_t m_width = 0;
    int32_t m_height = 0;
};

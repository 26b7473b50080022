#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>

class CTQThumb;
class CTQWinEngine;
class QPainter;

namespace tqeditors {

// The thumbnail of the editor's current file, fitted into the control and centred on
// black, with a badge when the file cannot be written. Only catalogued files are shown;
// anything else leaves the control grey.
class CBitmapControl : public QAbstractButton {
public:
    // The engine is not owned.
    explicit CBitmapControl(CTQWinEngine* engine, QWidget* parent = nullptr);
    ~CBitmapControl() override;

    // Keeps path and shows the stored thumbnail of file; file 0 shows no picture. True when
    // a picture is shown; failures are logged in the engine's log.
    bool LoadImage(const QString& path, uint32_t file);
    bool HasImage() const { return m_image != nullptr; }
    void Clear();
    // The file's path as last given or read from the database.
    QString Path() const { return m_path; }

protected:
    void paintEvent(QPaintEvent* event) override;
    // The file's stored thumbnail from the engine; tests give an engine that fails here.
    virtual uint32_t GetThumb(uint32_t file, CTQThumb& thumb) const;

private:
    void LoadThumbnail(uint32_t file);
    void DrawImage(QPainter& painter) const;
    bool IsReadOnly() const;

    QString m_path;
    std::unique_ptr<QImage> m_image;
    CTQWinEngine* m_engine;
};

} // namespace tqeditors

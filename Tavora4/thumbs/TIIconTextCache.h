#pragma once

#include <QFont>
#include <QStaticText>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>

// The one-line texts of the database cells, laid out once and kept for the next paints:
// shaping a text costs more than drawing it, and a repaint of a page draws the same texts
// again. A line is found by its cell's text serial and its slot in the cell, and holds the
// text and the width it was made for, so a cell whose text changed under the same serial
// still draws its new text. The least recently drawn lines go first beyond the capacity;
// every line goes when the font changes. The grid owns it, so no laid-out text outlives
// the application. GUI thread only.
class CTIIconTextCache {
public:
    // More than the lines of a page of 64-pixel cells on a 3840 x 2160 screen.
    static constexpr size_t DefaultCapacity = 8192;

    // A text ready to draw: the whole text when it fits, else cut with "...".
    struct SLine {
        QStaticText Text;
        // The width of what is drawn.
        int Advance = 0;
        QString Source;
        int Width = 0;
    };

    explicit CTIIconTextCache(size_t capacity = DefaultCapacity);
    CTIIconTextCache(const CTIIconTextCache&) = delete;
    CTIIconTextCache& operator=(const CTIIconTextCache&) = delete;
    ~CTIIconTextCache();

    // A serial no cell has had yet; never 0, which marks a cell without one.
    uint64_t NewSerial() { return ++m_serial; }
    // The line of the cell's slot for the text in width pixels and the font.
    const SLine& Line(uint64_t serial, uint8_t slot, const QString& text, int width, const QFont& font);
    void Clear();

    size_t GetCount() const { return m_lines.size(); }
    size_t GetCapacity() const { return m_capacity; }
    // How many lines were laid out, for tests and benchmarks.
    uint64_t GetLayouts() const { return m_layouts; }

private:
    struct SEntry {
        uint64_t Key = 0;
        SLine Line;
    };
    static uint64_t KeyOf(uint64_t serial, uint8_t slot) { return serial << 8 | slot; }
    void Make(SLine& line, const QString& text, int width);

    size_t m_capacity;
    uint64_t m_serial = 0;
    uint64_t m_layouts = 0;
    QFont m_font;
    // Most recently drawn first.
    std::list<SEntry> m_lines;
    std::unordered_map<uint64_t, std::list<SEntry>::iterator> m_index;
};

#pragma once

#include <QString>

// The panel preset files (".ksm"): the template of one HTML property panel as UTF-16
// little-endian text after the mark FF FE, nothing else. Files written by other tools as
// UTF-8 with its mark, or without a mark in the ANSI code page, are read as well.
class CThumbPanelPreset {
public:
    static constexpr char16_t Filter[] = u"Panel Presets (*.ksm)|*.ksm||";
    static constexpr char16_t DefaultExtension[] = u"ksm";

    static constexpr char16_t IPTCDefault[] = u"tq_iptc_panel.ksm";
    static constexpr char16_t EXIFDefault[] = u"tq_exif_panel.ksm";
    static constexpr char16_t XMPDefault[] = u"tq_xmp_panel.ksm";
    static constexpr char16_t GPSDefault[] = u"tq_gps_panel.ksm";

    // The presets folder of the settings record, with a trailing "/"; empty without one.
    static QString PresetFolder();
    // The largest preset read: twice what a template may expand to, the mark aside. A
    // larger file is no template, and is refused before it is read into memory.
    static constexpr qint64 MaxFileSize = 32 * 1024 * 1024;

    // The whole template of the file; false (and an empty text) when it cannot be read
    // or is larger than MaxFileSize.
    static bool Read(const QString& path, QString& text);
    // The default preset of that name in the presets folder.
    static bool ReadDefault(const QString& fileName, QString& text);
};

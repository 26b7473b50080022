#pragma once

#include "TQGUIWinDefs.h"
#include "TQWinDefs.h"

#include <QString>
#include <cstdint>

class TQDatabaseDocument;

// What a caller hands the HTML editor dialog and gets back from it: the text, and the
// database and image the preview fills its variables from.
struct SHTMLConfigureParams {
    // The document whose images the preview uses; null: the first open database document.
    TQDatabaseDocument* document = nullptr;
    // The image the preview shows; 0: the focused file of the document's active thumbnail
    // window.
    uint32_t file = 0;
    // The HTML text to edit; after IDOK the edited text.
    QString text;
    // Carried for the caller; the dialog does not read them.
    COLORREF textColor = GetSysColor(COLOR_WINDOWTEXT);
    COLORREF backgroundColor = GetSysColor(COLOR_WINDOW);
    // The text "&Defaults" restores (zero-terminated); null: no such button.
    const char16_t* defaultText = nullptr;
    // Filter ("Slide Show Preset (*.stm)|*.stm|All Files (*.*)|*.*||") and extension
    // (".stm") of the load and save dialogs.
    QString fileMask;
    QString defaultExtension;
    // The folder of the load and save dialogs; empty: the settings' preset folder.
    QString folder;
};

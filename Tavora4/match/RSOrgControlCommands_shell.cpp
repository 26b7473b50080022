// The original in the image editor, in the application the desktop opens its type with,
// in an application the user chooses, and in the file manager's property sheet.
#include "match/RSOrgControlCommands.h"

#include "TQFormat.h"
#include "TQMessageBox.h"
#include "WaitCursor.h"
#include "foundation/TQFileAssoc.h"
#include "match/RSOrgCommandServices.h"
#include "res/Tavora4Strings.h"
#include "shell/IdleLock.h"

#include <QMimeDatabase>

namespace {

// The desktop's default application for the type of the file or address; empty for none.
QString DefaultApplication(const CTQURI& uri, const QString& path) {
    const QMimeDatabase types;
    const QMimeType type = uri.Type() == CTQURI::eLocal ? types.mimeTypeForFile(path)
                                                       : types.mimeTypeForFile(uri.FileName(), QMimeDatabase::MatchExtension);
    return CTQFileAssoc::GetDefaultDesktopEntry(type.name());
}

} // namespace

void CRSOrgControlCommands::EditImage() {
    SRSOrgCommandServices::Get().OpenInEditor(PathText(ItemURI()));
}

// Freedesktop associations know no separate edit verb: the one attempt is the default
// application, started by the desktop's opener with the path as its one argument.
void CRSOrgControlCommands::OpenFile() {
    const CIdleLock idle;
    const CTQURI uri = ItemURI();
    const QString path = PathText(uri);
    const auto& start = SRSOrgCommandServices::Get().Start;
    if (DefaultApplication(uri, path).isEmpty() || !start || !start({QStringLiteral("xdg-open"), path}))
        TQMessageBox::Show(TQFormat(LoadTavora4String(OpenFailedText), path), MB_OK | MB_ICONWARNING);
}

void CRSOrgControlCommands::OpenFileWith() {
    const CIdleLock idle;
    SRSOrgCommandServices::Get().OpenWith(PathText(ItemURI()), &m_list);
}

void CRSOrgControlCommands::ShowProperties() {
    const CIdleLock idle;
    const CWaitCursor wait;
    SRSOrgCommandServices::Get().ShowFileProperties(PathText(ItemURI()));
}

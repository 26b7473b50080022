#include "foundation/TQFileAssoc.h"

#include "TQFileFunctions.h"
#include "TQPathFunctions.h"
#include "foundation/ShellLink.h"

bool CreateShortcut(const QString& folder, const SFileAssocInfo& info) {
    // The description comes from an installed application: a "/" in it must not lead
    // the file out of the folder.
    QString name = info.programDescription;
    name.replace(u'/', u'-');
    name.remove(QChar(0));
    QString linkFile = folder;
    AddTrailingSlash(linkFile);
    linkFile += name + u".desktop"_qs;
    if (FileExists(linkFile))
        return true;
    CShellLink link;
    link.SetPath(info.programPath);
    link.SetDescription(info.programDescription);
    link.SetIconIndex(0);
    return link.Save(linkFile);
}

/*
 * Answers with the path of an ICC profile file for the screen. The X root window's profile
 * property is read anew on each call and written to a file in the temporary folder, since callers
 * want a path and not bytes. If there is no usable property or the writing fails, an installed
 * sRGB profile is named instead, and an empty string if that is missing too.
 */
#include "KSSystemDisplayProfileProvider.h"

#include "TQFileFunctions.h"

#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace {

// More than any display profile needs; a larger property is not read.
constexpr uint32_t kMaxProfileWords = 16u << 20 >> 2;

QByteArray RootWindowProfile() {
#if QT_CONFIG(xcb)
    // Without an application object or on a platform other than X11 the connection is null, and
    // the profile counts as absent.
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return {};
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const char name[] = "_ICC_PROFILE";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr),
        &free);
    if (!screen || !atom || atom->atom == XCB_ATOM_NONE)
        return {};
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> property(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, screen->root, atom->atom,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, kMaxProfileWords),
                               nullptr),
        &free);
    // A missing property has format 0 and fails here as well. Bytes left over mean that the
    // profile exceeds the limit, and a cut profile would be useless.
    if (!property || property->format != 8 || property->bytes_after != 0)
        return {};
    // Copies the bytes, because the reply is freed on return.
    return QByteArray(static_cast<const char*>(xcb_get_property_value(property.get())),
                      xcb_get_property_value_length(property.get()));
#else
    return {};
#endif
}

} // namespace

QString KSSystemDisplayProfileProvider::ScreenProfilePath() {
    const QByteArray profile = RootWindowProfile();
    const QString folder = GetTempFolder();
    if (!profile.isEmpty() && !folder.isEmpty()) {
        // The file only replaces the earlier one at commit, so a reader never meets a half-written
        // profile under this name.
        QSaveFile file(folder + QStringLiteral("display-profile.icc"));
        if (file.open(QIODevice::WriteOnly) && file.write(profile) == profile.size() && file.commit())
            return file.fileName();
    }
    const QString srgb = QStringLiteral(TAVORA_COLORD_ICC "/sRGB.icc");
    return QFile::exists(srgb) ? srgb : QString();
}


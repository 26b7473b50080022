#include "TQProfile.h"

#include <QSettings>
#include <QStandardPaths>
#include <QVariant>
#include <memory>
#include <mutex>

namespace {

// One QSettings for the process: it parses the file once and keeps it in memory, and it
// is not thread-safe, so every use holds the lock.
struct SProfileState {
    std::mutex lock;
    QString path;
    std::unique_ptr<QSettings> settings;
};

SProfileState& State() {
    static SProfileState state;
    return state;
}

QString UserProfilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Kestrane/Tavora4.conf");
}

// Sections name their levels with backslashes ("Settings\XMP"); QSettings nests groups
// by slashes, so both forms name one group.
QString KeyOf(const QString& section, const QString& key) {
    QString path = section.isEmpty() ? key : section + QLatin1Char('/') + key;
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString GroupOf(const QString& section) {
    return QString(section).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

template <typename Work>
auto WithSettings(Work work) {
    SProfileState& state = State();
    std::lock_guard guard(state.lock);
    if (!state.settings) {
        if (state.path.isEmpty())
            state.path = UserProfilePath();
        state.settings = std::make_unique<QSettings>(state.path, QSettings::IniFormat);
        // Any thread may be the first to ask; bound to none, the settings keep no worker
        // thread's data alive after it ends.
        state.settings->moveToThread(nullptr);
    }
    return work(*state.settings);
}

} // namespace

QString CTQProfile::GetString(const QString& section, const QString& key, const QString& fallback) {
    return WithSettings([&](QSettings& settings) {
        const QVariant value = settings.value(KeyOf(section, key));
        return value.isValid() ? value.toString() : fallback;
    });
}

int CTQProfile::GetInt(const QString& section, const QString& key, int fallback) {
    return WithSettings([&](QSettings& settings) {
        bool ok = false;
        const int value = settings.value(KeyOf(section, key)).toInt(&ok);
        return ok ? value : fallback;
    });
}

QByteArray CTQProfile::GetBinary(const QString& section, const QString& key) {
    return WithSettings(
        [&](QSettings& settings) { return settings.value(KeyOf(section, key)).toByteArray(); });
}

QVariant CTQProfile::GetValue(const QString& section, const QString& key) {
    return WithSettings([&](QSettings& settings) { return settings.value(KeyOf(section, key)); });
}

bool CTQProfile::Contains(const QString& section, const QString& key) {
    return WithSettings([&](QSettings& settings) { return settings.contains(KeyOf(section, key)); });
}

void CTQProfile::WriteString(const QString& section, const QString& key, const QString& value) {
    WithSettings([&](QSettings& settings) { settings.setValue(KeyOf(section, key), value); });
}

void CTQProfile::WriteInt(const QString& section, const QString& key, int value) {
    WithSettings([&](QSettings& settings) { settings.setValue(KeyOf(section, key), value); });
}

void CTQProfile::WriteBinary(const QString& section, const QString& key, const QByteArray& value) {
    WithSettings([&](QSettings& settings) { settings.setValue(KeyOf(section, key), value); });
}

void CTQProfile::WriteValue(const QString& section, const QString& key, const QVariant& value) {
    WithSettings([&](QSettings& settings) { settings.setValue(KeyOf(section, key), value); });
}

void CTQProfile::Remove(const QString& section, const QString& key) {
    WithSettings([&](QSettings& settings) { settings.remove(KeyOf(section, key)); });
}

namespace {

// The names one listing of QSettings gives inside a section.
QStringList ListIn(const QString& section, QStringList (QSettings::*list)() const) {
    return WithSettings([&](QSettings& settings) {
        settings.beginGroup(GroupOf(section));
        QStringList names = (settings.*list)();
        settings.endGroup();
        return names;
    });
}

} // namespace

QStringList CTQProfile::ChildKeys(const QString& section) { return ListIn(section, &QSettings::childKeys); }

QStringList CTQProfile::ChildSections(const QString& section) {
    return ListIn(section, &QSettings::childGroups);
}

void CTQProfile::RemoveSection(const QString& section) {
    // An empty name (or one of separators only) would make QSettings remove every value
    // of the file.
    const QString group = GroupOf(section);
    if (group.split(QLatin1Char('/'), Qt::SkipEmptyParts).isEmpty())
        return;
    WithSettings([&](QSettings& settings) { settings.remove(group); });
}

bool CTQProfile::Flush() {
    return WithSettings([](QSettings& settings) {
        settings.sync();
        return settings.status() == QSettings::NoError;
    });
}

void CTQProfile::SetFile(const QString& path) {
    SProfileState& state = State();
    std::lock_guard guard(state.lock);
    state.settings.reset();
    state.path = path;
}

QString CTQProfile::File() {
    return WithSettings([](QSettings& settings) { return settings.fileName(); });
}

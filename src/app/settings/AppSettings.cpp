/*
 * Reads and writes AppSettings through the descriptor table from settingDescriptors(). Each
 * descriptor reads its own key at its ReadPoint, writes that key into an IniDocument, and compares
 * or copies one member between two settings objects. A batch of keys is written through a single
 * store.file().edit call, so it is one file update. applyChangedSettings compares, copies and
 * writes in one pass, and settingChanged looks up entries in the list it returns.
 */
#include "app/settings/AppSettings.h"

#include "app/settings/SettingDescriptor.h"
#include "app/settings/SettingsStore.h"
#include "platform/Guard.h"

namespace velvane {

void readSettings(const SettingsStore& store, AppSettings& settings, ReadPoint point) {
    for (const SettingDescriptor& descriptor : settingDescriptors())
        if (descriptor.readPoint == point) descriptor.read(store, settings);
}

void readAllSettings(const SettingsStore& store, AppSettings& settings) {
    for (ReadPoint point :
         {ReadPoint::Early, ReadPoint::FrameCreation, ReadPoint::General, ReadPoint::Delayed})
        readSettings(store, settings, point);
}

bool writeSettings(const SettingsStore& store, const AppSettings& settings,
                   const std::vector<const SettingDescriptor*>& keys) {
    // An empty list returns true without touching the file, so an OK with nothing changed causes
    // no write.
    if (keys.empty()) return true;
    try {
        return store.file().edit([&](IniDocument& document) {
            for (const SettingDescriptor* descriptor : keys) descriptor->write(document, settings);
        });
    } catch (...) {
        // Settings writes never fail visibly; the trace is for whoever looks into it.
        Log::warning("writeSettings", currentFailure());
        return false;
    }
}

std::vector<const SettingDescriptor*> applyChangedSettings(AppSettings& current,
                                                           const AppSettings& edited,
                                                           const SettingsStore& store) {
    std::vector<const SettingDescriptor*> changed;
    for (const SettingDescriptor& descriptor : settingDescriptors()) {
        if (descriptor.sameValue(current, edited)) continue;
        descriptor.copyValue(current, edited);
        changed.push_back(&descriptor);
    }
    // The result of the write is not used here. current already holds the edited values, and the
    // returned list names every changed setting either way.
    writeSettings(store, current, changed);
    return changed;
}

bool settingChanged(const std::vector<const SettingDescriptor*>& changed, std::string_view key,
                    std::string_view section) {
    // Matching is by descriptor address, so key and section must name the same table entry that
    // the list points to.
    const SettingDescriptor* wanted = findSetting(key, section);
    for (const SettingDescriptor* descriptor : changed)
        if (descriptor == wanted) return true;
    return false;
}

std::optional<Rect> storedFrameRectangle(const AppSettings& settings) {
    // For example, top -25 or top 2000 gives nullopt, while width 700 with top 1999 gives a
    // rectangle; height is not checked.
    if (settings.width == 0 || settings.top < -20 || settings.top >= 2000) return std::nullopt;
    return Rect{settings.left, settings.top, settings.width, settings.height};
}

}  // namespace velvane

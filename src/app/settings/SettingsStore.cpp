/*
 * Wraps each IniFile call in a catch-all handler so that nothing escapes these noexcept methods. A
 * failed read logs a warning and gives the caller's default; a failed write or removal logs and
 * gives false. The store keeps no state beyond the file object.
 */
#include "app/settings/SettingsStore.h"
#include "platform/Guard.h"

namespace velvane {

// Every call is guarded: running out of memory while reading a damaged file must not take the
// browser down with it.

int SettingsStore::readInt(std::string_view section, std::string_view key,
                           int defaultValue) const noexcept {
    try {
        return file_.readInt(section, key, defaultValue);
    } catch (...) {
        Log::warning("SettingsStore::readInt", currentFailure());
        return defaultValue;
    }
}

std::string SettingsStore::readString(std::string_view section, std::string_view key,
                                      std::string_view defaultValue) const noexcept {
    try {
        return file_.readString(section, key, defaultValue);
    } catch (...) {
        Log::warning("SettingsStore::readString", currentFailure());
        // Copying the default into a std::string can itself throw when memory is short, so that
        // copy gets its own handler and falls back to an empty string.
        try {
            return std::string(defaultValue);
        } catch (...) {
            return {};
        }
    }
}

bool SettingsStore::writeInt(std::string_view section, std::string_view key,
                             int value) const noexcept {
    try {
        return file_.writeInt(section, key, value);
    } catch (...) {
        Log::warning("SettingsStore::writeInt", currentFailure());
        return false;
    }
}

bool SettingsStore::writeString(std::string_view section, std::string_view key,
                                std::string_view value) const noexcept {
    try {
        return file_.writeString(section, key, value);
    } catch (...) {
        Log::warning("SettingsStore::writeString", currentFailure());
        return false;
    }
}

bool SettingsStore::removeKey(std::string_view section, std::string_view key) const noexcept {
    try {
        return file_.removeKey(section, key);
    } catch (...) {
        Log::warning("SettingsStore::removeKey", currentFailure());
        return false;
    }
}

}  // namespace velvane

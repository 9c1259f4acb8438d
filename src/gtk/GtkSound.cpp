/*
 * Plays sound files through a libcanberra context that is created on the first playFile and kept
 * until destruction. A failed create or open is remembered, so every later call returns false at
 * once.
 */
#include "gtk/GtkSound.h"

#include <canberra.h>
#include <glib.h>

namespace velvane {

GtkSound::~GtkSound() {
    if (context_) ca_context_destroy(context_);
}

bool GtkSound::open() {
    if (context_) return true;
    // A machine without a sound service stays silent; asking again on every sound is pointless.
    if (failed_) return false;
    if (ca_context_create(&context_) != CA_SUCCESS) {
        context_ = nullptr;
        failed_ = true;
        return false;
    }
    ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "VelvaneBrowser", nullptr);
    if (ca_context_open(context_) != CA_SUCCESS) {
        ca_context_destroy(context_);
        context_ = nullptr;
        failed_ = true;
        return false;
    }
    return true;
}

bool GtkSound::playFile(const std::string& path) {
    // Only an existing regular file is played. Cache control "never" keeps it out of the sound
    // service's sample cache.
    if (path.empty() || !g_file_test(path.c_str(), G_FILE_TEST_IS_REGULAR)) return false;
    if (!open()) return false;
    return ca_context_play(context_, 0, CA_PROP_MEDIA_FILENAME, path.c_str(),
                           CA_PROP_CANBERRA_CACHE_CONTROL, "never", nullptr) == CA_SUCCESS;
}

}  // namespace velvane

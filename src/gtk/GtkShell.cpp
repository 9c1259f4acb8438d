/*
 * Turns targets into addresses for the desktop's default handlers, starts programs asynchronously
 * from an argument vector, and looks up programs on the search path. openWithDefault relies on
 * uriForTarget to pass addresses through unchanged and convert local paths. Strings that GLib
 * allocates are released through GCharPtr.
 */
#include "gtk/GtkShell.h"

#include <gdk/gdk.h>
#include <gio/gio.h>
#include <glib.h>

#include <memory>

namespace velvane {

namespace {

struct GFreeDeleter {
    void operator()(void* p) const { g_free(p); }
};
using GCharPtr = std::unique_ptr<char, GFreeDeleter>;

// "scheme:" as addresses begin, but not a drive letter such as "C:".
bool hasScheme(const std::string& text) {
    const auto colon = text.find(':');
    // The colon must sit at index 2 or later. So "C:\x", with its colon at 1, is rejected, while
    // "ab:x" can pass if the characters before it are valid.
    if (colon == std::string::npos || colon < 2) return false;
    if (!g_ascii_isalpha(text[0])) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const char c = text[i];
        if (!g_ascii_isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

}  // namespace

std::string GtkShell::uriForTarget(const std::string& target) {
    if (target.empty()) return {};
    // A leading slash rules out a scheme even when a colon follows, so "/tmp/a:b" is handled as a
    // path.
    if (target.front() != '/' && hasScheme(target)) return target;
    std::string path = target;
    if (!g_path_is_absolute(path.c_str())) {
        // A relative path is accepted only if it exists from the current working folder;
        // canonicalizing then makes it absolute against that folder.
        if (!g_file_test(path.c_str(), G_FILE_TEST_EXISTS)) return {};
        GCharPtr absolute(g_canonicalize_filename(path.c_str(), nullptr));
        path = absolute.get();
    }
    GCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
    return uri ? std::string(uri.get()) : std::string();
}

bool GtkShell::openWithDefault(const std::string& target) {
    const std::string uri = uriForTarget(target);
    // An empty result means the target is neither an address nor an existing path, so nothing is
    // launched.
    if (uri.empty()) return false;
    GAppLaunchContext* context = nullptr;
    if (GdkDisplay* display = gdk_display_get_default())
        context = G_APP_LAUNCH_CONTEXT(gdk_display_get_app_launch_context(display));
    GError* error = nullptr;
    const gboolean ok = g_app_info_launch_default_for_uri(uri.c_str(), context, &error);
    if (error) g_error_free(error);
    if (context) g_object_unref(context);
    return ok;
}

bool GtkShell::spawn(const std::vector<std::string>& argv, const std::string& workingDir) {
    if (argv.empty() || argv.front().empty()) return false;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow argv's strings, which outlive the call; the trailing null ends the
    // vector as g_spawn_async requires.
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    GError* error = nullptr;
    // Without DO_NOT_REAP_CHILD GLib reaps the child itself, so no zombie is left behind.
    const gboolean ok =
        g_spawn_async(workingDir.empty() ? nullptr : workingDir.c_str(), args.data(), nullptr,
                      G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, &error);
    if (error) g_error_free(error);
    return ok;
}

std::string GtkShell::findProgram(const std::string& name) const {
    if (name.empty()) return {};
    GCharPtr path(g_find_program_in_path(name.c_str()));
    return path ? std::string(path.get()) : std::string();
}

}  // namespace velvane

#include "gtk/WebKitViewSettings.h"

#include "platform/PageEngine.h"

namespace velvane {

namespace {

void copyProperties(WebKitSettings* from, WebKitSettings* to) {
    guint count = 0;
    GParamSpec** properties = g_object_class_list_properties(G_OBJECT_GET_CLASS(from), &count);
    for (guint i = 0; i < count; ++i) {
        GParamSpec* property = properties[i];
        bool copyable = (property->flags & G_PARAM_READWRITE) == G_PARAM_READWRITE &&
                        (property->flags & (G_PARAM_CONSTRUCT_ONLY | G_PARAM_DEPRECATED)) == 0;
        if (!copyable) continue;
        GValue value = G_VALUE_INIT;
        g_value_init(&value, property->value_type);
        g_object_get_property(G_OBJECT(from), property->name, &value);
        g_object_set_property(G_OBJECT(to), property->name, &value);
        g_value_unset(&value);
    }
    g_free(properties);
}

}  // namespace

WebKitSettings* WebKitViewSettings::create(WebKitWebView* relatedView) {
    WebKitSettings* settings = webkit_settings_new();
    if (relatedView) {
        copyProperties(webkit_web_view_get_settings(relatedView), settings);
    } else {
        // Whether a page may open a window is the popup filter's decision, taken when the
        // engine asks for the new window; the engine must not refuse such windows by itself.
        webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
        // The engine's zoom level is the text size; page zoom is the body's own CSS zoom.
        webkit_settings_set_zoom_text_only(settings, TRUE);
    }
    return settings;
}

void WebKitViewSettings::applyDownloadControl(WebKitSettings* settings, std::uint32_t flags) {
    bool videos = (flags & DownloadControl::Videos) != 0;
    bool sounds = (flags & DownloadControl::BgSounds) != 0;
    webkit_settings_set_auto_load_images(settings, (flags & DownloadControl::Images) != 0);
    webkit_settings_set_enable_javascript(settings, (flags & DownloadControl::NoScripts) == 0);
    webkit_settings_set_enable_media(settings, videos || sounds);
    // Background sounds are media that start by themselves.
    webkit_settings_set_media_playback_requires_user_gesture(settings, !sounds);
}

}  // namespace velvane

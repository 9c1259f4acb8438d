/*
 * Puts a fresh external object into a frame's window object each time the engine clears it, using
 * one class registered per context. Reading a known name makes a function bound to the object's
 * shared Binding. Calling it either answers vbIsAdContent from the filter state or, while the page
 * and frame live and the generation matches, sends the view one encoded message with the address,
 * method and arguments.
 */
#include "webext/ExternalObject.h"

#include <memory>

#include "platform/Guard.h"
#include "webext/ExtensionFilterState.h"
#include "webext/ExtensionMessageRouter.h"

namespace velvane {
namespace {

// Per-frame count of window objects, kept as a pointer-sized integer in the frame's object data.
constexpr const char* kGenerationKey = "velvane-external-generation";
// The registered class is cached on the context under this key, so each context registers it only
// once.
constexpr const char* kClassKey = "velvane-external-class";

enum class Method { AddFavorite, AddProxy, VbExec, VbIsAdContent };

const char* methodName(Method method) {
    switch (method) {
        case Method::AddFavorite:
            return "addFavorite";
        case Method::AddProxy:
            return "addProxy";
        case Method::VbExec:
            return "vbExec";
        case Method::VbIsAdContent:
            return "vbIsAdContent";
    }
    return "";
}

// addFavorite answers in any letter case; the others only as written.
bool findMethod(const char* name, Method& method) {
    if (!name) return false;
    if (g_ascii_strcasecmp(name, "addFavorite") == 0) {
        method = Method::AddFavorite;
        return true;
    }
    for (Method exact : {Method::AddProxy, Method::VbExec, Method::VbIsAdContent}) {
        if (g_strcmp0(name, methodName(exact)) == 0) {
            method = exact;
            return true;
        }
    }
    return false;
}

// Ties one window object's external object to its page and frame. A frame keeps its
// WebKitFrame across documents, so each new window object of the frame gets a new generation;
// an object a script kept from an earlier document of the frame is stale and does nothing.
struct Binding {
    // Weak references: the binding does not keep the page or frame alive, and reads null once they
    // are gone.
    GWeakRef page;
    GWeakRef frame;
    guint generation = 0;

    Binding(WebKitWebPage* webPage, WebKitFrame* webFrame, guint frameGeneration)
        : generation(frameGeneration) {
        g_weak_ref_init(&page, webPage);
        g_weak_ref_init(&frame, webFrame);
    }
    ~Binding() {
        g_weak_ref_clear(&page);
        g_weak_ref_clear(&frame);
    }
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;
};

using SharedBinding = std::shared_ptr<Binding>;

// Owned by one function made in getProperty; it holds its own share of the binding, and
// deleteCallTarget frees it when the engine drops that function.
struct CallTarget {
    SharedBinding binding;
    Method method;
};

guint frameGeneration(WebKitFrame* frame) {
    // An unset key reads as null, so a frame that never had a window object has generation 0.
    return GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(frame), kGenerationKey));
}

std::string argumentText(JSCValue* value) {
    char* text = jsc_value_to_string(value);
    std::string result = text ? text : "";
    g_free(text);
    return result;
}

JSCValue* call(GPtrArray* arguments, CallTarget* target) {
    JSCContext* context = jsc_context_get_current();
    try {
        // vbIsAdContent needs neither the page nor the frame, so it answers even from a stale
        // object; with no argument it answers false.
        if (target->method == Method::VbIsAdContent) {
            bool listed = false;
            if (arguments && arguments->len > 0)
                listed = ExtensionFilterState::instance().isAdContent(
                    argumentText(static_cast<JSCValue*>(g_ptr_array_index(arguments, 0))));
            return jsc_value_new_boolean(context, listed);
        }
        auto* page = static_cast<WebKitWebPage*>(g_weak_ref_get(&target->binding->page));
        auto* frame = static_cast<WebKitFrame*>(g_weak_ref_get(&target->binding->frame));
        // A generation mismatch means the frame has since moved to another document, so the call
        // does nothing. Example: an object made at generation 2 and kept by a script finds the
        // frame at 3.
        if (page && frame && frameGeneration(frame) == target->binding->generation) {
            const char* uri = webkit_frame_get_uri(frame);
            // The address is read at call time and comes first, followed by the method name and
            // then each argument as text.
            std::vector<std::string> fields{uri ? uri : "", methodName(target->method)};
            for (guint i = 0; arguments && i < arguments->len; ++i)
                fields.push_back(
                    argumentText(static_cast<JSCValue*>(g_ptr_array_index(arguments, i))));
            ExtensionMessageRouter::sendToView(page, ExternalObject::kCallMessage,
                                               ExternalObject::encodeFields(fields));
        }
        if (page) g_object_unref(page);
        if (frame) g_object_unref(frame);
    } catch (...) {
        Log::handlerFailed("ExternalObject call", currentFailure());
    }
    return jsc_value_new_undefined(context);
}

void deleteCallTarget(gpointer data) {
    delete static_cast<CallTarget*>(data);
}

void deleteBinding(gpointer data) {
    delete static_cast<SharedBinding*>(data);
}

JSCValue* getProperty(JSCClass*, JSCContext* context, gpointer instance, const char* name) {
    Method method;
    // Unknown names give no value. Each read of a known name makes a new function with its own
    // CallTarget.
    if (!instance || !findMethod(name, method)) return nullptr;
    // Copies the shared pointer, so the binding lives as long as any function made from it.
    auto* target = new CallTarget{*static_cast<SharedBinding*>(instance), method};
    return jsc_value_new_function_variadic(context, methodName(method), G_CALLBACK(&call), target,
                                           &deleteCallTarget, JSC_TYPE_VALUE);
}

gboolean hasProperty(JSCClass*, JSCContext*, gpointer, const char* name) {
    Method method;
    return findMethod(name, method) ? TRUE : FALSE;
}

JSCClassVTable externalVTable = {&getProperty, nullptr, &hasProperty, nullptr, nullptr,
                                 nullptr,      nullptr, nullptr,      nullptr};

JSCClass* externalClass(JSCContext* context) {
    if (auto* known = static_cast<JSCClass*>(g_object_get_data(G_OBJECT(context), kClassKey)))
        return known;
    // The class's destroy function deletes the SharedBinding that each instance holds, releasing
    // that object's share of the binding.
    JSCClass* created = jsc_context_register_class(context, "VelvaneExternal", nullptr,
                                                   &externalVTable, &deleteBinding);
    g_object_set_data(G_OBJECT(context), kClassKey, created);
    return created;
}

}  // namespace

// Example: the fields "a%b" and "c\nd" become "a%25b\nc%0Ad". Because "%" is escaped too, a
// literal "%0A" in a field stays distinct from a line end.
std::string ExternalObject::encodeFields(const std::vector<std::string>& fields) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += '\n';
        for (char c : fields[i]) {
            if (c == '%')
                out += "%25";
            else if (c == '\n')
                out += "%0A";
            else if (c == '\r')
                out += "%0D";
            else
                out += c;
        }
    }
    return out;
}

void ExternalObject::install() {
    g_signal_connect(webkit_script_world_get_default(), "window-object-cleared",
                     G_CALLBACK(&ExternalObject::onWindowObjectCleared), nullptr);
}

void ExternalObject::onWindowObjectCleared(WebKitScriptWorld* world, WebKitWebPage* page,
                                           WebKitFrame* frame, gpointer) {
    guard("ExternalObject::onWindowObjectCleared", [&] {
        // Raised before anything else, even when the context is missing, so that objects from the
        // frame's earlier documents go stale. Example: 1 becomes 2.
        const guint generation = frameGeneration(frame) + 1;
        g_object_set_data(G_OBJECT(frame), kGenerationKey, GUINT_TO_POINTER(generation));

        JSCContext* context = webkit_frame_get_js_context_for_script_world(frame, world);
        if (!context) return;
        // This heap SharedBinding passes to the JavaScript object, and deleteBinding frees it.
        auto* instance = new SharedBinding(std::make_shared<Binding>(page, frame, generation));
        JSCValue* object = jsc_value_new_object(context, instance, externalClass(context));
        // Nothing but the four names: no properties inherited from Object either.
        if (JSCValue* objectConstructor = jsc_context_get_value(context, "Object")) {
            JSCValue* null = jsc_value_new_null(context);
            JSCValue* result =
                jsc_value_object_invoke_method(objectConstructor, "setPrototypeOf", JSC_TYPE_VALUE,
                                               object, JSC_TYPE_VALUE, null, G_TYPE_NONE);
            if (result) g_object_unref(result);
            g_object_unref(null);
            g_object_unref(objectConstructor);
        }
        jsc_context_set_value(context, "external", object);
        g_object_unref(object);
        g_object_unref(context);
    });
}

}  // namespace velvane

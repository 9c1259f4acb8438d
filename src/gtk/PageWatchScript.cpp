/*
 * Injects a watcher script into every frame of every page and turns the messages it posts into
 * Message values. The script runs at the start of each document in the program's own script world
 * and reaches the host through the message channel registered in that same world; without the
 * channel it does nothing. It reports focus changes, and whether the new target takes text. For
 * each clicked link or submitted form it reports the address and the effective target, with the
 * target judged as top-level when it is empty or _self in the top frame, when it is _top, or when
 * it is _parent from a child of the top frame. It also reports frame elements whose src is set to
 * an address that is not about:, and, from child frames only, when a document starts and when it
 * finishes loading. decode accepts only well-formed objects with a known kind.
 */
#include "gtk/PageWatchScript.h"

#include <cstring>

namespace velvane {

namespace {

// Runs at the start of every document of the page, in every frame.
constexpr const char* kSource = R"JS((function () {
  'use strict';
  var channel = window.webkit && window.webkit.messageHandlers &&
      window.webkit.messageHandlers.velvanePage;
  if (!channel) return;
  function post(message) { try { channel.postMessage(message); } catch (e) {} }
  var isTop = window === window.top;

  // Where a link or form with this target goes: true for the top frame.
  function targetIsTop(target) {
    var t = (target || '').toLowerCase();
    if (t === '' || t === '_self') return isTop;
    if (t === '_top') return true;
    if (t === '_parent') { try { return window.parent === window.top; } catch (e) { return false; } }
    // A named frame of the page; a name no frame has opens a new window, which asks apart.
    return false;
  }
  function baseTarget() {
    var base = document.querySelector('base[target]');
    return base ? base.getAttribute('target') || '' : '';
  }

  var noText = ['button', 'checkbox', 'color', 'file', 'hidden', 'image', 'radio', 'range',
                'reset', 'submit'];
  function takesText(element) {
    if (!element || element.nodeType !== 1) return false;
    if (element.isContentEditable) return true;
    if (element.localName === 'textarea') return true;
    if (element.localName === 'input')
      return noText.indexOf((element.type || 'text').toLowerCase()) < 0;
    return false;
  }
  window.addEventListener('focusin', function (event) {
    var target = event.composedPath ? event.composedPath()[0] : event.target;
    post({kind: 'focus', text: takesText(target) || document.designMode === 'on'});
  }, true);
  window.addEventListener('focusout', function () { post({kind: 'focus', text: false}); }, true);

  window.addEventListener('click', function (event) {
    var path = event.composedPath ? event.composedPath() : [event.target];
    for (var i = 0; i < path.length; ++i) {
      var node = path[i];
      if (!node || (node.localName !== 'a' && node.localName !== 'area')) continue;
      if (typeof node.href !== 'string' || !node.hasAttribute('href')) return;
      var target = node.getAttribute('target') || baseTarget();
      post({kind: 'link', url: node.href, top: targetIsTop(target), target: target});
      return;
    }
  }, true);

  window.addEventListener('submit', function (event) {
    var form = event.target;
    if (!form || form.localName !== 'form') return;
    var by = event.submitter;
    var action = by && by.hasAttribute && by.hasAttribute('formaction') ? by.formAction
                                                                         : form.action;
    var target = (by && by.getAttribute && by.getAttribute('formtarget')) ||
                 form.getAttribute('target') || baseTarget();
    post({kind: 'form', url: action, top: targetIsTop(target), target: target});
  }, true);

  function announceFrame(element) {
    if (element.src && element.src.indexOf('about:') !== 0)
      post({kind: 'frame', url: element.src});
  }
  function announceFrames(node) {
    if (!node || node.nodeType !== 1) return;
    if (node.localName === 'iframe' || node.localName === 'frame') announceFrame(node);
    var inner = node.querySelectorAll ? node.querySelectorAll('iframe, frame') : [];
    for (var i = 0; i < inner.length; ++i) announceFrame(inner[i]);
  }
  new MutationObserver(function (changes) {
    changes.forEach(function (change) {
      if (change.type === 'attributes') announceFrames(change.target);
      else change.addedNodes.forEach(announceFrames);
    });
  }).observe(document, {childList: true, subtree: true, attributes: true,
                        attributeFilter: ['src']});

  if (!isTop && location.href.indexOf('about:') !== 0) {
    post({kind: 'frameOpen', url: location.href});
    window.addEventListener('load', function () {
      post({kind: 'frameDone', url: location.href});
    });
  }
})();)JS";

// Returns an empty string when the property is missing or is not a string. The property value is a
// new reference and the converted text is a new allocation, so both are freed here.
std::string stringProperty(JSCValue* object, const char* name) {
    JSCValue* value = jsc_value_object_get_property(object, name);
    std::string text;
    if (value && jsc_value_is_string(value)) {
        gchar* raw = jsc_value_to_string(value);
        text = raw ? raw : "";
        g_free(raw);
    }
    if (value) g_object_unref(value);
    return text;
}

// Only a real JavaScript boolean counts: a missing property, or a truthy value such as the number
// 1, gives false.
bool boolProperty(JSCValue* object, const char* name) {
    JSCValue* value = jsc_value_object_get_property(object, name);
    bool result = value && jsc_value_is_boolean(value) && jsc_value_to_boolean(value);
    if (value) g_object_unref(value);
    return result;
}

}  // namespace

void PageWatchScript::install(WebKitUserContentManager* manager) {
    // Injecting at document start registers the listeners before the page's own scripts run. The
    // two null lists apply the script to every address.
    WebKitUserScript* script = webkit_user_script_new_for_world(
        kSource, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
        kWorld, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    // The content manager keeps its own reference once the script is added, so this call releases
    // only the local one.
    webkit_user_script_unref(script);
    // The channel is registered in the same world as the script. Without it, the script's lookup
    // of messageHandlers.velvanePage finds nothing and the script returns early.
    webkit_user_content_manager_register_script_message_handler_in_world(manager, kChannel, kWorld);
}

std::optional<PageWatchScript::Message> PageWatchScript::decode(JSCValue* value) {
    if (!value || !jsc_value_is_object(value)) return std::nullopt;
    const std::string kind = stringProperty(value, "kind");
    Message message;
    // Focus messages carry no address, so they return before the address check.
    if (kind == "focus") {
        message.kind = Message::Kind::Focus;
        message.text = boolProperty(value, "text");
        return message;
    }
    if (kind == "link" || kind == "form") {
        message.kind = kind == "link" ? Message::Kind::Link : Message::Kind::Form;
        message.topLevel = boolProperty(value, "top");
        message.targetFrame = stringProperty(value, "target");
    } else if (kind == "frame") {
        message.kind = Message::Kind::Frame;
        message.topLevel = false;
    } else if (kind == "frameOpen" || kind == "frameDone") {
        message.kind = kind == "frameOpen" ? Message::Kind::FrameOpen : Message::Kind::FrameDone;
        message.topLevel = false;
    } else {
        return std::nullopt;
    }
    message.url = stringProperty(value, "url");
    // Any kind other than focus is dropped if it has no address string.
    if (message.url.empty()) return std::nullopt;
    return message;
}

}  // namespace velvane

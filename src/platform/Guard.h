#pragma once
#include <exception>
#include <string_view>
#include <utility>

#include "platform/Log.h"

namespace velvane {

// Runs an event handler so that no failure escapes into the toolkit or the engine: a failure
// ends the handler, and is logged with where it happened and what it was.
template <class Handler>
void guard(std::string_view where, Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& failure) {
        Log::handlerFailed(where, failure.what());
    } catch (...) {
        Log::handlerFailed(where, "unknown exception");
    }
}

// The same for a handler with an answer: fallback when it failed.
template <class Result, class Handler>
Result guardOr(std::string_view where, Result fallback, Handler&& handler) noexcept {
    try {
        return std::forward<Handler>(handler)();
    } catch (const std::exception& failure) {
        Log::handlerFailed(where, failure.what());
    } catch (...) {
        Log::handlerFailed(where, "unknown exception");
    }
    return fallback;
}

}  // namespace velvane

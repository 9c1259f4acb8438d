#pragma once
#include <exception>
#include <string_view>
#include <utility>

#include "platform/Log.h"

namespace velvane {

// What the exception being handled says; for use inside a catch block only.
inline const char* currentFailure() noexcept {
    try {
        throw;
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
        return "unknown exception";
    }
}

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

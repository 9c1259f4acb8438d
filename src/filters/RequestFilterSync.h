#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "filters/match/FilterStateMessage.h"
#include "platform/ExtensionBroadcast.h"
#include "platform/Scheduler.h"

namespace velvane {

struct AppSettings;

// The request filter as the program keeps it: the web processes filter the requests (their
// extension holds a copy of the content lists and switches), this side hands them that copy
// whenever it changes and turns their filter events into collector lines.
//
// Registered means UseUrlFilter or UseDialogFilter is on; the content test itself runs while
// UseUrlFilter is on. Changes made within one pass of the main loop go out as one message, after
// that pass, with the settings as they are then. A web process that starts gets the state at
// once, in its start data: its first request is filtered too.
class RequestFilterSync {
  public:
    // Message name of a filtered request, extension to view; the payload is the lowercased
    // address.
    static constexpr const char* kContentFilteredMessage = "velvane.content-filtered";

    struct Hooks {
        // Adds a collector line (text, kind).
        std::function<void(const std::string& text, int kind)> addCollectorLine;
        // A web process is starting and must get the lists now: they are loaded if they were
        // not yet (the first page may start before the delayed initialisation).
        std::function<void()> listsWanted;
    };

    RequestFilterSync(IExtensionBroadcast& extensions, IScheduler& scheduler,
                      const AppSettings& settings, Hooks hooks = {});
    ~RequestFilterSync();
    RequestFilterSync(const RequestFilterSync&) = delete;
    RequestFilterSync& operator=(const RequestFilterSync&) = delete;

    Hooks& hooks() { return hooks_; }

    // The content filter and unfilter lists changed (loaded, confirmed on their option page,
    // added to); the switches are taken again as well.
    void update(std::vector<std::string> contentFilter, std::vector<std::string> contentUnfilter);
    // Register (or unregister) the request filter after UseUrlFilter, UseDialogFilter or
    // OutputSaveUrlFilter changed: the delayed initialisation, the options dialog, the filter
    // commands and the master filter switch call it.
    void registerFilter();
    // The compiled image of the filter subscriptions was written again (empty path: none); the
    // generation tells the web processes to map it anew.
    void setSubscriptionImage(std::string path, std::uint64_t generation);

    // Whether the filter is registered, as last handed to the extensions.
    bool registered() const { return registered_; }
    // What the extensions were last sent (the empty state before the first message).
    const FilterState& sentState() const { return sent_; }

    // A web process answered a request for address with the transparent image.
    void onContentFiltered(const std::string& address);

  private:
    // Makes the lists ready and sends what is pending before a web process takes its start data.
    void beforeProcessStart();
    void schedule();
    void send();

    IExtensionBroadcast& extensions_;
    IScheduler& scheduler_;
    const AppSettings& settings_;
    Hooks hooks_;
    std::vector<std::string> filter_;
    std::vector<std::string> unfilter_;
    std::string subscriptionImage_;
    std::uint64_t subscriptionGeneration_ = 0;
    FilterState sent_;
    bool everSent_ = false;
    bool registered_ = false;
    bool pending_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace velvane

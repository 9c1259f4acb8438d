#pragma once
#include <string>
#include <string_view>

namespace velvane {

// Where an address lives, for the download-control flags of local pages (DownAll): a page
// moving between local files, the local network and the internet gets its flags changed.
class AddressCategory {
  public:
    enum : int { LocalFile = 0, Near = 1, Internet = 2, Blank = 3 };

    static int of(std::string_view address);

    // The address as the engine reports it back: a drive or absolute path becomes a "file:///"
    // address with forward slashes.
    static std::string normalised(const std::string& address);

    // What a navigation does to the page's download-control flags.
    enum class Change {
        None,          // they stay
        RestoreSaved,  // the saved flags come back
        FullLocal,     // images, videos and background sounds (the flags of local pages)
    };
    // downAll is DownAll (1 local files, 2 also the local network); requested is the page's
    // requested address, address the new one and normalisedAddress its normalised form.
    static Change downloadControlChange(int downAll, const std::string& requested,
                                        const std::string& address,
                                        const std::string& normalisedAddress);
    // The flags of FullLocal.
    static constexpr unsigned kFullLocalFlags = 0x70;
};

}  // namespace velvane

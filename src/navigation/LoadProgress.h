#pragma once
#include <optional>
#include <string>

namespace velvane {

// The load progress a page reports and the tab images that follow it.
class LoadProgress {
  public:
    // The load progress of a ProgressChange event: 0..100, or Progress::Complete when the
    // maximum is not positive, the progress is negative, or a hundredth of the maximum is 0.
    static int percent(long progress, long maximum);
    // The tab image of a page that is loading (percent at or above 0): 1, 2 or 3.
    static int loadingImage(int percent);

    // What the tab of a page shows once its page has loaded.
    struct PageFacts {
        bool active = false;
        bool locked = false;
        bool isProtected = false;
        int image = -1;  // the image the tab shows now
        std::string requestedAddress;
    };
    // The image for a completed load, or nothing when the tab keeps its image.
    static std::optional<int> completionImage(const PageFacts& page);

    // A change of progress and image that makes the tab gain or lose its image (or leave the
    // loading images) changes the tab's width.
    static bool changesTabWidth(int oldProgress, int newProgress, int oldImage, int newImage);
};

}  // namespace velvane

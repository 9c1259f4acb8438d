#pragma once
#include <string>
#include <vector>

namespace velvane {

// Where a skin's files are and how its strips are cut: a file is taken from the chosen skin's
// folder, else from the "default" skin; strips are cut into images from the left.
class SkinFiles {
  public:
    static constexpr int kMaxSkins = 511;

    // The file in the chosen skin, else in "default"; "" when neither has it.
    static std::string find(const std::string& skinFolder, const std::string& skinName,
                            const std::string& fileName);
    // The file in the chosen skin only ("BackGround.bmp" has no fall-back); "" when missing.
    static std::string findOwn(const std::string& skinFolder, const std::string& skinName,
                               const std::string& fileName);
    // The image width of a strip by its file name; 0 (square: as wide as the strip is tall)
    // for the others.
    static int imageWidthOf(const std::string& fileName);
    // The left edges of the images of a strip; a rest narrower than one image is left out.
    static std::vector<int> cuts(int stripWidth, int stripHeight, int imageWidth);
    // The skins to offer: the sub-folders of the skin folder but "default" (in any case), by
    // name, at most kMaxSkins.
    static std::vector<std::string> list(const std::string& skinFolder);
};

}  // namespace velvane

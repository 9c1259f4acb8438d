#pragma once
#include <array>

namespace velvane {

// The three pages of the collector window, in the order of its tool bar.
enum class CollectorPage { Text = 0, Output = 1, Script = 2 };

inline constexpr std::array<CollectorPage, 3> kCollectorPages{
    CollectorPage::Text, CollectorPage::Output, CollectorPage::Script};

// The file in the User folder that keeps a page between runs.
inline const char* collectorFileName(CollectorPage page) {
    switch (page) {
        case CollectorPage::Text:
            return "CollectorText.txt";
        case CollectorPage::Output:
            return "CollectorOutput.txt";
        case CollectorPage::Script:
            break;
    }
    return "CollectorScript.txt";
}

// Kinds of collector lines: 0 goes to the text collector, every other kind to the output collector.
namespace CollectorKind {
inline constexpr int Text = 0;
inline constexpr int PopupFiltered = 11;
inline constexpr int PageSaved = 12;
inline constexpr int ImageSaved = 13;
inline constexpr int TextSaved = 14;
inline constexpr int ContentFiltered = 15;
}  // namespace CollectorKind

}  // namespace velvane

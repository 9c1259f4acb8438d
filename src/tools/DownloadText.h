#pragma once
#include <cstdint>
#include <string>

#include "tools/DownloadList.h"

namespace velvane {

// "512 bytes", "1.5 KB", "12.0 MB", "1.2 GB".
std::string byteSizeText(std::int64_t bytes);
// "45 s", "3 min 5 s", "2 h 10 min".
std::string durationText(std::int64_t seconds);
// The line under a download's name: how much arrived, the speed and the time left while it
// runs; its end otherwise.
std::string downloadStatusText(const DownloadItem& item);

}  // namespace velvane

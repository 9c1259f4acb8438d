#pragma once
#include <string>
#include <string_view>

namespace velvane {

// A value made safe to stand inside the quotes of a script string, whichever quote kind the
// script uses: backslash, both quotes, line breaks, the two script line separators and "</"
// (which would end the script element) are escaped.
std::string escapedForScriptString(std::string_view value);

// The hand-off script with every "%download_url" and "%download_info" replaced by the escaped
// values; "\n" in the stored script stands for a line break.
std::string handOffScript(std::string_view stored, std::string_view url, std::string_view info);

// Whether the address's file extension is among the monitored types: the text from the last "."
// in upper case, found in the types and followed by their end, a blank or ";".
bool isMonitoredDownload(std::string_view address, std::string_view monitoredTypes);

}  // namespace velvane

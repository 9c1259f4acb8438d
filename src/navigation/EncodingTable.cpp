/*
 * Maps each command of the encoding menu to the character set name the page is read in, using one
 * fixed constant array. all() hands out the whole array as a span, and find() scans it for the
 * entry whose command matches. Several commands share "iso-8859-1", so the table can only be
 * looked up by command; a lookup by charset would not give a unique item.
 */
#include "navigation/EncodingTable.h"

#include <algorithm>

#include "ui/CommandIds.h"

namespace velvane {
namespace {

// Two items name the character set their caption promises rather than the one the old table
// gave them: "Japanese(Shift-JIS)" reads Shift-JIS (not ISO-2022-JP), and "Universal Alphabet
// (Big-Endian)" reads UTF-16BE (the engine takes "unicodeFEFF" for the little-endian form).
constexpr Encoding kEncodings[] = {
    {cmd::EncodingWesternEuropean, "iso-8859-1"},
    {cmd::EncodingUtf8, "utf-8"},
    {cmd::EncodingGb2312, "gb2312"},
    {cmd::EncodingHz, "HZ-GB-2312"},
    {cmd::EncodingBig5, "big5"},
    {cmd::EncodingJapaneseAuto, "_autodetect", true},
    {cmd::EncodingJapaneseEuc, "euc-jp"},
    {cmd::EncodingJapaneseShiftJis, "shift_jis"},
    {cmd::EncodingKoreanAuto, "_autodetect_kr", true},
    {cmd::EncodingKoreanEuc, "euc-kr"},
    {cmd::EncodingKoreanIso, "iso-2022-kr"},
    {cmd::EncodingCentralEuropeanDos, "ibm852"},
    {cmd::EncodingCyrillicDos, "ibm866"},
    {cmd::EncodingWestern, "iso-8859-1"},
    {cmd::EncodingWesternIso, "iso-8859-1"},
    {cmd::EncodingCentralEuropeanIso, "iso-8859-2"},
    {cmd::EncodingLatin3Iso, "iso-8859-3"},
    {cmd::EncodingBalticIso, "iso-8859-4"},
    {cmd::EncodingCyrillicIso, "iso-8859-5"},
    {cmd::EncodingArabicIso, "iso-8859-6"},
    {cmd::EncodingGreekIso, "iso-8859-7"},
    {cmd::EncodingHebrewIso, "iso-8859-8"},
    {cmd::EncodingKoi8r, "koi8-r"},
    {cmd::EncodingUnicode, "unicode"},
    {cmd::EncodingUnicodeBigEndian, "utf-16be"},
    {cmd::EncodingUtf7, "utf-7"},
    {cmd::EncodingCentralEuropeanWindows, "windows-1250"},
    {cmd::EncodingCyrillicWindows, "windows-1251"},
    {cmd::EncodingGreekWindows, "windows-1253"},
    {cmd::EncodingTurkish, "windows-1254"},
    {cmd::EncodingHebrewWindows, "windows-1255"},
    {cmd::EncodingArabicWindows, "windows-1256"},
    {cmd::EncodingBalticWindows, "windows-1257"},
    {cmd::EncodingVietnamese, "windows-1258"},
    {cmd::EncodingThai, "windows-874"},
    {cmd::EncodingUserDefined, "x-user-defined"},
};

}  // namespace

// The span points at the constexpr array itself, so nothing is copied and it stays valid for the
// whole run of the program.
std::span<const Encoding> EncodingTable::all() {
    return kEncodings;
}

// A linear scan is enough for a table this small, and if a command id appeared twice the first
// entry would win. The entry comes back by value, and its charset still views a string literal.
// For example, find(cmd::EncodingKoreanAuto) gives charset "_autodetect_kr" with automatic set to
// true.
std::optional<Encoding> EncodingTable::find(int command) {
    const auto* it =
        std::find_if(std::begin(kEncodings), std::end(kEncodings),
                     [command](const Encoding& each) { return each.command == command; });
    // An id that is not in the menu, such as 0, gives nothing rather than a default charset.
    if (it == std::end(kEncodings)) return std::nullopt;
    return *it;
}

}  // namespace velvane

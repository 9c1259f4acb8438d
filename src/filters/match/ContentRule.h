#pragma once
#include <string>
#include <string_view>

namespace velvane {

// The content lists' "*" rule. Both sides are lowercased by the caller. Like the popup rule (the
// first piece starts the address, the others follow in order), except that a last piece after
// the final "*" must end the address: *.gif matches any address ending in .gif, abc*def matches
// abcXdef but not abcXdefY. An entry without "*" and the entry "*" alone never match by it.
bool matchesContentRule(std::string_view entry, std::string_view address);

// Percent-escapes of unreserved characters (letters, digits, "-", ".", "_", "~") decoded: the
// network sends "/%61ds/" as "/ads/", so a list entry must see it so too. Other escapes stay.
std::string decodeUnreservedEscapes(std::string_view text);

// An address as the content lists are asked about it, in this process and in the web process
// alike: unreserved escapes decoded, then lowercased.
std::string contentMatchForm(std::string_view address);

// A content entry as the index keeps it: leading and trailing white space removed, unreserved
// escapes decoded, lowercased.
std::string normaliseContentEntry(std::string_view entry);

}  // namespace velvane

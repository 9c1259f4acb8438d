#include "filters/match/RulePattern.h"

#include "filters/match/AddressTokens.h"
#include "filters/match/FilterImageLayout.h"

namespace velvane {
namespace {

using namespace filter_layout;
constexpr std::size_t kNoMatch = std::string_view::npos;

class Matcher {
  public:
    Matcher(std::string_view pattern, std::uint16_t flags, std::string_view address)
        : pattern_(pattern),
          separators_((flags & HasSeparator) != 0),
          stars_((flags & HasStar) != 0),
          address_(address) {}

    // The end of the piece when it matches at exactly this position, else kNoMatch. A "^" at
    // the piece's end also matches the end of the address.
    std::size_t endIfAt(std::string_view piece, std::size_t at) const {
        for (std::size_t k = 0; k < piece.size(); ++k) {
            const std::size_t position = at + k;
            if (separators_ && piece[k] == '^') {
                if (position == address_.size()) return k + 1 == piece.size() ? position : kNoMatch;
                if (!address_tokens::isSeparator(address_[position])) return kNoMatch;
                continue;
            }
            if (position >= address_.size() || address_[position] != piece[k]) return kNoMatch;
        }
        return at + piece.size();
    }

    // The leftmost match of the piece at or after from: its start and end.
    bool findFrom(std::string_view piece, std::size_t from, std::size_t& start,
                  std::size_t& end) const {
        const std::size_t caret = separators_ ? piece.find('^') : kNoMatch;
        if (caret == kNoMatch) {
            start = address_.find(piece, from);
            if (start == kNoMatch) return false;
            end = start + piece.size();
            return true;
        }
        // Find the literal run before the first "^", then check the whole piece there.
        const std::string_view lead = piece.substr(0, caret);
        for (std::size_t at = from; at <= address_.size(); ++at) {
            if (!lead.empty()) {
                at = address_.find(lead, at);
                if (at == kNoMatch) return false;
            }
            const std::size_t pieceEnd = endIfAt(piece, at);
            if (pieceEnd != kNoMatch) {
                start = at;
                end = pieceEnd;
                return true;
            }
        }
        return false;
    }

    // The pieces between the "*"s in order, the first at exactly begin when anchored, the last
    // ending the address when endAnchored.
    bool matchFrom(std::size_t begin, bool anchored, bool endAnchored) const {
        std::size_t position = begin;
        std::size_t pieceStart = 0;
        bool first = true;
        while (true) {
            const std::size_t star = stars_ ? pattern_.find('*', pieceStart) : kNoMatch;
            const bool last = star == kNoMatch;
            const std::string_view piece =
                pattern_.substr(pieceStart, last ? kNoMatch : star - pieceStart);
            if (last && endAnchored) return endsAddress(piece, position, first && anchored);
            if (!piece.empty()) {
                if (first && anchored) {
                    position = endIfAt(piece, position);
                    if (position == kNoMatch) return false;
                } else {
                    std::size_t start = 0;
                    if (!findFrom(piece, position, start, position)) return false;
                }
            }
            if (last) return true;
            first = false;
            pieceStart = star + 1;
        }
    }

  private:
    // The piece ends the address, starting at or after from (exactly at from when fixed).
    bool endsAddress(std::string_view piece, std::size_t from, bool fixed) const {
        const auto fitsAt = [&](std::size_t at) {
            return at >= from && (!fixed || at == from) && endIfAt(piece, at) == address_.size();
        };
        if (piece.size() <= address_.size() && fitsAt(address_.size() - piece.size())) return true;
        // A last "^" may stand for the end of the address itself.
        return separators_ && piece.ends_with('^') && piece.size() - 1 <= address_.size() &&
               fitsAt(address_.size() - (piece.size() - 1));
    }

    std::string_view pattern_;
    bool separators_;
    bool stars_;
    std::string_view address_;
};

}  // namespace

bool matchesRulePattern(std::string_view pattern, std::uint16_t flags, std::string_view address,
                        HostSpan host) {
    const Matcher matcher(pattern, flags, address);
    const bool endAnchored = (flags & EndAnchor) != 0;
    if (flags & HostAnchor) {
        // At the host's start or after any of its dots.
        for (std::size_t at = host.begin; at < host.end; ++at) {
            if (at != host.begin && address[at - 1] != '.') continue;
            if (matcher.matchFrom(at, true, endAnchored)) return true;
        }
        return false;
    }
    return matcher.matchFrom(0, (flags & StartAnchor) != 0, endAnchored);
}

}  // namespace velvane

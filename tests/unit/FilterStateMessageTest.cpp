/*
 * Tests that FilterStateMessage turns a FilterState into a text payload and back. A round trip
 * must keep every byte of every entry while the payload stays newline plus printable ASCII. decode
 * must return a default FilterState for every truncated or malformed input rather than a partial
 * one. The valid sample shows the layout: a header with version 2, a "switches" line of two 0/1
 * flags, counted "filter" and "unfilter" lists with one entry per line, and a "subscriptions"
 * line.
 */
#include "filters/match/FilterStateMessage.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velvane {
namespace {

// The two switches differ, so swapping them in the payload would fail the round trip. The
// generation is nonzero and the image path holds spaces.
FilterState sampleState() {
    FilterState state;
    state.contentFilterOn = true;
    state.recordContentEvents = false;
    // Entries a message line could break on: line ends, the escape character, bytes that are
    // not UTF-8, an empty entry.
    state.contentFilter = {"*doubleclick*", "a\nb\r", "100%25 real", "", "\xff\xfe caf\xc3\xa9"};
    state.contentUnfilter = {"*/ads/ok*"};
    state.subscriptionImage = "/home/me/Velvane Folder/User/Subscriptions/filters.bin";
    state.subscriptionGeneration = 7;
    return state;
}

TEST(FilterStateMessageTest, RoundTripKeepsEveryByteAndTheTextStaysAscii) {
    const FilterState state = sampleState();
    const std::string payload = FilterStateMessage::encode(state);
    EXPECT_EQ(FilterStateMessage::decode(payload), state);
    // Entries holding line ends, bytes of 0x80 and above or "%" must therefore be escaped by
    // encode and restored by decode.
    EXPECT_TRUE(std::all_of(payload.begin(), payload.end(), [](char c) {
        return c == '\n' || (static_cast<unsigned char>(c) >= 0x20 && c < 0x7F);
    }));

    FilterState empty;
    // The default state and a state with only the second switch set also round-trip.
    EXPECT_EQ(FilterStateMessage::decode(FilterStateMessage::encode(empty)), empty);
    FilterState recordOnly;
    recordOnly.recordContentEvents = true;
    EXPECT_EQ(FilterStateMessage::decode(FilterStateMessage::encode(recordOnly)), recordOnly);
}

TEST(FilterStateMessageTest, EveryCutOfAPayloadGivesTheEmptyState) {
    const std::string payload = FilterStateMessage::encode(sampleState());
    // Every proper prefix, from empty up to one lacking the final newline, must give the default
    // state.
    for (std::size_t length = 0; length < payload.size(); ++length)
        EXPECT_EQ(FilterStateMessage::decode(payload.substr(0, length)), FilterState{}) << length;
}

TEST(FilterStateMessageTest, MalformedPayloadsGiveTheEmptyState) {
    const std::string valid =
        "velvane-filter-state 2\nswitches 1 1\nfilter 1\n*ads*\nunfilter 0\nsubscriptions 0\n";
    // The baseline decodes, so each garbage line below fails through its own single change.
    ASSERT_TRUE(FilterStateMessage::decode(valid).contentFilterOn);

    // In order: version 3; switch value 2; "11" without a space; a count of 2 with one entry;
    // negative, suffixed and overflowing counts; an invalid and a cut-short percent escape; an
    // extra line; sections out of order; a missing subscriptions line; a non-numeric subscriptions
    // count; a count of 1 with no path.
    const char* const garbage[] = {
        "",
        "velvane-filter-state 3\nswitches 1 1\nfilter 1\n*ads*\nunfilter 0\nsubscriptions 0\n",
        "velvane-filter-state 2\nswitches 2 1\nfilter 1\n*ads*\nunfilter 0\nsubscriptions 0\n",
        "velvane-filter-state 2\nswitches 11\nfilter 1\n*ads*\nunfilter 0\nsubscriptions 0\n",
        "velvane-filter-state 2\nswitches 1 1\nfilter 2\n*ads*\nunfilter 0\nsubscriptions 0\n",
        "velvane-filter-state 2\nswitches 1 1\nfilter -1\n*ads*\nunfilter 0\nsubscriptions 0\n",
        "velvane-filter-state 2\nswitches 1 1\nfilter 1x\n*ads*\nunfilter 0\nsubscriptions 0\n",
        "velvane-filter-state 2\nswitches 1 1\nfilter 99999999999999999999999\nunfilter "
        "0\nsubscriptions 0\n",
        "velvane-filter-state 2\nswitches 1 1\nfilter 18446744073709551615\n*ads*\nunfilter "
        "0\nsubscriptions 0\n",
        "velvane-filter-state 2\nswitches 1 1\nfilter 1\n*a%G1*\nunfilter 0\nsubscriptions 0\n",
        "velvane-filter-state 2\nswitches 1 1\nfilter 1\n*ads%4\nunfilter 0\nsubscriptions 0\n",
        "velvane-filter-state 2\nswitches 1 1\nfilter 1\n*ads*\nunfilter 0\nmore\n",
        "velvane-filter-state 2\nswitches 1 1\nunfilter 0\nfilter 1\n*ads*\n",
        "velvane-filter-state 2\nswitches 1 1\nfilter 0\nunfilter 0\n",
        "velvane-filter-state 2\nswitches 1 1\nfilter 0\nunfilter 0\nsubscriptions x /a\n",
        "velvane-filter-state 2\nswitches 1 1\nfilter 0\nunfilter 0\nsubscriptions 1 \n",
    };
    for (const char* text : garbage)
        EXPECT_EQ(FilterStateMessage::decode(text), FilterState{}) << text;
}

}  // namespace
}  // namespace velvane

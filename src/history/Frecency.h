#pragma once
#include <cstdint>

#include "history/HistoryPage.h"

namespace velvane {

// How likely the user wants a page again: its visits (typed ones count more) weighted by how
// long ago the last one was.
class Frecency {
  public:
    static constexpr int kTypedWeight = 2;

    // The weight of a last visit that lies age seconds back.
    static int recencyWeight(std::int64_t age);
    static double score(const HistoryPage& page, std::int64_t now);
};

}  // namespace velvane

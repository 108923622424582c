/*
 * Gathers the peers that Registration objects in other source files add during static
 * initialization, in whatever order those files initialize, and returns them sorted by row.
 */
#include "library_peer.h"

#include <algorithm>
#include <utility>

namespace library_bench {
namespace {

std::vector<std::pair<Row, LibraryPeer>>& Ranked() {
  // Made on first use, so it exists for whichever registration runs first.
  static std::vector<std::pair<Row, LibraryPeer>> peers;
  return peers;
}

}  // namespace

Registration::Registration(Row row, const LibraryPeer& peer) { Ranked().emplace_back(row, peer); }

std::vector<LibraryPeer>& LibraryPeers() {
  // Sorted once, on the first call: a peer registered later is left out.
  static std::vector<LibraryPeer> peers = [] {
    auto ranked = Ranked();
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<LibraryPeer> sorted;
    sorted.reserve(ranked.size());
    for (const auto& [row, peer] : ranked) sorted.push_back(peer);
    return sorted;
  }();
  return peers;
}

}  // namespace library_bench

/*
 * Collects peers in a function-local static, so registrations that run during static
 * initialization, in whatever order, find it built, and returns a copy sorted by rank.
 */
#include "peer.h"

#include <algorithm>

namespace compare {
namespace {

std::vector<Peer>& Registry() {
  static std::vector<Peer> peers;
  return peers;
}

}  // namespace

Registration::Registration(const Peer& peer) { Registry().push_back(peer); }

std::vector<Peer> Peers() {
  std::vector<Peer> peers = Registry();
  std::sort(peers.begin(), peers.end(), [](const Peer& a, const Peer& b) { return a.rank < b.rank; });
  return peers;
}

}  // namespace compare

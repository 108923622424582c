// Units written through an output iterator: one append where the iterator
// is a back_insert_iterator over a container that has one (a string, the
// format libraries' buffers), one unit at a time otherwise. The formatter's
// FormatTo and the format strings' fields write through it.
//
// Not part of the stable interface.
#pragma once

#include <cstddef>
#include <iterator>

namespace grouping::detail {

// The container behind a back_insert_iterator (the format libraries' own
// output iterators are such iterators), reached through the iterator's
// protected member, so that a text goes in with one append.
template <typename Container>
Container& ContainerOf(std::back_insert_iterator<Container> it) noexcept {
  struct Accessor : std::back_insert_iterator<Container> {
    explicit Accessor(std::back_insert_iterator<Container> base) : std::back_insert_iterator<Container>(base) {}
    using std::back_insert_iterator<Container>::container;
  };
  return *Accessor(it).container;
}

template <typename CharT, typename Out>
Out PutUnits(Out out, const CharT* units, std::size_t count) {
  if constexpr (requires { ContainerOf(out).append(units, units + count); }) {
    ContainerOf(out).append(units, units + count);
  } else {
    for (std::size_t i = 0; i < count; ++i) *out++ = units[i];
  }
  return out;
}

}  // namespace grouping::detail

// Units written through an output iterator: one append where the iterator
// is a back_insert_iterator over a container that has one (a string, the
// format libraries' buffers), one unit at a time otherwise. The formatter's
// FormatTo and the format strings' fields write through it.
//
// Not part of the stable interface.
#pragma once

#include <cstddef>
#include <iterator>
#include <type_traits>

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

// The type of what an output iterator stores, where it tells: a
// container's element (the inserters), its value type (pointers and the
// iterators of containers), or a stream buffer iterator's character; void
// where it does not.
template <typename Out>
auto StoredUnitOf() {
  if constexpr (requires { typename Out::container_type::value_type; }) {
    return std::type_identity<typename Out::container_type::value_type>{};
  } else if constexpr (std::indirectly_readable<Out>) {
    return std::type_identity<std::iter_value_t<Out>>{};
  } else if constexpr (requires { typename Out::char_type; }) {
    return std::type_identity<typename Out::char_type>{};
  } else {
    return std::type_identity<void>{};
  }
}

// Whether an output iterator stores integers of `size` bytes, or says not
// what it stores.
template <typename Out, std::size_t size>
concept StoresUnitsOfSize = std::is_void_v<typename decltype(StoredUnitOf<Out>())::type> ||
    (std::is_integral_v<typename decltype(StoredUnitOf<Out>())::type> &&
     sizeof(typename decltype(StoredUnitOf<Out>())::type) == size);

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

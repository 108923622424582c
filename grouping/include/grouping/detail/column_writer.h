// The scalar loop of the column writers (batch.h, and the money
// formatter's columns): value after value, straight into the buffer while
// it has the room Write needs, then through a text of its own, copied
// exactly when it fits; `between` between two texts, and each text's end
// where the options ask. The vector paths hand it the values they leave.
//
// Not part of the stable interface.
#pragma once

#include <cstddef>
#include <span>
#include <system_error>

#include "grouping/batch_options.h"
#include "grouping/detail/exact_copy.h"

namespace grouping::detail {

// Writes values[done...] at `out` within [first, last), with `writer`,
// whose Write needs `writer.BufferLength<V>()` units, never more than
// kTextRoom.
template <std::size_t kTextRoom, typename Writer, typename V, typename CharT>
BatchResult<CharT> WriteColumnFrom(const Writer& writer, std::span<const V> values, CharT* first, CharT* last,
                                   CharT* out, std::size_t done, const BatchOptions<CharT>& options) noexcept {
  const std::size_t direct = writer.template BufferLength<V>() + options.between.size();
  if (options.between.empty() && options.ends.empty()) {
    // The plain column, as a loop of Write alone.
    for (; done < values.size() && static_cast<std::size_t>(last - out) >= direct; ++done)
      out = writer.Write(out, values[done]);
  }
  for (; done < values.size(); ++done) {
    const std::size_t between = out != first ? options.between.size() : 0;
    if (static_cast<std::size_t>(last - out) >= direct) {
      CopyExact(out, options.between.data(), between);
      out = writer.Write(out + between, values[done]);
    } else {
      CharT text[kTextRoom];
      const auto length = static_cast<std::size_t>(writer.Write(static_cast<CharT*>(text), values[done]) - text);
      if (between + length > static_cast<std::size_t>(last - out)) return {out, done, std::errc::value_too_large};
      CopyExact(out, options.between.data(), between);
      CopyExact(out + between, text, length);
      out += between + length;
    }
    if (!options.ends.empty()) options.ends[done] = static_cast<std::size_t>(out - first);
  }
  return {out, done, std::errc{}};
}

// Units that always hold `count` texts of at most `text` units each with
// `betweenLength` units between two of them (the largest size_t when that
// is more than memory can hold).
constexpr std::size_t ColumnRoom(std::size_t count, std::size_t text, std::size_t betweenLength) noexcept {
  if (count == 0) return 0;
  constexpr std::size_t kMost = ~std::size_t{0};
  if (betweenLength > kMost - text) return kMost;
  const std::size_t each = text + betweenLength;
  if (count > kMost / each) return kMost;
  return count * each - betweenLength;
}

}  // namespace grouping::detail

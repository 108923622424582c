// The library's formatters into UTF-8 and UTF-16, and the standard
// library's plain conversion as a baseline.
#include <charconv>

#include "grouping/formatter.h"
#include "harness/library_formatter.h"
#include "library_peer.h"

namespace grouping_bench {
namespace {

// The length is a compile-time constant for int64_t, used for the 32-bit workloads too, so one
// array type on the stack serves both widths and every style.
template <typename CharT>
using Buffer = CharT[grouping::Formatter<CharT>::template kBufferLengthForAnyStyle<std::int64_t>];

// Write into a stack buffer of the room any style needs, as the timed row
// writes.
template <typename CharT>
std::optional<std::string> Sample(Workload workload, std::size_t index) {
  // The auto parameter keeps the workload's own integer type, so a 32-bit workload goes through
  // Write with an int32_t, as it does in Time.
  return SampleOf(workload, index, [](auto value) {
    Buffer<CharT> buffer;
    // This Write gets no end of the buffer: the room rests on Buffer's size alone. It returns the
    // position behind the last unit, and the length is taken from that rather than from a
    // terminator.
    const CharT* end = LibraryFormatter<CharT>()->Write(buffer, value);
    // The overload follows CharT: char is copied byte for byte, char16_t is re-encoded, so both
    // rows compare as UTF-8.
    return ToUtf8(buffer, static_cast<std::size_t>(end - buffer));
  });
}

// Times the same write that Sample checks, for either code unit. A change to the call in one
// belongs in the other, or the checked text would no longer be that of the timed code.
template <typename CharT>
void Time(benchmark::State& state, Workload workload) {
  // Dereferenced once, outside the timed lambda, so a step holds the write and not the lookup of
  // the formatter.
  const grouping::Formatter<CharT>& formatter = *LibraryFormatter<CharT>();
  TimeConversions(state, workload, [&](auto value) {
    Buffer<CharT> buffer;
    const CharT* end = formatter.Write(buffer, value);
    // Nothing reads the buffer afterwards. Without this the compiler could drop the stores of an
    // inlined Write and leave just the computation of the length.
    benchmark::DoNotOptimize(buffer);
    return end - buffer;
  });
}

const Registration kUtf8(LibraryRow::LibraryUtf8, {.name = "grouping::Formatter<char>",
                                                   .kind = PeerKind::Ours,
                                                   .prepare = PrepareFormatter<char>,
                                                   .sample = Sample<char>,
                                                   .time = Time<char>});

const Registration kUtf16(LibraryRow::LibraryUtf16, {.name = "grouping::Formatter<char16_t>",
                                                     .kind = PeerKind::Ours,
                                                     .prepare = PrepareFormatter<char16_t>,
                                                     .sample = Sample<char16_t>,
                                                     .time = Time<char16_t>});

// The bounded write, into a range as long as the longest text (a caller's
// line of its own): the text copied exactly, nothing stored behind it.
template <typename Int>
const char* WriteBounded(const grouping::Formatter<char>& formatter, Buffer<char>& buffer, Int value) {
  // The end comes from MaxTextLength and not from the size of the buffer, which has room for any
  // style. The length is asked for int64_t whatever Int is, so 32-bit values get the same range,
  // and since the longest text fits, the end pointer is all that is kept of the result.
  return formatter.Write(buffer, buffer + formatter.MaxTextLength<std::int64_t>(), value).ptr;
}

const Registration kUtf8Bounded(LibraryRow::LibraryUtf8Bounded,
                                {.name = "Formatter<char> [first, last)",
                                 .kind = PeerKind::Ours,
                                 .prepare = PrepareFormatter<char>,
                                 .sample =
                                     [](Workload workload, std::size_t index) {
                                       return SampleOf(workload, index, [](auto value) {
                                         Buffer<char> buffer;
                                         const char* end = WriteBounded(*LibraryFormatter<char>(), buffer, value);
                                         // The plus turns the array into a pointer, and the length
                                         // is passed along because no terminator stands behind the
                                         // text.
                                         return std::string(+buffer, static_cast<std::size_t>(end - buffer));
                                       });
                                     },
                                 .time =
                                     [](benchmark::State& state, Workload workload) {
                                       const grouping::Formatter<char>& formatter = *LibraryFormatter<char>();
                                       // Goes through the same WriteBounded as the sample, so this
                                       // row differs from the plain UTF-8 one in the bounded call
                                       // alone.
                                       TimeConversions(state, workload, [&](auto value) {
                                         Buffer<char> buffer;
                                         const char* end = WriteBounded(formatter, buffer, value);
                                         benchmark::DoNotOptimize(buffer);
                                         return end - buffer;
                                       });
                                     }});

// Has no prepare, since to_chars ignores every locale. It shows what the digits cost without
// grouping.
const Registration kToChars(LibraryRow::StdToChars,
                            {.name = "std::to_chars",
                             .kind = PeerKind::Baseline,
                             .sample =
                                 [](Workload workload, std::size_t index) {
                                   return SampleOf(workload, index, [](auto value) {
                                     // The longest int64_t text, -9223372036854775808, has 20
                                     // characters, so 24 hold any value and the error code needs
                                     // no check.
                                     char buffer[24];
                                     // Two pointers make this the string's iterator-range
                                     // constructor: the text runs from buffer up to the returned
                                     // end.
                                     return std::string(buffer, std::to_chars(buffer, buffer + 24, value).ptr);
                                   });
                                 },
                             .time =
                                 [](benchmark::State& state, Workload workload) {
                                   TimeConversions(state, workload, [](auto value) {
                                     char buffer[24];
                                     const char* end = std::to_chars(buffer, buffer + 24, value).ptr;
                                     benchmark::DoNotOptimize(buffer);
                                     return end - buffer;
                                   });
                                 }});

}  // namespace
}  // namespace grouping_bench

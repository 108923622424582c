// The library's formatters into UTF-8 and UTF-16, and the standard
// library's plain conversion as a baseline.
#include <charconv>
#include <memory>

#include "grouping/formatter.h"
#include "library_peer.h"

namespace library_bench {
namespace {

// Holds one formatter per character type, shared by that type's preparation, sample and timing
// functions. It starts out null and the callers dereference it unchecked, so Prepare<CharT> has to
// run before either of the others.
template <typename CharT>
std::unique_ptr<grouping::Formatter<CharT>>& Formatter() {
  static std::unique_ptr<grouping::Formatter<CharT>> formatter;
  return formatter;
}

template <typename CharT>
bool Prepare(const LocaleStyle& style) {
  // Preparing again destroys the previous formatter, so no reference to it may still be in use.
  Formatter<CharT>() = std::make_unique<grouping::Formatter<CharT>>(style.style);
  return true;
}

template <typename CharT>
void Time(benchmark::State& state, Workload workload) {
  // Bound once here, so the timed loop doesn't repeat the static's lookup for each value.
  const grouping::Formatter<CharT>& formatter = *Formatter<CharT>();
  TimeConversions(state, workload, [&](std::int64_t value) {
    CharT buffer[grouping::Formatter<CharT>::template kBufferLength<std::int64_t>];
    const CharT* end = formatter.Write(buffer, value);
    // The returned length alone wouldn't keep the written characters alive; this stops the
    // optimiser from dropping their stores.
    benchmark::DoNotOptimize(buffer);
    return end - buffer;
  });
}

const Registration kUtf8(0, {"grouping::Formatter<char>", PeerKind::Ours, true, Prepare<char>,
                             [](std::int64_t value) { return Formatter<char>()->ToString(value); }, Time<char>});

const Registration kUtf16(1, {"grouping::Formatter<char16_t>", PeerKind::Ours, true, Prepare<char16_t>,
                              [](std::int64_t value) {
                                // Only the sample pays for the string and its conversion to UTF-8;
                                // Time writes into a bare buffer.
                                const std::u16string text = Formatter<char16_t>()->ToString(value);
                                return ToUtf8(text.data(), text.size());
                              },
                              Time<char16_t>});

const Registration kToChars(31, {"std::to_chars", PeerKind::Baseline, true, [](const LocaleStyle&) { return true; },
                                 [](std::int64_t value) {
                                   // The longest value, -9223372036854775808, takes 20 characters,
                                   // so std::to_chars can't run out of room and its error code
                                   // goes unread.
                                   char buffer[24];
                                   return std::string(buffer, std::to_chars(buffer, buffer + 24, value).ptr);
                                 },
                                 [](benchmark::State& state, Workload workload) {
                                   TimeConversions(state, workload, [](std::int64_t value) {
                                     char buffer[24];
                                     const char* end = std::to_chars(buffer, buffer + 24, value).ptr;
                                     benchmark::DoNotOptimize(buffer);
                                     // No NUL is written, so the length comes from the end
                                     // pointer: -1234 gives 5.
                                     return end - buffer;
                                   });
                                 }});

}  // namespace
}  // namespace library_bench

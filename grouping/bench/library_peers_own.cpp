// The library's formatters into UTF-8 and UTF-16, and the standard
// library's plain conversion as a baseline.
#include <charconv>
#include <memory>

#include "grouping/formatter.h"
#include "library_peer.h"

namespace library_bench {
namespace {

template <typename CharT>
std::unique_ptr<grouping::Formatter<CharT>>& Formatter() {
  static std::unique_ptr<grouping::Formatter<CharT>> formatter;
  return formatter;
}

template <typename CharT>
bool Prepare(const LocaleStyle& style) {
  Formatter<CharT>() = std::make_unique<grouping::Formatter<CharT>>(style.style);
  return true;
}

template <typename CharT>
void Time(benchmark::State& state, Workload workload) {
  const grouping::Formatter<CharT>& formatter = *Formatter<CharT>();
  TimeConversions(state, workload, [&](auto value) {
    CharT buffer[grouping::Formatter<CharT>::template kBufferLengthForAnyStyle<std::int64_t>];
    const CharT* end = formatter.Write(buffer, value);
    benchmark::DoNotOptimize(buffer);
    return end - buffer;
  });
}

const Registration kUtf8(Row::LibraryUtf8,
                         {.name = "grouping::Formatter<char>",
                          .kind = PeerKind::Ours,
                          .fast = true,
                          .prepare = Prepare<char>,
                          .sample = [](std::int64_t value) { return Formatter<char>()->ToString(value); },
                          .time = Time<char>});

const Registration kUtf16(Row::LibraryUtf16, {.name = "grouping::Formatter<char16_t>",
                                              .kind = PeerKind::Ours,
                                              .fast = true,
                                              .prepare = Prepare<char16_t>,
                                              .sample =
                                                  [](std::int64_t value) {
                                                    const std::u16string text = Formatter<char16_t>()->ToString(value);
                                                    return ToUtf8(text.data(), text.size());
                                                  },
                                              .time = Time<char16_t>});

// The bounded write, into a range as long as the longest text (a caller's
// line of its own): the text copied exactly, nothing stored behind it.
void TimeBounded(benchmark::State& state, Workload workload) {
  const grouping::Formatter<char>& formatter = *Formatter<char>();
  TimeConversions(state, workload, [&](auto value) {
    char buffer[grouping::Formatter<char>::kBufferLengthForAnyStyle<std::int64_t>];
    const char* end = formatter.Write(buffer, buffer + formatter.MaxTextLength<std::int64_t>(), value).ptr;
    benchmark::DoNotOptimize(buffer);
    return end - buffer;
  });
}

const Registration kUtf8Bounded(Row::LibraryUtf8Bounded,
                                {.name = "Formatter<char> [first, last)",
                                 .kind = PeerKind::Ours,
                                 .fast = true,
                                 .prepare = Prepare<char>,
                                 .sample = [](std::int64_t value) { return Formatter<char>()->ToString(value); },
                                 .time = TimeBounded});

const Registration kToChars(Row::StdToChars, {.name = "std::to_chars",
                                              .kind = PeerKind::Baseline,
                                              .fast = true,
                                              .prepare = [](const LocaleStyle&) { return true; },
                                              .sample =
                                                  [](std::int64_t value) {
                                                    char buffer[24];
                                                    return std::string(buffer,
                                                                       std::to_chars(buffer, buffer + 24, value).ptr);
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
}  // namespace library_bench

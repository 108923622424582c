// double-conversion: DoubleToStringConverter's ToFixed with two digits and
// ToShortest, ungrouped, into a char buffer through its StringBuilder.
#include <double-conversion/double-conversion.h>

#include "decimal_peer.h"

namespace grouping_bench {
namespace {

// Room for ToFixed's largest value (below 10^60) with two digits, and for
// any shortest form.
constexpr int kRoom = 128;

using double_conversion::DoubleToStringConverter;
using double_conversion::StringBuilder;

// EcmaScriptConverter returns a reference to one object in the library's static storage, so
// nothing here owns or frees it, and the check and the timed loop format with the same settings.
const DoubleToStringConverter& Converter() { return DoubleToStringConverter::EcmaScriptConverter(); }

template <typename Convert>
std::string Sample(Convert convert) {
  char buffer[kRoom];
  StringBuilder builder(buffer, kRoom);
  convert(builder);
  // The length has to be read before Finalize, which writes the terminating null and ends the
  // builder's use: position() is not valid after it.
  const int length = builder.position();
  builder.Finalize();
  return std::string(buffer, static_cast<std::size_t>(length));
}

// Takes the same steps as Sample but returns the length in place of a std::string, so that no
// string construction is counted in the row's time.
template <typename Convert>
int TimeOne(Convert convert) {
  char buffer[kRoom];
  StringBuilder builder(buffer, kRoom);
  convert(builder);
  const int length = builder.position();
  builder.Finalize();
  benchmark::DoNotOptimize(buffer);
  return length;
}

// There is no .prepare, because the converter is given no locale and its text is the same under
// every style.
const Registration kDoubleConversion(
    DecimalRow::DoubleConversion,
    {.name = "double_conversion",
     .kind = PeerKind::Baseline,
     .calls = "ToFixed(units / 100.0, 2), ToFixed(d, 2), ToShortest(d)",
     .sample =
         [](Workload workload, std::size_t index) {
           return SampleOf(
               workload, index,
               [](std::int64_t units) {
                 return Sample([&](StringBuilder& builder) {
                   // 123456 cents become the double 1234.56, which ToFixed with two digits writes
                   // as "1234.56".
                   Converter().ToFixed(static_cast<double>(units) / 100.0, 2, &builder);
                 });
               },
               [](double value) {
                 return Sample([&](StringBuilder& builder) { Converter().ToFixed(value, 2, &builder); });
               },
               [](double value) {
                 return Sample([&](StringBuilder& builder) { Converter().ToShortest(value, &builder); });
               });
         },
     .time =
         [](benchmark::State& state, Workload workload) {
           // Fetched once, ahead of the loop, so that the call to Converter() is not part of each
           // timed conversion.
           const DoubleToStringConverter& converter = Converter();
           TimeWorkload(
               state, workload,
               [&](std::int64_t units) {
                 return TimeOne([&](StringBuilder& builder) {
                   converter.ToFixed(static_cast<double>(units) / 100.0, 2, &builder);
                 });
               },
               [&](double value) {
                 return TimeOne([&](StringBuilder& builder) { converter.ToFixed(value, 2, &builder); });
               },
               [&](double value) {
                 return TimeOne([&](StringBuilder& builder) { converter.ToShortest(value, &builder); });
               });
         }});

}  // namespace
}  // namespace grouping_bench

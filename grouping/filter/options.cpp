/*
 * Turns the program's arguments into a CommandLine: settings, files to read and, on failure, the
 * text of an error. A getopt_long loop stores each option as it comes, a repeated one replacing
 * the earlier value, and small parsers refuse malformed values by returning nullopt. Rules that
 * involve several options are checked after the loop, so the order in which they were typed does
 * not matter to them. Nothing is printed or thrown for a bad option: the caller has to look at the
 * error before it uses the settings. Locale names are stored here without being looked up.
 */
#include "options.h"

#include <getopt.h>

#include <charconv>
#include <cstdint>
#include <string_view>
#include <system_error>

#include <grouping/style_error.h>

namespace regroup {
namespace {

// What getopt_long returns for options without a short letter. Starting at 256 keeps them clear of
// every character value, so they cannot collide with a letter in the switch.
enum LongOnly : int {
  kFromSeparator = 256,
  kToSeparator,
  kFromGroups,
  kToGroups,
  kFromDecimal,
  kToDecimal,
  kRound,
  kPadding,
  kField,
  kCsv,
  kWholeLine,
  kHeader,
  kInvalid,
  kHelp,
  kVersion,
};

// With a null flag, getopt_long returns the last member of the row. A row that ends in a letter
// must agree with the short option string in ReadCommandLine on whether it takes an argument, and
// the row of zeros at the end is how the function knows where to stop.
constexpr option kOptions[] = {
    {"from", required_argument, nullptr, 'f'},
    {"to", required_argument, nullptr, 't'},
    {"grouping", no_argument, nullptr, 'g'},
    {"from-separator", required_argument, nullptr, kFromSeparator},
    {"to-separator", required_argument, nullptr, kToSeparator},
    {"from-groups", required_argument, nullptr, kFromGroups},
    {"to-groups", required_argument, nullptr, kToGroups},
    {"from-decimal", required_argument, nullptr, kFromDecimal},
    {"to-decimal", required_argument, nullptr, kToDecimal},
    {"lenient", no_argument, nullptr, 'l'},
    {"kind", required_argument, nullptr, 'k'},
    {"scale", required_argument, nullptr, 's'},
    {"digits", required_argument, nullptr, 'n'},
    {"round", required_argument, nullptr, kRound},
    {"padding", required_argument, nullptr, kPadding},
    {"field", required_argument, nullptr, kField},
    {"delimiter", required_argument, nullptr, 'd'},
    {"csv", no_argument, nullptr, kCsv},
    {"whole-line", no_argument, nullptr, kWholeLine},
    {"header", optional_argument, nullptr, kHeader},
    {"invalid", required_argument, nullptr, kInvalid},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// Takes the whole text or nothing. from_chars skips no blanks and accepts no plus sign, so " 5"
// and "+5" are refused, as are the empty text and one too large for an int; "12x" is refused
// because the end is not reached. A minus sign is accepted, which the padding needs.
std::optional<int> Number(std::string_view text, int least, int most) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || value < least || value > most) return std::nullopt;
  return value;
}

// One code point: its UTF-8 text, or U+ and its hexadecimal digits.
std::optional<char32_t> CodePoint(std::string_view text) {
  // More than two characters are needed for the hexadecimal form, so a lone "U" is still the
  // letter itself. "U+" falls through and is refused below as two characters.
  if (text.size() > 2 && (text[0] == 'U' || text[0] == 'u') && text[1] == '+') {
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data() + 2, text.data() + text.size(), value, 16);
    // The digits must run to the end of the text: "U+20AC" is accepted, "U+20ACx" is not.
    if (ec != std::errc{} || end != text.data() + text.size() || value > 0x10FFFF) return std::nullopt;
    return static_cast<char32_t>(value);
  }
  if (text.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 1;
  char32_t c = lead;
  // The smallest code point that needs a sequence of this length. It serves to refuse overlong
  // forms: C0 AF decodes to 2F, which is below 80 and so fails the last test.
  char32_t least = 0;
  if (lead >= 0xC0 && lead < 0xE0) {
    length = 2;
    c = lead & 0x1FU;
    least = 0x80;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    length = 3;
    c = lead & 0x0FU;
    least = 0x800;
  } else if (lead >= 0xF0 && lead < 0xF8) {
    length = 4;
    c = lead & 0x07U;
    least = 0x10000;
  } else if (lead >= 0x80) {
    // 80 to BF only continue a sequence, and F8 and above start none.
    return std::nullopt;
  }
  // Makes sure that there is exactly one character, so "ab" is refused, and also that the loop
  // below stays within the text.
  if (text.size() != length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0U) != 0x80U) return std::nullopt;
    // Each following unit adds six bits: E2 82 AC starts as 2, becomes 82 and then 20AC, all in
    // hexadecimal.
    c = (c << 6) | (next & 0x3FU);
  }
  // Surrogates are code units of UTF-16 and not characters, so UTF-8 does not encode them.
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  return c;
}

// "3" (threes), "3,2" (3 next to the units, then twos), "3,0" (one
// separator), "none".
std::optional<grouping::GroupSizes> GroupSizesFrom(std::string_view text) {
  if (text == "none") return grouping::GroupSizes::None();
  // Without a comma this is npos, and substr then gives the whole text as the first size.
  const std::size_t comma = text.find(',');
  const auto primary = Number(text.substr(0, comma), 1, grouping::GroupSizes::kMaxGroupSize);
  if (!primary) return std::nullopt;
  // A single size is used for all the groups: "3" gives 1,234,567.
  int secondary = *primary;
  if (comma != std::string_view::npos) {
    // Zero is allowed here but not for the first size: "3,2" groups as 12,34,567 and "3,0" as
    // 1234,567. A second comma stays in this part, so "3,2,1" is refused as a number.
    const auto given = Number(text.substr(comma + 1), 0, grouping::GroupSizes::kMaxGroupSize);
    if (!given) return std::nullopt;
    secondary = *given;
  }
  return grouping::GroupSizes(*primary, secondary);
}

std::optional<grouping::Rounding> RoundingFrom(std::string_view text) {
  using grouping::Rounding;
  // The names are matched exactly, in lower case. UsageText lists the same nine, so a mode added
  // here has to be added there.
  constexpr std::pair<std::string_view, Rounding> kModes[] = {
      {"half-even", Rounding::HalfEven},
      {"half-up", Rounding::HalfUp},
      {"half-down", Rounding::HalfDown},
      {"half-ceiling", Rounding::HalfCeiling},
      {"half-floor", Rounding::HalfFloor},
      {"up", Rounding::Up},
      {"down", Rounding::Down},
      {"ceiling", Rounding::Ceiling},
      {"floor", Rounding::Floor},
  };
  for (const auto& [name, mode] : kModes)
    if (name == text) return mode;
  return std::nullopt;
}

}  // namespace

// Fills in the defaults' places from left to right, then derives the field mode and checks the
// combinations. It uses getopt's global state, so two calls must not run at the same time.
CommandLine ReadCommandLine(int argc, char** argv) {
  CommandLine line;
  Options& options = line.options;
  bool fieldsGiven = false;
  bool delimiterGiven = false;
  bool scaleGiven = false;
  bool digitsGiven = false;
  bool wholeLine = false;
  bool csv = false;
  // The settings read so far go back together with the error; callers are to look at the error
  // first.
  const auto fail = [&line](std::string message) {
    line.error = std::move(message);
    return line;
  };
  // Keeps getopt_long from printing messages of its own, since errors are returned as text. The
  // colon that opens the short option string belongs to this: with it a missing argument comes
  // back as ':' and not as '?', so the two can be worded differently.
  opterr = 0;
  // getopt keeps its place in a global, so the scan is set to begin at the first argument after
  // the program's name.
  optind = 1;
  while (true) {
    const int previous = optind;
    const int c = getopt_long(argc, argv, ":f:t:glk:s:n:d:", kOptions, nullptr);
    if (c == -1) break;
    // optarg is null for an option without an argument, and a string_view cannot be made from a
    // null pointer.
    const std::string_view value = optarg != nullptr ? optarg : "";
    const std::string given = previous < argc ? argv[previous] : "";
    const auto invalid = [&](const char* what) {
      return fail("invalid " + std::string(what) + ": '" + std::string(value) + "'");
    };
    switch (c) {
      case 'f': options.from.locale = value; break;
      case 't': options.to.locale = value; break;
      // Sets both sides at once and replaces the locale of an earlier -f or -t. A later -f or -t
      // changes the locale of its own side only; dropSeparator stays set.
      case 'g':
        options.from.locale = "";
        options.from.dropSeparator = true;
        options.to.locale = "";
        break;
      case kFromSeparator:
      case kToSeparator: {
        StyleRequest& side = c == kFromSeparator ? options.from : options.to;
        // Tested before CodePoint, which takes a single character and would refuse the word.
        if (value == "none") {
          side.separator = std::optional<char32_t>();
        } else if (const auto separator = CodePoint(value)) {
          side.separator = separator;
        } else {
          return invalid("separator (one character, U+XXXX or 'none')");
        }
        break;
      }
      case kFromGroups:
      case kToGroups: {
        const auto sizes = GroupSizesFrom(value);
        if (!sizes) return invalid("group sizes (N, N,M with sizes 1 to 9, or 'none')");
        (c == kFromGroups ? options.from : options.to).groupSizes = sizes;
        break;
      }
      case kFromDecimal:
      case kToDecimal: {
        // There is no 'none' here: CodePoint refuses the word for being longer than one character.
        const auto separator = CodePoint(value);
        if (!separator) return invalid("decimal separator (one character or U+XXXX)");
        (c == kFromDecimal ? options.from : options.to).decimalSeparator = separator;
        break;
      }
      case 'l': options.mode = grouping::ParseMode::Lenient; break;
      case 'k':
        if (value == "integer") {
          options.conversion.kind = NumberKind::Integer;
        } else if (value == "fixed") {
          options.conversion.kind = NumberKind::Fixed;
        } else if (value == "double") {
          options.conversion.kind = NumberKind::Double;
        } else {
          return invalid("kind (integer, fixed or double)");
        }
        break;
      case 's':
      case 'n': {
        // Both options share one range, the fraction digits a 64-bit Scaled can hold. Since
        // negative numbers are refused, kAsWritten cannot be typed; it is what remains when the
        // option is left out.
        const auto digits = Number(value, 0, grouping::Scaled<std::int64_t>::kMaxFractionDigits);
        if (!digits) return invalid("number of fraction digits (0 to 18)");
        (c == 's' ? options.conversion.scale : options.conversion.digits) = *digits;
        (c == 's' ? scaleGiven : digitsGiven) = true;
        break;
      }
      case kRound: {
        const auto mode = RoundingFrom(value);
        if (!mode) return invalid("rounding mode");
        options.conversion.rounding = *mode;
        break;
      }
      case kPadding: {
        const auto padding = Number(value, -Conversion::kMostPadding, Conversion::kMostPadding);
        // Zero is refused because the conversion uses it for no padding. The sign picks the side:
        // 12 aligns to the right, -12 to the left.
        if (!padding || *padding == 0) return invalid("padding (a width from -1000 to 1000, not 0)");
        options.conversion.padding = *padding;
        break;
      }
      case kField: {
        auto fields = FieldSet::Parse(value);
        if (!fields) return invalid("field list");
        options.layout.fields = std::move(*fields);
        // Remembered because --whole-line has to refuse any --field, even one that names the
        // default field.
        fieldsGiven = true;
        break;
      }
      case 'd':
        // The size is in bytes, so a character of several UTF-8 units is refused as well. Line
        // ends are excluded because they already separate the lines.
        if (value.size() != 1 || value[0] == '\n' || value[0] == '\r')
          return fail("the delimiter must be a single byte other than a line end: '" + std::string(value) + "'");
        options.layout.delimiter = value[0];
        delimiterGiven = true;
        break;
      case kCsv: csv = true; break;
      case kWholeLine: wholeLine = true; break;
      case kHeader: {
        // The test is on optarg, not on the value, to tell a bare --header, which means one line,
        // from "--header=", whose empty number is refused. The argument is optional, so it has to
        // be attached with '=': in "--header 2" the 2 is taken as a file.
        const auto lines = optarg == nullptr ? std::optional<int>(1) : Number(value, 0, 1'000'000'000);
        if (!lines) return invalid("number of header lines");
        options.layout.headerLines = static_cast<std::size_t>(*lines);
        break;
      }
      case kInvalid:
        if (value == "fail") {
          options.layout.invalid = InvalidPolicy::Fail;
        } else if (value == "warn") {
          options.layout.invalid = InvalidPolicy::Warn;
        } else if (value == "ignore") {
          options.layout.invalid = InvalidPolicy::Ignore;
        } else {
          return invalid("mode for --invalid (fail, warn or ignore)");
        }
        break;
      // Reading goes on after --help and --version, so a bad option later in the line is still
      // reported, and Run puts that error before the help text.
      case kHelp: options.help = true; break;
      case kVersion: options.version = true; break;
      case ':': return fail("option '" + given + "' requires an argument");
      default: return fail("unrecognized option '" + given + "'");
    }
  }
  // When the loop ends, optind is at the first argument that is not an option; the rest are file
  // names, kept in order. None at all leaves the list empty, which Run takes as standard input.
  for (int i = optind; i < argc; ++i) options.files.emplace_back(argv[i]);

  Layout& layout = options.layout;
  // The mode is settled here because it depends on several options. --csv is looked at before the
  // delimiter, so "--csv -d ';'" is CSV with semicolons, while -d alone gives plain delimited
  // fields. With none of the three options, the layout keeps its default mode.
  if (wholeLine) {
    if (fieldsGiven || delimiterGiven || csv) return fail("--whole-line takes no --field, --delimiter or --csv");
    layout.mode = FieldMode::WholeLine;
  } else if (csv) {
    layout.mode = FieldMode::Csv;
    // A quote that also separated fields would leave no way to tell where a quoted field starts.
    // Without --csv, a quote is accepted as the delimiter.
    if (layout.delimiter == '"') return fail("the CSV delimiter cannot be the quote");
  } else if (delimiterGiven) {
    layout.mode = FieldMode::Delimited;
  }
  // Integers have no fraction digits to read or write. Doubles may be written at --digits but are
  // not read at a scale, so the next check refuses only --scale for them.
  if (options.conversion.kind == NumberKind::Integer && (scaleGiven || digitsGiven))
    return fail("--scale and --digits are for --kind=fixed");
  if (options.conversion.kind == NumberKind::Double && scaleGiven) return fail("--scale is for --kind=fixed");
  return line;
}

// A string literal, so the pointer stays valid for the whole run. It ends with its own newline, as
// WriteAndExit adds none. The raw string closes at the first parenthesis followed by a double
// quote, so that pair cannot be used in the text. Options and ranges are repeated here by hand and
// have to be kept in step with kOptions and the checks above.
const char* UsageText() {
  return R"(Usage: regroup [OPTION]... [FILE]...
Rewrite the numbers in each FILE, or standard input, from one locale's
grouped form to another's: 1234567.5 to 1 234 567,50 for a French
report, 1.234.567,50 from a German spreadsheet to 1234567.50 for a
program. Everything but the numbers is copied byte for byte.

Styles (a C locale's name such as de_DE.UTF-8, C for plain numbers, or
icu:ID for an ICU locale such as icu:hi@numbers=deva):
  -f, --from=STYLE        read numbers in STYLE (default: C)
  -t, --to=STYLE          write them in STYLE (default: C)
  -g, --grouping          read in the environment's locale without its
                            separator, and write with its grouping
      --from-separator=C, --to-separator=C
                          the separator between groups: one character,
                            U+XXXX, or none
      --from-groups=N[,M], --to-groups=N[,M]
                          groups of N digits next to the units, then of
                            M (3,2 for India; N,0 for one separator), or none
      --from-decimal=C, --to-decimal=C
                          the decimal separator
  -l, --lenient           also read what people type: no separators, other
                            spaces as separators, a plus sign, fewer
                            fraction digits (by default, exactly the texts
                            the style writes)

Numbers:
  -k, --kind=KIND         fixed (default): integers and decimals, as
                            fixed-point amounts of 64 bits; integer:
                            integers only, -9223372036854775808 to
                            18446744073709551615; double: decimals of any
                            length read as the nearest double, written in
                            its shortest digits (or at --digits)
  -s, --scale=N           fixed: read N fraction digits (0 to 18); by
                            default as many as each number has
  -n, --digits=N          fixed, double: write N fraction digits, rounded
                            or extended with zeros; by default those read
                            (a double: its shortest digits)
      --round=MODE        half-even (default), half-up, half-down,
                            half-ceiling, half-floor, up, down, ceiling,
                            floor
      --padding=N         pad each number to N characters: right-aligned
                            for N > 0, left-aligned for N < 0

Fields:
      --field=FIELDS      the fields to rewrite: N, N-M, N-, -M or a list
                            of them (2,4-6); - for all; default 1
  -d, --delimiter=X       fields are separated by the byte X, not blanks
      --csv               fields are CSV (RFC 4180): quoted fields, a
                            delimiter (',' unless -d) inside quotes; a
                            rewritten field is quoted where its text needs
                            it, and only there
      --whole-line        each line is one number
      --header[=N]        pass the first N lines (1) of each input as they are
      --invalid=MODE      what becomes of a field that is not a number:
                            fail (default: a message, the output stops before
                            its line, exit status 2), warn (a message, the
                            field as it is), ignore (the field as it is)
      --help              display this help and exit
      --version           output version information and exit

Blanks around a number stay where they are, and so do empty fields; line
ends (LF, CR LF) are kept. Text is UTF-8. A line may hold up to 1 MiB.

Examples, on amounts.csv:
  date,item,amount
  2025-03-01,"Desk, oak",1234567.5
  2025-03-02,Lamp,-89.99

  regroup --csv --header --field=3 --to=fr_FR.UTF-8 --digits=2 amounts.csv
  date,item,amount
  2025-03-01,"Desk, oak","1 234 567,50"
  2025-03-02,Lamp,"-89,99"

  regroup --csv --header --field=3 --to=de_DE.UTF-8 amounts.csv >de.csv
  date,item,amount
  2025-03-01,"Desk, oak","1.234.567,5"
  2025-03-02,Lamp,"-89,99"

  regroup --csv --header --field=3 --from=de_DE.UTF-8 de.csv
  date,item,amount
  2025-03-01,"Desk, oak",1234567.5
  2025-03-02,Lamp,-89.99

Exit status: 0 on success, 1 for a bad option, an unknown locale or an
input or output error, 2 for a number that could not be read (with
--invalid=fail).
)";
}

}  // namespace regroup

// regroup end to end: the program run on a text, its output, messages and
// exit status compared whole. The locales are the test build's compiled
// ones (LOCPATH, set by CTest).
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "run_program.h"

namespace {

using regroup_test::Outcome;
using regroup_test::Redirect;
using regroup_test::RunProgram;

// Each scenario starts the regroup executable as a child process and compares what it wrote, what
// it reported and how it ended with literal expectations. Tables of cases flow through a checking
// helper, which has the program's path put ahead of the arguments and the input handed to
// RunProgram. The tests that need a full device or a broken pipe as standard output call
// RunProgram themselves. Its temporary files are named by process id and fixed suffixes, so runs
// within one test process have to follow one another, as they do here.
Outcome Regroup(std::vector<std::string> arguments, std::string input) {
  // RunProgram passes the first argument to posix_spawn as the path to execute, with no search of
  // PATH, so the program has to come first.
  arguments.insert(arguments.begin(), REGROUP_PROGRAM);
  // The empty path and the -1 descriptor together select capture: with either one set,
  // Outcome::out would stay empty.
  return RunProgram(arguments, Redirect{std::move(input), "", -1, {}});
}

// The tables fill this aggregate by position, so reordering the members would change what the
// cases mean. A case that succeeds quietly can stop after its output.
struct Case {
  const char* name;
  std::vector<std::string> arguments;
  std::string input;
  std::string out;
  // A case that leaves this out still checks that nothing was written to standard error.
  std::string err = "";
  int status = 0;
};

// The expectations don't stop at a mismatch, so one failing case shows its output, messages and
// status together and the cases after it still run. A program that can't be started fails here
// too, since its status stays -1.
void Check(const Case& test) {
  SCOPED_TRACE(test.name);
  const Outcome outcome = Regroup(test.arguments, test.input);
  EXPECT_EQ(outcome.out, test.out);
  EXPECT_EQ(outcome.err, test.err);
  EXPECT_EQ(outcome.status, test.status);
}

// This text is the input of the first case and the expected output of the second, so an edit
// changes both directions. The comma inside "Desk, oak" makes a split that ignores quotes take the
// wrong third field.
const std::string kAmounts =
    "date,item,amount\n"
    "2025-03-01,\"Desk, oak\",1234567.5\n"
    "2025-03-02,Lamp,-89.99\n";

// Both directions and every way of cutting a line into fields; blanks,
// empty fields, line ends and whatever is not selected pass as they came.
TEST(Regroup, RewritesTheSelectedNumbersAndNothingElse) {
  // Several inputs sit on an edge. 0.125 and 0.135 at two digits are ties that go to the even
  // neighbour, 0.12 and 0.14, while half-up takes -0.050 to -0.1, away from zero. 9007199254740993
  // is 2^53 + 1, halfway between two doubles, and reads as ...992. The padded French number has 9
  // code points but 13 bytes, so it gets 3 blanks to reach 12; counted in bytes it would get none.
  const std::vector<Case> cases = {
      {"for people: a CSV column in French, quoted where its comma needs it",
       {"--csv", "--header", "--field=3", "--to=fr_FR.UTF-8", "--digits=2"},
       kAmounts,
       "date,item,amount\n"
       "2025-03-01,\"Desk, oak\",\"1\u202F234\u202F567,50\"\n"
       "2025-03-02,Lamp,\"-89,99\"\n"},
      {"for programs: a German column read back, its quotes gone with its comma",
       {"--csv", "--header", "--field=3", "--from=de_DE.UTF-8"},
       "date,item,amount\n"
       "2025-03-01,\"Desk, oak\",\"1.234.567,5\"\n"
       "2025-03-02,Lamp,\"-89,99\"\n",
       kAmounts},
      {"quoted fields with doubled quotes and line ends inside, passed through",
       {"--csv", "--field=2", "--to=en_US.UTF-8"},
       "\"a \"\"b\"\"\nc\",1234,\"x\"\r\n\"q\",\" 5678 \",\n",
       "\"a \"\"b\"\"\nc\",\"1,234\",\"x\"\r\n\"q\",\" 5,678 \",\n"},
      {"blank-separated fields keep their blanks; CR LF and a last line without an end stay",
       {"--field=2,4-", "--to=en_US.UTF-8"},
       "a  1234\t5678 9012  12345\r\nb 1\n  c 7777 x 1000000",
       "a  1,234\t5678 9,012  12,345\r\nb 1\n  c 7,777 x 1,000,000"},
      {"delimited fields, without quoting, and fields past the line's own",
       {"-d", ";", "--field=-2,5", "--to=de_DE.UTF-8"},
       "1234;5678.25;9999;\n;12\n",
       "1.234;5.678,25;9999;\n;12\n"},
      {"whole lines with blanks around the number",
       {"--whole-line", "--to=en_IN.UTF-8"},
       "  1234567 \n-12345678901\n\n",
       "  12,34,567 \n-12,34,56,78,901\n\n"},
      {"header lines of every input pass as they are",
       {"--header=2", "--to=en_US.UTF-8"},
       "1000\n2000\n3000\n",
       "1000\n2000\n3,000\n"},
      {"lenient reading: other separators, a plus sign, no grouping",
       {"--lenient", "--whole-line", "--from=en_US.UTF-8"},
       "1 234 567\n+42\n1234\n1,234.5\n",
       "1234567\n42\n1234\n1234.5\n"},
      {"integers across 64 bits, signed and unsigned",
       {"--kind=integer", "--to=en_US.UTF-8"},
       "18446744073709551615\n-9223372036854775808\n0\n",
       "18,446,744,073,709,551,615\n-9,223,372,036,854,775,808\n0\n"},
      {"amounts at a scale, rounded and extended",
       {"--scale=3", "--digits=1", "--round=half-up", "--to=en_US.UTF-8"},
       "1234.550\n-0.050\n99999.950\n",
       "1,234.6\n-0.1\n100,000.0\n"},
      {"amounts extended with zeros; ties to even by default",
       {"--digits=2"},
       "12.5\n7\n0.125\n0.135\n",
       "12.50\n7.00\n0.12\n0.14\n"},
      {"explicit separators and group sizes, no locale",
       {"--to-separator=U+202F", "--to-groups=4", "--to-decimal=,", "--from-decimal=,", "--from-separator=."},
       "1.234.567,25\n",
       "123\u202F4567,25\n"},
      {"explicit styles both ways: Indian groups read back",
       {"--from-groups=3,2", "--from-separator=,"},
       "12,34,567\n",
       "1234567\n"},
      {"padding in code points, right and left",
       {"--padding=12", "--to=fr_FR.UTF-8", "--field=1,2"},
       "1234567 -5\n",
       "   1\u202F234\u202F567           -5\n"},
      {"padding to the left", {"--padding=-8", "-d", "|", "--to=en_US.UTF-8"}, "1234|x\n", "1,234   |x\n"},
      {"doubles: the nearest double of any decimal in its shortest digits, or rounded",
       {"--kind=double", "--to=fr_FR.UTF-8"},
       "1234567.5\n0.1000000000000000055511151231257827\n9007199254740993\n",
       "1\u202F234\u202F567,5\n0,1\n9\u202F007\u202F199\u202F254\u202F740\u202F992\n"},
      {"doubles read back from a German spreadsheet, at two digits: the double nearest 1234567.505 is below it",
       {"--kind=double", "--from=de_DE.UTF-8", "--digits=2"},
       "1.234.567,505\n-0,125\n",
       "1234567.50\n-0.12\n"},
      {"an empty input", {"--to=en_US.UTF-8"}, "", ""},
  };
  for (const Case& test : cases) Check(test);
}

// What cannot be read: under fail, the output ends before its line and
// the status is 2; under warn, a message and the field as it was; under
// ignore, the field as it was. Bad options, locales and files.
TEST(Regroup, RefusesWhatItCannotReadAndSaysWhere) {
  const std::string bad = "1000\n2000 1,2,34\n3000\n";
  const std::vector<Case> cases = {
      {"fail: the line, the field and the byte, and nothing after",
       {"--field=-", "--to=en_US.UTF-8"},
       bad,
       "1,000\n",
       "regroup: standard input:2: field 2: cannot read '1,2,34' at byte 2\n",
       2},
      {"warn: the field as it was",
       {"--field=-", "--to=en_US.UTF-8", "--invalid=warn"},
       bad,
       "1,000\n2,000 1,2,34\n3,000\n",
       "regroup: standard input:2: field 2: cannot read '1,2,34' at byte 2; left as it is\n"},
      {"warn: a refused field with blanks around it, as it was",
       {"-d", ",", "--invalid=warn"},
       " x ,1\n",
       " x ,1\n",
       "regroup: standard input:1: field 1: cannot read 'x' at byte 1; left as it is\n"},
      {"ignore: the field as it was, no message",
       {"--field=-", "--to=en_US.UTF-8", "--invalid=ignore"},
       bad,
       "1,000\n2,000 1,2,34\n3,000\n"},
      {"strict reading refuses what the style does not write",
       {"--from=en_US.UTF-8", "--invalid=warn"},
       "1234\n007\n-0\n+5\n",
       "1234\n007\n-0\n+5\n",
       "regroup: standard input:1: field 1: cannot read '1234' at byte 2; left as it is\n"
       "regroup: standard input:2: field 1: cannot read '007' at byte 2; left as it is\n"
       "regroup: standard input:3: field 1: cannot read '-0' at byte 1; left as it is\n"
       "regroup: standard input:4: field 1: cannot read '+5' at byte 1; left as it is\n"},
      {"bytes that are not UTF-8, shown as bytes",
       {"--invalid=warn"},
       "12\xE2\x80\n\xFF\x31\n",
       "12\xE2\x80\n\xFF\x31\n",
       "regroup: standard input:1: field 1: cannot read '12\\xE2\\x80' at byte 3; left as it is\n"
       "regroup: standard input:2: field 1: cannot read '\\xFF1' at byte 1; left as it is\n"},
      {"beyond 64 bits",
       {"--kind=integer"},
       "18446744073709551616\n",
       "",
       "regroup: standard input:1: field 1: '18446744073709551616' is beyond 64 bits\n",
       2},
      {"beyond the largest double",
       {"--kind=double"},
       "1" + std::string(400, '0') + "\n",
       "",
       "regroup: standard input:1: field 1: '1" + std::string(79, '0') + "...' is beyond the largest double\n",
       2},
      {"more fraction digits than an amount holds",
       {},
       "0.1234567890123456789\n",
       "",
       "regroup: standard input:1: field 1: '0.1234567890123456789' has more than 18 fraction digits\n",
       2},
      {"extended past 64 bits",
       {"--digits=18"},
       "1000\n",
       "",
       "regroup: standard input:1: field 1: '1000' is beyond 64 bits at the fraction digits written\n",
       2},
      {"a fraction where integers are read",
       {"--kind=integer"},
       "1.5\n",
       "",
       "regroup: standard input:1: field 1: cannot read '1.5' at byte 2\n",
       2},
      {"a CSV field after a multi-line record, with text after its closing quote",
       {"--csv", "--field=2"},
       "\"a\nb\",1\nx,\"2\"3\n",
       "\"a\nb\",1\n",
       "regroup: standard input:3: field 2: a quoted field with no closing quote, or text after it\n",
       2},
      {"an unknown locale",
       {"--to=xx_NOWHERE.UTF-8"},
       "1\n",
       "",
       "regroup: locale \"xx_NOWHERE.UTF-8\": not installed\n",
       1},
      {"a bad option",
       {"--padding=x"},
       "1\n",
       "",
       "regroup: invalid padding (a width from -1000 to 1000, not 0): 'x'\n"
       "Try 'regroup --help' for more information.\n",
       1},
      {"an unknown option",
       {"--grouped"},
       "1\n",
       "",
       "regroup: unrecognized option '--grouped'\nTry 'regroup --help' for more information.\n",
       1},
      {"options that do not go together",
       {"--whole-line", "--csv"},
       "1\n",
       "",
       "regroup: --whole-line takes no --field, --delimiter or --csv\nTry 'regroup --help' for more information.\n",
       1},
      {"an input that cannot be opened, the others still read",
       {"--to=en_US.UTF-8", "/nonexistent/input", "-"},
       "1000\n",
       "1,000\n",
       "regroup: /nonexistent/input: No such file or directory\n",
       1},
      {"an input that is a folder", {"/"}, "", "", "regroup: /: Is a directory\n", 1},
  };
  for (const Case& test : cases) Check(test);
}

// Lines that are each one integer are read as a column, many at once; a
// line among them that is something else (a decimal, two fields, a CR LF,
// an empty line, a number past INT64_MAX, a refusal) goes through the
// record loop, and the output, messages and line numbers are those of one
// line at a time, across more lines than one column takes.
TEST(Regroup, IntegerLinesAmongOtherLinesReadAsOneAtATime) {
  // Works out the expected en_US form independently of the program: a comma goes before a digit
  // when the digits left, that one included, are a multiple of three. For "-1234567" that is
  // before the 2 (six left) and before the 5 (three left), giving "-1,234,567".
  const auto grouped = [](const std::string& digits) {
    // The sign is stepped over so that the first digit never gets a comma. Otherwise "-123456",
    // with six digits after the sign, would become "-,123,456".
    const std::size_t first = digits[0] == '-' ? 1 : 0;
    std::string text = digits.substr(0, first);
    for (std::size_t at = first; at < digits.size(); ++at) {
      if (at > first && (digits.size() - at) % 3 == 0) text += ',';
      text += digits[at];
    }
    return text;
  };
  std::string input;
  std::string out;
  std::string err;
  for (int line = 1; line <= 700; ++line) {
    std::string text = std::to_string((line % 2 == 0 ? -1 : 1) * static_cast<long long>(line) * 7919LL * 104729LL);
    // Computed for each line first; a special line below has to replace both strings, or its input
    // and its expectation would disagree.
    std::string written = grouped(text) + "\n";
    if (line == 100) {
      text = "12345.5";
      written = "12,345.5\n";
    } else if (line == 257) {
      // Without --field only the first field is rewritten, so 5678 stays ungrouped.
      text = "1234 5678";
      written = "1,234 5678\n";
    } else if (line == 300) {
      // The LF added at the end of the loop turns this into a CR LF line end.
      text = "98765\r";
      written = "98,765\r\n";
    } else if (line == 400) {
      text = "";
      written = "\n";
    } else if (line == 513) {
      // Above INT64_MAX but below 2^64, so it is still grouped and not refused.
      text = "12345678901234567890";
      written = "12,345,678,901,234,567,890\n";
    } else if (line == 514) {
      // Directly after the oversized number, so two exceptional lines in a row are covered as
      // well.
      text = "-0";
      written = "-0\n";
      // The only message expected from all 700 lines, so it also shows that the line count stayed
      // right across the earlier exceptions.
      err = "regroup: standard input:514: field 1: cannot read '-0' at byte 1; left as it is\n";
    }
    input += text + "\n";
    out += written;
  }
  Check({"one at a time", {"--to=en_US.UTF-8", "--invalid=warn"}, input, out, err});
  // The width is a minimum: 12345 takes six characters once grouped and is not cut to four.
  Check({"padded", {"--to=en_US.UTF-8", "--padding=-4"}, "1\n22\n12345\n", "1   \n22  \n12,345\n"});
  Check({"after a header, and a last line without its line end",
         {"--to=en_US.UTF-8", "--header=2"},
         "1000\n2000\n3000\n4000",
         "1000\n2000\n3,000\n4,000"});
  // Under --invalid=fail the lines before the refused one are written, and
  // none after it.
  const std::size_t written = out.find("-0\n");
  Check({"stopped at a refusal",
         {"--to=en_US.UTF-8"},
         input,
         out.substr(0, written),
         "regroup: standard input:514: field 1: cannot read '-0' at byte 1\n",
         2});
}

TEST(Regroup, RefusesALineLongerThanItsBound) {
  // A number field after a megabyte of blanks: no record is held whole
  // past the bound, and the lines before it are written.
  std::string input = "1000\n";
  // 2^20 blanks and the 5 make a line of 1048577 bytes, one more than the bound.
  input.append(std::size_t{1} << 20, ' ');
  input += "5\n";
  const Outcome outcome = Regroup({"--to=en_US.UTF-8"}, input);
  EXPECT_EQ(outcome.out, "1,000\n");
  EXPECT_EQ(outcome.err,
            "regroup: standard input:2: a line longer than 1048576 bytes; nothing of it or after it is written\n");
  // A line past the bound ends with status 1, unlike a value that can't be read, which gives 2.
  EXPECT_EQ(outcome.status, 1);
}

TEST(Regroup, ReportsAFullDiskAndEndsAtAClosedPipe) {
  const std::string input = "1234\n";
  // /dev/full opens normally and fails each write with ENOSPC. Because an output path is given,
  // RunProgram neither reads it back nor removes it.
  const Outcome full = RunProgram({REGROUP_PROGRAM, "--to=en_US.UTF-8"}, Redirect{input, "/dev/full", -1, {}});
  EXPECT_EQ(full.err, "regroup: write error: No space left on device\n");
  EXPECT_EQ(full.status, 1);

  int ends[2];
  // Fatal on failure, since the descriptors used below would otherwise be uninitialized.
  ASSERT_EQ(pipe(ends), 0);
  // Closed before any child starts, so no process holds a read end and the first write is certain
  // to find the pipe broken.
  close(ends[0]);
  // Killed by SIGPIPE, as cat is, where the signal is left as it comes.
  const Outcome killed = RunProgram({REGROUP_PROGRAM}, Redirect{input, "", ends[1], {}});
  // The signal is checked instead of the status, which stays -1 for a program ended by a signal.
  EXPECT_EQ(killed.signal, SIGPIPE);
  EXPECT_EQ(killed.err, "");
  // Where the signal is ignored (and the ignoring inherited), the write
  // error with its reason.
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  const Outcome ignored = RunProgram({REGROUP_PROGRAM}, Redirect{input, "", ends[1], {}});
  // Put back right after the run, because the disposition belongs to the whole test process and
  // later children would inherit it.
  std::signal(SIGPIPE, previous);
  // Kept open until here because both runs duplicate this end onto the child's standard output.
  close(ends[1]);
  EXPECT_EQ(ignored.err, "regroup: write error: Broken pipe\n");
  EXPECT_EQ(ignored.status, 1);
}

// Looks for one example of each direction instead of comparing the whole text, so the help can be
// reworded as long as both examples stay.
TEST(Regroup, HelpShowsBothDirections) {
  const Outcome outcome = Regroup({"--help"}, "");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_NE(outcome.out.find("--to=fr_FR.UTF-8"), std::string::npos);
  EXPECT_NE(outcome.out.find("--from=de_DE.UTF-8"), std::string::npos);
}

}  // namespace

// regroup: numbers in text streams and CSV columns rewritten from one
// locale's grouped form to another's. See README.md beside this file.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>

#include <grouping/locale_error.h>
#include <grouping/style_error.h>
#include <grouping/version.h>

#include "filter.h"
#include "number_rewriter.h"
#include "options.h"
#include "streams.h"
#include "style_request.h"

namespace {

constexpr const char* kProgram = "regroup";

// Carries the filter's messages to standard error under the program's name, so that standard
// output holds nothing but the rewritten stream.
class StandardError final : public regroup::Reporter {
 public:
  void Report(const std::string& message) override { std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str()); }
};

// Text for standard output outside the stream (--help, --version), with
// its errors reported as the stream's are.
int WriteAndExit(const char* text) {
  // fputs may do no more than fill stdio's buffer, so a full disk can first show at the flush;
  // both results are tested.
  if (std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "%s: write error: %s\n", kProgram, std::strerror(errno));
    return 1;
  }
  return 0;
}

// Returns the exit status. Both styles are resolved before a file is opened, so an unknown locale
// ends the run with no output written.
int Run(int argc, char** argv) {
  const regroup::CommandLine line = regroup::ReadCommandLine(argc, argv);
  if (!line.error.empty()) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", kProgram, line.error.c_str(), kProgram);
    return 1;
  }
  const regroup::Options& options = line.options;
  if (options.help) return WriteAndExit(regroup::UsageText());
  if (options.version) return WriteAndExit("regroup (grouping) " GROUPING_VERSION "\n");

  // Declared outside the try block because the rewriter has to outlive it; the two styles are
  // needed only to build it.
  std::unique_ptr<regroup::NumberRewriter> rewriter;
  try {
    const grouping::Style from = regroup::StyleFor(options.from);
    const grouping::Style to = regroup::StyleFor(options.to);
    rewriter = std::make_unique<regroup::NumberRewriter>(from, options.mode, to, options.conversion);
  } catch (const grouping::LocaleError& error) {
    std::fprintf(stderr, "%s: %s\n", kProgram, error.what());
    return 1;
  } catch (const grouping::StyleError& error) {
    std::fprintf(stderr, "%s: %s\n", kProgram, error.what());
    return 1;
  }

  StandardError reporter;
  regroup::FdSink sink(STDOUT_FILENO);
  regroup::OutputBuffer out(sink);
  regroup::Filter filter(options.layout, *rewriter, reporter);
  const auto writeFailed = [&out] {
    std::fprintf(stderr, "%s: write error: %s\n", kProgram, std::strerror(out.Error()));
    return 1;
  };

  // Once 1, it stays 1: a file that cannot be opened or read does not stop the later ones, but the
  // run still ends in failure.
  int status = 0;
  std::vector<std::string> files = options.files;
  if (files.empty()) files.emplace_back("-");
  for (const std::string& file : files) {
    const bool standardInput = file == "-";
    const int fd = standardInput ? STDIN_FILENO : open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      std::fprintf(stderr, "%s: %s: %s\n", kProgram, file.c_str(), std::strerror(errno));
      status = 1;
      continue;
    }
    regroup::FdSource source(fd);
    const regroup::RunEnd end = filter.Run(source, standardInput ? "standard input" : file, out);
    // Closed ahead of the switch, whose early returns would otherwise skip it. Standard input
    // stays open, as "-" may be named again. A write error is taken from out.Error(), so a change
    // of errno here does no harm.
    if (!standardInput) close(fd);
    switch (end) {
      case regroup::RunEnd::Done: break;
      case regroup::RunEnd::ReadError: status = 1; break;
      case regroup::RunEnd::WriteError: return writeFailed();
      // The lines before the one at fault are still delivered. Status 2 replaces a 1 left by an
      // earlier file, unless the flush fails, which gives 1.
      case regroup::RunEnd::Invalid: return out.Flush() ? 2 : writeFailed();
      case regroup::RunEnd::LineTooLong: return out.Flush() ? 1 : writeFailed();
    }
  }
  if (!out.Flush()) return writeFailed();
  // As the coreutils do: a failure that only closing reports is a write
  // error too.
  if (close(STDOUT_FILENO) != 0 && errno != EBADF) {
    std::fprintf(stderr, "%s: write error: %s\n", kProgram, std::strerror(errno));
    return 1;
  }
  return status;
}

}  // namespace

// Turns whatever escapes Run into a message and status 1. bad_alloc derives from std::exception,
// so its handler has to come first.
int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%s: memory exhausted\n", kProgram);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", kProgram, error.what());
  } catch (...) {
    std::fprintf(stderr, "%s: unexpected error\n", kProgram);
  }
  return 1;
}

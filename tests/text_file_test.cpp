// The standard output text file, with descriptor 1 swapped for a pipe, a
// regular file, a terminal or nothing at all.
#include "runtime/text_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "runtime/failure.h"
#include "runtime/os.h"

namespace {

// Puts `target` on descriptor 1 for one test and restarts the text file on it.
class StdOutRedirect {
 public:
  // The initializer duplicates descriptor 1 before the body replaces it. Text still held by stdio
  // is flushed before the swap, because afterwards it would land in the test's target.
  explicit StdOutRedirect(int target) : saved_(dup(STDOUT_FILENO)) {
    std::fflush(stdout);
    if (target >= 0) {
      dup2(target, STDOUT_FILENO);
    } else {
      close(STDOUT_FILENO);
    }
    char name[] = "test";
    char* argv[] = {name, nullptr};
    rt::os::StartUp(1, argv);
    rt::testing::ResetStdOut();
  }
  StdOutRedirect(const StdOutRedirect&) = delete;
  StdOutRedirect& operator=(const StdOutRedirect&) = delete;
  ~StdOutRedirect() {
    // The text file is reset while descriptor 1 is still the target; only then does the saved
    // descriptor return, and the runtime starts up again on it.
    rt::testing::ResetStdOut();
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
    char name[] = "test";
    char* argv[] = {name, nullptr};
    rt::os::StartUp(1, argv);
  }

 private:
  // Owned duplicate of the original descriptor 1, closed once that is restored; a copied object
  // would close it twice.
  int saved_;
};

// Reads until nothing more comes: read gives 0 at the end of a file and -1 on an empty
// non-blocking descriptor. A blocking pipe with an open writer would hang here.
std::string ReadAvailable(int fd) {
  std::string bytes;
  char buffer[512];
  ssize_t n = 0;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(n));
  return bytes;
}

const rt::Text kLine = rt::Text::FromUnits(u"0123456789");  // 10 bytes in any code page

TEST(StdOutFile, PipeGetsBytesOnlyWhenTheBufferFillsOrAtTheFinalFlush) {
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_NONBLOCK), 0);
  {
    StdOutRedirect redirect(fds[1]);
    rt::WriteText(kLine);
    rt::WriteInteger(-42);
    rt::WriteLineEnd();
    rt::CheckInOut();
    EXPECT_EQ(ReadAvailable(fds[0]), "") << "a pipe is not flushed at a line end";
    for (int i = 0; i < 12; ++i) rt::WriteText(kLine);  // 15 + 120 bytes: one full buffer
    // 10 + 3 + 2 bytes came before the loop, so 135 are written in all. They must fill the buffer
    // exactly once, which needs a size from 68 to 135.
    EXPECT_EQ(ReadAvailable(fds[0]).size(), rt::kStdOutBufferSize);
    rt::FlushStdOutQuietly();
    EXPECT_EQ(ReadAvailable(fds[0]).size(), 15u + 120u - rt::kStdOutBufferSize);
  }
  close(fds[0]);
  close(fds[1]);
}

TEST(StdOutFile, TerminalGetsEveryLineAtItsEnd) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  termios raw{};
  tcgetattr(terminal, &raw);
  // Raw mode turns off output processing, which could otherwise expand the line feed and deliver
  // \r\r\n.
  cfmakeraw(&raw);
  tcsetattr(terminal, TCSANOW, &raw);
  fcntl(master, F_SETFL, O_NONBLOCK);
  {
    StdOutRedirect redirect(terminal);
    rt::WriteText(kLine);
    EXPECT_EQ(ReadAvailable(master), "");
    rt::WriteLineEnd();
    rt::CheckInOut();
    usleep(20000);
    EXPECT_EQ(ReadAvailable(master), "0123456789\r\n");
  }
  close(terminal);
  close(master);
}

TEST(StdOutFile, ClosedDescriptorFailsTheOpenWith105AtTheLineCheck) {
  StdOutRedirect redirect(-1);
  // These calls raise nothing themselves; the failed open stays pending until CheckInOut throws
  // it.
  rt::WriteText(kLine);
  rt::WriteInteger(1);
  rt::WriteLineEnd();
  try {
    rt::CheckInOut();
    FAIL() << "no failure raised";
  } catch (const rt::EInOutError& failure) {
    EXPECT_EQ(failure.ErrorCode, 105);
  }
  EXPECT_EQ(rt::InOutResult(), 0) << "the check resets the result";
}

TEST(StdOutFile, FailedWriteDropsTheBufferAndSkipsTheRestOfTheLine) {
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  {
    StdOutRedirect redirect(full);
    rt::WriteText(kLine);
    rt::WriteLineEnd();  // a character device: flushed here, and refused
    // Reading the result must not clear it, since the check below still has to raise.
    EXPECT_EQ(rt::InOutResult(), 101);
    rt::WriteText(kLine);
    EXPECT_THROW(rt::CheckInOut(), rt::EInOutError);
  }
  close(full);
}

TEST(StdOutFile, RegularFileReceivesEverythingAtTheFinalFlush) {
  char path[] = "/tmp/text_file_test_XXXXXX";
  const int file = mkstemp(path);
  ASSERT_GE(file, 0);
  {
    StdOutRedirect redirect(file);
    rt::WriteText(kLine);
    rt::WriteLineEnd();
    rt::WriteInteger(-2147483647 - 1);
    rt::WriteLineEnd();
    rt::CheckInOut();
    rt::FlushStdOutQuietly();
  }
  // The duplicate on descriptor 1 shares its offset with this one, which now stands at 25, after
  // 12 + 13 bytes; without the seek the read would find nothing.
  lseek(file, 0, SEEK_SET);
  EXPECT_EQ(ReadAvailable(file), "0123456789\r\n-2147483648\r\n");
  close(file);
  unlink(path);
}

}  // namespace

// The standard output text file, with descriptor 1 swapped for a pipe, a
// regular file, a terminal or nothing at all. While descriptor 1 is swapped,
// a failed assertion's message would go where the test's own output goes, so
// each test records what it sees inside the swap and asserts after it.
#include "runtime/std_out_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "runtime/failure.h"
#include "runtime/os.h"

namespace {

// Puts `target` on descriptor 1 for one scope and restarts the text file on it.
class StdOutRedirect {
 public:
  explicit StdOutRedirect(int target) : saved_(dup(STDOUT_FILENO)) {
    std::fflush(stdout);
    if (target >= 0) {
      dup2(target, STDOUT_FILENO);
    } else {
      close(STDOUT_FILENO);
    }
    StartUp();
  }
  StdOutRedirect(const StdOutRedirect&) = delete;
  StdOutRedirect& operator=(const StdOutRedirect&) = delete;
  ~StdOutRedirect() {
    rt::testing::ResetStdOut();
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
    StartUp();
  }

 private:
  static void StartUp() {
    char name[] = "test";
    char* argv[] = {name, nullptr};
    rt::os::StartUp(1, argv);
    rt::testing::ResetStdOut();
  }
  int saved_;
};

// What a non-blocking descriptor holds right now.
std::string ReadAvailable(int fd) {
  std::string bytes;
  char buffer[512];
  ssize_t n = 0;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(n));
  return bytes;
}

// Waits up to a second for bytes to arrive, then reads what is there.
std::string ReadArriving(int fd) {
  pollfd ready{fd, POLLIN, 0};
  poll(&ready, 1, 1000);
  return ReadAvailable(fd);
}

const rt::Text kLine = rt::Text::FromUnits(u"0123456789");  // 10 bytes in any code page

TEST(StdOutFile, PipeGetsBytesOnlyWhenTheBufferFillsOrAtTheFinalFlush) {
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_NONBLOCK), 0);
  std::string afterLineEnd;
  std::string afterFullBuffer;
  std::string afterFlush;
  std::int32_t flushResult = -1;
  {
    StdOutRedirect redirect(fds[1]);
    rt::WriteText(kLine);
    rt::WriteInteger(-42);
    rt::WriteLineEnd();
    rt::CheckInOut();
    afterLineEnd = ReadAvailable(fds[0]);
    for (int i = 0; i < 12; ++i) rt::WriteText(kLine);  // 15 + 120 bytes: one full buffer
    afterFullBuffer = ReadAvailable(fds[0]);
    flushResult = rt::FlushStdOut();
    afterFlush = ReadAvailable(fds[0]);
  }
  close(fds[0]);
  close(fds[1]);
  EXPECT_EQ(afterLineEnd, "") << "a pipe is not flushed at a line end";
  // The buffer holds 128 bytes: the first 128 of the 135 leave when it fills.
  std::string tens;
  for (int i = 0; i < 11; ++i) tens += "0123456789";
  EXPECT_EQ(afterFullBuffer, "0123456789-42\r\n" + tens + "012");
  EXPECT_EQ(flushResult, 0);
  EXPECT_EQ(afterFlush, "3456789");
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
  cfmakeraw(&raw);
  tcsetattr(terminal, TCSANOW, &raw);
  fcntl(master, F_SETFL, O_NONBLOCK);
  std::string beforeLineEnd;
  std::string afterLineEnd;
  {
    StdOutRedirect redirect(terminal);
    rt::WriteText(kLine);
    beforeLineEnd = ReadAvailable(master);
    rt::WriteLineEnd();
    rt::CheckInOut();
    afterLineEnd = ReadArriving(master);
  }
  close(terminal);
  close(master);
  EXPECT_EQ(beforeLineEnd, "");
  EXPECT_EQ(afterLineEnd, "0123456789\r\n");
}

TEST(StdOutFile, ClosedDescriptorFailsTheOpenWith105AtTheLineCheck) {
  std::int32_t errorCode = 0;
  std::int32_t resultAfterCheck = -1;
  {
    StdOutRedirect redirect(-1);
    rt::WriteText(kLine);
    rt::WriteInteger(1);
    rt::WriteLineEnd();
    try {
      rt::CheckInOut();
    } catch (const rt::EInOutError& failure) {
      errorCode = failure.ErrorCode;
    }
    resultAfterCheck = rt::InOutResult();
  }
  EXPECT_EQ(errorCode, 105);
  EXPECT_EQ(resultAfterCheck, 0) << "the check resets the result";
}

TEST(StdOutFile, FailedWriteDropsTheBufferAndSkipsTheRestOfTheLine) {
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  std::int32_t resultAtLineEnd = 0;
  bool raised = false;
  std::int32_t finalFlush = -1;
  {
    StdOutRedirect redirect(full);
    rt::WriteText(kLine);
    rt::WriteLineEnd();  // a character device: flushed here, and refused
    resultAtLineEnd = rt::InOutResult();
    rt::WriteText(kLine);
    try {
      rt::CheckInOut();
    } catch (const rt::EInOutError&) {
      raised = true;
    }
    finalFlush = rt::FlushStdOut();
  }
  close(full);
  EXPECT_EQ(resultAtLineEnd, 101);
  EXPECT_TRUE(raised);
  EXPECT_EQ(finalFlush, 0) << "nothing was buffered after the failure";
}

TEST(StdOutFile, RegularFileReceivesEverythingAtTheFinalFlush) {
  char path[] = "/tmp/std_out_file_test_XXXXXX";
  const int file = mkstemp(path);
  ASSERT_GE(file, 0);
  std::int32_t flushResult = -1;
  {
    StdOutRedirect redirect(file);
    rt::WriteText(kLine);
    rt::WriteLineEnd();
    rt::WriteInteger(-2147483647 - 1);
    rt::WriteLineEnd();
    rt::CheckInOut();
    flushResult = rt::FlushStdOut();
  }
  lseek(file, 0, SEEK_SET);
  EXPECT_EQ(ReadAvailable(file), "0123456789\r\n-2147483648\r\n");
  EXPECT_EQ(flushResult, 0);
  close(file);
  unlink(path);
}

TEST(StdOutFile, FailedFinalFlushGivesItsIOResult) {
  // A descriptor open for reading only refuses every write.
  const int readOnly = open("/dev/null", O_RDONLY);
  ASSERT_GE(readOnly, 0);
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  std::int32_t flushResult = 0;
  {
    // A pipe, so nothing leaves before the final flush; then descriptor 1
    // becomes the read-only one underneath the open file.
    StdOutRedirect redirect(pipeFds[1]);
    rt::WriteText(kLine);
    rt::WriteLineEnd();
    rt::CheckInOut();
    dup2(readOnly, STDOUT_FILENO);
    flushResult = rt::FlushStdOut();
  }
  close(readOnly);
  close(pipeFds[0]);
  close(pipeFds[1]);
  EXPECT_EQ(flushResult, 5) << "EBADF on an open descriptor reads as access denied";
}

}  // namespace

// Every errno the README names, with the I/O result and so the message it
// must read as, and errors without a message of their own.
#include "runtime/errno_result.h"

#include <errno.h>
#include <gtest/gtest.h>

#include "runtime/failure.h"

namespace {

struct ErrnoCase {
  int error;
  std::int32_t result;
};

TEST(ErrnoResult, EachNamedErrorReadsAsItsMessage) {
  const ErrnoCase cases[] = {
      {ENOENT, rt::kIOFileNotFound},
      {ENOTDIR, rt::kIOPathNotFound},
      {EMFILE, rt::kIOTooManyOpenFiles},
      {ENFILE, rt::kIOTooManyOpenFiles},
      {EACCES, rt::kIOAccessDenied},
      {EPERM, rt::kIOAccessDenied},
      {EBADF, rt::kIOAccessDenied},
      {ENOSPC, rt::kIODiskFull},
      {EDQUOT, rt::kIODiskFull},
      {EFBIG, rt::kIODiskFull},
      // Without a message of their own: above every code that has one.
      {EPIPE, 1032},
      {EAGAIN, 1000 + EAGAIN},
      {EIO, 1000 + EIO},
      {4095, 5095},
  };
  for (const ErrnoCase& c : cases) EXPECT_EQ(rt::os::InOutResultOfErrno(c.error), c.result) << "errno " << c.error;
}

}  // namespace

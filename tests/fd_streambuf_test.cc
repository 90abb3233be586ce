// The descriptor-backed stream buffers: data passes through unchanged in
// both directions, and a failing descriptor leaves its errno behind.

#include "fd_streambuf.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <istream>
#include <iterator>
#include <ostream>

#include "program_runner.h"

namespace {

// More than a few buffers' worth, with every byte value in it.
std::string sample() {
  std::string data;
  for (int i = 0; i < 3 * 4096 + 17; ++i) data += static_cast<char>(i * 7 % 256);
  return data;
}

TEST(FdStreambufTest, RoundTripThroughAFile) {
  ScratchDir scratch;
  const std::string path = scratch.file("data");
  const std::string data = sample();
  {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    FdOutBuf buffer(fd);
    std::ostream out(&buffer);
    out << data << std::flush;
    EXPECT_TRUE(out.good());
    EXPECT_EQ(buffer.error(), 0);
    close(fd);
  }
  EXPECT_EQ(readFile(path), data);

  const int fd = open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  FdInBuf buffer(fd);
  std::istream in(&buffer);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), data);
  EXPECT_EQ(in.get(), std::char_traits<char>::eof());
  EXPECT_EQ(buffer.error(), 0);
  close(fd);
}

TEST(FdStreambufTest, FailuresKeepTheirErrno) {
  ScratchDir scratch;
  const std::string path = scratch.file("data");
  writeFile(path, "some text");
  const int readOnly = open(path.c_str(), O_RDONLY);
  const int writeOnly = open(path.c_str(), O_WRONLY);
  ASSERT_GE(readOnly, 0);
  ASSERT_GE(writeOnly, 0);

  FdOutBuf outBuffer(readOnly);
  std::ostream out(&outBuffer);
  out << sample();  // fills the buffer, so the failure shows before any flush
  EXPECT_TRUE(out.bad());
  EXPECT_EQ(outBuffer.error(), EBADF);

  FdInBuf inBuffer(writeOnly);
  std::istream in(&inBuffer);
  char c = 0;
  EXPECT_FALSE(in >> c);
  EXPECT_EQ(inBuffer.error(), EBADF);
  close(readOnly);
  close(writeOnly);
}

}  // namespace

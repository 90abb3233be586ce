// The descriptor-backed stream buffers: data passes through unchanged in
// both directions, and a failing descriptor leaves its errno behind.

#include "fd_streambuf.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <istream>
#include <iterator>
#include <ostream>
#include <thread>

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

// A non-blocking socket with small buffers and a slow reader takes only part
// of a full buffer now and then, and has no room at all at other times: the
// stream must carry on from the exact byte where each write stopped.
TEST(FdStreambufTest, ShortWritesOnANonBlockingSocketLoseNothing) {
  int ends[2];
  ASSERT_TRUE(smallSocketPair(ends));
  setNonBlocking(ends[1]);

  std::string data;
  for (int i = 0; i < 64; ++i) data += sample();
  std::string received;
  std::thread reader([&] {
    char chunk[1000];
    ssize_t n = 0;
    for (int reads = 1; (n = read(ends[0], chunk, sizeof chunk)) > 0; ++reads) {
      received.append(chunk, static_cast<std::size_t>(n));
      if (reads % 16 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  {
    FdOutBuf buffer(ends[1]);
    std::ostream out(&buffer);
    out << data << std::flush;
    EXPECT_TRUE(out.good());
    EXPECT_EQ(buffer.error(), 0);
    close(ends[1]);
  }
  reader.join();
  close(ends[0]);
  ASSERT_EQ(received.size(), data.size());
  EXPECT_TRUE(received == data) << "same length, different bytes";
}

}  // namespace

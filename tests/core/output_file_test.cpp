// Output files: the destination changes only when every byte got there, a link is never
// written through, and every failure names the path and the system's reason.
#include "core/output_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/temp_dir.h"

namespace bv {
namespace {

using test::TempDir;

std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::size_t entries(const std::filesystem::path& folder) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

TEST(OutputFile, TheDestinationKeepsItsOldBytesUntilFinished) {
  TempDir dir;
  const auto path = dir.write("report.xml", "old");
  Result<OutputFile> file = OutputFile::create(path);
  ASSERT_TRUE(file) << to_text(file.problem());
  file->write("new ");
  file->write("bytes");
  EXPECT_EQ(slurp(path), "old");
  ASSERT_TRUE(file->finish());
  EXPECT_EQ(slurp(path), "new bytes");
  EXPECT_EQ(entries(dir.path()), 1U) << "no temporary file stays";
}

TEST(OutputFile, AnUnfinishedFileLeavesNothingBehind) {
  TempDir dir;
  {
    Result<OutputFile> file = OutputFile::create(dir.path() / "run.log");
    ASSERT_TRUE(file);
    file->write("half");
  }
  EXPECT_EQ(entries(dir.path()), 0U);
}

// A link planted where the file goes is replaced; its target is neither truncated nor written.
TEST(OutputFile, ALinkAtTheDestinationIsReplacedNotFollowed) {
  TempDir dir;
  const auto target = dir.write("precious.txt", "keep me");
  const auto path = dir.path() / "shot.actual.png";
  std::filesystem::create_symlink(target, path);
  ASSERT_TRUE(write_output_file(path, "png bytes"));
  EXPECT_EQ(slurp(target), "keep me");
  EXPECT_FALSE(std::filesystem::is_symlink(path));
  EXPECT_EQ(slurp(path), "png bytes");
}

TEST(OutputFile, KeepRefusesAnExistingName) {
  TempDir dir;
  const auto path = dir.write("sheet-1.txt", "first");
  const Result<> written = write_output_file(path, "second", OutputFile::Existing::keep);
  ASSERT_FALSE(written);
  EXPECT_NE(written.problem().what.find("File exists"), std::string::npos);
  EXPECT_EQ(slurp(path), "first");
  ASSERT_TRUE(write_output_file(dir.path() / "sheet-2.txt", "x", OutputFile::Existing::keep));
  EXPECT_EQ(entries(dir.path()), 2U);
}

struct Unwritable {
  const char* name;
  const char* path;  // inside the test's folder
  const char* reason;
};

class OutputFileUnwritable : public ::testing::TestWithParam<Unwritable> {};

TEST_P(OutputFileUnwritable, IsReportedWithThePathAndTheReason) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "folder");
  dir.write("file", "");
  const auto path = dir.path() / GetParam().path;
  const Result<OutputFile> file = OutputFile::create(path);
  ASSERT_FALSE(file);
  EXPECT_EQ(file.problem().what, "cannot write \"" + path.string() + "\": " + GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, OutputFileUnwritable,
    ::testing::Values(Unwritable{"NoFolder", "none/out.xml", "No such file or directory"},
                      Unwritable{"AFolder", "folder", "Is a directory"},
                      Unwritable{"InsideAFile", "file/out.xml", "Not a directory"}),
    [](const auto& row) { return std::string(row.param.name); });

// The open succeeds, a write fails (the file-size limit): the failure is the result and the old
// file is untouched.
TEST(OutputFile, AFailedWriteIsReportedAndTheOldFileKept) {
  TempDir dir;
  const auto path = dir.write("recording.script", "old");
  Result<OutputFile> file = OutputFile::create(path);
  ASSERT_TRUE(file);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 100;
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);  // EFBIG instead of a signal
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  file->write(std::string(50, 'a'));
  file->write(std::string(500, 'b'));
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_TRUE(file->failed());
  const Result<> finished = file->finish();
  ASSERT_FALSE(finished);
  EXPECT_EQ(finished.problem().what, "cannot write \"" + path.string() + "\": File too large");
  EXPECT_EQ(slurp(path), "old");
  EXPECT_EQ(entries(dir.path()), 1U);
}

// A device is written in place: a private /dev/full (char 1:7) fails every write, which is
// reported, and the device stays. A link to a device outside /dev is a link like any other.
TEST(OutputFile, ADeviceIsWrittenInPlace) {
  TempDir dir;
  const auto device = dir.path() / "full";
  if (::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 7)) != 0) {
    GTEST_SKIP() << "cannot make a device node here (needs root)";
  }
  const Result<> written = write_output_file(device, "bytes");
  ASSERT_FALSE(written);
  EXPECT_EQ(written.problem().what,
            "cannot write \"" + device.string() + "\": No space left on device");
  EXPECT_TRUE(std::filesystem::is_character_file(device));
  const auto link = dir.path() / "shot.png";
  std::filesystem::create_symlink(device, link);
  EXPECT_TRUE(write_output_file(link, "bytes"));
  EXPECT_EQ(slurp(link), "bytes");
  EXPECT_TRUE(std::filesystem::is_character_file(device));
}

TEST(OutputFile, TheSystemsStreamsAreWrittenThroughTheirLinks) {
  EXPECT_TRUE(write_output_file("/dev/null", "bytes"));
  EXPECT_TRUE(write_output_file("/proc/self/fd/" + std::to_string(STDOUT_FILENO), ""));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

}  // namespace
}  // namespace bv

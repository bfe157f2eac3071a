// The share outbox: files only ever created, never through a link, numbering after an earlier
// run's sheets; a folder that cannot take sheets is named before the run.
#include "sim/share_outbox.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "sim/sim_share_service.h"
#include "tests/support/process_output.h"
#include "tests/support/temp_dir.h"

namespace bv {
namespace {

using test::slurp;

// Waits in finish_saving() before returning, so a caller can read the sheet's file or the outbox
// errors straight afterwards.
void share_text(SimShareService& service, const std::string& text) {
  std::unique_ptr<ShareSheet> sheet = service.create_sheet();
  sheet->set_text(text);
  service.show(std::move(sheet), nullptr);
  service.finish_saving();
}

TEST(ShareOutbox, NeverWritesThroughALinkNorOverAnEarlierRunsSheets) {
  test::TempDir dir;
  const auto victim = dir.write("victim.txt", "precious");
  const auto outbox = dir.path() / "outbox";
  std::filesystem::create_directories(outbox);
  // The link takes the first sheet's name. The earlier run must therefore count it as used and
  // write to sheet-0002, and the later run, which finds both names taken, to sheet-0003.
  std::filesystem::create_symlink(victim, outbox / "sheet-0001.json");
  {
    // The inner scope ends the first service before the second one is built, as two separate runs
    // would.
    SimShareService earlier{outbox};
    share_text(earlier, "first run");
  }
  SimShareService later{outbox};
  share_text(later, "second run");
  EXPECT_TRUE(later.take_outbox_errors().empty());
  EXPECT_EQ(slurp(victim), "precious");
  EXPECT_NE(slurp(outbox / "sheet-0002.json").find("first run"), std::string::npos);
  EXPECT_NE(slurp(outbox / "sheet-0003.json").find("second run"), std::string::npos);
}

TEST(ShareOutbox, AFileThatAppearsDuringTheRunIsNotReplacedButReported) {
  test::TempDir dir;
  const auto victim = dir.write("victim.txt", "precious");
  SimShareService service{dir.path() / "outbox"};
  // Made only after the service exists, so the service still picks sheet-0001 and meets the link
  // when it creates the file. The sheet is then reported as an error and the link's target stays
  // untouched.
  std::filesystem::create_symlink(victim, dir.path() / "outbox" / "sheet-0001.json");
  share_text(service, "shared");
  EXPECT_EQ(slurp(victim), "precious");
  const std::vector<std::string> errors = service.take_outbox_errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("sheet-0001.json\": File exists"), std::string::npos) << errors[0];
  EXPECT_EQ(service.outbox_error_count(), 1u);
}

TEST(ShareOutbox, AFolderThatCannotTakeSheetsIsNamed) {
  test::TempDir dir;
  const auto file = dir.write("file.txt", "x");
  struct Row {
    std::filesystem::path folder;
    std::string problem;  // empty: it takes sheets
  };
  // A folder that does not exist yet is usable, even two levels deep. For a path below a plain
  // file, the problem names that file, not the path that was asked about.
  for (const Row& row : {Row{dir.path(), ""}, Row{dir.path() / "new" / "deeper", ""},
                         Row{file, "\"" + file.string() + "\" is not a folder"},
                         Row{file / "inside", "\"" + file.string() + "\" is not a folder"}}) {
    SCOPED_TRACE(row.folder);
    const Result<> usable = check_outbox(row.folder);
    // problem() is read only when the check failed; an empty string stands for success on both
    // sides.
    EXPECT_EQ(usable ? "" : usable.problem().what, row.problem);
  }
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "new"));  // checking makes nothing
}

}  // namespace
}  // namespace bv

// The share command, the store links and the rating prompt's delegate, against the simulated
// share service and a capture that counts its images.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "share/rate_my_app_advanced.h"
#include "share/register_share.h"
#include "share/sharing.h"
#include "sim/sim_share_service.h"
#include "sim/sim_url_opener.h"
#include "tests/support/test_runtime.h"

namespace bv {
namespace {

// Kept apart from the capture that fills it, so a test reads the counts directly. The images are
// held weakly: a strong pointer here would keep each one alive and released() would stay at 0.
struct CaptureRecord {
  int captured = 0;
  int prepared = 0;
  std::vector<std::int64_t> frames;
  std::vector<std::weak_ptr<const Image>> images;  // every one handed out

  // An image counts as released when its last shared owner has let go, which is when its weak
  // pointer expires.
  int released() const {
    return static_cast<int>(std::count_if(images.begin(), images.end(),
                                          [](const auto& image) { return image.expired(); }));
  }
};

class CountingCapture final : public ScreenCapture {
 public:
  // Only the addresses are kept, so the engine and the record must outlive the calls made on this
  // capture.
  CountingCapture(Engine& engine, CaptureRecord& record) : m_engine(&engine), m_record(&record) {}
  void prepare() override { ++m_record->prepared; }
  std::shared_ptr<const Image> capture() override {
    ++m_record->captured;
    m_record->frames.push_back(m_engine->frame());
    // The 8 by 4 size is what the tests later expect as the sheet's image width and height.
    auto image = std::make_shared<Image>(8, 4);
    image->pixels().assign(image->pixels().size(), 0x7f);
    m_record->images.push_back(image);
    return image;
  }

 private:
  Engine* m_engine;
  CaptureRecord* m_record;
};

class SharingTest : public ::testing::Test {
 protected:
  // Members are built in the order they are declared, whatever this list says: the service, then
  // the runtime, then the record, then the capture, which needs the runtime as its engine. The
  // service, declared before the runtime, is also destroyed after it.
  SharingTest() : t(options()), capture(t.runtime(), record) {
    t.runtime().set_share_service(service);
    t.runtime().set_screen_capture(capture);
    register_share(t.registry());
  }
  // Static because the constructor calls it to build the runtime, before the fixture is complete.
  static RuntimeOptions options(std::string platform = "android") {
    RuntimeOptions o;
    o.settings.platform = std::move(platform);
    o.settings.store_host = "apps.example.org";
    return o;
  }

  SimShareService service;
  test::TestRuntime t;
  CaptureRecord record;
  CountingCapture capture;
};

TEST_F(SharingTest, PressesInOneFrameGiveOneSheetPressesInTwoFramesGiveTwo) {
  sharing& share = t.add<sharing>(t.object("Share"));
  // This is frame 1, with nothing pressed. The two presses that follow are served by frame 2 and
  // the later one by frame 3, hence the frames 2 and 3 expected below.
  t.frame(0.02f);
  share.ShareSocialMedia();
  share.ShareSocialMedia();
  t.frame(0.02f);
  EXPECT_EQ(record.captured, 1);
  ASSERT_EQ(service.sheets().size(), 1u);

  share.ShareSocialMedia();
  t.frame(0.02f);
  EXPECT_EQ(record.captured, 2);
  EXPECT_EQ(service.sheets().size(), 2u);
  EXPECT_EQ(record.frames, (std::vector<std::int64_t>{2, 3}));  // captured in the press frame

  const SharedSheet& sheet = service.sheets().back();
  EXPECT_EQ(sheet.text, "Get your Beatvolt App!!!");
  EXPECT_EQ(sheet.url, "https://apps.example.org/store/apps/details?id=com.ostrel.rhythmgrid");
  EXPECT_EQ(sheet.image_width, 8);
  EXPECT_EQ(sheet.image_height, 4);
}

TEST_F(SharingTest, TheCaptureIsPreparedOnceWhenSharingFirstBecomesActive) {
  // The last argument creates the object inactive, so adding the component and running a frame
  // must not prepare anything yet.
  SceneObject& object = t.object("Share", nullptr, false);
  t.add<sharing>(object);
  t.frame(0.02f);
  EXPECT_EQ(record.prepared, 0) << "not while the component is inactive";
  object.set_active(true);
  // No frame runs between activation and this check, so preparing has to happen within set_active
  // itself.
  EXPECT_EQ(record.prepared, 1);
  object.set_active(false);
  object.set_active(true);
  t.frame(0.02f);
  EXPECT_EQ(record.prepared, 1);
  EXPECT_EQ(record.captured, 0) << "preparing captures nothing";
}

TEST_F(SharingTest, ImageIsReleasedOnceItsBytesAreMadeAndTheSheetKeepsTheBytes) {
  sharing& share = t.add<sharing>(t.object("Share"));
  share.ShareSocialMedia();
  t.frame(0.02f);
  EXPECT_EQ(record.captured, 1);
  // Getting the bytes comes before the release check, because the image may be let go only once
  // they have been made from it.
  const std::vector<std::uint8_t>& png = service.sheets().front().png.get();
  EXPECT_EQ(record.released(), 1);         // released with the bytes made...
  EXPECT_TRUE(service.sheet_on_screen());  // ...while the sheet is still open
  // A PNG starts with an 8-byte signature whose second byte is the letter P, so more than 8 bytes
  // means that something follows the signature.
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
}

TEST_F(SharingTest, EveryCompletionLogsClosed) {
  sharing& share = t.add<sharing>(t.object("Share"));
  share.ShareSocialMedia();
  t.frame(0.02f);
  share.ShareSocialMedia();
  t.frame(0.02f);
  // Both sheets are open at once, and each call closes one of them. The third finds none and
  // returns false, so the log holds exactly two entries.
  EXPECT_TRUE(service.user_close());
  EXPECT_TRUE(service.user_close());
  EXPECT_FALSE(service.user_close());  // nothing left on screen
  EXPECT_EQ(t.log, (std::vector<std::string>{"CLOSED", "CLOSED"}));
}

TEST_F(SharingTest, SheetClosedAfterTheComponentIsGoneReachesNothing) {
  sharing& share = t.add<sharing>(t.object("Share"));
  share.ShareSocialMedia();
  t.frame(0.02f);
  // The component goes while its sheet is still open. Closing the sheet afterwards still succeeds,
  // but CLOSED must not be logged, as it is when the component lives.
  t.world().destroy(share);
  t.frame(0.02f);
  EXPECT_TRUE(service.user_close());  // the sheet was on screen and closes
  EXPECT_TRUE(t.log.empty());
}

// The links expected for one platform, in the order of the presses; an empty list means that no
// press opens anything.
struct LinkRow {
  const char* platform;
  std::vector<std::string> opened;
};

TEST(SharingLinksTest, StoreLinksOpenOnAndroidOnlyAndEveryPressOpensAgain) {
  for (const LinkRow& row :
       {LinkRow{"android",
                {"market://details?id=Vantrel+Studios", "market://details?id=Vantrel+Studios",
                 "market://details?id=com.kivamo.dropmix"}},
        LinkRow{"ios", {}}, LinkRow{"desktop", {}}}) {
    SCOPED_TRACE(row.platform);
    // The platform is part of the options the runtime is built from, so each row gets a runtime of
    // its own.
    RuntimeOptions options;
    options.settings.platform = row.platform;
    SimUrlOpener urls;  // outlives the runtime that holds it
    test::TestRuntime t(options);
    t.runtime().set_url_opener(urls);
    register_share(t.registry());
    sharing& share = t.add<sharing>(t.object("Share"));
    // Two presses of the first link and one of the second give three entries on Android, the first
    // two equal: a repeated link is not merged.
    share.RateMyApp();
    share.RateMyApp();
    share.GetMyApp();
    EXPECT_EQ(urls.opened(), row.opened);
    EXPECT_TRUE(t.log.empty());
  }
}

TEST(RatingPromptTest, PromptCarriesTheAppsMessageWhateverTheSettingsHeld) {
  SimShareService service;
  test::TestRuntime t;
  t.runtime().set_share_service(service);
  register_share(t.registry());
  // The message is changed before the component exists and again after the first prompt. Both
  // prompts must still carry the component's own text, so setting it once when the component is
  // added would fail on the second. The title is left as the settings have it.
  service.rating_prompt_settings().message = "Something else";
  service.rating_prompt_settings().title = "Enjoying it?";
  t.add<RateMyAppAdvanced>(t.object("Rate"));

  ASSERT_TRUE(service.show_rating_prompt());
  service.rating_prompt_settings().message = "Changed again";
  ASSERT_TRUE(service.show_rating_prompt());
  ASSERT_EQ(service.prompts().size(), 2u);
  for (const ShownPrompt& prompt : service.prompts()) {
    EXPECT_EQ(prompt.message, "My own localised message");
    EXPECT_EQ(prompt.title, "Enjoying it?");
  }
}

}  // namespace
}  // namespace bv

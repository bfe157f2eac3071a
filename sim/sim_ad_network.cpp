/*
 * Simulates an ad network in memory: handles ask for loads and shows, the user's actions answer
 * them, and a worker finishes the loads and raises events as frames advance. Each ad has a slot
 * found by id, and ads on screen form a stack whose top is the one the user acts on. State changes
 * happen under one mutex; events are raised from worker tasks that do not hold it, so subscribers
 * can call back in. Slots are never erased, which lets late tasks and old handles still find
 * theirs.
 */
#include "sim/sim_ad_network.h"

#include <utility>

namespace bv {

namespace {
// A delay of zero still goes through the worker, so the event comes with the next frame and not
// inside the call that caused it.
constexpr double next_frame = 0.0;
}

SimAdNetwork::SimAdNetwork(NetworkSettings settings)
    : m_link{std::make_shared<SimAdNetwork*>(this)}, m_settings{std::move(settings)} {
  // The rewarded video takes id 1 here, so banners and full-screen ads share the sequence from 2
  // on and no two ads have the same id.
  m_rewarded.ad_id = m_next_ad_id++;
}

// Joining first keeps a task from running while the members go away; only the main loop can call
// a handle after that, and it finds the link gone.
SimAdNetwork::~SimAdNetwork() {
  m_worker.stop();
  m_link.reset();
  // Stored after the join, so no completion still running can publish over it. The video shares
  // this atomic and may be read after the network is gone.
  m_rewarded_readiness->store(AdReadiness::unavailable, std::memory_order_release);
}

void SimAdNetwork::on_frame_start(double frame_time) {
  // Taken without m_mutex: this call waits for due tasks, and completions lock the mutex
  // themselves, so holding it here would deadlock.
  m_worker.advance_to(frame_time);
}

// Only recorded; creating and loading ads does not depend on it.
void SimAdNetwork::initialize(std::string_view app_id) {
  std::scoped_lock lock{m_mutex};
  ++m_record.initialize_count;
  m_record.app_ids.emplace_back(app_id);
}

std::shared_ptr<BannerView> SimAdNetwork::create_banner(std::string_view unit_id, AdSize size,
                                                        AdPosition position) {
  std::scoped_lock lock{m_mutex};
  const std::uint64_t ad_id = m_next_ad_id++;
  auto view = std::make_shared<SimBannerView>(m_link, ad_id);
  m_banners.emplace(
      ad_id,
      BannerSlot{
          .view = view, .unit_id = std::string{unit_id}, .size = size, .position = position});
  return view;
}

std::shared_ptr<FullScreenAd> SimAdNetwork::create_fullscreen(std::string_view unit_id) {
  std::scoped_lock lock{m_mutex};
  const std::uint64_t ad_id = m_next_ad_id++;
  auto ad = std::make_shared<SimFullScreenAd>(m_link, ad_id);
  m_fullscreens.emplace(ad_id, FullScreenSlot{.ad = ad, .unit_id = std::string{unit_id}});
  return ad;
}

// The reference stays good for the network's life because the slot's pointer, once set, is never
// replaced.
RewardedVideo& SimAdNetwork::rewarded_video() {
  std::scoped_lock lock{m_mutex};
  if (!m_rewarded.video) {
    m_rewarded.video = std::make_shared<SimRewardedVideo>(m_link, m_rewarded_readiness);
  }
  return *m_rewarded.video;
}

// --- banner ---

void SimAdNetwork::load_banner(std::uint64_t ad_id, const AdRequest& request) {
  std::scoped_lock lock{m_mutex};
  BannerSlot& slot = m_banners.at(ad_id);
  // Recorded before the destroyed check, so a request on a destroyed banner still shows up in the
  // record though it starts no load.
  record_request_locked(AdFormat::banner, slot.unit_id, request);
  m_record.last_banner_test_devices = request.test_devices;
  if (slot.destroyed) {
    return;
  }
  slot.load = BannerLoad::loading;
  // The capture computes the outcome now, under the lock. If fill is switched off after this call,
  // this load still succeeds; only later ones fail.
  m_worker.schedule(m_settings.latency_seconds, [this, ad_id, outcome = load_outcome_locked()] {
    complete_banner_load(ad_id, outcome);
  });
}

void SimAdNetwork::complete_banner_load(std::uint64_t ad_id, const LoadOutcome& outcome) {
  std::scoped_lock lock{m_mutex};
  BannerSlot& slot = m_banners.at(ad_id);
  // The banner may have been destroyed while the load was under way; its result is then dropped.
  if (!slot.destroyed) {
    slot.load = outcome ? BannerLoad::loaded : BannerLoad::failed;
  }
}

// A load is not required first: the wish is kept in the slot. Shown while loading, a banner reads
// as loading and turns visible once the load succeeds.
void SimAdNetwork::show_banner(std::uint64_t ad_id) {
  std::scoped_lock lock{m_mutex};
  BannerSlot& slot = m_banners.at(ad_id);
  if (slot.destroyed) {
    ++m_record.banner_shows.ignored;
    return;
  }
  ++m_record.banner_shows.shown;
  slot.visibility = BannerVisibility::shown;
}

void SimAdNetwork::hide_banner(std::uint64_t ad_id) {
  std::scoped_lock lock{m_mutex};
  ++m_record.banner_hides;
  BannerSlot& slot = m_banners.at(ad_id);
  if (!slot.destroyed) {
    slot.visibility = BannerVisibility::hidden;
  }
}

void SimAdNetwork::destroy_banner(std::uint64_t ad_id) {
  std::scoped_lock lock{m_mutex};
  ++m_record.banner_destroys;
  // Only marks the slot. Erasing it would make at() throw for a pending completion or a later call
  // through the handle.
  m_banners.at(ad_id).destroyed = true;
}

// Destruction outranks the load, and the load outranks visibility. A visible banner that is loaded
// again reads as loading, then as visible on success or none on failure, with its visibility kept
// throughout.
BannerState SimAdNetwork::banner_state_of(const BannerSlot& slot) {
  if (slot.destroyed) {
    return BannerState::none;
  }
  switch (slot.load) {
    case BannerLoad::none:
    case BannerLoad::failed:
      return BannerState::none;
    case BannerLoad::loading:
      return BannerState::loading;
    case BannerLoad::loaded:
      break;
  }
  switch (slot.visibility) {
    case BannerVisibility::unset:
      return BannerState::loaded;
    case BannerVisibility::shown:
      return BannerState::visible;
    case BannerVisibility::hidden:
      return BannerState::hidden;
  }
  return BannerState::none;
}

// --- full-screen ---

void SimAdNetwork::load_fullscreen(std::uint64_t ad_id, const AdRequest& request) {
  std::scoped_lock lock{m_mutex};
  record_request_locked(AdFormat::fullscreen, m_fullscreens.at(ad_id).unit_id, request);
  m_worker.schedule(m_settings.latency_seconds, [this, ad_id, outcome = load_outcome_locked()] {
    complete_fullscreen_load(ad_id, outcome);
  });
}

// Runs on the worker. The failed ad is copied out under the lock and its event raised after the
// lock is released, since a subscriber may ask for a new load at once and the mutex is not
// recursive. A success raises nothing.
void SimAdNetwork::complete_fullscreen_load(std::uint64_t ad_id, const LoadOutcome& outcome) {
  std::shared_ptr<SimFullScreenAd> failed_ad;
  {
    std::scoped_lock lock{m_mutex};
    FullScreenSlot& slot = m_fullscreens.at(ad_id);
    // A failed load also clears what an earlier load had left ready.
    slot.loaded = outcome.ok();
    if (!outcome) {
      failed_ad = slot.ad;
    }
  }
  if (failed_ad) {
    failed_ad->failed_to_load.raise(AdSender{ad_id}, AdFailedToLoadArgs{outcome.problem().what});
  }
}

bool SimAdNetwork::fullscreen_loaded(std::uint64_t ad_id) const {
  std::scoped_lock lock{m_mutex};
  return m_fullscreens.at(ad_id).loaded;
}

void SimAdNetwork::show_fullscreen(std::uint64_t ad_id) {
  std::scoped_lock lock{m_mutex};
  FullScreenSlot& slot = m_fullscreens.at(ad_id);
  if (!slot.loaded) {
    ++m_record.fullscreen_shows.ignored;
    return;
  }
  ++m_record.fullscreen_shows.shown;
  // A load is good for one show: a second show before another load completes is counted as
  // ignored.
  slot.loaded = false;
  m_on_screen.push_back(OnScreenAd{AdOnScreen::fullscreen, ad_id, slot.unit_id});
  // The lambda holds the ad itself and not this, so raising needs neither the slot nor the mutex.
  m_worker.schedule(next_frame,
                    [ad = slot.ad, ad_id] { ad->opening.raise(AdSender{ad_id}, AdEventArgs{}); });
}

// --- rewarded video ---

void SimAdNetwork::load_rewarded(const AdRequest& request, std::string_view unit_id) {
  std::scoped_lock lock{m_mutex};
  record_request_locked(AdFormat::rewarded, unit_id, request);
  m_rewarded.unit_id = std::string{unit_id};
  m_worker.schedule(m_settings.latency_seconds,
                    [this, outcome = load_outcome_locked()] { complete_rewarded_load(outcome); });
}

// Readiness is published under the same lock that changes the flags, so the two cannot drift
// apart; the event follows once the lock is released, so a subscriber already sees the new
// readiness.
void SimAdNetwork::complete_rewarded_load(const LoadOutcome& outcome) {
  std::shared_ptr<SimRewardedVideo> failed_video;
  std::uint64_t ad_id = 0;
  {
    std::scoped_lock lock{m_mutex};
    m_rewarded.loaded = outcome.ok();
    m_rewarded.failed = !outcome;
    publish_rewarded_readiness_locked();
    if (!outcome) {
      failed_video = m_rewarded.video;
    }
    ad_id = m_rewarded.ad_id;
  }
  if (failed_video) {
    failed_video->failed_to_load.raise(AdSender{ad_id}, AdFailedToLoadArgs{outcome.problem().what});
  }
}

bool SimAdNetwork::rewarded_loaded() const {
  std::scoped_lock lock{m_mutex};
  return m_rewarded.loaded;
}

AdReadiness SimAdNetwork::rewarded_readiness() const {
  return m_rewarded_readiness->load(std::memory_order_acquire);
}

// Call with m_mutex held after changing loaded or failed. Loading stands for neither flag being
// set: it is the value before the first load ends, and again after a show has used up a loaded
// video.
void SimAdNetwork::publish_rewarded_readiness_locked() {
  const AdReadiness readiness = m_rewarded.loaded   ? AdReadiness::ready
                                : m_rewarded.failed ? AdReadiness::unavailable
                                                    : AdReadiness::loading;
  m_rewarded_readiness->store(readiness, std::memory_order_release);
}

void SimAdNetwork::show_rewarded() {
  std::scoped_lock lock{m_mutex};
  if (!m_rewarded.loaded) {
    ++m_record.rewarded_shows.ignored;
    return;
  }
  ++m_record.rewarded_shows.shown;
  m_rewarded.loaded = false;
  publish_rewarded_readiness_locked();
  m_on_screen.push_back(OnScreenAd{AdOnScreen::rewarded, m_rewarded.ad_id, m_rewarded.unit_id});
}

// --- the user ---

Result<> SimAdNetwork::user_reward(std::optional<Reward> reward) {
  std::scoped_lock lock{m_mutex};
  if (m_on_screen.empty() || m_on_screen.back().kind != AdOnScreen::rewarded) {
    return Problem::failed("no rewarded video on screen");
  }
  // Settled now, so the event carries this reward whatever happens before the next frame.
  Reward earned =
      reward ? std::move(*reward) : Reward{m_settings.reward_type, m_settings.reward_amount};
  m_worker.schedule(
      next_frame, [video = m_rewarded.video, ad_id = m_rewarded.ad_id, earned = std::move(earned)] {
        video->rewarded.raise(AdSender{ad_id}, earned);
      });
  return {};
}

Result<> SimAdNetwork::user_close() {
  std::scoped_lock lock{m_mutex};
  if (m_on_screen.empty()) {
    return Problem::failed("no ad on screen");
  }
  // Must come before the pop, because the call reads the stack's last element by reference.
  raise_closed_locked(m_on_screen.back());
  m_on_screen.pop_back();
  return {};
}

// Raises leaving_application alone, without closed, though the ad is taken off the stack as in a
// close.
Result<> SimAdNetwork::user_leave() {
  std::scoped_lock lock{m_mutex};
  if (m_on_screen.empty() || m_on_screen.back().kind != AdOnScreen::fullscreen) {
    return Problem::failed("no full-screen ad on screen");
  }
  const std::uint64_t ad_id = m_on_screen.back().ad_id;
  m_on_screen.pop_back();
  m_worker.schedule(next_frame, [ad = m_fullscreens.at(ad_id).ad, ad_id] {
    ad->leaving_application.raise(AdSender{ad_id}, AdEventArgs{});
  });
  return {};
}

// Call with m_mutex held. The id is copied out because the entry is popped before the task runs.
void SimAdNetwork::raise_closed_locked(const OnScreenAd& shown) {
  const std::uint64_t ad_id = shown.ad_id;
  if (shown.kind == AdOnScreen::rewarded) {
    m_worker.schedule(next_frame, [video = m_rewarded.video, ad_id] {
      video->closed.raise(AdSender{ad_id}, AdEventArgs{});
    });
  } else {
    m_worker.schedule(next_frame, [ad = m_fullscreens.at(ad_id).ad, ad_id] {
      ad->closed.raise(AdSender{ad_id}, AdEventArgs{});
    });
  }
}

NetworkSettings SimAdNetwork::settings() const {
  std::scoped_lock lock{m_mutex};
  return m_settings;
}

void SimAdNetwork::set_fill(bool fill) {
  std::scoped_lock lock{m_mutex};
  m_settings.fill = fill;
}

void SimAdNetwork::set_online(bool online) {
  std::scoped_lock lock{m_mutex};
  m_settings.online = online;
}

void SimAdNetwork::set_latency(double latency_seconds) {
  std::scoped_lock lock{m_mutex};
  m_settings.latency_seconds = latency_seconds;
}

// --- records ---

SimAdNetwork::LoadOutcome SimAdNetwork::load_outcome_locked() const {
  if (!m_settings.online) {
    return Problem::failed("Network error");
  }
  if (!m_settings.fill) {
    return Problem::failed("No fill");
  }
  return {};
}

// Callers schedule the load within the same hold of the mutex, so the outcome written here and the
// one the task carries agree.
void SimAdNetwork::record_request_locked(AdFormat format, std::string_view unit_id,
                                         const AdRequest& request) {
  // How the load will end is decided now, with the switches as they are.
  const LoadOutcome outcome = load_outcome_locked();
  m_record.add_request(AdRequestRecord{format, std::string{unit_id}, request.test_devices,
                                       outcome ? std::string("filled") : outcome.problem().what});
}

AdNetworkSnapshot SimAdNetwork::snapshot() const {
  std::scoped_lock lock{m_mutex};
  AdNetworkSnapshot snapshot{.record = m_record, .screen = {}};
  AdScreenState& screen = snapshot.screen;
  screen.on_screen = m_on_screen;
  if (!m_banners.empty()) {
    // The highest id is the banner created last. If it was destroyed, the state is none while its
    // unit id, size and position are still reported, even when an older banner is visible.
    const BannerSlot& current = m_banners.rbegin()->second;
    screen.banner = banner_state_of(current);
    screen.banner_unit_id = current.unit_id;
    screen.banner_size = current.size;
    screen.banner_position = current.position;
  }
  if (!m_fullscreens.empty()) {
    screen.fullscreen_loaded = m_fullscreens.rbegin()->second.loaded;
  }
  screen.rewarded_loaded = m_rewarded.loaded;
  screen.rewarded_unit_id = m_rewarded.unit_id;
  return snapshot;
}

AdScreenGlance SimAdNetwork::glance() const {
  std::scoped_lock lock{m_mutex};
  AdScreenGlance glance;
  if (!m_banners.empty()) {
    const BannerSlot& current = m_banners.rbegin()->second;
    glance.banner = banner_state_of(current);
    glance.banner_size = current.size;
  }
  // With nothing on screen the glance keeps its default; with several ads it names the top one,
  // while the count covers them all.
  if (!m_on_screen.empty()) glance.showing = m_on_screen.back().kind;
  glance.ads_on_screen = m_on_screen.size();
  if (!m_fullscreens.empty()) glance.fullscreen_loaded = m_fullscreens.rbegin()->second.loaded;
  glance.rewarded_loaded = m_rewarded.loaded;
  return glance;
}

// The text queries from here on go through glance(), which takes the mutex, so they must not be
// called with it held.
std::string SimAdNetwork::banner_state() const {
  return std::string{to_text(glance().banner)};
}

std::string SimAdNetwork::showing() const {
  return std::string{to_text(glance().showing)};
}

bool SimAdNetwork::fullscreen_loaded() const {
  return glance().fullscreen_loaded;
}

}  // namespace bv

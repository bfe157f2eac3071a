/*
 * Turns a seeded random stream into script lines, one per call, chosen from what is on screen at
 * that moment. next_line first asks the ad network and the share service whether something covers
 * the app. If so, it hands out a wait on one call and an answer on the next; otherwise it draws a
 * weighted action. Taps and drags walk the scene afresh each time, so they aim at controls where
 * they now stand.
 */
#include "testing/monkey_user.h"

#include <vector>

#include "engine/runtime.h"
#include "engine/scene_walk.h"
#include "engine/ui_components.h"
#include "script/script_words.h"
#include "sim/sim_ad_network.h"
#include "sim/sim_share_service.h"

namespace bv {
namespace {

// The visible part of each active control, in draw order.
struct Controls {
  std::vector<PixelRect> buttons;
  std::vector<const ScrollView*> scroll_views;

  // Rectangles are cut to their clip, so taps aim at pixels inside it. Empty ones must stay out:
  // tap draws from x to x + width - 1, and the distribution needs low <= high.
  void enter(const PlacedObject& placed) {
    if (!placed.rect) return;
    const PixelRect visible = placed.clip ? intersection(*placed.rect, *placed.clip) : *placed.rect;
    if (visible.empty()) return;
    if (placed.object.find_component<Button>() != nullptr) buttons.push_back(visible);
    if (const ScrollView* view = placed.object.find_component<ScrollView>()) {
      if (view->content) scroll_views.push_back(view);
    }
  }
  void leave(const PlacedObject& /*placed*/) {}
};

std::string frames_line(int frames) {
  return "frames " + std::to_string(frames);
}

}  // namespace

MonkeyUser::MonkeyUser(std::uint64_t seed, int scene_count, ScreenSize screen,
                       SimAdNetwork* network, SimShareService* share)
    : m_random(seed),
      m_scene_count(scene_count),
      m_screen(screen),
      m_network(network),
      m_share(share) {}

// Both ends are included. Each draw advances the shared generator, so adding or moving one changes
// what a seed yields from there on.
int MonkeyUser::between(int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(m_random);
}

bool MonkeyUser::chance(double probability) {
  return std::uniform_real_distribution<double>(0.0, 1.0)(m_random) < probability;
}

std::string MonkeyUser::next_line(Runtime& runtime) {
  const AdOnScreen showing = m_network != nullptr ? m_network->glance().showing : AdOnScreen::none;
  const bool sheet = m_share != nullptr && m_share->sheets_on_screen() > 0;
  const bool prompt = m_share != nullptr && m_share->prompt_on_screen();
  // Cleared only while no ad shows, so a rewarded ad that stays up over several calls is paid at
  // most once.
  if (showing == AdOnScreen::none) m_rewarded_once = false;
  if (showing != AdOnScreen::none || sheet || prompt) {
    // Something covers the screen: look at it a while, then answer it.
    if (m_watching_frames == 0) {
      // Starts at 1 because zero means no wait has been handed out yet; a nonzero count makes the
      // next covered call answer.
      m_watching_frames = between(1, 1800);
      return frames_line(m_watching_frames);
    }
    m_watching_frames = 0;
    if (prompt) {  // the rating prompt is over everything
      const int answer = between(0, 9);
      return answer < 6   ? "share prompt later"
             : answer < 9 ? "share prompt rate"
                          : "share prompt never";
    }
    if (showing != AdOnScreen::none) return answer_ad(showing == AdOnScreen::rewarded);
    return "share close";
  }
  // The thresholds are cumulative: of 100 values, 50 tap, 22 idle, 10 drag, 10 switch the network,
  // 4 load, 2 ask for the prompt and 2 wait briefly.
  const int pick = between(0, 99);
  if (pick < 50) return tap(runtime);
  if (pick < 72) return idle();
  if (pick < 82) return drag(runtime);
  if (pick < 92) return network_switch();
  if (pick < 96) return "load " + std::to_string(between(0, m_scene_count));  // now and then none
  // With no share service, 96 and 97 fall through to the short wait.
  if (pick < 98 && m_share != nullptr) return "share prompt";
  return frames_line(between(1, 10));
}

std::string MonkeyUser::answer_ad(bool rewarded) {
  if (rewarded) {
    // If the ad is still up after its reward, the next calls wait again and then close it, as the
    // flag rules out a second reward.
    if (!m_rewarded_once && chance(0.8)) {
      m_rewarded_once = true;
      return "ads reward";
    }
    return "ads close";
  }
  return chance(0.85) ? "ads close" : "ads leave";
}

std::string MonkeyUser::tap(Runtime& runtime) {
  Controls controls;
  SceneWalk walk;
  walk.run(runtime.world(), controls);
  // The empty check also guards the index draw below, whose upper bound would be -1.
  if (controls.buttons.empty() || chance(0.05)) {
    // Now and then a tap lands where nothing is.
    return "tap " + std::to_string(between(0, m_screen.width - 1)) + " " +
           std::to_string(between(0, m_screen.height - 1));
  }
  const PixelRect& rect = controls.buttons[static_cast<std::size_t>(
      between(0, static_cast<int>(controls.buttons.size()) - 1))];
  // The tap goes through hit testing: what is drawn over the control takes it, as on the phone.
  return "tap " + std::to_string(between(rect.x, rect.x + rect.width - 1)) + " " +
         std::to_string(between(rect.y, rect.y + rect.height - 1));
}

std::string MonkeyUser::drag(Runtime& runtime) {
  Controls controls;
  SceneWalk walk;
  walk.run(runtime.world(), controls);
  if (controls.scroll_views.empty()) return idle();
  const ScrollView& view = *controls.scroll_views[static_cast<std::size_t>(
      between(0, static_cast<int>(controls.scroll_views.size()) - 1))];
  // The long distance goes along the view's own axis, with up to 20 either way across it, like an
  // unsteady finger.
  const int distance = between(-1500, 1500);
  const int dx = view.horizontal ? distance : between(-20, 20);
  const int dy = view.horizontal ? between(-20, 20) : distance;
  return "drag " + quoted_word(view.object().path()) + " " + std::to_string(dx) + " " +
         std::to_string(dy) + " " + std::to_string(between(2, 30));
}

std::string MonkeyUser::network_switch() {
  switch (between(0, 2)) {
    case 0:
      return std::string("ads fill ") + (chance(0.7) ? "on" : "off");
    case 1:
      return std::string("ads network ") + (chance(0.8) ? "on" : "off");
    default: {
      static constexpr const char* latencies[] = {"0", "0.1", "0.5", "2", "8"};
      // The bound 4 is the last index of the five latencies and must change with the list.
      return std::string("ads latency ") + latencies[between(0, 4)];
    }
  }
}

std::string MonkeyUser::idle() {
  const int pick = between(0, 99);
  if (pick < 60) return frames_line(between(1, 120));       // a moment
  if (pick < 90) return frames_line(between(120, 3600));    // up to a minute
  if (pick < 98) return frames_line(between(3600, 36000));  // up to ten minutes
  return frames_line(between(36000, 216000));               // up to an hour away
}

}  // namespace bv

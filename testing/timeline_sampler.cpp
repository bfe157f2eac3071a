/*
 * Turns the running app's state into timeline entries by comparing each sample with what the one
 * before stored: the scene, the counter's text and the ad network snapshot are kept as members,
 * and differences become events. Song states are instead sent on every sample, since
 * Timeline::state drops repeats. sample() reads the ads before the songs, because the songs step
 * looks at the snapshot the ads step has just stored.
 */
#include "testing/timeline_sampler.h"

#include <cctype>

#include "core/scene_object.h"
#include "sim/sim_ad_network.h"
#include "testing/component_walk.h"
#include "unlock/song_states.h"

namespace bv {
namespace {

// "c5" is song 5; a class name without digits is no numbered song.
int song_number(const std::string& class_name) {
  std::size_t digits = class_name.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(class_name[digits - 1])) != 0)
    --digits;
  // More than four digits are refused as well as none, so stoi gets at most 9999 and can't
  // overflow. For "c5" the loop stops at digits = 1 and the substring is "5".
  if (digits == class_name.size() || class_name.size() - digits > 4) return -1;
  return std::stoi(class_name.substr(digits));
}

std::string format_name(AdFormat format) {
  return std::string(to_text(format));
}

}  // namespace

void TimelineSampler::sample() {
  const double time = m_runtime->time();
  if (m_runtime->current_scene() != m_scene) {
    m_scene = m_runtime->current_scene();
    m_timeline->event("scene", time, "scene " + std::to_string(m_scene) + " loaded");
  }
  if (const ClassInfo* manager = m_runtime->registry().find("Admanager")) {
    if (const ClassValueInfo* counter = manager->find_class_value("counter")) {
      std::string value = counter->text();
      if (value != m_counter) {
        // The first value read only sets the baseline: a mark needs an earlier value to differ
        // from.
        if (m_counter) m_timeline->event("cadence", time, "counter " + value);
        m_counter = std::move(value);
      }
    }
  }
  sample_ads(time);
  sample_songs(time);
}

void TimelineSampler::sample_songs(double time) {
  const bool rewarded_showing = m_ads && m_ads->screen.showing() == AdOnScreen::rewarded;
  std::optional<std::string> video_number;
  struct Song {
    std::string lane;
    std::string class_name;
    const SceneObject* timer;
    const SceneObject* lock;
  };
  std::vector<Song> songs;
  auto visit = [&](const Component& component) {
    const ClassInfo& info = component.class_info();
    if (info.name == "Admanager") {
      if (const FieldInfo* field = info.find_field("videoNumber"); field && field->text)
        video_number = field->text(component);
      return;
    }
    const std::optional<SongUnlock> unlock = song_unlock_of(component);
    if (!unlock || unlock->timer == nullptr || unlock->lock == nullptr) return;
    const SceneObject* timer = unlock->timer;
    const SceneObject* lock = unlock->lock;
    const SceneObject* song = timer->parent();
    songs.push_back({(song != nullptr ? song->name() : timer->name()) + " (" + info.name + ")",
                     info.name, timer, lock});
  };
  each_component(m_runtime->world(), visit);
  // States are worked out after the whole walk, since the manager that holds videoNumber may come
  // later in it than the songs.
  for (const Song& song : songs) {
    std::string state;
    // A new lane starts at false. The reference lets this sample set the flag that makes a later
    // "locked" read "locked again".
    bool& counted = m_counted[song.lane];
    if (song.timer->active_self()) {
      state = "counting down";
      counted = true;
    } else if (song.lock->active_self()) {
      // Class "c5" is being watched while a rewarded ad shows and videoNumber reads "5"; the -1 of
      // an unnumbered class is ruled out first.
      const int number = song_number(song.class_name);
      const bool watching = rewarded_showing && number >= 0 && video_number &&
                            *video_number == std::to_string(number);
      state = watching ? "watching a video" : counted ? "locked again" : "locked";
    } else {
      state = "waiting for the reward's delay";
    }
    m_timeline->state(song.lane, time, std::move(state));
  }
}

void TimelineSampler::sample_ads(double time) {
  if (m_network == nullptr) return;
  AdNetworkSnapshot now = m_network->snapshot();
  // The first sample compares with a default snapshot, so requests made before it are reported
  // then, at its time.
  const AdNetworkSnapshot before = m_ads.value_or(AdNetworkSnapshot{});
  for (std::size_t i = before.record.requests.size(); i < now.record.requests.size(); ++i) {
    const AdRequestRecord& request = now.record.requests[i];
    m_timeline->event(
        "ads", time,
        format_name(request.format) + " requested" +
            (request.outcome == "filled" ? "" : " (will fail: " + request.outcome + ")"));
  }
  const auto loaded = [&](bool was, bool is, const char* format) {
    if (!was && is) m_timeline->event("ads", time, std::string(format) + " loaded");
  };
  loaded(before.screen.fullscreen_loaded, now.screen.fullscreen_loaded, "fullscreen");
  loaded(before.screen.rewarded_loaded, now.screen.rewarded_loaded, "rewarded");
  if (before.screen.banner != now.screen.banner)
    m_timeline->event("ads", time, "banner " + std::string(to_text(now.screen.banner)));
  const AdOnScreen was = before.screen.showing();
  const AdOnScreen is = now.screen.showing();
  // One ad replacing another between two samples gives a single mark, the new one shown.
  if (was != is) {
    if (is != AdOnScreen::none)
      m_timeline->event("ads", time, std::string(to_text(is)) + " shown");
    else
      m_timeline->event("ads", time, std::string(to_text(was)) + " gone");
  }
  m_ads = std::move(now);
}

}  // namespace bv

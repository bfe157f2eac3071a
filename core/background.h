#pragma once
// run_in_background(work): the work off the caller's frame, its result in a future. On a thread
// of its own where the build has threads; the web build runs on the page's one thread, so there
// the work runs at once and the future comes back ready (callers that poll see it at once).
#include <future>
#include <type_traits>
#include <utility>

namespace bv {

template <class Work>
std::future<std::invoke_result_t<std::decay_t<Work>&>> run_in_background(Work&& work) {
#ifdef __EMSCRIPTEN__
  std::packaged_task<std::invoke_result_t<std::decay_t<Work>&>()> task(std::forward<Work>(work));
  auto result = task.get_future();
  task();
  return result;
#else
  return std::async(std::launch::async, std::forward<Work>(work));
#endif
}

}  // namespace bv

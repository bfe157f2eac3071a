#pragma once
// The manager's ad handles are set in its first frame. A call that comes before it (a press in
// the very first frame, a manager on an inactive object) meets an empty handle: that is the
// engine's missing-reference case, one log line and the rest of the callback skipped.
#include <memory>

#include "platform/ref.h"

namespace bv {

template <class T>
T& ad_handle(const std::shared_ptr<T>& handle) {
  if (!handle) throw UnsetReference{&handle};
  return *handle;
}

template <class T>
T& ad_handle(T* const& handle) {
  if (handle == nullptr) throw UnsetReference{&handle};
  return *handle;
}

}  // namespace bv

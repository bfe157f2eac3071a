#pragma once
// The manager's ad handles are set in its first frame. A call that comes before it (a press in
// the very first frame, a manager on an inactive object) meets an empty handle: that is the
// engine's missing-reference case, one log line and the rest of the callback skipped.
#include <memory>

#include "core/ref.h"

namespace bv {

// `owner` and `field` name the handle in the error line, as a declared field would be named.
template <class T>
T& ad_handle(const Component& owner, const std::shared_ptr<T>& handle, const char* field) {
  if (!handle) throw UnsetReference{&handle, field, &owner};
  return *handle;
}

template <class T>
T& ad_handle(const Component& owner, T* const& handle, const char* field) {
  if (handle == nullptr) throw UnsetReference{&handle, field, &owner};
  return *handle;
}

}  // namespace bv

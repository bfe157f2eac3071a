#pragma once
// Reading one scene file (design: docs/content-format.md) into a checked SceneDocument.
//
// Two passes over the JSON: first the object tree (names, flags, placement), so that references
// may point anywhere in the file, also forward; then the components, their fields and the
// buttons' actions, checked against the registry. Every mistake is one Problem whose `where` is
// the JSON pointer of the offending value; the document is only returned when there are none.
// Any thread, given a registry nobody changes meanwhile.
#include <string_view>

#include "engine/clip_cache.h"
#include "engine/scene_document.h"
#include "core/registry.h"
#include "core/result.h"

namespace bv {

Result<SceneDocument> parse_scene(std::string_view json_text, std::string_view file_name,
                                  const Registry& registry, ClipCache& clips);

}  // namespace bv

/*
 * Serves scenes of the loaded content by build index; `at` throws for an index out of range.
 */
#include "engine/content_scene_source.h"

namespace bv {

std::string ContentSceneSource::scene_name(int build_index) const {
  return m_content->scenes.at(static_cast<std::size_t>(build_index)).name;
}

void ContentSceneSource::build(int build_index, World& world) {
  build_scene(m_content->scenes.at(static_cast<std::size_t>(build_index)), world);
}

}  // namespace bv

/*
 * Stores the depth setting and raises each side separately, so (0, 256) becomes (1, 256).
 */
#include "platform/scene/render_texture.h"

#include <glm/common.hpp>

namespace platform::scene {

RenderTexture::RenderTexture(glm::ivec2 size, int depthBits) : m_size(glm::max(size, glm::ivec2(1))), m_depthBits(depthBits) {}

} // namespace platform::scene

// The procedural meshes mesh renderers name, built on the CPU (no GL needed, so they are tested
// headless): positions, normals and texture coordinates, indexed triangles.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace platform::gfx {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices; // triangles, three per face
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
};

// The shapes, in the object's local units:
//   "box"           a unit cube centred on the origin (-0.5..0.5 on each axis);
//   "sphere"        diameter 1, centred;
//   "cylinder"      diameter 1, height 2 (y -1..1);
//   "capsule"       diameter 1, height 2 overall, round ends;
//   "plane"         1 x 1 in x and z, facing +y, at y 0;
//   "bottle"        a lathed perfume bottle with its cap, base at y -0.035, top at 0.185, body
//                   radius 0.13; the inner liquid templates carry sits inside its body;
//   "bottle_liquid" the body's inner volume, y -0.025 (empty) to 0.08 (full), radius 0.12: a
//                   liquid part whose y scale shows how full the bottle is.
// Anything else gives the box. Texture v runs along y (along z on the box's top and the plane).
// Triangles wind counter-clockwise seen from outside on the engine's axes (x right, y up, z
// forward: left-handed), so back faces can be culled.
// The round shapes are turned with `sides` sides about y (rounded up to a multiple of four, at
// least 8; a sphere has half as many rings): fewer for objects that are small on screen. The box
// and the plane ignore it. Every side count gives the same bounds.
inline constexpr int kFullSides = 32;
MeshData buildMesh(std::string_view name, int sides = kFullSides);

} // namespace platform::gfx

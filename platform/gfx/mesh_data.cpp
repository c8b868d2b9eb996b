#include "platform/gfx/mesh_data.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace platform::gfx {

namespace {

// A point of a lathe profile: radius and height, with the normal's radial and vertical parts.
struct ProfilePoint {
    float r, y, nr, ny;
};

void addQuad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// Turns bands (consecutive pairs of profile points) about the y axis.
void lathe(MeshData& m, const std::vector<ProfilePoint>& band, float vMin, float vMax, int sides) {
    for (size_t k = 0; k + 1 < band.size(); k += 2) {
        const uint32_t base = static_cast<uint32_t>(m.vertices.size());
        for (int s = 0; s <= sides; ++s) {
            const float a = glm::two_pi<float>() * s / sides;
            const float c = std::cos(a), sn = std::sin(a);
            for (int e = 0; e < 2; ++e) {
                const ProfilePoint& p = band[k + e];
                m.vertices.push_back({{p.r * c, p.y, p.r * sn},
                                      glm::normalize(glm::vec3(p.nr * c, p.ny, p.nr * sn)),
                                      {float(s) / sides, (p.y - vMin) / (vMax - vMin)}});
            }
        }
        for (int s = 0; s < sides; ++s) {
            const uint32_t i = base + 2 * s;
            addQuad(m, i, i + 2, i + 3, i + 1);
        }
    }
}

// A flat-shaded profile: each segment its own band with the segment's outward normal.
std::vector<ProfilePoint> flatBands(const std::vector<glm::vec2>& outline) {
    std::vector<ProfilePoint> bands;
    for (size_t i = 0; i + 1 < outline.size(); ++i) {
        const glm::vec2 d = outline[i + 1] - outline[i];
        glm::vec2 n(d.y, -d.x);
        n = glm::length(n) > 0 ? glm::normalize(n) : glm::vec2(0, 1);
        bands.push_back({outline[i].x, outline[i].y, n.x, n.y});
        bands.push_back({outline[i + 1].x, outline[i + 1].y, n.x, n.y});
    }
    return bands;
}

// Smooth bands along an arc of a circle of `radius` centred at height `cy`, from angle a0 to a1
// (radians from the +y pole; 0 the top, pi the bottom).
void arcBands(std::vector<ProfilePoint>& out, float radius, float cy, float a0, float a1, int steps) {
    for (int i = 0; i < steps; ++i) {
        for (int e = 0; e < 2; ++e) {
            const float a = a0 + (a1 - a0) * float(i + e) / steps;
            // sin(pi) is not quite zero in floats: the poles are put exactly on the axis.
            const float sn = std::sin(a), nr = std::abs(sn) < 1e-6f ? 0.0f : sn, ny = std::cos(a);
            out.push_back({radius * nr, cy + radius * ny, nr, ny});
        }
    }
}

MeshData box() {
    MeshData m;
    // Each face: its normal and two axes spanning it (u, v).
    const glm::vec3 faces[6][3] = {
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        const uint32_t base = static_cast<uint32_t>(m.vertices.size());
        for (int j = 0; j < 4; ++j) {
            const float u = (j == 1 || j == 2) ? 1.0f : 0.0f;
            const float v = (j >= 2) ? 1.0f : 0.0f;
            m.vertices.push_back({0.5f * f[0] + (u - 0.5f) * f[1] + (v - 0.5f) * f[2], f[0], {u, v}});
        }
        addQuad(m, base, base + 1, base + 2, base + 3);
    }
    return m;
}

MeshData plane() {
    MeshData m;
    for (int j = 0; j < 4; ++j) {
        const float u = (j == 1 || j == 2) ? 1.0f : 0.0f;
        const float v = (j >= 2) ? 1.0f : 0.0f;
        m.vertices.push_back({{u - 0.5f, 0.0f, v - 0.5f}, {0, 1, 0}, {u, v}});
    }
    addQuad(m, 0, 1, 2, 3);
    return m;
}

MeshData sphere(int sides) {
    MeshData m;
    std::vector<ProfilePoint> bands;
    arcBands(bands, 0.5f, 0.0f, glm::pi<float>(), 0.0f, sides / 2);
    lathe(m, bands, -0.5f, 0.5f, sides);
    return m;
}

MeshData capsule(int sides) {
    MeshData m;
    std::vector<ProfilePoint> bands;
    arcBands(bands, 0.5f, -0.5f, glm::pi<float>(), glm::half_pi<float>(), sides / 4);
    bands.push_back({0.5f, -0.5f, 1, 0});
    bands.push_back({0.5f, 0.5f, 1, 0});
    arcBands(bands, 0.5f, 0.5f, glm::half_pi<float>(), 0.0f, sides / 4);
    lathe(m, bands, -1.0f, 1.0f, sides);
    return m;
}

MeshData cylinder(int sides) {
    MeshData m;
    lathe(m, flatBands({{0, -1}, {0.5f, -1}, {0.5f, 1}, {0, 1}}), -1.0f, 1.0f, sides);
    return m;
}

MeshData bottle(int sides) {
    MeshData m;
    lathe(m,
          flatBands({{0, -0.035f}, {0.12f, -0.035f}, {0.13f, -0.025f}, {0.13f, 0.085f}, {0.12f, 0.1f}, {0.05f, 0.115f},
                     {0.04f, 0.125f}, {0.04f, 0.145f}, {0.058f, 0.145f}, {0.058f, 0.185f}, {0, 0.185f}}),
          -0.035f, 0.185f, sides);
    return m;
}

MeshData bottleLiquid(int sides) {
    MeshData m;
    lathe(m, flatBands({{0, -0.025f}, {0.12f, -0.025f}, {0.12f, 0.08f}, {0, 0.08f}}), -0.025f, 0.08f, sides);
    return m;
}

} // namespace

MeshData buildMesh(std::string_view name, int sides) {
    // A multiple of four keeps the extremes of every axis on a vertex, so the bounds never change.
    sides = std::max(8, (sides + 3) / 4 * 4);
    MeshData m;
    if (name == "sphere") m = sphere(sides);
    else if (name == "cylinder") m = cylinder(sides);
    else if (name == "capsule") m = capsule(sides);
    else if (name == "plane") m = plane();
    else if (name == "bottle") m = bottle(sides);
    else if (name == "bottle_liquid") m = bottleLiquid(sides);
    else m = box();
    if (!m.vertices.empty()) {
        m.boundsMin = m.boundsMax = m.vertices[0].position;
        for (const Vertex& v : m.vertices) {
            m.boundsMin = glm::min(m.boundsMin, v.position);
            m.boundsMax = glm::max(m.boundsMax, v.position);
        }
    }
    return m;
}

} // namespace platform::gfx

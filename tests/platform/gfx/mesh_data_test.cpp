// The procedural meshes: closed, well-formed triangle lists of the documented extents, with unit
// normals pointing away from the inside.
#include <gtest/gtest.h>

#include <string>

#include "platform/gfx/mesh_data.h"
#include "platform/scene/mesh_renderer.h"

namespace {

using platform::gfx::buildMesh;

// Each mesh is built by name and its raw vertices and indices are checked without a renderer. The
// tests cover extents, index ranges, normals and winding, and most repeat this at full detail and
// at 16 and 8 sides, because a coarser version has to keep the same size and orientation. The
// names come from a table here or from the renderer's own list, and an unknown name is expected to
// fall back to the box.
TEST(MeshData, EveryNamedMeshIsWellFormedWithItsDocumentedExtent) {
    struct Case {
        const char* name;
        glm::vec3 min, max;
    } cases[] = {
        {"box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"plane", {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
        {"bottle", {-0.13f, -0.035f, -0.13f}, {0.13f, 0.185f, 0.13f}},
        {"bottle_liquid", {-0.12f, -0.025f, -0.12f}, {0.12f, 0.08f, 0.12f}},
    };
    for (const Case& c : cases) {
        for (int sides : {platform::gfx::kFullSides, 16, 8}) {
            SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(sides) + " sides");
            const auto m = buildMesh(c.name, sides);
            ASSERT_FALSE(m.indices.empty());
            EXPECT_EQ(m.indices.size() % 3, 0u);
            // An index past the vertices ends the test here, at the first one found, instead of
            // reporting every bad index.
            for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
            for (int a = 0; a < 3; ++a) {
                EXPECT_NEAR(m.boundsMin[a], c.min[a], 1e-3f);
                EXPECT_NEAR(m.boundsMax[a], c.max[a], 1e-3f);
            }
            const glm::vec3 centre = (m.boundsMin + m.boundsMax) * 0.5f;
            // Counted over the whole mesh and checked once, so a flipped shape gives one failure
            // and not one per vertex.
            int inward = 0;
            for (const auto& v : m.vertices) {
                ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
                // Convex shapes: a normal never points back to the centre (flat caps count as outward).
                if (glm::dot(v.normal, v.position - centre) < -1e-4f) ++inward;
            }
            // The test against the centre holds for convex shapes only, so the bottle's count is
            // not checked.
            if (std::string(c.name) != "bottle") {
                EXPECT_EQ(inward, 0);
            }
        }
    }
}

TEST(MeshData, TheLiquidFitsInsideTheBottleAndEveryRendererMeshNameIsBuilt) {
    const auto bottle = buildMesh("bottle");
    const auto liquid = buildMesh("bottle_liquid");
    for (int a = 0; a < 3; ++a) {
        // Strictly inside on all three axes, so that no outer faces coincide. In y the liquid runs
        // from -0.025 to 0.08, within the bottle's -0.035 to 0.185.
        EXPECT_GT(liquid.boundsMin[a], bottle.boundsMin[a]);
        EXPECT_LT(liquid.boundsMax[a], bottle.boundsMax[a]);
    }
    const auto box = buildMesh("box");
    for (auto name : platform::scene::MeshRenderer::kMeshNames) {
        const auto m = buildMesh(name);
        if (name != "box") {
            // A name that buildMesh did not know would come back as the box, with the same vertex
            // count, so a different count shows that the name is handled.
            EXPECT_NE(m.vertices.size(), box.vertices.size()) << name << " has a shape of its own";
        }
    }
    EXPECT_EQ(buildMesh("cube").vertices.size(), box.vertices.size()) << "an unknown name gives the box";
}

TEST(MeshData, FewerSidesGiveFewerTrianglesForRoundShapesOnly) {
    for (std::string_view name : platform::scene::MeshRenderer::kMeshNames) {
        SCOPED_TRACE(std::string(name));
        const size_t full = buildMesh(name).indices.size(), half = buildMesh(name, 16).indices.size();
        const size_t least = buildMesh(name, 8).indices.size();
        if (name == "box" || name == "plane") {
            EXPECT_EQ(least, full);
        } else {
            EXPECT_LT(half, full);
            EXPECT_LT(least, half);
            // A request for 3 sides gives as many indices as one for 8.
            EXPECT_EQ(buildMesh(name, 3).indices.size(), least) << "never fewer than eight sides";
        }
    }
}

} // namespace

namespace {

// Every triangle is wound the same way round its outward normal, counter-clockwise seen from
// outside on the engine's left-handed axes (so its right-handed cross product points inwards),
// as the renderer's back-face culling expects. A degenerate triangle (a lathe's pole) is skipped.
TEST(MeshData, EveryTriangleIsWoundCounterClockwiseSeenFromOutside) {
    for (std::string_view name : platform::scene::MeshRenderer::kMeshNames) {
        for (int sides : {platform::gfx::kFullSides, 16, 8}) {
            SCOPED_TRACE(std::string(name) + " with " + std::to_string(sides) + " sides");
            const auto m = buildMesh(name, sides);
            int wrong = 0, counted = 0;
            for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
                const auto& a = m.vertices[m.indices[i]];
                const auto& b = m.vertices[m.indices[i + 1]];
                const auto& c = m.vertices[m.indices[i + 2]];
                const glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
                // The cross product's length is twice the triangle's area; near zero its direction
                // means nothing and could not be judged.
                if (glm::length(face) < 1e-9f) continue;
                ++counted;
                // The sum of the corner normals stands for the outward direction. For corners (0,
                // 0, 0), (1, 0, 0), (0, 0, 1) with normals up, the cross product is (0, -1, 0) and
                // the dot product -3, so the winding is right. Zero counts as wrong too.
                if (glm::dot(face, a.normal + b.normal + c.normal) >= 0.0f) ++wrong;
            }
            // Without this, a mesh made only of skipped triangles would pass.
            EXPECT_GT(counted, 0);
            EXPECT_EQ(wrong, 0) << "triangles wound the other way";
        }
    }
}

} // namespace

#include "platform/physics/physics_world.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision_body.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/tree_build.h"

namespace platform::physics {

namespace {
// Marks the collision step, in which no collider may come or go, even if the step throws.
struct StepScope {
    bool& flag;
    explicit StepScope(bool& f) : flag(f) { flag = true; }
    ~StepScope() { flag = false; }
};
} // namespace

PhysicsWorld::PhysicsWorld(PhysicsSettings settings) : m_settings(settings), m_bullet(std::make_unique<BulletWorld>()) {
    for (auto* list : {&m_moved, &m_lastMoved, &m_placed, &m_placedNow, &m_pending, &m_posed, &m_moving})
        list->reserve(64);
    m_contacts.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& body : m_bodies) {
        body->collider->m_world = nullptr;
        body->collider->m_body = -1;
        body->detach();
    }
    for (RigidBody* r : m_rigidBodies) {
        r->m_world = nullptr;
        r->m_index = -1;
    }
}

void PhysicsWorld::refuseDuringStep(const char* what) {
    throw std::logic_error(std::string(what) + " during the collision step; colliders may come and go only outside it");
}

void PhysicsWorld::addCollider(Collider& collider) {
    if (collider.m_world) return;
    if (m_inStep) refuseDuringStep("a collider entered the world");
    if (collider.m_serial == 0) collider.m_serial = m_nextSerial++;
    std::unique_ptr<CollisionBody> body;
    if (m_spare.empty()) {
        body = std::make_unique<CollisionBody>();
        // Room for every body in each list a body can be in: colliders leaving the world and
        // coming back (a group of them switched off and on in a quiet frame) never allocate.
        const size_t all = m_bodies.size() + 1;
        if (m_spare.capacity() < all) m_spare.reserve(2 * all + 64);
        for (auto* list : {&m_placed, &m_placedNow, &m_pending, &m_posed, &m_moving, &m_moved, &m_lastMoved})
            if (list->capacity() < all) list->reserve(2 * all + 64);
        if (m_bodies.capacity() < all) m_bodies.reserve(2 * all + 64);
    } else {
        body = std::move(m_spare.back());
        m_spare.pop_back();
    }
    body->attach(collider, *this);
    m_placed.push_back(body.get());
    // It enters the broadphase at the next step, with every collider created meanwhile: a scene
    // being built costs no tree work per collider.
    if (!body->pending) {
        body->pending = true;
        m_pending.push_back(body.get());
    }
    collider.m_world = this;
    collider.m_body = static_cast<int>(m_bodies.size());
    m_bodies.push_back(std::move(body));
}

void PhysicsWorld::removeCollider(Collider& collider) {
    if (collider.m_world != this || collider.m_body < 0) return;
    if (m_inStep) refuseDuringStep("a collider left the world");
    const size_t index = static_cast<size_t>(collider.m_body);
    CollisionBody& body = *m_bodies[index];
    // Its overlaps end with it: when it comes back, they begin again.
    m_touches.removeIf(body.touching, [&](const TouchPool::Entry& e) {
        m_touches.remove(e.partner->touching, &body);
        return true;
    });
    m_near.removeIf(body.near, [&](const TouchPool::Entry& e) {
        m_near.remove(e.partner->near, &body);
        return true;
    });
    if (body.leaf) (body.inMovingTree ? m_bullet->moving : m_bullet->resting).remove(body.leaf);
    body.leaf = nullptr;
    body.inMovingTree = false;
    body.detach();
    collider.m_world = nullptr;
    collider.m_body = -1;
    m_spare.push_back(std::move(m_bodies[index]));
    if (index + 1 != m_bodies.size()) {
        m_bodies[index] = std::move(m_bodies.back());
        m_bodies[index]->collider->m_body = static_cast<int>(index);
    }
    m_bodies.pop_back();
}

void PhysicsWorld::shapeChanged(Collider& collider) {
    if (collider.m_world != this || collider.m_body < 0) return;
    m_bodies[static_cast<size_t>(collider.m_body)]->fieldsChanged();
}

void PhysicsWorld::addRigidBody(RigidBody& body) {
    if (body.m_world) return;
    body.m_world = this;
    body.m_index = static_cast<int>(m_rigidBodies.size());
    m_rigidBodies.push_back(&body);
}

void PhysicsWorld::removeRigidBody(RigidBody& body) {
    if (body.m_world != this || body.m_index < 0) return;
    const size_t index = static_cast<size_t>(body.m_index);
    m_rigidBodies[index] = m_rigidBodies.back();
    m_rigidBodies[index]->m_index = static_cast<int>(index);
    m_rigidBodies.pop_back();
    body.m_world = nullptr;
    body.m_index = -1;
}

void PhysicsWorld::adoptScene(core::Engine& engine) {
    // Components enabled before this world was installed never told it; later ones do.
    m_adopted = true;
    for (Collider& collider : engine.scene().each<Collider>()) addCollider(collider);
    for (RigidBody& body : engine.scene().each<RigidBody>()) addRigidBody(body);
}

void PhysicsWorld::onSceneLoaded(core::Scene& /*scene*/) {
    // The old scene's colliders left at its teardown; contacts still queued for it must not run.
    ++m_sceneGeneration;
}

void PhysicsWorld::resetSweep(Collider& collider) {
    if (collider.m_world != this || collider.m_body < 0) return;
    CollisionBody& body = *m_bodies[static_cast<size_t>(collider.m_body)];
    if (!body.placed) m_placed.push_back(&body);
    body.placed = true;
}

void PhysicsWorld::teleport(core::SceneObject& object) {
    for (const auto& c : object.components())
        if (auto* collider = dynamic_cast<Collider*>(c.get())) resetSweep(*collider);
    const core::Transform& t = object.transform();
    for (size_t i = 0; i < t.childCount(); ++i) teleport(t.child(i).object());
}

bool PhysicsWorld::touching(const Collider& a, const Collider& b) const {
    if (a.m_world != this || b.m_world != this || a.m_body < 0 || b.m_body < 0) return false;
    return m_touches.find(m_bodies[static_cast<size_t>(a.m_body)]->touching,
                          m_bodies[static_cast<size_t>(b.m_body)].get());
}

void PhysicsWorld::runStage(core::Engine& engine) {
    if (!m_adopted) adoptScene(engine);
    ++m_step;
    {
        StepScope step(m_inStep);
        // New and teleported colliders start this step where they are before anything moves
        // them, so that the rigid bodies' motion below is swept from there.
        for (CollisionBody* body : m_placed)
            if (body->placed && body->collider) {
                body->sync();
                m_placedNow.push_back(body);
            }
        m_placed.clear();
        enterBroadphase();
        moveRigidBodies(engine.time().frameTime());
        syncBodies(engine);
        // A pass or so per 64 moving leaves keeps the refitted-in-place tree shallow enough.
        m_bullet->moving.optimizeIncremental(1 + static_cast<int>(m_moving.size() / 64));
        findContacts();
    }
    deliverContacts(engine);
}

void PhysicsWorld::moveRigidBodies(float seconds) {
    if (seconds <= 0.0f) return;
    for (RigidBody* body : m_rigidBodies) {
        if (body->isKinematic) continue;
        if (body->useGravity) body->velocity += m_settings.gravity * seconds;
        if (body->velocity == glm::vec3(0.0f)) continue;
        core::Transform& t = body->transform();
        t.setPosition(t.position() + body->velocity * seconds);
    }
}

void PhysicsWorld::enterBroadphase() {
    if (m_pending.empty()) return;
    btDbvt& tree = m_bullet->resting;
    if (!tree.m_root && m_pending.size() >= BulletWorld::kRebuildAfter) {
        // A scene's worth of colliders into an empty tree: built at once.
        std::erase_if(m_pending, [](CollisionBody* body) {
            const bool takes = body->pending && body->collider && !body->leaf;
            body->pending = false;
            if (takes) {
                body->inMovingTree = false;
                body->requery = true;
            }
            return !takes;
        });
        buildTree(tree, m_pending);
        m_pending.clear();
        return;
    }
    const size_t n = m_pending.size();
    // Leaves inserted in their creation order, which is often their order along the track, make
    // a tree as deep as a list: many of them go in scattered, then the tree is rebuilt.
    const bool many = n >= BulletWorld::kRebuildAfter && n * 4 >= static_cast<size_t>(tree.m_leaves);
    size_t stride = 1;
    if (many)
        for (size_t prime : {7919u, 7927u, 7933u})
            if (n % prime != 0) {
                stride = prime;
                break;
            }
    for (size_t i = 0; i < n; ++i) {
        CollisionBody* body = m_pending[(i * stride) % n];
        if (!body->pending) continue;
        body->pending = false;
        if (!body->collider || body->leaf) continue;
        body->leaf = tree.insert(btDbvtVolume::FromMM(body->sweptMin, body->sweptMax), body);
        body->inMovingTree = false;
        body->requery = true;
    }
    m_pending.clear();
    if (many) tree.optimizeTopDown(BulletWorld::kBottomUpBelow);
}

void PhysicsWorld::syncBodies(core::Engine& engine) {
    std::swap(m_moved, m_lastMoved);
    m_moved.clear();
    for (CollisionBody* body : m_lastMoved) body->moved = false;
    for (CollisionBody* body : m_placedNow)
        if (body->collider) visit(engine, *body);
    m_placedNow.clear();
    for (CollisionBody* body : m_posed) {
        body->queued = false;
        if (body->collider) visit(engine, *body);
    }
    m_posed.clear();
    settleMovers();
}

void PhysicsWorld::visit(core::Engine& engine, CollisionBody& body) {
    if (body.visitedStep == m_step) return;
    body.visitedStep = m_step;
    if (!body.sync()) return;
    moveLeaf(body);
    body.queried = false;
    m_moved.push_back(&body);
    if (std::exchange(body.fieldsRead, false) && !body.warned) {
        std::string problem = body.collider->fieldProblem();
        if (problem.empty()) problem = body.collider->layerProblem();
        if (!problem.empty()) {
            body.warned = true;
            engine.log().warning(body.owner->path() + "/" + body.collider->typeName() + ": " + problem);
        }
    }
}

void PhysicsWorld::moveLeaf(CollisionBody& body) {
    body.restingSteps = 0;
    if (!body.leaf) return;
    const btDbvtVolume swept = btDbvtVolume::FromMM(body.sweptMin, body.sweptMax);
    if (!body.inMovingTree) {
        const bool moving = body.sweptMin != body.aabbMin || body.sweptMax != body.aabbMax;
        if (!moving) {
            // Placed, or a field edited, where it rests: its leaf is refitted where it is.
            if (NotEqual(body.leaf->volume, swept)) {
                btDbvtVolume volume = swept;
                m_bullet->resting.update(body.leaf, volume);
                body.requery = true;
            }
            return;
        }
        m_bullet->resting.remove(body.leaf);
        body.leaf = m_bullet->moving.insert(BulletWorld::fattened(body), &body);
        body.inMovingTree = true;
        body.requery = true;
        if (!body.listedMoving) {
            body.listedMoving = true;
            m_moving.push_back(&body);
        }
        return;
    }
    if (!body.leaf->volume.Contain(swept)) {
        btDbvtVolume volume = BulletWorld::fattened(body);
        // A leaf moving on from where it was keeps its place in the tree (the nodes above are
        // refitted, and the step's incremental pass re-inserts a leaf or two): re-inserting
        // every leaf that outgrew its box costs more than it wins. A jump is re-inserted.
        if (Intersect(body.leaf->volume, volume)) BulletWorld::refit(body.leaf, volume);
        else m_bullet->moving.update(body.leaf, volume);
        body.requery = true;
    }
}

void PhysicsWorld::settleMovers() {
    size_t kept = 0;
    for (CollisionBody* body : m_moving) {
        if (!body->collider || !body->inMovingTree) {
            body->listedMoving = false;
            continue;
        }
        if (!body->moved) {
            // It moved lately and rests now: its pairs no longer need the sweep.
            body->sweptMin = body->aabbMin;
            body->sweptMax = body->aabbMax;
            if (++body->restingSteps >= BulletWorld::kRestAfter) {
                m_bullet->moving.remove(body->leaf);
                body->leaf = m_bullet->resting.insert(btDbvtVolume::FromMM(body->aabbMin, body->aabbMax), body);
                body->inMovingTree = false;
                body->listedMoving = false;
                continue;
            }
        }
        m_moving[kept++] = body;
    }
    m_moving.resize(kept);
}

void PhysicsWorld::dumpState(nlohmann::json& dump) const {
    struct Pair {
        uint32_t a, b;
        std::string first, second;
    };
    std::vector<Pair> pairs;
    auto name = [](const CollisionBody& body) { return body.owner->path() + "/" + body.collider->typeName(); };
    for (const auto& body : m_bodies)
        m_touches.forEach(body->touching, [&](const TouchPool::Entry& t) {
            if (body->serial < t.partner->serial)
                pairs.push_back({body->serial, t.partner->serial, name(*body), name(*t.partner)});
        });
    std::sort(pairs.begin(), pairs.end(),
              [](const Pair& x, const Pair& y) { return std::tie(x.a, x.b) < std::tie(y.a, y.b); });
    nlohmann::json touching = nlohmann::json::array();
    for (const Pair& p : pairs) touching.push_back({p.first, p.second});
    dump["physics"] = {{"colliders", m_bodies.size()}, {"rigidBodies", m_rigidBodies.size()}, {"touching", touching}};
}

} // namespace platform::physics

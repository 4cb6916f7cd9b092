/*
 * Extends Bullet's two-tree broadphase with a third tree, m_Passive, for objects that the supplied
 * predicate calls passive. createProxy picks the tree and marks passive proxies by their stage;
 * later calls on a proxy follow that mark and leave the others to Bullet. Passive leaves are
 * tested against Bullet's fixed and dynamic trees but never against one another, which saves the
 * pair work among them. Pairs go into the same cache as Bullet's own, and ray, box and bounds
 * queries combine all three trees.
 */
#include "platform/physics/PassiveBroadphase.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <new>
#include <vector>

namespace fen {

namespace {

// Moves within this margin keep a leaf where it is, as in Bullet's own trees.
constexpr btScalar kLeafMargin = btScalar(0.05);

// Adds each overlap found between a passive leaf and an active one to the pair cache.
struct PairAdder : btDbvt::ICollide {
    btDbvtBroadphase& broadphase;
    explicit PairAdder(btDbvtBroadphase& b) : broadphase(b) {}
    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        auto* pa = static_cast<btDbvtProxy*>(a->data);
        auto* pb = static_cast<btDbvtProxy*>(b->data);
        // Puts the lower id first, so a pair has the same order whichever tree each leaf came
        // from.
        if (pa->m_uniqueId > pb->m_uniqueId)
            std::swap(pa, pb);
        broadphase.m_paircache->addOverlappingPair(pa, pb);
        ++broadphase.m_newpairs;
    }
};

// Meshes and terrain are the dearest to test: they wait until the tree has been walked, so
// a cast already stopped by a simpler shape (a walker standing on a box) skips them.
struct RayLeaf : btDbvt::ICollide {
    btBroadphaseRayCallback& callback;
    std::vector<btBroadphaseProxy*>& later;
    RayLeaf(btBroadphaseRayCallback& c, std::vector<btBroadphaseProxy*>& l) : callback(c), later(l) {}
    void Process(const btDbvtNode* leaf) override {
        auto* proxy = static_cast<btDbvtProxy*>(leaf->data);
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object && object->getCollisionShape() && object->getCollisionShape()->isConcave())
            later.push_back(proxy);
        else
            callback.process(proxy);
    }
};

// Passes leaves on at once; unlike a ray, a box query has no nearest hit that could make a later
// test unnecessary.
struct BoxLeaf : btDbvt::ICollide {
    btBroadphaseAabbCallback& callback;
    explicit BoxLeaf(btBroadphaseAabbCallback& c) : callback(c) {}
    void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btDbvtProxy*>(leaf->data)); }
};

} // namespace

btBroadphaseProxy* PassiveBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                                  void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                                  btDispatcher* dispatcher) {
    const auto* object = static_cast<const btCollisionObject*>(userPtr);
    if (!object || !m_IsPassive(*object))
        return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                             collisionFilterMask, dispatcher);
    // Placement new on aligned storage, so destroyProxy must call the destructor itself and
    // release the block with btAlignedFree.
    auto* proxy = new (btAlignedAlloc(sizeof(btDbvtProxy), 16))
        btDbvtProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    proxy->stage = kPassiveStage;
    // Uses the counter of the base class, so ids stay unique across passive and other proxies; the
    // ordering in PairAdder relies on that.
    proxy->m_uniqueId = ++m_gid;
    proxy->leaf = m_Passive.insert(btDbvtVolume::FromMM(aabbMin, aabbMax), proxy);
    return proxy;
}

void PassiveBroadphase::destroyProxy(btBroadphaseProxy* absProxy, btDispatcher* dispatcher) {
    if (!IsPassive(absProxy)) {
        btDbvtBroadphase::destroyProxy(absProxy, dispatcher);
        return;
    }
    auto* proxy = static_cast<btDbvtProxy*>(absProxy);
    m_Passive.remove(proxy->leaf);
    // Cached pairs point at the proxy, so they must go before its memory is freed.
    m_paircache->removeOverlappingPairsContainingProxy(proxy, dispatcher);
    proxy->~btDbvtProxy();
    btAlignedFree(proxy);
    m_needcleanup = true;
}

void PassiveBroadphase::setAabb(btBroadphaseProxy* absProxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher* dispatcher) {
    if (!IsPassive(absProxy)) {
        btDbvtBroadphase::setAabb(absProxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    auto* proxy = static_cast<btDbvtProxy*>(absProxy);
    btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
    bool moved = true;
    // While the new box still overlaps the leaf, the leaf is only changed once the box leaves it,
    // and then grows by the margin. With no prediction, a box 0..1 moved by 0.02 gets a leaf of
    // -0.03..1.07; a further 0.04 gives 0.06..1.06, which still fits, so update returns false and
    // the tree is untouched.
    if (Intersect(proxy->leaf->volume, box)) {
        // Velocity prediction as the other trees use it (none unless set).
        btVector3 velocity = (proxy->m_aabbMax - proxy->m_aabbMin) / 2 * m_prediction;
        const btVector3 delta = aabbMin - proxy->m_aabbMin;
        // Turns the prediction towards the motion on each axis: with a half size of 1 and a
        // prediction of 0.1, a move towards negative x gives -0.1.
        for (int i = 0; i < 3; ++i)
            if (delta[i] < 0)
                velocity[i] = -velocity[i];
        moved = m_Passive.update(proxy->leaf, box, velocity, kLeafMargin);
    } else {
        // A jump clear of the old leaf gets the exact box without margin, and moved stays true.
        m_Passive.update(proxy->leaf, box);
    }
    // The exact box is stored even when the leaf stayed put, because the next call measures its
    // delta from it. This has to follow the velocity computation, which needs the old box.
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    // Asks Bullet's next pass to look for cached pairs whose leaves no longer overlap.
    if (moved)
        m_needcleanup = true;
}

void PassiveBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                                const btVector3& aabbMin, const btVector3& aabbMax) {
    btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
    // The list is a member so that its storage is reused between casts. It and the ray stack are
    // shared, so casts on one broadphase must not overlap in time.
    m_Later.clear();
    RayLeaf leaf(rayCallback, m_Later);
    m_Passive.rayTestInternal(m_Passive.m_root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse, rayCallback.m_signs,
                              rayCallback.m_lambda_max, aabbMin, aabbMax, m_rayTestStacks[0], leaf);
    for (btBroadphaseProxy* proxy : m_Later)
        rayCallback.process(proxy);
}

void PassiveBroadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax,
                                 btBroadphaseAabbCallback& callback) {
    btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
    BoxLeaf leaf(callback);
    // An empty tree has a null root, which Bullet's tree walks accept as nothing to visit.
    m_Passive.collideTV(m_Passive.m_root, btDbvtVolume::FromMM(aabbMin, aabbMax), leaf);
}

// Each call walks the whole passive tree against both active trees, and the cache keeps a single
// entry for a pair found again. With 1000 passive and 10 active objects there are at most 10,000
// candidate pairs here, where the passive ones alone would form 499,500.
void PassiveBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
    // Before Bullet's own pass, so its clean-up counts these pairs among the new ones.
    m_Passive.optimizeIncremental(1);
    PairAdder adder(*this);
    m_Passive.collideTTpersistentStack(m_Passive.m_root, m_sets[FIXED_SET].m_root, adder);
    m_Passive.collideTTpersistentStack(m_Passive.m_root, m_sets[DYNAMIC_SET].m_root, adder);
    btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void PassiveBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    // With both its trees empty, Bullet reports a zero box at the origin. Merging that would
    // stretch the result: passive objects spanning 10..12 on x would come out as 0..12. The base
    // result is therefore merged only when it holds something, and used alone when all three trees
    // are empty.
    const bool active = !m_sets[DYNAMIC_SET].empty() || !m_sets[FIXED_SET].empty();
    if (active)
        btDbvtBroadphase::getBroadphaseAabb(aabbMin, aabbMax);
    if (m_Passive.empty()) {
        if (!active)
            btDbvtBroadphase::getBroadphaseAabb(aabbMin, aabbMax);
        return;
    }
    const btDbvtVolume& passive = m_Passive.m_root->volume;
    if (!active) {
        aabbMin = passive.Mins();
        aabbMax = passive.Maxs();
        return;
    }
    aabbMin.setMin(passive.Mins());
    aabbMax.setMax(passive.Maxs());
}

} // namespace fen

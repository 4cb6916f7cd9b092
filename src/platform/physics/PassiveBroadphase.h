#pragma once
// Bullet's dynamic-tree broadphase with one more tree for passive objects: objects that
// never pair with one another (colliders with no body, not triggers, not controllers).
// Bullet walks every moving object against every other each step; a flock of ducks
// moved by code would then be tested pair by pair only for the pair filter to refuse
// each pair. Passive objects are walked only against the active ones (bodies, triggers,
// controllers), and answer ray and box queries like every other object.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <vector>

class btCollisionObject;

namespace fen {

class PassiveBroadphase : public btDbvtBroadphase {
public:
    // Tells from a proxy's client object whether it is passive; read when it joins.
    using PassiveTest = bool (*)(const btCollisionObject&);
    explicit PassiveBroadphase(PassiveTest isPassive) : m_IsPassive(isPassive) {}

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin = btVector3(0, 0, 0), const btVector3& aabbMax = btVector3(0, 0, 0)) override;
    void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;

    int passiveCount() const { return m_Passive.m_leaves; }

private:
    // Stage mark of a passive proxy: it is in no stage list and never moves to the fixed tree.
    static constexpr int kPassiveStage = STAGECOUNT + 1;
    static bool IsPassive(const btBroadphaseProxy* proxy) {
        return static_cast<const btDbvtProxy*>(proxy)->stage == kPassiveStage;
    }

    PassiveTest m_IsPassive;
    btDbvt m_Passive;
    // Mesh and terrain proxies met by the ray test under way, tested after the others.
    std::vector<btBroadphaseProxy*> m_Later;
};

} // namespace fen

/*
 * Ties each physics component class to a string name and the terrain data type to the function
 * that loads it.
 */
#include "platform/physics/PhysicsRegistration.h"

#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/Terrain.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/physics/TerrainLoader.h"

namespace fen {

void RegisterPhysicsTypes() {
    // The strings are separate from the class names, so renaming a class leaves its registered
    // name as it was.
    Types::Register<BoxCollider>("BoxCollider");
    Types::Register<SphereCollider>("SphereCollider");
    Types::Register<CapsuleCollider>("CapsuleCollider");
    Types::Register<MeshCollider>("MeshCollider");
    Types::Register<TerrainCollider>("TerrainCollider");
    Types::Register<CharacterController>("CharacterController");
    Types::Register<Rigidbody>("Rigidbody");
    Types::Register<Terrain>("Terrain");
    // Terrain data is registered as a resource, not as a component.
    Resources::RegisterLoader<TerrainData>(&TerrainLoader::Load);
}

} // namespace fen

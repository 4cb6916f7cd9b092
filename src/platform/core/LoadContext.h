#pragma once
// State shared by the field readers while a scene, template or copy is built, and
// by the writers while one is saved: the place being read (for error texts) and the
// references that are resolved once every object exists.
#include "platform/base/Loaded.h"
#include "platform/core/Object.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace fen {

class GameObject;

class LoadContext {
public:
    std::string file;
    std::string objectPath;
    std::string field;

    // Records the first error as "file: object path: field: reason"; always false.
    // Field readers return its value; the loader hands failure() back to its caller.
    bool Fail(const std::string& reason);
    // Records a failure located elsewhere (a template's own file), as it is; always false.
    bool Fail(const LoadError& located);
    bool failed() const { return !m_Error.empty(); }
    LoadError failure() const { return LoadError{m_Error}; }
    // Objects of the file by path ("Root/Child") for "@Root/Child" references.
    std::unordered_map<std::string, GameObject*> objects;
    // Resolves a reference once all objects exist; the callback fails with a reason.
    void Later(std::string path, std::function<bool(GameObject* target, std::string& reason)> apply);
    bool ResolveAll();

private:
    struct Fixup {
        std::string file, objectPath, field, path;
        std::function<bool(GameObject*, std::string&)> apply;
    };
    std::vector<Fixup> m_Fixups;
    std::string m_Error;
};

class SaveContext {
public:
    // Objects inside the tree being saved, by path; references to them are written as
    // "@path", references to anything else as its live id.
    std::unordered_map<const GameObject*, std::string> paths;
    nlohmann::json RefTo(const Object* target) const;
};

} // namespace fen

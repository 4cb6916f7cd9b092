#pragma once
// Guide shapes drawn over the hunting scene by the debug overlay (F3): spawn boxes,
// path lines and waypoint spheres. Collected, not drawn, so tests can read them.
#include "platform/math/Color.h"

#include <glm/vec3.hpp>

#include <vector>

struct HuntGuides {
    struct Line {
        glm::vec3 from, to;
        fen::Color color;
    };
    struct Sphere {
        glm::vec3 centre;
        float radius;
        fen::Color color;
    };
    struct Box {
        glm::vec3 centre, size;
        fen::Color color;
    };
    std::vector<Line> lines;
    std::vector<Sphere> spheres;
    std::vector<Box> boxes;
};

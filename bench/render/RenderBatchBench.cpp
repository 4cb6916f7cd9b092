// CPU time per frame for 1,000 duck-sized meshes sharing two materials, drawn
// instanced in batches against one draw call per mesh, on offscreen GL.
#include "platform/render/GlRenderBackend.h"
#include "platform/render/HeadlessGlContext.h"
#include "platform/render/MeshFactory.h"

#include "support/BenchSupport.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// The GL context, the renderer and one prepared frame, shared by both benchmarks. Members are
// destroyed in reverse order, so the backend goes while the context still exists. The context must
// stay declared first.
struct Scene {
    fen::HeadlessGlContext context;
    std::unique_ptr<fen::GlRenderBackend> backend;
    fen::RenderFrame frame;
    // What the frame's items point at.
    fen::MeshPtr body;
    fen::MaterialPtr mats[2];
    // Stays false when the constructor returns early, and DrawFrames checks it before touching the
    // backend, which may be null then.
    bool ok = false;

    Scene() {
        std::string error;
        if (!context.Create(error)) {
            std::fprintf(stderr, "no offscreen GL: %s\n", error.c_str());
            return;
        }
        backend = std::make_unique<fen::GlRenderBackend>();
        if (!backend->Init(error)) {
            std::fprintf(stderr, "renderer: %s\n", error.c_str());
            return;
        }
        fen::CameraView cam;
        cam.position = {0, 6, -30};
        cam.rotation = glm::quat(glm::vec3(glm::radians(10.0f), 0, 0));
        frame.cameras.push_back(cam);
        fen::LightData sun;
        sun.direction = glm::normalize(glm::vec3(0.2f, -1, 0.4f));
        frame.lights.push_back(sun);
        body = fen::MeshFactory::Sphere(12, 8);
        mats[0] = fen::Material::Lit("Mallard", {0.3f, 0.5f, 0.2f, 1});
        mats[1] = fen::Material::Lit("Teal", {0.5f, 0.4f, 0.3f, 1});
        for (int i = 0; i < 1000; ++i) {
            fen::DrawItem d;
            // Items hold raw pointers, so body and mats must live as long as the frame. Materials
            // alternate, giving 500 items each.
            d.mesh = body.get();
            d.material = mats[i % 2].get();
            // Fills five layers of 40 by 5 meshes. For i = 250 this gives x = 10 - 20 = -10, y = 6
            // % 5 = 1 and z = 1 * 3 = 3.
            glm::vec3 p(static_cast<float>(i % 40) - 20.0f, static_cast<float>((i / 40) % 5),
                        static_cast<float>(i / 200) * 3.0f);
            // The scale applies first and the translation second, so the spacing is not shrunk
            // along with the mesh.
            d.model = glm::translate(glm::mat4(1.0f), p) * glm::scale(glm::mat4(1.0f), glm::vec3(0.35f, 0.3f, 0.5f));
            frame.items.push_back(d);
        }
        ok = true;
    }
};

Scene& GetScene() {
    static Scene s;
    return s;
}

void DrawFrames(benchmark::State& state, bool batched) {
    Scene& s = GetScene();
    if (!s.ok) {
        state.SkipWithError("no offscreen GL");
        return;
    }
    s.backend->batching = batched;
    // One frame is drawn untimed after the mode is switched, which keeps first-use work out of the
    // measurement.
    s.backend->Render(s.frame, 320, 240);
    glFinish();
    for (auto _ : state) {
        s.backend->Render(s.frame, 320, 240);
        // Waits until GL has finished the frame. Without it an iteration could end with its
        // commands still queued, and their cost would fall on a later one.
        glFinish();
    }
    state.counters["draw_calls"] = s.backend->stats().drawCalls;
}

void BM_PerMeshDraw(benchmark::State& state) { DrawFrames(state, false); }
void BM_BatchedDraw(benchmark::State& state) { DrawFrames(state, true); }
BENCHMARK(BM_PerMeshDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BatchedDraw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    fen::bench::CpuTimeCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    // The ratio is 0 when either benchmark has no time, as when GL could not start, and then no
    // figure is printed at all.
    if (double r = collector.Ratio("BM_BatchedDraw", "BM_PerMeshDraw"); r > 0.0)
        std::printf("ratio batched_vs_per_mesh_draw %.4f\n", r);
    benchmark::Shutdown();
    return 0;
}

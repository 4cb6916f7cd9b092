/*
 * Turns a named JSON file into TerrainData. Load finds and parses the file, then FromJson reads
 * the small fields, checks the limits and only then fills the height and weight arrays, whose
 * sizes come from those fields. Failures collect in a LoadContext and come back as one error text,
 * which Load logs before returning null.
 */
#include "platform/physics/TerrainLoader.h"

#include "platform/base/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace fen {

namespace {

// At this limit the heights take 4097 * 4097 = 16,785,409 floats, about 67 MB.
constexpr int kMaxResolution = 4097;

// One layer as the file spells it, read through the same checked codec as scene fields.
struct LayerRecord {
    std::string name;
    std::string texture;
    glm::vec3 color{0.5f};
    float tileSize = 4.0f;
    static void Reflect(TypeBuilder<LayerRecord>& t) {
        t.Field("name", &LayerRecord::name).Field("texture", &LayerRecord::texture);
        t.Field("color", &LayerRecord::color).Field("tileSize", &LayerRecord::tileSize);
    }
};

// A field of the file when present; absent ones keep the value they have.
template <class T> bool ReadField(const nlohmann::json& in, const char* key, T& out, LoadContext& ctx) {
    // An absent key counts as success and leaves out untouched. A key holding null is present, so
    // it goes to the codec.
    auto it = in.find(key);
    if (it == in.end())
        return true;
    // Set before reading so that a failure names this field.
    ctx.field = key;
    return Codec<T>::Read(out, *it, ctx);
}

// A list of count numbers, or one number for all of them; missing entries read as 0.
bool ReadSamples(const nlohmann::json& in, const char* key, std::vector<float>& out, size_t count, LoadContext& ctx) {
    // Filling with zeros first is what makes an absent key or a short list read as 0. This
    // allocates, so the caller must have bounded count already.
    out.assign(count, 0.0f);
    auto it = in.find(key);
    if (it == in.end())
        return true;
    ctx.field = key;
    float all = 0.0f;
    if (it->is_number()) {
        if (!FiniteNumber(*it, all))
            return ctx.Fail("expected a finite number or a list of them");
        std::fill(out.begin(), out.end(), all);
        return true;
    }
    if (!it->is_array())
        return ctx.Fail("expected a number or a list of numbers");
    // A longer list would write past the end of out. At resolution 2 count is 4: five values fail,
    // while three leave the last sample at 0.
    if (it->size() > count)
        return ctx.Fail("holds " + std::to_string(it->size()) + " values, more than the " + std::to_string(count) +
                        " the resolution gives");
    for (size_t i = 0; i < it->size(); ++i)
        if (!FiniteNumber((*it)[i], out[i]))
            return ctx.Fail("expected a list of finite numbers (entry " + std::to_string(i) + ")");
    return true;
}

} // namespace

// Fields are written straight into out as they are read, so after a false result it may be partly
// filled and should be dropped.
bool TerrainLoader::FromJson(const nlohmann::json& in, TerrainData& out, std::string& error, const std::string& file) {
    LoadContext ctx;
    ctx.file = file;
    ctx.objectPath = "/";
    // Copies the text recorded in the context, so a failure has to be recorded there before this
    // is called.
    auto fail = [&] {
        error = ctx.failure().text;
        return false;
    };
    if (!in.is_object()) {
        ctx.Fail("terrain data must be a JSON object");
        return fail();
    }
    std::vector<LayerRecord> layers;
    if (!ReadField(in, "size", out.size, ctx) || !ReadField(in, "heightmapResolution", out.heightmapResolution, ctx) ||
        !ReadField(in, "alphamapResolution", out.alphamapResolution, ctx) || !ReadField(in, "layers", layers, ctx))
        return fail();
    // Runs before the resolutions are cast to size_t, where a negative one would become a huge
    // count.
    for (const char* key : {"heightmapResolution", "alphamapResolution"}) {
        const int value = std::string(key) == "heightmapResolution" ? out.heightmapResolution : out.alphamapResolution;
        ctx.field = key;
        if (value < 0 || value > kMaxResolution) {
            ctx.Fail("must be from 0 to " + std::to_string(kMaxResolution));
            return fail();
        }
    }
    // Checked before anything is allocated: a small file must not ask for gigabytes.
    ctx.field = "layers";
    // Together with the resolution limit this keeps the product below at 268,566,544 or less, so
    // it cannot overflow.
    if (layers.size() > static_cast<size_t>(kMaxLayers)) {
        ctx.Fail(std::to_string(layers.size()) + " layers, more than " + std::to_string(kMaxLayers));
        return fail();
    }
    const size_t weights =
        static_cast<size_t>(out.alphamapResolution) * static_cast<size_t>(out.alphamapResolution) * layers.size();
    ctx.field = "alphamaps";
    // The limit itself passes: 2048 x 2048 cells with 4 layers make exactly 16,777,216 weights,
    // while 5 layers make 20,971,520 and are refused.
    if (weights > kMaxAlphamapWeights) {
        ctx.Fail("alphamapResolution " + std::to_string(out.alphamapResolution) + " with " +
                 std::to_string(layers.size()) + " layers makes " + std::to_string(weights) + " weights, more than " +
                 std::to_string(kMaxAlphamapWeights));
        return fail();
    }
    const size_t samples = static_cast<size_t>(out.heightmapResolution) * static_cast<size_t>(out.heightmapResolution);
    if (!ReadSamples(in, "heights", out.heights, samples, ctx) ||
        !ReadSamples(in, "alphamaps", out.alphamaps, weights, ctx))
        return fail();
    // Layers already in out are replaced, not added to.
    out.layers.clear();
    for (const LayerRecord& l : layers)
        out.layers.push_back(TerrainLayer{l.name, l.texture, l.color, l.tileSize});
    return true;
}

TerrainDataPtr TerrainLoader::Load(const std::string& name) {
    auto path = Resources::PathOf("terrains", name, ".json");
    if (!path) {
        Log::Error(path.error());
        return nullptr;
    }
    auto json = Resources::LoadJsonFile(*path);
    // Starts as the file loader's message; FromJson overwrites it when the file parsed but its
    // content is bad, so one log line serves both cases.
    std::string error = json.error();
    auto data = std::make_shared<TerrainData>();
    if (!json || !FromJson(*json, *data, error, path->string())) {
        Log::Error("Terrain data \"" + name + "\": " + error);
        return nullptr;
    }
    return data;
}

} // namespace fen

// Animation clips and animator controllers (the first byte picks which reader).
#include "FuzzSupport.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool once = (fen::fuzz::Quiet(), true);
    (void)once;
    const std::string text = fen::fuzz::Text(data, size);
    fen::AnimationClip::Parse("fuzz", text);
    fen::AnimatorController::Parse("fuzz", text);
    fen::fuzz::EndExec();
    return 0;
}

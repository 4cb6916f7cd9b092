#include "platform/storage/DurableStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace fen::DurableStorage {

void Flush() {
#ifdef __EMSCRIPTEN__
    // The page's script copies the data folder to IndexedDB, one copy at a time, with
    // one more after the running one when writes came in meanwhile.
    EM_ASM({
        if (Module["fenlowFlush"])
            Module["fenlowFlush"]();
    });
#endif
}

} // namespace fen::DurableStorage

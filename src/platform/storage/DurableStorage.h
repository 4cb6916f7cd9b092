#pragma once
// Where files live in memory until copied to lasting storage (the browser's IndexedDB),
// Flush starts that copy; each acknowledged write of the stored settings or the
// analytics queue calls it, so a page closed right after a write keeps it. Elsewhere
// the files are on disk already and Flush does nothing.
namespace fen::DurableStorage {
void Flush();
} // namespace fen::DurableStorage

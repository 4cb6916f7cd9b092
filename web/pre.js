// Runs before the game starts: the data folder (stored settings, analytics queue) lives
// in IndexedDB, read back before main and written back after every acknowledged write.
var fenlowDataFolder = '/home/web_user/.local/share/fenlow';
var fenlowSyncing = false;
var fenlowSyncAgain = false;

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  FS.mkdirTree(fenlowDataFolder);
  FS.mount(IDBFS, {}, fenlowDataFolder);
  addRunDependency('fenlow-storage');
  FS.syncfs(true, function(err) {
    if (err) console.error('Stored progress could not be read: ' + err);
    removeRunDependency('fenlow-storage');
  });
});

var fenlowStamp = 0;
function fenlowTouch(dir, stamp) {
  FS.readdir(dir).forEach(function(name) {
    if (name === '.' || name === '..') return;
    var path = dir + '/' + name;
    var mode = FS.stat(path).mode;
    if (FS.isDir(mode)) fenlowTouch(path, stamp);
    else if (FS.isFile(mode)) FS.utime(path, stamp, stamp);
  });
}

// One copy to IndexedDB at a time; writes during it get one more copy after it.
Module['fenlowFlush'] = function() {
  if (fenlowSyncing) {
    fenlowSyncAgain = true;
    return;
  }
  fenlowSyncing = true;
  // IndexedDB gets the files whose times differ from its copies; two writes in one
  // millisecond leave a file's time as it was, so every file gets a newer time first.
  fenlowStamp = Math.max(Date.now(), fenlowStamp + 1);
  fenlowTouch(fenlowDataFolder, fenlowStamp);
  FS.syncfs(false, function(err) {
    fenlowSyncing = false;
    if (err) console.error('Progress could not be stored: ' + err);
    Module['fenlowFlushes'] = (Module['fenlowFlushes'] || 0) + 1;
    if (fenlowSyncAgain) {
      fenlowSyncAgain = false;
      Module['fenlowFlush']();
    }
  });
};
// Whether a write is still on its way to IndexedDB.
Module['fenlowFlushPending'] = function() { return fenlowSyncing || fenlowSyncAgain; };

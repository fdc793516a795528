// The browser's storage (IndexedDB) under one directory of the program's files. Every tab of
// the page shares it: a tab that re-reads it to change a file holds it, through the
// browser's locks, until it has written the file back, so that another tab's change
// never falls between the two.
mergeInto(LibraryManager.library, {
  // The lock's release while this tab holds it, or null.
  $webStorageHold: { release: null },

  web_storage_mount__deps: ['$FS', '$IDBFS'],
  web_storage_mount: function(directory) {
    try {
      if (typeof indexedDB === 'undefined') return 0;
      var path = UTF8ToString(directory);
      FS.mkdir(path);
      FS.mount(IDBFS, {}, path);
      return 1;
    } catch (e) {
      return 0;
    }
  },

  // A browser without locks, or one that refuses them, still syncs: only the tabs are then
  // not kept apart.
  web_storage_sync__deps: ['$FS', '$Asyncify', '$webStorageHold'],
  web_storage_sync: function(restore) {
    return Asyncify.handleAsync(function() {
      var held = Promise.resolve();
      if (restore && !webStorageHold.release && typeof navigator !== 'undefined' && navigator.locks) {
        held = new Promise(function(granted) {
          navigator.locks.request('tarvel2 storage', function() {
            return new Promise(function(release) {
              webStorageHold.release = release;
              granted();
            });
          }).catch(granted);
        });
      }
      return held.then(function() {
        return new Promise(function(resolve) {
          try {
            FS.syncfs(!!restore, function(error) { resolve(error ? 0 : 1); });
          } catch (e) {
            resolve(0);
          }
        });
      });
    });
  },

  web_storage_release__deps: ['$webStorageHold'],
  web_storage_release: function() {
    var release = webStorageHold.release;
    webStorageHold.release = null;
    if (release) release();
  },
});

// The browser's storage (IndexedDB) under one directory of the program's files.
mergeInto(LibraryManager.library, {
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

  web_storage_sync__deps: ['$FS', '$Asyncify'],
  web_storage_sync: function(restore) {
    return Asyncify.handleAsync(function() {
      return new Promise(function(resolve) {
        try {
          FS.syncfs(!!restore, function(error) { resolve(error ? 0 : 1); });
        } catch (e) {
          resolve(0);
        }
      });
    });
  },
});

// The page's replays: the list of those the browser keeps for the page, each a link that
// downloads it, and a replay file opened from the player's disk, by the file picker or dropped
// on the page, which the program then watches. A file that is not a replay is refused on the
// page. The panel's clicks and presses are the page's, never the game's. A replay opened over
// the player's game waits for the player's answer to the page's question.
mergeInto(LibraryManager.library, {
  $TarvelReplays: {
    directory: '',              // where the replays listed are, in the program's files
    panel: null,
    list: null,
    message: null,
    url: null,                  // the last download's, let go at the next

    // The page's words in the game's language, as the page's other words follow it.
    words: function(french, english) {
      return document.documentElement.lang === 'en' ? english : french;
    },

    // A line of an outside file as a message shows it, as the program's messages do: control
    // characters as \xNN (their UTF-8 bytes), cut once 60 characters are written.
    printable: function(line) {
      var text = '';
      for (var character of line) {
        if (text.length >= 60) return text + '...';
        var code = character.codePointAt(0);
        if (code < 0x20 || code === 0x7f) text += '\\x' + code.toString(16).padStart(2, '0');
        else if (code >= 0x80 && code < 0xa0) text += '\\xc2\\x' + code.toString(16);
        else text += character;
      }
      return text;
    },

    // Shown in the panel, which opens for it.
    say: function(text) {
      var R = TarvelReplays;
      R.message.textContent = text;
      R.panel.hidden = false;
    },

    // One line of the list: its date and time, score and name, and the link that downloads it.
    // The date reads as on the setup screen: 25/12/2026 in French, 2026-12-25 in English.
    entry: function(file, date, score, name) {
      var R = TarvelReplays;
      var item = document.createElement('li');
      var link = document.createElement('a');
      link.href = '#';
      link.download = file;
      var when = date.replace('_', ' ').replace(/-(\d\d)-(\d\d)$/, ':$1:$2');
      when = R.words(when.replace(/^(\d{4})-(\d\d)-(\d\d)/, '$3/$2/$1'), when);
      link.textContent = when + ' — ' + score + ' points' +
                         (name ? ' — ' + name.replace(/_/g, ' ') : '');
      // The file is read only when it is asked for: the storage may have let it go since.
      link.addEventListener('click', function(event) {
        event.preventDefault();
        var bytes;
        try {
          bytes = FS.readFile(R.directory + '/' + file);
        } catch (e) {
          R.say(R.words('Cette rediffusion n\'est plus gardée.', 'This replay is no longer kept.'));
          return;
        }
        if (R.url) URL.revokeObjectURL(R.url);
        R.url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
        var save = document.createElement('a');
        save.href = R.url;
        save.download = file;
        save.click();
      });
      item.appendChild(link);
      return item;
    },

    // A file from the player's disk: read as text when it may be a replay, refused otherwise,
    // and unread when it is larger than the page reads. A replay's text holds no zero byte,
    // which would cut it short on its way to the program. A page built without the program's
    // watching says so.
    open: function(file) {
      var R = TarvelReplays;
      if (typeof Module['_web_watch_replay'] !== 'function') {
        R.say(R.words('Cette version de la page ne sait pas montrer une rediffusion.',
                      'This version of the page cannot show a replay.'));
        return;
      }
      var refuse = function() {
        R.say(R.words(file.name + ' n\'est pas une rediffusion de Tarvel 2.',
                      file.name + ' is not a Tarvel 2 replay.'));
      };
      var largest = Module['_web_largest_replay']();
      if (file.size > largest) {
        var mib = largest / (1024 * 1024);
        R.say(R.words(file.name + ' est trop grand : la page lit des rediffusions de ' + mib + ' Mio au plus.',
                      file.name + ' is too large: the page reads replays of up to ' + mib + ' MiB.'));
        return;
      }
      file.text().then(function(text) {
        // A file whose first line is not a replay's says what that line holds.
        if (!/^tarvel2-replay \d+\r?(\n|$)/.test(text)) {
          var first = R.printable(text.split('\n')[0].replace(/\r$/, ''));
          R.say(text === '' ? R.words(file.name + ' n\'est pas une rediffusion de Tarvel 2 : il est vide.',
                                      file.name + ' is not a Tarvel 2 replay: it is empty.')
                            : R.words(file.name + ' n\'est pas une rediffusion de Tarvel 2 : sa première ligne est \'' +
                                          first + '\'.',
                                      file.name + ' is not a Tarvel 2 replay: its first line is \'' + first + '\'.'));
          return;
        }
        if (text.indexOf('\0') >= 0) {
          refuse();
          return;
        }
        R.message.textContent = '';
        if (!watchReplay(text)) refuse();
      }, function() {
        R.say(R.words(file.name + ' n\'a pas pu être lu.', file.name + ' could not be read.'));
      });
    },

    // The question over the player's game: leave it for the replay, or not. Its keys are its
    // own while it shows: Enter or Space answers with the button that has the focus, Esc or N
    // says no, O or Y yes, Tab and the arrows go from one button to the other.
    leaving: null,
    answer: function(leave) {
      var R = TarvelReplays;
      if (R.leaving.hidden) return;
      R.leaving.hidden = true;
      Module['_web_leave_answer'](leave ? 1 : 0);
      TarvelPage.wakeGame();
    },
    setUpQuestion: function() {
      var R = TarvelReplays;
      R.leaving = document.getElementById('leave-game');
      var yes = document.getElementById('leave-yes'), no = document.getElementById('leave-no');
      yes.addEventListener('click', function() { R.answer(true); });
      no.addEventListener('click', function() { R.answer(false); });
      ['mousedown', 'mouseup', 'mousemove', 'contextmenu'].forEach(function(type) {
        R.leaving.addEventListener(type, function(event) { event.stopPropagation(); });
      });
      window.addEventListener('keydown', function(event) {
        if (R.leaving.hidden) return;
        event.preventDefault();
        event.stopPropagation();
        if (event.repeat) return;
        var key = event.key.toLowerCase();
        if (key === 'enter' || key === ' ') R.answer(document.activeElement !== no);
        else if (key === 'escape' || key === 'n') R.answer(false);
        else if (key === 'o' || key === 'y') R.answer(true);
        else if (key === 'tab' || key.startsWith('arrow')) (document.activeElement === yes ? no : yes).focus();
      }, true);
    },

    setUp: function() {
      var R = TarvelReplays;
      R.panel = document.getElementById('replays');
      R.list = document.getElementById('replay-list');
      R.message = document.getElementById('replay-message');
      var button = document.getElementById('replays-button');
      var picker = document.getElementById('replay-file');
      // The panel keeps the focus where it was, so that the game's keys stay the game's.
      [button, R.panel].forEach(function(element) {
        element.addEventListener('mousedown', function(event) {
          event.preventDefault();
          event.stopPropagation();
        });
        ['mouseup', 'mousemove', 'contextmenu'].forEach(function(type) {
          element.addEventListener(type, function(event) { event.stopPropagation(); });
        });
      });
      button.addEventListener('click', function() { R.panel.hidden = !R.panel.hidden; });
      document.getElementById('replay-open').addEventListener('click', function() { picker.click(); });
      picker.addEventListener('change', function() {
        if (picker.files.length > 0) R.open(picker.files[0]);
        picker.value = '';
      });
      // A file dragged over the page may be dropped anywhere on it.
      var carriesFiles = function(event) {
        return event.dataTransfer && Array.prototype.indexOf.call(event.dataTransfer.types, 'Files') >= 0;
      };
      window.addEventListener('dragover', function(event) {
        if (!carriesFiles(event)) return;
        event.preventDefault();
        event.dataTransfer.dropEffect = 'copy';
      });
      window.addEventListener('drop', function(event) {
        if (!carriesFiles(event)) return;
        event.preventDefault();
        if (event.dataTransfer.files.length > 0) R.open(event.dataTransfer.files[0]);
      });
      R.setUpQuestion();
    },
  },
  $TarvelReplays__deps: ['$watchReplay', '$FS', '$TarvelPage'],
  $TarvelReplays__postset: 'TarvelReplays.setUp();',

  // Watches a replay: the program starts again watching it, through the program's
  // web_watch_replay, which takes a copy of the text during the call and says why it refuses
  // one. True when it took it.
  $watchReplay__deps: ['$stringToNewUTF8', 'free'],
  $watchReplay: function(text) {
    var copy = stringToNewUTF8(text);
    var taken = Module['_web_watch_replay'](copy) === 1;
    _free(copy);
    return taken;
  },

  // The question shows over the game, which stands still until it is answered.
  web_page_ask_leave__deps: ['$TarvelReplays'],
  web_page_ask_leave: function() {
    TarvelReplays.leaving.hidden = false;
    document.getElementById('leave-yes').focus();
    TarvelPage.wakeGame();
  },

  web_page_replays__deps: ['$TarvelReplays'],
  web_page_replays: function(directory, lines) {
    var R = TarvelReplays;
    R.directory = UTF8ToString(directory);
    R.list.textContent = '';
    UTF8ToString(lines).split('\n').forEach(function(line) {
      var fields = line.split('\t');
      if (fields.length === 4) R.list.appendChild(R.entry(fields[0], fields[1], fields[2], fields[3]));
    });
    document.getElementById('replays-none').hidden = R.list.childElementCount > 0;
  },
});

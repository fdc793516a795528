// The page side of the page's host: the canvas that shows the frames the program gives it
// (the surface, or the 80x25 text screen as the VGA drew it) at 4:3, the pointer and the line
// for the player's problems. The text screen's characters are also kept as text in the page
// (hidden), for whoever reads the page rather than looks at it.
mergeInto(LibraryManager.library, {
  $TarvelPage: {
    machine: null,
    canvas: null,
    context: null,
    picture: null,         // the last frame at its own size, 320x200 or 720x400
    pictureContext: null,
    image: null,           // the picture's pixels, which the changed rows go into
    imagePixels: null,     // the same, one 32-bit word a pixel
    colours: new Uint32Array(256),  // the frame's palette as the image's pixels
    text: null,
    problems: null,
    pictureHeight: 0,      // the picture's rectangle's height, in CSS pixels
    pendingFrame: null,    // what the next animation frame shows
    pendingText: null,
    frameAsked: false,
    mode: '',

    // The picture's rectangle: the largest 4:3 that fits, centred. The canvas holds the
    // picture scaled up by a whole number with nearest-pixel sampling, at least as tall
    // as the rectangle in device pixels; the browser then scales it to the rectangle
    // with linear filtering. Sharp, and no row comes out thicker than another.
    layout: function() {
      var P = TarvelPage;
      var width = P.machine.clientWidth, height = P.machine.clientHeight;
      var w = Math.floor(Math.min(width, height * 4 / 3)), h = Math.floor(w * 3 / 4);
      var place = function(element) {
        element.style.left = Math.floor((width - w) / 2) + 'px';
        element.style.top = Math.floor((height - h) / 2) + 'px';
      };
      place(P.canvas);
      P.canvas.style.width = w + 'px';
      P.canvas.style.height = h + 'px';
      P.pictureHeight = h;
      P.drawPicture();
    },

    // A change of the device pixels per CSS pixel (a zoom, another screen) lays the picture
    // out again, even when the page keeps its size.
    watchPixelRatio: function() {
      var P = TarvelPage;
      var query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
      query.addEventListener('change', function() {
        P.watchPixelRatio();
        P.layout();
      }, { once: true });
    },

    // The picture, scaled up by a whole number to the canvas: only its rows first to last,
    // or all of it when no rows are given or the canvas changes its size.
    drawPicture: function(first, last) {
      var P = TarvelPage;
      var source = P.picture;
      var scale = Math.max(1, Math.ceil(P.pictureHeight * (window.devicePixelRatio || 1) / source.height));
      if (P.canvas.width !== source.width * scale || P.canvas.height !== source.height * scale) {
        P.canvas.width = source.width * scale;
        P.canvas.height = source.height * scale;
        first = undefined;
      }
      if (first === undefined) {
        first = 0;
        last = source.height - 1;
      }
      var rows = last - first + 1;
      P.context.imageSmoothingEnabled = false;
      P.context.drawImage(source, 0, first, source.width, rows, 0, first * scale, source.width * scale, rows * scale);
    },

    setMode: function(mode) {
      var P = TarvelPage;
      if (P.mode === mode) return;
      P.mode = mode;
      P.canvas.style.visibility = 'visible';
      document.body.dataset.mode = mode;
    },

    // The frame's changed rows go through its palette into the picture, and from there onto
    // the canvas.
    drawFrame: function(frame) {
      var P = TarvelPage;
      var width = frame.width, height = frame.height, first = frame.first, last = frame.last, full = frame.full;
      if (!P.image || P.picture.width !== width || P.picture.height !== height) {
        P.picture.width = width;
        P.picture.height = height;
        P.image = P.pictureContext.createImageData(width, height);
        P.imagePixels = new Uint32Array(P.image.data.buffer);
        full = true;
      }
      if (full) {
        first = 0;
        last = height - 1;
        for (var i = 0; i < 256; ++i) {
          var c = frame.palette + i * 3;
          P.colours[i] = 0xFF000000 | HEAPU8[c + 2] << 16 | HEAPU8[c + 1] << 8 | HEAPU8[c];
        }
      }
      var indexes = HEAPU8.subarray(frame.pixels + first * width, frame.pixels + (last + 1) * width);
      var out = P.imagePixels, colours = P.colours;
      for (var n = 0, at = first * width; n < indexes.length; ++n, ++at) out[at] = colours[indexes[n]];
      P.pictureContext.putImageData(P.image, 0, 0, 0, first, width, last - first + 1);
      P.setMode(frame.text ? 'text' : 'graphics');
      if (full) P.drawPicture();
      else P.drawPicture(first, last);
    },

    animationFrame: function() {
      var P = TarvelPage;
      if (P.pendingText !== null) P.text.textContent = P.pendingText;
      if (P.pendingFrame) P.drawFrame(P.pendingFrame);
      P.pendingText = null;
      P.pendingFrame = null;
    },

    wake: null,
    wakeGame: function() {
      if (TarvelPage.wake) setTimeout(function() { if (TarvelPage.wake) TarvelPage.wake(); }, 0);
    },

    // Something new to show: at the next animation frame, and only then, so that a page
    // that shows nothing new costs nothing.
    askFrame: function() {
      var P = TarvelPage;
      if (P.frameAsked) return;
      P.frameAsked = true;
      requestAnimationFrame(function() {
        P.frameAsked = false;
        P.animationFrame();
      });
    },

    // Frames given before the animation frame add up: it draws the last, and every row that
    // changed since the frame it drew before.
    show: function(frame) {
      var P = TarvelPage, before = P.pendingFrame;
      if (before) {
        frame.first = Math.min(frame.first, before.first);
        frame.last = Math.max(frame.last, before.last);
        frame.full = frame.full || before.full;
      }
      P.pendingFrame = frame;
      P.askFrame();
    },
  },

  web_page_open__deps: ['$TarvelPage', '$stringToNewUTF8', 'free'],
  web_page_open: function() {
    var P = TarvelPage;
    P.machine = document.getElementById('machine');
    P.canvas = document.getElementById('screen');
    P.context = P.canvas.getContext('2d');
    P.text = document.getElementById('text');
    P.problems = document.getElementById('problems');
    // Blank until the first frame, at the text screen's size.
    P.picture = document.createElement('canvas');
    P.picture.width = 720;
    P.picture.height = 400;
    P.pictureContext = P.picture.getContext('2d');
    // Input, and a tab shown again, end the game's sleep once the event has been taken; the
    // page's own input (pads, touch controls) tells the game with a tarvelinput event.
    ['keydown', 'mousedown', 'mouseup', 'mousemove', 'touchstart', 'touchend', 'tarvelinput'].forEach(function(type) {
      window.addEventListener(type, P.wakeGame, true);
    });
    // While the page is hidden the player is away; shown again, the game goes on at once.
    var visibility = function() {
      Module['_web_visibility_changed'](document.visibilityState === 'hidden' ? 1 : 0);
      P.wakeGame();
    };
    document.addEventListener('visibilitychange', visibility);
    visibility();
    // The right button belongs to the game, not to the browser's menu.
    P.canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });
    window.addEventListener('resize', P.layout);
    P.watchPixelRatio();
    P.setMode('text');
    P.layout();
    // A replay's text (what its file holds) to watch: the program starts again with it at once,
    // or over the player's game once the player agrees. False, with the page told why, for a
    // text that is not a replay or is larger than the page reads.
    window.TarvelWatchReplay = function(text) {
      var utf8 = stringToNewUTF8(String(text));
      var watched = Module['_web_watch_replay'](utf8) === 1;
      _free(utf8);
      P.wakeGame();
      return watched;
    };
  },

  web_page_show_frame__deps: ['$TarvelPage'],
  web_page_show_frame: function(pixels, width, height, palette, full, firstRow, lastRow, text) {
    TarvelPage.show({ pixels: pixels, width: width, height: height, palette: palette, full: full !== 0,
                      first: firstRow, last: lastRow, text: text !== 0 });
  },

  web_page_show_text__deps: ['$TarvelPage'],
  web_page_show_text: function(utf8) {
    TarvelPage.pendingText = UTF8ToString(utf8);
    TarvelPage.askFrame();
  },

  web_page_show_pointer__deps: ['$TarvelPage'],
  web_page_show_pointer: function(visible) {
    TarvelPage.canvas.style.cursor = visible ? 'default' : 'none';
  },

  web_page_picture_rect__deps: ['$TarvelPage'],
  web_page_picture_rect: function(left, top, width, height) {
    var rect = TarvelPage.canvas.getBoundingClientRect();
    HEAPF64[left >> 3] = rect.left;
    HEAPF64[top >> 3] = rect.top;
    HEAPF64[width >> 3] = rect.width;
    HEAPF64[height >> 3] = rect.height;
  },

  web_page_problem__deps: ['$TarvelPage'],
  web_page_problem: function(text) {
    var line = document.createElement('div');
    line.textContent = UTF8ToString(text);
    TarvelPage.problems.appendChild(line);
  },

  // The game sleeps until ms milliseconds have passed or the player does something, whichever
  // comes first; in a hidden tab, until the tab shows again or the player does something.
  web_page_wait__deps: ['$TarvelPage', '$Asyncify'],
  web_page_wait: function(ms) {
    return Asyncify.handleAsync(function() {
      return new Promise(function(resolve) {
        var P = TarvelPage;
        var timer = document.hidden ? 0 : setTimeout(function() { if (P.wake) P.wake(); }, ms);
        P.wake = function() {
          clearTimeout(timer);
          P.wake = null;
          resolve();
        };
      });
    });
  },

  // A script the page is given to play instead of the player (window.TarvelScript: its text,
  // and the hundredths and equipment word of the machine it was made on), as UTF-8 that the
  // program frees; 0 when there is none.
  web_page_script__deps: ['$stringToNewUTF8'],
  web_page_script: function(hundredths, equipment) {
    var script = window.TarvelScript;
    if (!script || typeof script.text !== 'string') return 0;
    HEAP32[hundredths >> 2] = script.hundredths | 0;
    HEAP32[equipment >> 2] = script.equipment === undefined ? 0x22 : script.equipment | 0;
    return stringToNewUTF8(script.text);
  },

  // A script's dump: the screen as the page shows it now, kept by its name for whoever
  // gave the script (window.TarvelDumps).
  web_page_dump__deps: ['$TarvelPage'],
  web_page_dump: function(name) {
    var P = TarvelPage;
    P.animationFrame();
    window.TarvelDumps = window.TarvelDumps || {};
    window.TarvelDumps[UTF8ToString(name)] = { mode: P.mode, text: P.text.textContent, picture: P.canvas.toDataURL() };
  },

  // The page's title tells a replay watched, and how; the page's own title comes back after.
  web_page_watching: function(words) {
    var text = UTF8ToString(words);
    if (text) document.body.dataset.replay = text;
    else delete document.body.dataset.replay;
    document.title = text ? 'Tarvel 2 - ' + text : 'Tarvel 2';
  },

  // An ended program's page hides the game's controls and says how to start it again.
  web_page_end: function(status) {
    document.body.dataset.ended = String(status);
  },

  web_page_restart: function() {
    delete document.body.dataset.ended;
  },

  // A pad the page already knows, with the pads turned on (off, none is ever known); the pads
  // are not read for it, which would set the browser reading them for as long as the page is open.
  web_page_game_port: function() {
    return window.TarvelGamepads && TarvelGamepads.connected() ? 1 : 0;
  },

  web_page_has_pads: function() {
    return window.TarvelGamepads ? 1 : 0;
  },

  // The page's own words follow the game's language: each element with a data-en holds its
  // English, and keeps its French in data-fr.
  web_page_language: function(english) {
    document.documentElement.lang = english ? 'en' : 'fr';
    document.querySelectorAll('[data-en]').forEach(function(element) {
      if (element.dataset.fr === undefined) element.dataset.fr = element.textContent;
      element.textContent = english ? element.dataset.en : element.dataset.fr;
      if (element.dataset.enLabel) {
        if (element.dataset.frLabel === undefined) element.dataset.frLabel = element.getAttribute('aria-label');
        element.setAttribute('aria-label', english ? element.dataset.enLabel : element.dataset.frLabel);
      }
    });
  },

  web_page_gamepads: function(on, byPlayer) {
    if (window.TarvelGamepads) TarvelGamepads.turn(on !== 0, byPlayer !== 0);
  },

  // The pads' choice as the page kept it before it had settings, in the browser's local
  // storage; taken once.
  web_page_take_old_gamepads: function() {
    try {
      var on = localStorage.getItem('tarvel2.gamepads') === 'on';
      localStorage.removeItem('tarvel2.gamepads');
      return on ? 1 : 0;
    } catch (e) {
      return 0;
    }
  },
});

// SPDX-License-Identifier: MIT
// The page's one entry point, emscripten's --post-js, after every part and the game's own code.
// Every other script of the page's only declares its part's factory, so they may come in any
// order; here each part is built, given what it uses: PageLife first, whose news all the others
// hear, then the parts in the order they listen, and last the window's side, which opens the
// page. The window's opening comes from the page itself (in Module, made before this script
// came), and the game's calls into the page (form1library.js) find the parts in Module.page.

/* global pageEvents, pageLife, eventQueue, boardCanvas, pageSpeech, pageAudio, windowsKeyCode,
   touchMap, pageInput, pageFit, keepOffline, form1Page */
(function () {
  'use strict';

  const design = Form1Design;
  const WindowLayout = Module.WindowLayout;
  const WindowFit = Module.WindowFit;
  const PageEvents = pageEvents();
  const PageLife = pageLife({ design, PageEvents });
  const EventQueue = eventQueue({ PageLife, PageEvents, Module });
  const BoardCanvas = boardCanvas({ design, PageLife, PageEvents });
  const PageSpeech = pageSpeech({ design, PageLife });
  const PageAudio = pageAudio({ design, PageLife, PageEvents });
  const PageInput = pageInput({ design, PageLife, PageEvents, EventQueue,
    WindowsKeyCode: windowsKeyCode(), TouchMap: touchMap(design), WindowFit });
  const PageFit = pageFit({ design, PageLife, PageEvents, WindowLayout, WindowFit });
  const KeepOffline = keepOffline({ design, PageLife, PageEvents });
  const Form1Page = form1Page({ design, Module, PageLife, PageEvents, EventQueue, BoardCanvas,
    PageAudio, PageInput, PageFit, KeepOffline, WindowFit });

  Module.page = Object.freeze({ PageEvents, PageLife, EventQueue, BoardCanvas, PageSpeech,
    PageAudio, PageInput, PageFit, KeepOffline, Form1Page });
  Form1Page.open();
})();

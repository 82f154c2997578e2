// SPDX-License-Identifier: MIT
// The page's one entry point. Every other part of the game's script only declares its factory,
// whatever the order they come in; here each is built, given what it uses, in the order that
// needs: PageLife first, whose news every part hears; the parts that only listen next, in the
// order they hear it; the window's side last, which opens the page. The window's opening comes
// from the page itself (Module.WindowLayout, Module.WindowFit, made before this script came),
// and the game's calls into the page (form1library.js) find the parts as Module.page.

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

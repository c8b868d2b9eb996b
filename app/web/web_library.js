// JavaScript side of the browser build, linked with --js-library: the page's hooks (index.html sets
// them on Module) as C functions, and the drawable's pixel ratio capped by the page.
mergeInto(LibraryManager.library, {
  // SDL sizes the canvas's pixels by this ratio over its CSS size: the page caps it near 1080 wide.
  emscripten_get_device_pixel_ratio: function () {
    if (Module['drawableScale']) return Module['drawableScale']();
    return (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
  },
  scentstack_web_notice: function (text) {
    var message = UTF8ToString(text);
    if (Module['showNotice']) Module['showNotice'](message);
  },
  scentstack_web_started: function () {
    if (Module['gameStarted']) Module['gameStarted']();
  },
});

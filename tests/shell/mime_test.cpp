/*
 * Feeds paths to mime_type_for and compares whole content types: the extension decides, whatever
 * its case, the HTML, JavaScript and CSS rows carry a UTF-8 charset, and a missing or unlisted
 * extension such as .xyz falls back to application/octet-stream.
 */
#include "shell/window/mime.h"

#include <gtest/gtest.h>

TEST(MimeType, ByExtension) {
  struct Case {
    const char* path;
    const char* type;
  };
  const Case cases[] = {
      {"/index.html", "text/html; charset=utf-8"},
      {"/assets/index-abc.js", "text/javascript; charset=utf-8"},
      {"/assets/index.css", "text/css; charset=utf-8"},
      {"/sql-wasm.wasm", "application/wasm"},
      {"/fonts/nunito.woff2", "font/woff2"},
      {"/fonts/nunito.woff", "font/woff"},
      {"/tessdata/dan.traineddata", "application/octet-stream"},
      {"/tavrun.svg", "image/svg+xml"},
      {"/a.png", "image/png"},
      {"/data.json", "application/json"},
      {"/UPPER.JS", "text/javascript; charset=utf-8"},
      {"/noextension", "application/octet-stream"},
      {"/weird.xyz", "application/octet-stream"},
  };
  for (const auto& c : cases) EXPECT_EQ(tavrun::shell::mime_type_for(c.path), c.type) << c.path;
}

/*
 * Builds the index page of a comparison as one string and leaves the writing to the caller. The
 * fixed page start is followed by the two names and the options, a section for each map in the
 * order given, and the totals. Names, lines and other texts pass through htmlEscaped before they
 * join the markup.
 */
#include "changes/change_index.h"

#include <string_view>

#include "pictures/picture_index.h"
#include "pictures/picture_texts.h"

namespace changes {

namespace {

using pictures::htmlEscaped;

// Leaves body and html open; the last append of changeIndexHtml closes them. The min(30em, 100%)
// lets a picture column shrink on a page narrower than 30em instead of running past its edge.
constexpr std::string_view kPageStart = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Map changes</title>
<style>
* { box-sizing: border-box; }
body { font-family: sans-serif; margin: 1em; color: #1e1e1e; overflow-wrap: anywhere; }
section { margin: 0 0 1.5em; padding: 0.5em; border: 1px solid #ccc; }
h2 { font-size: 1.1em; margin: 0 0 0.4em; }
ul.lines { font-family: monospace; list-style: none; padding: 0; margin: 0 0 0.6em; }
main > section > div { display: grid; grid-template-columns: repeat(auto-fill, minmax(min(30em, 100%), 1fr)); gap: 0.8em; }
figure { margin: 0; min-width: 0; }
figure img { display: block; width: 100%; height: auto; border: 1px solid #eee; }
figcaption { font-size: 0.85em; }
</style>
</head>
<body>
)";

}  // namespace

std::string changeIndexHtml(const census::ExaminationOptions& options, const std::string& oldName,
                            const std::string& newName, std::span<const ChangedMap> maps, const std::string& totals) {
  std::string html(kPageStart);
  html += "<h1>Map changes</h1>\n<p>" + htmlEscaped(oldName) + " &rarr; " + htmlEscaped(newName) + "<br>" +
          htmlEscaped(pictures::optionsText(options)) + "</p>\n<main>\n";
  for (const ChangedMap& map : maps) {
    html += "<section>\n<h2>" + htmlEscaped(map.title) + "</h2>\n<ul class=\"lines\">\n";
    for (const std::string& line : map.lines) html += "<li>" + htmlEscaped(line) + "</li>\n";
    html += "</ul>\n";
    if (!map.pictures.empty()) {
      html += "<div>\n";
      for (const ChangedMap::Picture& picture : map.pictures) {
        // The URL encoding has to come first: applied after the HTML escaping, it would encode the
        // characters of the entities too and the link would miss its file.
        const std::string href = htmlEscaped(pictures::urlEncoded(picture.fileName));
        const std::string skill = htmlEscaped(pictures::skillText(options, picture.group));
        html += "<figure><a href=\"" + href + "\"><img src=\"" + href + "\" alt=\"" + htmlEscaped(map.title) + " " +
                skill + "\" loading=\"lazy\"></a><figcaption>" + skill + "</figcaption></figure>\n";
      }
      html += "</div>\n";
    }
    html += "</section>\n";
  }
  // Also shown by the page ChangeAlbum writes before the comparison, as it passes no maps then.
  if (maps.empty()) html += "<p>No map changed.</p>\n";
  html += "<p class=\"totals\">" + htmlEscaped(totals) + "</p>\n</main>\n</body>\n</html>\n";
  return html;
}

}  // namespace changes

#include "static_files.h"

#include <array>

namespace vdx::robot {
namespace {

constexpr std::string_view kCss =
    R"(body { font-family: "DejaVu Sans", sans-serif; margin: 0; color: #1b1b1b; background: #fafafa; }
header { background: #234; padding: 0.6em 1em; }
header a { color: #fff; margin-right: 1.5em; text-decoration: none; font-weight: bold; }
main { padding: 1em 2em; max-width: 70em; }
h1 { font-size: 1.5em; }
label { display: block; margin: 0.6em 0; }
fieldset { margin: 1em 0; border: 1px solid #bbb; }
textarea { width: 100%; font-family: "DejaVu Sans Mono", monospace; }
button { padding: 0.4em 1.2em; font-size: 1em; }
table { border-collapse: collapse; margin: 0.5em 0; }
th, td { border: 1px solid #ccc; padding: 0.25em 0.6em; text-align: left; }
th a { color: inherit; }
td form { display: inline; }
pre { background: #eee; padding: 0.4em; overflow-x: auto; margin: 0.2em 0; }
.status { font-size: 1.3em; font-weight: bold; }
.accepted { color: #176b1c; }
.refused, .problem { color: #a01818; }
ul.errors li { color: #a01818; }
ul.warnings li { color: #7a5200; }
.line { font-weight: bold; }
tr.added td { background: #e6f6e6; }
tr.removed td { background: #f9e3e3; }
tr.changed td { background: #fdf6dc; }
)";

// The upload page shows the fields for a log without a header only when the log is ADIF.
constexpr std::string_view kJs = R"('use strict';
document.addEventListener('DOMContentLoaded', function () {
  var adif = document.getElementById('adif');
  if (!adif) return;
  var file = document.getElementById('log'), text = document.getElementById('text');
  function looksAdif(name, body) {
    return /\.adif?$/i.test(name || '') || /^\s*</.test(body || '') || /<eoh>/i.test(body || '');
  }
  function update() {
    var name = file.files && file.files.length ? file.files[0].name : '';
    adif.hidden = !(looksAdif(name, text.value) || (!name && !text.value));
  }
  file.addEventListener('change', update);
  text.addEventListener('input', update);
  update();
});
)";

constexpr std::array<StaticFile, 2> kFiles{{
    {"robot.css", "text/css; charset=utf-8", kCss},
    {"robot.js", "text/javascript; charset=utf-8", kJs},
}};

}  // namespace

const StaticFile* FindStaticFile(std::string_view name) {
  for (const StaticFile& f : kFiles)
    if (f.Name == name) return &f;
  return nullptr;
}

}  // namespace vdx::robot

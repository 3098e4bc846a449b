// Sorts a results table by the column of the heading clicked: numbers as numbers, texts as
// texts, numbers before texts; a second click reverses the order. A cell is a number only when
// it is one whole (a callsign such as 4U1KT is text, not 4).
function isNumber(s) { return /^\s*-?\d+(\.\d+)?\s*$/.test(s); }
document.querySelectorAll('table.results').forEach(function (t) {
  t.querySelectorAll('th').forEach(function (th, col) {
    th.addEventListener('click', function () {
      var asc = !th.classList.contains('sorted-asc');
      t.querySelectorAll('th').forEach(function (h) { h.classList.remove('sorted-asc', 'sorted-desc'); });
      th.classList.add(asc ? 'sorted-asc' : 'sorted-desc');
      var body = t.tBodies[0], rows = Array.prototype.slice.call(body.rows);
      rows.sort(function (a, b) {
        var x = a.cells[col].textContent, y = b.cells[col].textContent;
        var mx = isNumber(x), my = isNumber(y);
        var c = mx && my ? parseFloat(x) - parseFloat(y) : mx !== my ? (mx ? -1 : 1) : x.localeCompare(y);
        return asc ? c : -c;
      });
      rows.forEach(function (r) { body.appendChild(r); });
    });
  });
});

// Shows only the rows whose callsign holds the text searched for (any case), and only the
// tables and sections left with a row. The search may come in the address: ?call=TEXT or
// #call=TEXT.
(function () {
  var box = document.getElementById('call-search');
  var count = document.getElementById('search-count');
  if (!box) return;
  function filter() {
    var q = box.value.trim().toUpperCase(), logs = {};
    document.querySelectorAll('div.group').forEach(function (g) {
      var shown = 0;
      g.querySelectorAll('tbody tr').forEach(function (r) {
        var cell = r.querySelector('td.call');
        var call = cell ? cell.textContent.toUpperCase() : '';
        var hit = q === '' || call.indexOf(q) >= 0;
        r.hidden = !hit;
        if (hit) { shown++; logs[call] = true; }
      });
      g.hidden = shown === 0;
    });
    document.querySelectorAll('section').forEach(function (s) {
      s.hidden = s.querySelector('div.group:not([hidden])') === null;
    });
    count.textContent = q === '' ? '' : Object.keys(logs).length + ' found';
  }
  box.addEventListener('input', filter);
  var asked = /[?#&]call=([^&#]*)/.exec(location.search + location.hash);
  if (asked) {
    try { box.value = decodeURIComponent(asked[1].replace(/\+/g, ' ')); } catch (e) { box.value = asked[1]; }
    filter();
  }
})();

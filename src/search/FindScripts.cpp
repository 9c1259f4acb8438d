/*
 * Builds the find and highlight scripts as text: each is the shared matcher functions followed by
 * one function expression, which is called on arguments written into the script. The matcher joins
 * the text nodes of the body into one string, skipping script, style, form-list and template
 * content and nodes whose parent has no client rects. It records where each node starts and runs
 * an escaped regular expression over the string, so a match may cross nodes. The find script
 * selects one match, the highlight script wraps or unwraps matches in marked spans, and parseFind
 * and parseCount read their JSON answers back.
 */
#include "search/FindScripts.h"

#include "text/Json.h"

namespace velvane {
namespace {

// The body's text as one string with the text node of every character, and the matches of a
// keyword in it. Text of scripts, styles and hidden parts is left out.
constexpr const char* kMatcher = R"JS(
function velvaneMatches(keyword, matchCase, wholeWord) {
  const body = document.body;
  if (!body || !keyword) return {nodes: [], starts: [], matches: []};
  const skip = new Set(['SCRIPT', 'STYLE', 'NOSCRIPT', 'TEMPLATE', 'TEXTAREA', 'SELECT']);
  const walker = document.createTreeWalker(body, NodeFilter.SHOW_TEXT, {
    acceptNode(node) {
      for (let e = node.parentElement; e && e !== body.parentElement; e = e.parentElement) {
        if (skip.has(e.tagName)) return NodeFilter.FILTER_REJECT;
      }
      const parent = node.parentElement;
      if (parent && parent.getClientRects().length === 0) return NodeFilter.FILTER_REJECT;
      return NodeFilter.FILTER_ACCEPT;
    }
  });
  const nodes = [], starts = [];
  let text = '';
  for (let n = walker.nextNode(); n; n = walker.nextNode()) {
    nodes.push(n);
    starts.push(text.length);
    text += n.data;
  }
  const escaped = keyword.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
  const pattern = new RegExp(escaped, matchCase ? 'gu' : 'giu');
  const wordChar = /[\p{L}\p{N}_]/u;
  const matches = [];
  let m;
  while ((m = pattern.exec(text)) !== null) {
    const end = m.index + m[0].length;
    if (m[0].length === 0) { pattern.lastIndex++; continue; }
    if (wholeWord && ((m.index > 0 && wordChar.test(text[m.index - 1])) ||
                      (end < text.length && wordChar.test(text[end])))) {
      pattern.lastIndex = m.index + 1;
      continue;
    }
    matches.push([m.index, end]);
  }
  return {nodes, starts, matches};
}
function velvaneLocate(found, offset, atEnd) {
  const {nodes, starts} = found;
  let i = 0;
  while (i + 1 < nodes.length &&
         (starts[i + 1] < offset || (starts[i + 1] === offset && !atEnd))) i++;
  return [nodes[i], offset - starts[i]];
}
function velvaneRange(found, match) {
  const range = document.createRange();
  const [startNode, startOffset] = velvaneLocate(found, match[0], false);
  const [endNode, endOffset] = velvaneLocate(found, match[1], true);
  range.setStart(startNode, startOffset);
  range.setEnd(endNode, endOffset);
  return range;
}
function velvaneScrollTo(range) {
  const element = range.startContainer.parentElement;
  if (element) element.scrollIntoView({block: 'center', inline: 'nearest'});
}
)JS";

// Target kLastMatch (-2) becomes the last index, and any other out-of-range target falls to the
// last match going backwards or the first going forwards. With 3 matches, target 3 forwards
// selects 0 and target -1 backwards selects 2. With no match it answers {total: 0, index: -1} and
// leaves the selection as it was.
constexpr const char* kFind = R"JS(
(function(keyword, matchCase, wholeWord, target, backwards) {
  const found = velvaneMatches(keyword, matchCase, wholeWord);
  const total = found.matches.length;
  if (total === 0) return {total: 0, index: -1};
  let index = target === -2 ? total - 1 : target;
  if (index >= total || index < 0) index = backwards ? total - 1 : 0;
  const range = velvaneRange(found, found.matches[index]);
  const selection = window.getSelection();
  selection.removeAllRanges();
  selection.addRange(range);
  velvaneScrollTo(range);
  return {total, index};
})
)JS";

// Removal finds spans by keyword alone, not by the match options, and counts distinct match ids,
// because one match split over several text nodes has one span per node. After unwrapping it
// normalizes the parent so the pieces become one text node again. In the adding pass, the last
// span made belongs to match 0, so the scroll goes to the first match.
constexpr const char* kHighlight = R"JS(
(function(keyword, matchCase, wholeWord, remove) {
  const mark = 'data-velvane-highlight';
  if (remove) {
    const marks = Array.from(document.querySelectorAll('span[' + mark + ']'))
        .filter(span => span.getAttribute(mark) === keyword);
    const matches = new Set(marks.map(span => span.getAttribute('data-velvane-match')));
    for (const span of marks) {
      const parent = span.parentNode;
      while (span.firstChild) parent.insertBefore(span.firstChild, span);
      parent.removeChild(span);
      parent.normalize();
    }
    return {count: matches.size};
  }
  const found = velvaneMatches(keyword, matchCase, wholeWord);
  const stamp = Date.now().toString(36) + Math.random().toString(36).slice(2);
  let first = null;
  // From the last match backwards, so that wrapping one match leaves the earlier offsets valid.
  for (let k = found.matches.length - 1; k >= 0; k--) {
    const [start, end] = found.matches[k];
    const pieces = [];
    for (let i = 0; i < found.nodes.length; i++) {
      const nodeStart = found.starts[i], nodeEnd = nodeStart + found.nodes[i].data.length;
      if (nodeEnd <= start || nodeStart >= end) continue;
      pieces.push([found.nodes[i], Math.max(start, nodeStart) - nodeStart,
                   Math.min(end, nodeEnd) - nodeStart]);
    }
    for (const [node, from, to] of pieces.reverse()) {
      const range = document.createRange();
      range.setStart(node, from);
      range.setEnd(node, to);
      const span = document.createElement('span');
      span.setAttribute(mark, keyword);
      span.setAttribute('data-velvane-match', stamp + '-' + k);
      span.style.backgroundColor = 'yellow';
      span.style.color = 'red';
      range.surroundContents(span);
      first = span;
    }
  }
  if (first) first.scrollIntoView({block: 'center', inline: 'nearest'});
  return {count: found.matches.length};
})
)JS";

// The JavaScript boolean literal, so the flags can be spliced straight into the call.
std::string flag(bool on) {
    return on ? "true" : "false";
}

}  // namespace

std::string FindScripts::find(const std::string& keyword, const MatchOptions& options, int target,
                              bool backwards) {
    // The matcher's function declarations come first so the parenthesised expression after them
    // can call them. Its call is the script's last expression and so gives its value. Only the
    // keyword comes from outside; it goes through jsonQuoted, and target is a plain decimal
    // integer.
    return std::string(kMatcher) + kFind + "(" + jsonQuoted(keyword) + ", " +
           flag(options.matchCase) + ", " + flag(options.wholeWord) + ", " +
           std::to_string(target) + ", " + flag(backwards) + ")";
}

std::string FindScripts::highlight(const std::string& keyword, const MatchOptions& options,
                                   bool remove) {
    // Built in the same order as find: the matcher, then the highlight function called with
    // keyword, the two options and remove.
    return std::string(kMatcher) + kHighlight + "(" + jsonQuoted(keyword) + ", " +
           flag(options.matchCase) + ", " + flag(options.wholeWord) + ", " + flag(remove) + ")";
}

// A standalone expression that needs no matcher; a null selection gives an empty string.
std::string FindScripts::selectedText() {
    return "(function() { const s = window.getSelection(); return s ? s.toString().trim() : ''; "
           "})()";
}

std::optional<FindScripts::FindResult> FindScripts::parseFind(const std::string& json) {
    const auto value = parseJson(json);
    // Text that does not parse gives nullopt, not a zero result.
    if (!value) return std::nullopt;
    const JsonValue* total = value->member("total");
    const JsonValue* index = value->member("index");
    // Both members must be present, so a reply missing either is told apart from a real no-match
    // {0, -1}.
    if (!total || !index) return std::nullopt;
    return FindResult{total->intValue(0), index->intValue(-1)};
}

std::optional<int> FindScripts::parseCount(const std::string& json) {
    const auto value = parseJson(json);
    if (!value) return std::nullopt;
    const JsonValue* count = value->member("count");
    // A reply without "count" gives nullopt rather than 0.
    if (!count) return std::nullopt;
    return count->intValue(0);
}

}  // namespace velvane

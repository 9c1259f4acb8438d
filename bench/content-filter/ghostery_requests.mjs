// The comparison engine on the typed requests of the subscription benchmark: parses the lists
// itself (network rules), asks it about every request with its type and page, times each question
// the way SubscriptionFilterBench does, and writes its decisions next to ours for the checker.
// Usage: node --expose-gc ghostery_requests.mjs requests.txt decisions.txt list.txt...
// Prints one JSON object.
import { readFileSync, writeFileSync } from 'node:fs';
import { FiltersEngine, Request } from '@ghostery/adblocker';

const [requestsPath, decisionsPath, ...listPaths] = process.argv.slice(2);
const lists = listPaths.map((path) => readFileSync(path, 'utf8')).join('\n');
const TYPE_NAMES = {
  document: 'main_frame', subdocument: 'sub_frame', xmlhttprequest: 'xhr', stylesheet: 'stylesheet',
};
const requests = readFileSync(requestsPath, 'utf8').split('\n').filter((line) => line).map((line) => {
  const [type, sourceUrl, url] = line.split('\t');
  return { type: TYPE_NAMES[type] ?? type, sourceUrl, url };
});

function memoryInUse() {
  global.gc();
  const usage = process.memoryUsage();
  return usage.heapUsed + usage.external + usage.arrayBuffers;
}

// Timed and measured as it comes (with element hiding, as our image holds it too); a second copy
// keeps each rule's text for the decisions file.
const memoryBefore = memoryInUse();
const buildStart = process.hrtime.bigint();
const engine = FiltersEngine.parse(lists, { loadCosmeticFilters: true, loadNetworkFilters: true });
const buildNs = Number(process.hrtime.bigint() - buildStart);
const memoryBytes = memoryInUse() - memoryBefore;
const explaining = FiltersEngine.parse(lists, { loadCosmeticFilters: false, loadNetworkFilters: true, debug: true });

function ask(details) {
  return engine.match(Request.fromRawDetails(details));
}

function percentile(samples, fraction) {
  const sorted = Float64Array.from(samples).sort();
  return sorted[Math.floor(fraction * (sorted.length - 1))];
}

for (const details of requests) ask(details); // warm-up: the JIT compiles the matching code
const samples = new Float64Array(requests.length * 3);
let n = 0;
const lines = new Array(requests.length);
for (let pass = 0; pass < 3; pass += 1) {
  for (let i = 0; i < requests.length; i += 1) {
    const start = process.hrtime.bigint();
    const timed = ask(requests[i]);
    samples[n] = Number(process.hrtime.bigint() - start);
    n += 1;
    if (pass === 0) {
      const result = explaining.match(Request.fromRawDetails(requests[i]));
      if (result.match !== timed.match) throw new Error('the two copies disagree');
      if (result.match) lines[i] = `block\t${result.filter?.rawLine ?? ''}`;
      else if (result.exception) lines[i] = `allow\t${result.exception.rawLine ?? ''}`;
      else if (result.filter) lines[i] = `allow\t${result.filter.rawLine ?? ''}`;
      else lines[i] = 'none';
    }
  }
}
writeFileSync(decisionsPath, lines.join('\n') + '\n');
console.log(JSON.stringify({
  build_ms: buildNs / 1e6,
  memory_bytes: memoryBytes,
  median_ns: percentile(samples, 0.5),
  p99_ns: percentile(samples, 0.99),
  requests: requests.length,
  blocked: lines.filter((line) => line.startsWith('block')).length,
  node: process.version,
}));

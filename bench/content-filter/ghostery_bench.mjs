// The comparison engine on the same addresses: parses EasyList itself (network rules) and asks
// it about every address, timing each question the way ContentFilterBench does.
// Usage: node --expose-gc ghostery_bench.mjs easylist.txt addresses.txt
// Prints one JSON object.
import { readFileSync } from 'node:fs';
import { FiltersEngine, Request } from '@ghostery/adblocker';

const [listPath, addressesPath] = process.argv.slice(2);
const list = readFileSync(listPath, 'utf8');
const addresses = readFileSync(addressesPath, 'utf8').split('\n').filter((line) => line);

// The page the requests come from, so that third-party rules have something to compare with.
const sourceUrl = 'https://www.example.org/index.html';
const TYPES = [
  [/\.js(\?|$)/, 'script'],
  [/\.css(\?|$)/, 'stylesheet'],
  [/\.(png|jpe?g|gif|webp|svg|ico)(\?|$)/, 'image'],
  [/\.(woff2?|ttf)(\?|$)/, 'font'],
  [/\.html?(\?|$)/, 'sub_frame'],
];
function typeOf(url) {
  const path = url.toLowerCase();
  for (const [pattern, type] of TYPES) if (pattern.test(path)) return type;
  return 'xmlhttprequest';
}
const types = addresses.map(typeOf);

function memoryInUse() {
  global.gc();
  const usage = process.memoryUsage();
  return usage.heapUsed + usage.external + usage.arrayBuffers;
}

const memoryBefore = memoryInUse();
const buildStart = process.hrtime.bigint();
// Network rules only, as the other side has no element hiding; everything else as the engine
// comes (its in-memory cache keeps filters it has unpacked, not answers).
const engine = FiltersEngine.parse(list, { loadCosmeticFilters: false, loadNetworkFilters: true });
const buildNs = Number(process.hrtime.bigint() - buildStart);
const memoryBytes = memoryInUse() - memoryBefore;

function ask(i) {
  const request = Request.fromRawDetails({ url: addresses[i], sourceUrl, type: types[i] });
  return engine.match(request).match === true;
}

function timeEach(passes, answers) {
  const samples = new Float64Array(addresses.length * passes);
  let n = 0;
  for (let pass = 0; pass < passes; pass += 1) {
    for (let i = 0; i < addresses.length; i += 1) {
      const start = process.hrtime.bigint();
      const blocked = ask(i);
      samples[n] = Number(process.hrtime.bigint() - start);
      n += 1;
      if (answers) answers[i] = blocked ? 1 : 0;
    }
  }
  return samples;
}

function percentile(samples, fraction) {
  const sorted = Float64Array.from(samples).sort();
  return sorted[Math.floor(fraction * (sorted.length - 1))];
}

function clockCost() {
  const samples = new Float64Array(100000);
  for (let i = 0; i < samples.length; i += 1) {
    const start = process.hrtime.bigint();
    samples[i] = Number(process.hrtime.bigint() - start);
  }
  return percentile(samples, 0.5);
}

timeEach(1, null); // warm-up: the JIT compiles the matching code
const answers = new Uint8Array(addresses.length);
const samples = timeEach(3, answers);

// The match alone, on requests built beforehand (the figures above include building the request
// from the address, which parses it; the index is asked with the bare address).
const requests = addresses.map((url, i) => Request.fromRawDetails({ url, sourceUrl, type: types[i] }));
const matchOnly = new Float64Array(addresses.length);
for (let i = 0; i < requests.length; i += 1) {
  const start = process.hrtime.bigint();
  engine.match(requests[i]);
  matchOnly[i] = Number(process.hrtime.bigint() - start);
}

const batchStart = process.hrtime.bigint();
for (let i = 0; i < addresses.length; i += 1) ask(i);
const meanNs = Number(process.hrtime.bigint() - batchStart) / addresses.length;

console.log(JSON.stringify({
  build_ms: buildNs / 1e6,
  memory_bytes: memoryBytes,
  median_ns: percentile(samples, 0.5),
  p99_ns: percentile(samples, 0.99),
  mean_ns: meanNs,
  match_only_median_ns: percentile(matchOnly, 0.5),
  match_only_p99_ns: percentile(matchOnly, 0.99),
  clock_ns: clockCost(),
  addresses: addresses.length,
  ad_addresses: answers.reduce((sum, value) => sum + value, 0),
  node: process.version,
}));

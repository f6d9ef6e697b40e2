// Gives each message of the corpus to git-msg's commit-msg check and to
// commitlint's conventional preset, and fails unless the verdicts agree
// where the corpus says "same" and differ where it names a difference,
// and README lists every difference named.
//
// Usage: node compare.mjs CHECK CORPUS README (commitlint's packages
// resolvable from the current directory).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {createRequire} from 'node:module';
import {spawnSync} from 'node:child_process';

const [check, corpusPath, readmePath] = process.argv.slice(2);
const require = createRequire(path.join(process.cwd(), 'package.json'));
const load = (await import(require.resolve('@commitlint/load'))).default;
const lint = (await import(require.resolve('@commitlint/lint'))).default;
const config = await load({extends: ['@commitlint/config-conventional']});
const options = config.parserPreset
    ? {parserOpts: config.parserPreset.parserOpts} : {};

const entries = [];
for (const line of fs.readFileSync(corpusPath, 'utf8').split('\n')) {
  if (line.startsWith('%% ')) {
    entries.push({tag: line.slice(3), lines: []});
  } else if (entries.length > 0) {
    entries[entries.length - 1].lines.push(line);
  }
}
const readme = fs.readFileSync(readmePath, 'utf8');
// Each message goes to the check in a file, as git hands it one.
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'git-msg-corpus-'));
const file = path.join(scratch, 'COMMIT_EDITMSG');
let failed = 0;
const counts = {};
for (const entry of entries) {
  const message = entry.lines.join('\n').replace(/\n+$/, '').replace(
      /\\u([0-9a-fA-F]{4})/g, (_, hex) => String.fromCharCode(parseInt(hex, 16)));
  fs.writeFileSync(file, message + '\n');
  const ours = spawnSync(check, [file]);
  const theirs = await lint(message, config.rules, options);
  const oursPass = ours.status === 0;
  const same = oursPass === theirs.valid;
  const expected = entry.tag === 'same';
  counts[entry.tag] = (counts[entry.tag] || 0) + 1;
  const verdicts = `ours ${oursPass ? 'pass' : 'fail'}, commitlint ${
      theirs.valid ? 'pass' : 'fail'}`;
  if (same !== expected) {
    failed++;
    console.log(`UNEXPECTED (${entry.tag}): ${JSON.stringify(message)}: ${
        verdicts}`);
    console.log(`  ours: ${ours.stderr.toString().trim()}`);
    console.log(`  commitlint: ${
        theirs.errors.map((e) => e.name + ': ' + e.message).join('; ')}`);
  } else {
    console.log(`${entry.tag}: ${JSON.stringify(message)}: ${verdicts}`);
  }
  if (!expected && !readme.includes('`' + entry.tag + '`')) {
    failed++;
    console.log(`README does not list the difference ${entry.tag}`);
  }
}
fs.rmSync(scratch, {recursive: true});
console.log(`${entries.length} messages: ${
    Object.entries(counts).map(([k, v]) => `${k} ${v}`).join(', ')}`);
process.exit(failed > 0 ? 1 : 0);

// The forge's workflows held to the project's own rules, beyond what the
// workflow linter checks:
// - every action is pinned by a full commit (40 hex digits), since a tag or
//   a branch can be moved under us; a local action (./...) is ours;
// - every job declares the permissions it needs, so that none gets the
//   repository's default;
// - nothing runs on pull_request_target, which runs a pull request's
//   workflow with the base repository's secrets and write token;
// - the CI workflow names no secret: it runs on every pull request.
// It reads the files line by line, as the forge's YAML is written here:
// two blanks an indent, one key a line. It says how many workflows and jobs
// it read, and fails on none.
// Usage: node workflow-check.js WORKFLOW_DIR
'use strict';
const fs = require('fs');
const path = require('path');

const folder = process.argv[2];
const problems = [];
let jobs = 0;

const indentOf = (line) => line.length - line.trimStart().length;
const meaningful = (line) => line.trim() !== '' && !line.trimStart().startsWith('#');

function check(name, text) {
  const lines = text.split('\n');
  const where = (i) => `${name}:${i + 1}`;
  lines.forEach((line, i) => {
    const uses = line.match(/^\s*(?:-\s+)?uses:\s*['"]?([^'"\s#]+)/);
    if (uses && !uses[1].startsWith('./') && !/@[0-9a-f]{40}$/.test(uses[1])) {
      problems.push(`${where(i)}: ${uses[1]} is not pinned by a full commit`);
    }
    if (/pull_request_target/.test(line.replace(/#.*/, ''))) {
      problems.push(`${where(i)}: pull_request_target runs with the base repository's secrets`);
    }
    if (name === 'ci.yml' && /\bsecrets\b/.test(line.replace(/#.*/, ''))) {
      problems.push(`${where(i)}: the CI workflow, which every pull request runs, names a secret`);
    }
  });
  // The jobs: the keys one indent under the top-level jobs:, each with a
  // permissions: key one indent further.
  const start = lines.findIndex((line) => /^jobs:\s*$/.test(line));
  if (start === -1) {
    problems.push(`${name}: no jobs`);
    return;
  }
  let job = null;
  const close = () => {
    if (job && !job.permissions) problems.push(`${where(job.at)}: job ${job.name} declares no permissions`);
  };
  for (let i = start + 1; i < lines.length && !(meaningful(lines[i]) && indentOf(lines[i]) === 0); i++) {
    const line = lines[i];
    if (!meaningful(line)) continue;
    const key = line.match(/^(\s*)([A-Za-z0-9_-]+):/);
    if (key && key[1].length === 2) {
      close();
      job = { name: key[2], at: i, permissions: false };
      jobs += 1;
    } else if (key && key[1].length === 4 && key[2] === 'permissions' && job) {
      job.permissions = true;
    }
  }
  close();
}

const files = fs
  .readdirSync(folder)
  .filter((file) => /\.ya?ml$/.test(file))
  .sort();
for (const file of files) check(file, fs.readFileSync(path.join(folder, file), 'utf8'));
if (!files.includes('ci.yml')) problems.push(`${folder}: no ci.yml`);
if (jobs === 0) problems.push(`${folder}: no job read in ${files.length} workflows`);
if (problems.length) {
  console.error(problems.join('\n'));
  process.exit(1);
}
console.log(
  `${files.length} workflows, ${jobs} jobs: actions pinned by commit, permissions declared, no secret in CI`,
);

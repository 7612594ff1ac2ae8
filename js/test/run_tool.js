// node run_tool.js SCRIPT ARGS...: runs an npm tool's script under this Node, or says it is not
// installed and exits 77, which CTest takes for a skip (without npm the fixture installs nothing).
'use strict';

const fs = require('node:fs');
const {spawnSync} = require('node:child_process');

const [script, ...args] = process.argv.slice(2);
if (!fs.existsSync(script)) {
  console.log(`skipped: ${script} is not installed (npm ci in the tools folder installs it)`);
  process.exit(77);
}
const run = spawnSync(process.execPath, [script, ...args], {stdio: 'inherit'});
process.exit(run.status === null ? 1 : run.status);

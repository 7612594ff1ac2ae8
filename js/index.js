// The package under Node and bundlers: the core, instantiated as the module loads, and its calls.
'use strict';

const core = {};
require('./odkaz_core.js')(core);
module.exports = require('./calls.js')(core);

# cmake -DOUTPUT=FILE -DPARTS="A;B;..." -P bundle.cmake: odkaz-dom.js, one script for a page's
# <script> element: the core's glue with the binary inside, the calls and the page script in one
# function of their own, so that they leave no name behind and an AMD or CommonJS loader on the
# page sees no module. Run by the build after the core is linked.
set(text "// odkaz-dom.js: links the Bible citations of a page's text (see the package's README).\n(function (define, exports, module) {\n")
foreach(part IN LISTS PARTS)
  file(READ "${part}" content)
  string(APPEND text "${content}\n")
endforeach()
string(APPEND text "odkazLinkPage(document.currentScript, () => odkazCalls(createOdkaz({})));\n})();\n")
file(WRITE "${OUTPUT}" "${text}")

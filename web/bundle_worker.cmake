# cmake -DOUTPUT=FILE -DPARTS="A;B;..." -P bundle_worker.cmake: odkaz-worker.js, the converter's
# worker as one function, odkazWorkerMain(post): the core's glue with the binary inside, the calls
# and the work on a page. The page makes the worker from the function's text (a worker from a
# file is refused where the page is opened from the disk), or runs it itself where no worker starts.
set(text "// odkaz-worker.js: the converter page's worker (see web/worker.js).\nfunction odkazWorkerMain(post) {\nreturn (function (define, exports, module) {\n")
foreach(part IN LISTS PARTS)
  file(READ "${part}" content)
  string(APPEND text "${content}\n")
endforeach()
string(APPEND text "return odkazConverterWork(odkazCalls(createOdkaz({})), post);\n})();\n}\n")
file(WRITE "${OUTPUT}" "${text}")

// One file of a run: read it, convert it, and write the page or tell what was found.
#pragma once

#include <cstddef>
#include <string>

#include "citation/command_line/file_list.hpp"
#include "citation/command_line/options.hpp"
#include "citation/command_line/spilled_text.hpp"
#include "citation/core/conversion.hpp"

namespace citation::command_line {

struct FileResult {
    std::string error;  // "NAME: reason" for stderr; empty when the file was done
    SpilledText report;  // for stdout: the citations, the count or the diff
    std::size_t links = 0;  // anchors added (or, without a write, that would be)
    std::size_t bytes = 0;  // the input's size
};

// conversion carries the links' settings; its sink, listener and watch are the task's own. With
// --unlink, unlinking carries the unlinker's.
FileResult ProcessFile(const Job& job, const Options& options, const ConversionOptions& conversion,
                       const UnlinkOptions* unlinking = nullptr);

}  // namespace citation::command_line

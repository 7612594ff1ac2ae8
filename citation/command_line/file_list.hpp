// The files a run works on: the FILE arguments in their order; with --recursive a folder stands
// for every file below it with one of the extensions (any case), found in a sorted walk.
#pragma once

#include <string>
#include <vector>

namespace citation::command_line {

struct Job {
    std::string name;  // the path as given, or the folder's path joined with the names found
    std::string error;  // not empty: the job failed before it began (a folder that cannot be read)
    bool standardInput = false;  // the argument "-"
};

struct FileList {
    std::vector<Job> jobs;
    bool walked = false;  // a folder was among the arguments and walked
};

// Symbolic links are followed where they are arguments and left alone where the walk meets them,
// so a walk never leaves the tree nor loops. A folder without recursive is a job that failed
// ("Is a directory (use -r)"). extensions are in lower case, each with its dot (".htm"). With
// unique, a file reached twice (by the same name, through a link or a hard link) is taken once,
// where it comes first.
FileList ListFiles(const std::vector<std::string>& arguments, bool recursive, const std::vector<std::string>& extensions,
                   bool unique);

}  // namespace citation::command_line

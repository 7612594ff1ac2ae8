/*
 * Turns the command line's file arguments into an ordered list of jobs without opening any page.
 * One Walk takes the arguments in turn and appends to the shared FileList, going down into folders
 * by recursion. Trouble with a folder becomes a job carrying an error text, so the other arguments
 * still go ahead. A file that is missing or cannot be read is listed like any other, and its error
 * shows when the job is run.
 */
#include "citation/command_line/file_list.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

namespace citation::command_line {

namespace {

namespace fs = std::filesystem;

// extensions are in lower case, each with its dot; a name is compared in any case.
bool IsPageName(const std::string& name, const std::vector<std::string>& extensions)
{
    auto endsWith = [&name](std::string_view suffix) {
        // A name that is nothing but the extension, such as ".htm", is no page. Only A to Z are
        // lowered, whatever the locale.
        if (name.size() <= suffix.size()) return false;
        for (std::size_t i = 0; i < suffix.size(); ++i) {
            const char c = name[name.size() - suffix.size() + i];
            if ((c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c) != suffix[i]) return false;
        }
        return true;
    };
    return std::any_of(extensions.begin(), extensions.end(), endsWith);
}

// Keeps references to the list and the extensions, so it must not outlive them. seen_ lasts over
// all arguments, which lets a file named twice be recognised across them.
class Walk {
public:
    Walk(FileList& list, const std::vector<std::string>& extensions, bool unique)
        : list_(list), extensions_(extensions), unique_(unique)
    {
    }

    void Argument(const std::string& argument, bool recursive)
    {
        if (argument == "-") {
            list_.jobs.push_back({argument, {}, true});
            return;
        }
        struct stat st;
        // stat follows links, so a link to a folder is walked when it is an argument.
        if (::stat(argument.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            if (!recursive) {
                list_.jobs.push_back({argument, "Is a directory (use -r)", false});
                return;
            }
            list_.walked = true;
            Folder(argument);
            return;
        }
        // Anything else is opened as it is and fails there if it must.
        File(argument);
    }

private:
    void File(const std::string& path)
    {
        struct stat st;
        // Device and inode identify the file whatever its path. When stat fails, the path is
        // listed all the same.
        if (unique_ && ::stat(path.c_str(), &st) == 0 && !seen_.insert({st.st_dev, st.st_ino}).second) return;
        list_.jobs.push_back({path, {}, false});
    }

    void Folder(const std::string& path)
    {
        std::error_code error;
        fs::directory_iterator entries(path, error);
        std::vector<std::pair<std::string, bool>> found;  // the name, and whether it is a folder
        for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
            // symlink_status does not follow the link, so a link is neither a folder nor a regular
            // file below and is passed over.
            const fs::file_status status = entries->symlink_status(error);
            if (error) break;
            std::string name = entries->path().filename().string();
            if (fs::is_directory(status)) {
                found.emplace_back(std::move(name), true);
            } else if (fs::is_regular_file(status) && IsPageName(name, extensions_)) {
                found.emplace_back(std::move(name), false);
            }
        }
        // An error halfway drops the names found so far: the folder gives one failed job, not part
        // of its files.
        if (error) {
            list_.jobs.push_back({path, error.message(), false});
            return;
        }
        // Directory order is arbitrary, so names are sorted bytewise within each folder. Folder
        // "a" is walked before the file "a.htm", although "a.htm" sorts before "a/x.htm" as a
        // path.
        std::sort(found.begin(), found.end());
        // path is not empty here, since stat has succeeded on it or it was joined from a prefix
        // and a name.
        const std::string prefix = path.back() == '/' ? path : path + '/';
        for (const auto& [name, folder] : found) {
            if (folder) {
                Folder(prefix + name);
            } else {
                File(prefix + name);
            }
        }
    }

    FileList& list_;
    const std::vector<std::string>& extensions_;
    bool unique_;
    std::set<std::pair<dev_t, ino_t>> seen_;
};

}  // namespace

FileList ListFiles(const std::vector<std::string>& arguments, bool recursive, const std::vector<std::string>& extensions,
                   bool unique)
{
    FileList list;
    Walk walk(list, extensions, unique);
    for (const std::string& argument : arguments) walk.Argument(argument, recursive);
    return list;
}

}  // namespace citation::command_line

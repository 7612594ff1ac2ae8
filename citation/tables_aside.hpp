// The house table's lookups built on a thread of their own while a page is found and read, not by
// its conversion (on every thread of a page in chunks at once, which would all wait for them).
#pragma once

#include <system_error>
#include <thread>

#include "citation/core/book_lookup.hpp"

namespace citation {

class TablesAside {
public:
    // No thread where the conversion will not use the table (forms of its own are given) or no
    // thread is to be had: the first conversion builds them then.
    explicit TablesAside(bool wanted)
    {
        if (!wanted) return;
        try {
            thread_ = std::jthread([] { TableForms(); });
        } catch (const std::system_error&) {
        }
    }

    // Until they are built; before the program may end by exit(), which would destroy them under
    // the thread's hands.
    void Join()
    {
        if (thread_.joinable()) thread_.join();
    }

private:
    std::jthread thread_;
};

}  // namespace citation

// The shape of the rules' tables: a row is a pattern of the state, a pattern of the token and a
// look around it, and the named action taken when all three hold; a table is its rows in the
// order they are tried. The rows are types, so a table compiles to the chain of its tests, as
// fast as the same tests written by hand, while it reads as a table.
#pragma once

#include <string_view>
#include <tuple>

namespace citation {

// After its action, a row ends the table's turn, or lets the rows after it be tried (a row that
// only prepares the state for them).
enum class Then : bool { Stop, GoOn };

// The pattern that always holds.
template <class Context>
constexpr bool Any(const Context&)
{
    return true;
}

template <auto State, auto Token, auto Look, auto Action, Then then = Then::Stop>
struct Row {
    std::string_view name;  // what the row reads
    std::string_view example;  // a text it serves

    // Whether the row matched and ends the turn.
    template <class Context>
    static bool Try(Context& c)
    {
        if (!(State(c) && Token(c) && Look(c))) return false;
        Action(c);
        return then == Then::Stop;
    }
};

// Tries the rows in their order until one ends the turn; false when none did.
template <class Table, class Context>
bool ApplyFirst(const Table& rows, Context& c)
{
    return std::apply([&c](const auto&... row) { return (... || row.Try(c)); }, rows);
}

}  // namespace citation
